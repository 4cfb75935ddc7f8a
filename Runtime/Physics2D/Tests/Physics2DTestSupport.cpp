#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics2D/Physics2DModuleRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace Physics2DTesting
{
void EnsurePhysics2DEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPhysics2DClasses();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    GetMessageHandler()->Initialize();
    BuildGlobalManagerClassIDs();
}

void Physics2DFixture::SetUp()
{
    EnsurePhysics2DEngine();
    time = Produce<TimeManager>();
    SetGlobalManager(kTimeManagerSlot, time);
    settings = Produce<Physics2DSettings>();
    SetGlobalManager(kPhysics2DSettingsSlot, settings);
    settings->ResetToDefaults();
    settings->OnAfterLoad(0);
}

void Physics2DFixture::TearDown()
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        Corva::GameObject* gameObject = *it;
        Transform* transform = gameObject->GetTransform();
        // Children go with their root.
        if (transform && !transform->GetParent())
            GameObjectTesting::DestroyHierarchy(*gameObject);
    }
    objects.clear();
    SetGlobalManager(kPhysics2DSettingsSlot, nullptr);
    DestroySingleObject(settings);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

Corva::GameObject& Physics2DFixture::MakeObject(const char* name, const Vector3f& position, Transform* parent,
                                                bool active)
{
    auto* gameObject = Produce<Corva::GameObject>();
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    auto* transform = Produce<Transform>();
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    gameObject->OnAfterLoad(0);
    if (parent)
        transform->SetParent(parent);
    transform->SetPosition(position);
    if (active)
        gameObject->Activate();
    objects.push_back(gameObject);
    return *gameObject;
}

void Physics2DFixture::Step(int n)
{
    for (int i = 0; i < n; ++i)
        GetPlayerLoopHooks().physics2DFixedUpdate();
}
} // namespace Physics2DTesting
