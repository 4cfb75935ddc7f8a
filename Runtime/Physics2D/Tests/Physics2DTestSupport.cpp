#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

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
    SetGlobalManager(kPhysics2DSettingsSlot, nullptr);
    DestroySingleObject(settings);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

void Physics2DFixture::Step(int n)
{
    for (int i = 0; i < n; ++i)
        GetPlayerLoopHooks().physics2DFixedUpdate();
}
} // namespace Physics2DTesting
