#include "Runtime/Player/Levels/Tests/LevelTestSupport.h"

#include <vector>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PersistentManagerFileSource.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Levels/LevelLoadState.h"
#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Player/Preload/PreloadManager.h"

namespace LevelTesting
{
namespace
{
using GameObjectTesting::Events;
using GameObjectTesting::RecordingComponent;

const std::string& TagOf(Object* receiver)
{
    return static_cast<RecordingComponent*>(receiver)->m_Tag;
}

void OnLevelWasLoadedHandler(Object* receiver, int, MessageData& data)
{
    Events().push_back(TagOf(receiver) + ":level:" + std::to_string(data.value));
}

void OnApplicationPauseHandler(Object* receiver, int, MessageData& data)
{
    Events().push_back(TagOf(receiver) + ":pause:" + std::to_string(data.value));
}

void OnApplicationQuitHandler(Object* receiver, int, MessageData&)
{
    Events().push_back(TagOf(receiver) + ":quit");
    if (CancelQuitInHandler() && GetInputManager())
        GetInputManager()->CancelQuit();
}

void RowZero() { Events().push_back("row0"); }
void RowTwo() { Events().push_back("row2"); }

PersistentManagerFileSource* g_Source = nullptr;
} // namespace

bool& CancelQuitInHandler()
{
    static bool cancel = false;
    return cancel;
}

void LevelTest::SetUpTestSuite()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ManagerTesting::RegisterStandInManagerCallbacks();
    RegisterPreloadDataClass();
    SerializeTesting::EnsurePersistTestClasses();
    BuildGlobalManagerClassIDs();
    RegisterMessageCallback(RecordingComponent::ClassID, kOnLevelWasLoaded, &OnLevelWasLoadedHandler, kParamInt);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnApplicationPause, &OnApplicationPauseHandler, kParamFlag);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnApplicationQuit, &OnApplicationQuitHandler, 0);
    GetMessageHandler()->Initialize();
}

void LevelTest::SetUp()
{
    PersistentManagerTest::SetUp();
    g_Source = new PersistentManagerFileSource(Manager());
    SetGlobalManagerFileSource(g_Source);
    auto* build = static_cast<BuildSettings*>(
        Object::Produce(BuildSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    build->levels = {"Assets/Scenes/Title.scene", "Assets/Scenes/Play.scene", "Assets/Scenes/End.scene"};
    build->OnAfterLoad(0);
    SetGlobalManager(kBuildSettingsSlot, build);
    ResetLevelState(-1);
    CancelQuitInHandler() = false;
    GetGlobalCallbacks().Register(kCallbackLevelLoaded, &RowZero);
    GetGlobalCallbacks().Register(kCallbackAfterLevelUnload, &RowTwo);
    Events().clear();
}

void LevelTest::TearDown()
{
    DeletePreloadManager();
    GetGlobalCallbacks().Unregister(kCallbackLevelLoaded, &RowZero);
    GetGlobalCallbacks().Unregister(kCallbackAfterLevelUnload, &RowTwo);
    std::vector<Object*> gameObjects;
    FindAllDerivedObjects(Corva::GameObject::ClassID, &gameObjects, 0);
    std::vector<int> roots;
    for (Object* object : gameObjects)
    {
        Transform* transform = static_cast<Corva::GameObject*>(object)->GetTransform();
        if (!transform || !transform->GetParent())
            roots.push_back(object->GetInstanceID());
    }
    for (int id : roots)
        if (Object* object = FindInstanceID(id))
            GameObjectTesting::DestroyHierarchy(*static_cast<Corva::GameObject*>(object));
    ManagerTesting::DestroyAllManagers();
    ResetLevelState(-1);
    SetGlobalManagerFileSource(nullptr);
    delete g_Source;
    g_Source = nullptr;
    PersistentManagerTest::TearDown();
}

void LevelTest::WriteLevelFile(const std::string& name)
{
    SerializeTesting::FixtureFile file;
    file.objects.push_back(SerializeTesting::MakeAsset(1, "level asset", 7));
    SerializeTesting::FixtureObject manager;
    manager.localID = 20;
    manager.classID = 104; // RenderSettings, a level manager
    Object* standIn = Object::Produce(104, 0, kMemBaseObject, kCreateAndRegister);
    manager.bytes = SerializeTesting::SerializeObjectBytes(*standIn);
    DestroySingleObject(standIn);
    file.objects.push_back(manager);
    WriteFile(name, file);
}

void LevelTest::InstallManager(int slot, int classID)
{
    SetGlobalManager(slot, CreateGameManagerFromCode(classID));
}
} // namespace LevelTesting
