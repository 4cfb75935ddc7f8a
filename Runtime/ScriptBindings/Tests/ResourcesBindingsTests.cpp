// The Resources and AnimationInfo internal calls from C#, over a resource table built here.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/ResourceManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// The probe answers in text, so one comparison covers each outcome: the class name and instance ID
// of the object found, "null" when nothing fits, or the exception's name and message.
std::string Load(const char* path, const char* type)
{
    MonoString* p = String(path);
    MonoString* t = String(type);
    return Text(Call("ResourcesProbe", "Load", {p, t}));
}

// Uses the manager already in the global slot, or makes one, resets it to its defaults and
// installs it there. It outlives the test that made it, so a test has to take out the entries it
// adds.
ResourceManager& Resources()
{
    if (GameManager* existing = GetGlobalManagerIfExists(kResourceManagerSlot))
        return *static_cast<ResourceManager*>(existing);
    auto* manager = static_cast<ResourceManager*>(
        Object::Produce(ResourceManager::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    manager->ResetToDefaults();
    SetGlobalManager(kResourceManagerSlot, manager);
    return *manager;
}

TEST(ResourcesCalls, LoadFindsByLowerCasedPathThenByClassOrPrefabComponent)
{
    ResourceManager& resources = Resources();
    auto* text = static_cast<TextAsset*>(CorvaProduceObject<TextAsset, false>(kMemBaseObject, kCreateAndRegister));
    // The table and the expected strings below are both built from the instance ID, so it has to
    // be assigned before it is read.
    AssignRuntimeInstanceID(*text);
    Corva::GameObject& prefab = MakeGameObject("Cabinet Prefab");
    // Both keys go in already in lower case; "Texts/ReadMe" can match only because the lookup
    // lowers the path it is given.
    resources.GetContainer().insert({"texts/readme", PPtr<Object>(text->GetInstanceID())});
    resources.GetContainer().insert({"prefabs/cabinet", PPtr<Object>(prefab.GetInstanceID())});
    const std::string textID = std::to_string(text->GetInstanceID());
    const std::string prefabID = std::to_string(prefab.GetInstanceID());
    const std::string transformID = std::to_string(prefab.GetTransform()->GetInstanceID());

    struct Case
    {
        const char* path;
        const char* type;
        std::string expected;
    };
    // A prefab is stored as its game object, yet asking for "Transform" or "Component" answers
    // with the ID of its transform. A path that exists but holds the wrong class gives "null",
    // just as an unknown path does.
    const Case cases[] = {
        {"texts/readme", "TextAsset", "TextAsset " + textID},
        {"Texts/ReadMe", "TextAsset", "TextAsset " + textID},
        {"TEXTS/README", "Object", "TextAsset " + textID},
        {"texts/readme", "GameObject", "null"},
        {"prefabs/cabinet", "GameObject", "GameObject " + prefabID},
        {"Prefabs/Cabinet", "Transform", "Transform " + transformID},
        {"prefabs/cabinet", "Component", "Transform " + transformID},
        {"prefabs/cabinet", "TextAsset", "null"},
        {"prefabs/nothing", "Object", "null"},
        {"texts/readme", "None", "NullReferenceException:(null)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.path, c.type), c.expected) << c.path << " as " << c.type;
    // The manager stays in its slot after this test, so the entries are removed here.
    resources.GetContainer().clear();
}

TEST(ResourcesCalls, UnloadUnusedAssetsReturnsAnOperationThatCompletes)
{
    MonoObject* managed = Call("ResourcesProbe", "Unload");
    ASSERT_NE(managed, nullptr);
    // The managed operation holds a pointer to the native one; the test reads it out to watch the
    // same object the script was given.
    auto* operation = static_cast<AsyncOperation*>(GetHandleObjectRecord(managed));
    ASSERT_NE(operation, nullptr);
    // The test steps the preload manager itself. The loop ends once the operation is done, or
    // after 100 steps, and then the expectation below reports the failure.
    for (int frame = 0; frame < 100 && !operation->IsDone(); ++frame)
        GetPreloadManager().UpdateStep(true);
    EXPECT_TRUE(operation->IsDone());
    GetPreloadManager().WaitForAll();
}

TEST(ResourcesCalls, ClipInstanceToScriptingObjectResolvesTheID)
{
    // A game object serves here because the call goes by instance ID; the probe gives back the ID
    // of what was resolved, and 0 when the ID names nothing.
    Corva::GameObject& object = MakeGameObject("Clip Stand-In");
    int id = object.GetInstanceID();
    EXPECT_EQ(Int(Call("ResourcesProbe", "Clip", {&id})), id);
    int none = 0;
    EXPECT_EQ(Int(Call("ResourcesProbe", "Clip", {&none})), 0);
}
} // namespace
