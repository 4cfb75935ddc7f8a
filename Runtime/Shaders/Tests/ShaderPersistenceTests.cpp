// A shader stored in a serialized file and loaded through the persistent manager parses once it
// is loaded.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
using namespace SerializeTesting;

class ShaderPersistence : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        ShaderTesting::EnsureShaderClassesRegistered();
        PersistentManagerTest::SetUp();
    }
};

TEST_F(ShaderPersistence, LoadedShaderParsesAfterLoadAndReadsBaked)
{
    auto* stored = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    stored->SetScriptText(R"(Shader "Stored" { SubShader { Pass { Name "ONE" } Pass { Name "TWO" } } })", true);
    ASSERT_FALSE(stored->IsBaked());
    FixtureObject object;
    object.localID = 1;
    object.classID = Shader::ClassID;
    object.bytes = WriteToBytes(*stored);
    DestroySingleObject(stored);
    FixtureFile file;
    file.objects.push_back(object);
    WriteFile("shaders.assets", file);

    auto* loaded = static_cast<Shader*>(LoadObjectByInstanceID(IDFor("shaders.assets", 1)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetClassID(), Shader::ClassID);
    EXPECT_FALSE(loaded->NeedsParse());
    EXPECT_TRUE(loaded->IsBaked());
    ASSERT_NE(loaded->GetRuntimeShader(), nullptr);
    EXPECT_TRUE(loaded->IsSupported());
    EXPECT_EQ(loaded->GetShaderName(), "Stored");
    EXPECT_EQ(loaded->GetRuntimeShader()->GetSubShaderCount(), 1);
}
} // namespace
