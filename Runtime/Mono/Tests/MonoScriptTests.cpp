// Script assets: names and binding, run-time scripts, the serialized layout read back through
// the persistent manager and bad names from files.
#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace
{
using namespace MonoTesting;

// The script is registered but has neither names nor a class yet. The caller destroys it.
MonoScript* NewScript()
{
    return static_cast<MonoScript*>(Object::Produce(MonoScript::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}

TEST(MonoScriptNames, FullClassNameJoinsTheNamespace)
{
    MonoScript* plain = NewScript();
    plain->Init("", "Foo", "", "Assembly-CSharp.dll", false);
    EXPECT_EQ(plain->GetScriptFullClassName(), "Foo");
    MonoScript* named = NewScript();
    // Set before Init on purpose: the order 12 survives Init, while the properties hash 99 is
    // reset to 0.
    named->SetExecutionOrder(12);
    named->SetPropertiesHash(99);
    named->Init("text", "Foo", "Game", "Assembly-CSharp.dll", true);
    EXPECT_EQ(named->GetScriptFullClassName(), "Game.Foo");
    EXPECT_EQ(named->GetScriptClassName(), "Foo");
    EXPECT_EQ(named->GetExecutionOrder(), 12);
    EXPECT_EQ(named->GetPropertiesHash(), 0u);
    EXPECT_TRUE(named->IsEditorScript());
    EXPECT_EQ(named->GetScript(), "text");
    // The manager knows the script by its instance ID although it has not been bound to a class.
    EXPECT_TRUE(Manager()->GetScripts().count(MonoScriptReference{named->GetInstanceID()}));
    // Unbound: no class, no type.
    EXPECT_EQ(named->GetClass(), nullptr);
    // This is the type before any binding was tried; a binding that fails gives
    // kScriptTypeClassNotFound instead.
    EXPECT_EQ(named->GetScriptType(), -1);
    DestroySingleObject(plain);
    DestroySingleObject(named);
}

TEST(MonoScriptBinding, RunTimeScriptOfAClassIsRegisteredAndBound)
{
    MonoClass* klass = ScriptClass("CacheRows", "Shared");
    MonoScript* script = CreateMonoScriptForClass(klass);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetAssemblyName(), "Assembly-CSharp.dll");
    EXPECT_EQ(script->GetNameSpace(), "CacheRows");
    EXPECT_EQ(script->GetScriptClassName(), "Shared");
    EXPECT_EQ(script->GetScript(), "");
    EXPECT_EQ(script->GetClass(), klass);
    EXPECT_EQ(script->GetScriptType(), kScriptTypeMonoBehaviour);
    // Both lookups return this script only while no other live script names the class, which is
    // why the tests here destroy theirs.
    EXPECT_EQ(Manager()->FindMonoScriptForClass(klass), script);
    EXPECT_EQ(Manager()->FindMonoScriptByClassName("Shared"), script);

    // A second script of the class shares the cache; destroying one leaves the other's intact.
    MonoScript* other = CreateMonoScriptForClass(klass);
    EXPECT_EQ(other->GetScriptCache(), script->GetScriptCache());
    // Two scripts hold a reference each and the cache table holds the third.
    EXPECT_EQ(script->GetScriptCache()->GetRefCount(), 3);
    DestroySingleObject(script);
    EXPECT_EQ(other->GetScriptCache()->GetRefCount(), 2);
    EXPECT_EQ(other->GetClass(), klass);
    // Destroying the first script takes it out of the lookup, which then finds the remaining one.
    EXPECT_EQ(Manager()->FindMonoScriptForClass(klass), other);
    DestroySingleObject(other);
}

TEST(MonoScriptBinding, NamesFromFilesThatNameNoClassBindTheMissingScript)
{
    // The length is passed explicitly, as the constructor would otherwise stop at the zero: 6
    // characters, the zero and 4 more make 11. Cut off at the zero, the name would match the real
    // class `Shared`, so the lookup has to use the full length.
    const std::string zeroInName("Shared\0Evil", 11);
    const std::string longName(100000, 'x');
    struct Case
    {
        std::string assembly, nameSpace, className;
    };
    // Each row spoils one part or all of an otherwise valid name: an embedded zero, an unknown
    // assembly, a very long name, empty names, and path or format characters that must be treated
    // as plain text.
    const Case cases[] = {
        {"Assembly-CSharp.dll", "CacheRows", zeroInName},
        {"Assembly-CSharp.dll", std::string("CacheRows\0", 10), "Shared"},
        {"NoSuchAssembly.dll", "CacheRows", "Shared"},
        {"Assembly-CSharp.dll", "CacheRows", longName},
        {longName, longName, longName},
        {"", "", ""},
        {"../../etc/passwd", "%s%n", "%s%n"},
    };
    for (const Case& c : cases)
    {
        MonoScript* script = NewScript();
        script->Init("", c.className, c.nameSpace, c.assembly, false);
        // Init merely stores the names; the class lookup happens here and moves the type from -1
        // to kScriptTypeClassNotFound.
        script->Rebuild();
        EXPECT_EQ(script->GetClass(), nullptr);
        EXPECT_EQ(script->GetScriptType(), kScriptTypeClassNotFound);
        DestroySingleObject(script);
    }
}

TEST(MonoScriptSerialization, ReadBackFromAFileAndBoundAtLoad)
{
    SerializeTesting::FixtureFile file;
    for (int i = 0; i < 2; ++i)
    {
        // A local object whose registration is deferred: it serves to produce bytes and is gone
        // before the file is read.
        MonoScript written(kMemBaseObject, kCreateDeferRegistration);
        written.SetName("SharedScript");
        written.Init("not stored", "Shared", "CacheRows", "Assembly-CSharp.dll", i == 0);
        // The two scripts differ in order, -50 and -49, and in the editor flag, so that mixing
        // them up on reading would show.
        written.SetExecutionOrder(-50 + i);
        written.SetPropertiesHash(0xCAFEF00Du);
        SerializeTesting::FixtureObject object;
        object.localID = i + 1;
        object.classID = MonoScript::ClassID;
        // A string is written as a 4-byte length plus its characters padded to a multiple of 4: 6
        // to 8, 9 to 12 and 19 to 20. That makes 77 bytes, with no room for the source text, which
        // reads back empty.
        object.bytes = SerializeTesting::SerializeObjectBytes(written);
        // m_Name "SharedScript" (4 + 12), order, hash, three strings, the bool: no trailing alignment.
        EXPECT_EQ(object.bytes.size(), 16u + 4 + 4 + (4 + 8) + (4 + 12) + (4 + 20) + 1);
        file.objects.push_back(object);
    }
    ASSERT_TRUE(SerializeTesting::WriteFileBytes(AppendPathName(BundleDataFolder(), "scripts.assets"),
                                                 SerializeTesting::WriteFixtureFile(file)));
    const int firstID = GetPersistentManager()->InstanceIDForPathAndLocalID("scripts.assets", 1);
    const int secondID = GetPersistentManager()->InstanceIDForPathAndLocalID("scripts.assets", 2);
    // Resolving the ID loads the object from the file, and loading also binds the class: no
    // Rebuild is called here. A failed load leaves a null pointer for the asserts below.
    auto* first = dynamic_cast<MonoScript*>(InstanceIDToObjectThreadSafe(firstID));
    auto* second = dynamic_cast<MonoScript*>(InstanceIDToObjectThreadSafe(secondID));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->GetName(), "SharedScript");
    EXPECT_EQ(first->GetExecutionOrder(), -50);
    EXPECT_EQ(second->GetExecutionOrder(), -49);
    EXPECT_EQ(first->GetPropertiesHash(), 0xCAFEF00Du);
    EXPECT_TRUE(first->IsEditorScript());
    EXPECT_FALSE(second->IsEditorScript());
    EXPECT_EQ(first->GetScript(), "");
    EXPECT_EQ(first->GetScriptFullClassName(), "CacheRows.Shared");
    EXPECT_EQ(first->GetClass(), ScriptClass("CacheRows", "Shared"));
    EXPECT_EQ(first->GetScriptCache(), second->GetScriptCache());
    // Two loaded scripts and the table; destroying the first script must give back exactly one
    // reference.
    EXPECT_EQ(first->GetScriptCache()->GetRefCount(), 3);
    DestroySingleObject(first);
    EXPECT_EQ(second->GetScriptCache()->GetRefCount(), 2);
    EXPECT_EQ(second->GetScriptType(), kScriptTypeMonoBehaviour);
    DestroySingleObject(second);
}
} // namespace
