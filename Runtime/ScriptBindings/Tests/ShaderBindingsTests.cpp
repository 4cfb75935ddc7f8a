// Shader.Find and Shader.PropertyToID called from C#: names found through the script mapper (old
// names included), and property IDs that match the engine's own for the same name.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
using namespace BindingsTesting;

// The host initialises the classes before the first test; the shader classes join them.
const bool kShaderClassesRegistered = (RegisterShaderClasses(), true);

// A null name is passed on as a managed null, not as an empty string, so the two can be tested
// apart.
std::string Find(const char* name)
{
    return Text(Call("ShaderProbe", "Find", {name ? String(name) : nullptr}));
}

std::string PropertyToID(const char* name)
{
    return Text(Call("ShaderProbe", "PropertyToID", {name ? String(name) : nullptr}));
}

// The expected IDs come from the engine's own lookup, so no test depends on a particular number.
int NativeID(const std::string& name)
{
    ShaderPropertyName property;
    property.Init(name.c_str());
    return property.index;
}
} // namespace

TEST(ShaderCalls, FindGoesThroughTheScriptMapperAndItsOldNames)
{
    ASSERT_TRUE(kShaderClassesRegistered);
    // This has to run before a mapper is put in the slot below: with none installed, Find must
    // answer null and not fail.
    EXPECT_EQ(Find("Specular"), "null") << "no script mapper yet";

    auto* mapper = static_cast<ScriptMapper*>(
        Object::Produce(ScriptMapper::ClassID, 0, kMemManager, kCreateAndRegister));
    ASSERT_NE(mapper, nullptr);
    SetGlobalManager(kScriptMapperSlot, mapper);
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    ASSERT_NE(shader, nullptr);
    // The shader's name is given inside its script text, so the text is set before the shader is
    // handed to the mapper.
    shader->SetScriptText("Shader \"Specular\" { SubShader { Pass { } } }", true);
    mapper->AddShader(shader);
    const std::string found = "Shader " + std::to_string(shader->GetInstanceID());

    // Only "Specular" was added, so "Diffuse" finds nothing, and an empty or null name is answered
    // with null without raising.
    const struct
    {
        const char* name;
        std::string expected;
    } cases[] = {
        {"Specular", found},
        {"Glossy", found}, // the old name of "Specular" in the alias table
        {"Diffuse", "null"},
        {"", "null"},
        {nullptr, "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.name), c.expected) << (c.name ? c.name : "(null)");

    // The slot is emptied before the mapper is destroyed, so the global table is not left pointing
    // at a dead object.
    SetGlobalManager(kScriptMapperSlot, nullptr);
    DestroySingleObject(shader);
    DestroySingleObject(mapper);
}

TEST(ShaderCalls, PropertyToIDGivesTheEngineIDOfTheNameAndMinusOneForNull)
{
    // 300 characters is past the 255 that CopyShaderPropertyNameToLocalBuffer accepts, so a long
    // name is covered along with the short ones.
    const std::string longName(300, 'p');
    for (const std::string& name : {std::string("_MainTex"), std::string("_Color"), longName})
    {
        const std::string expected = std::to_string(NativeID(name));
        EXPECT_EQ(PropertyToID(name.c_str()), expected) << name.size() << " characters";
        EXPECT_EQ(PropertyToID(name.c_str()), expected) << "the same name gives the same ID";
    }
    // The checks above would also hold if all names shared one ID; this one rules that out.
    EXPECT_NE(PropertyToID("_MainTex"), PropertyToID("_Color"));
    EXPECT_EQ(PropertyToID(nullptr), "-1");
}
