/*
 * Drives a small player loop by hand for script tests. Ensure sets up the scripting host, the
 * message handler and the managers; it has to run first, because Frame, Time and DelayedCalls
 * dereference pointers that it fills. Frame moves a fake clock, then runs the delayed calls and
 * the behaviour managers pass by pass, naming each pass to the managed LifeTrace class just before
 * it starts. The remaining helpers build game objects with scripts on them, call managed methods
 * by name and fetch the trace.
 */
#include "Runtime/Core/GameObjects/Tests/TransformedGameObject.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace ScriptWorld
{
void SetPhase(const char* phase);

namespace
{
double g_Clock = 1000.0;
// Null until Ensure creates it; a non-null value is also Ensure's sign that set-up has already
// run.
TimeManager* g_Time = nullptr;
DelayedCallManager* g_Calls = nullptr;

double FakeClock()
{
    return g_Clock;
}

// The phase is set before the calls run, so that script code they reach is already under the new
// phase.
void Pass(int mask, const char* phase)
{
    SetPhase(phase);
    g_Calls->Update(mask);
}
} // namespace

void Ensure()
{
    if (g_Time)
        return;
    // ASSERT_TRUE leaves only this function: after a failed host start g_Time is still null, and
    // the next Ensure tries again.
    ASSERT_TRUE(MonoTesting::StartHost());
    if (!GetMessageHandler())
        MessageHandler::StaticInitialize();
    MonoBehaviourPostInitialize();
    GetMessageHandler()->Initialize();
    CreateBehaviourManagers();
    // Installed before the time manager exists, so the frames run below already read g_Clock.
    SetTimeSinceStartupSource(&FakeClock);
    g_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
    g_Calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::ClassID));
    SetGlobalManager(kTimeManagerSlot, g_Time);
    SetGlobalManager(kDelayedCallManagerSlot, g_Calls);
    g_Time->SetMaximumTimestep(100.0f);
    // The first frame and the resynchronising one, after which the clock is followed exactly.
    Frame(0.01);
    Frame(0.01);
    // Discards what the two set-up frames recorded, so the first test does not see it.
    TakeTrace();
}

TimeManager& Time()
{
    return *g_Time;
}

DelayedCallManager& DelayedCalls()
{
    return *g_Calls;
}

// Returned by reference, so a test can move time without running a frame.
double& Clock()
{
    return g_Clock;
}

void Frame(double dt)
{
    g_Clock += dt;
    g_Time->Update();
    Pass(DelayedCallManager::kRunStartupFrame, "early");
    // Runs the fixed passes as often as the time manager asks, possibly not at all: two true
    // answers give fixedupdate, fixed, fixedupdate, fixed before behaviourupdate.
    while (g_Time->StepFixedTime())
    {
        SetPhase("fixedupdate");
        GetFixedBehaviourManager().Update();
        Pass(DelayedCallManager::kRunFixedFrameRate, "fixed");
    }
    SetPhase("behaviourupdate");
    GetBehaviourManager().Update();
    Pass(DelayedCallManager::kRunDynamicFrameRate, "update");
    SetPhase("lateupdate");
    GetLateBehaviourManager().Update();
    // The dynamic-rate mask goes out a second time after late update; only the phase tells the two
    // passes apart.
    Pass(DelayedCallManager::kRunDynamicFrameRate, "late");
    Pass(DelayedCallManager::kEndOfFrame, "eof");
}

Corva::GameObject& MakeGameObject(const char* name, bool active)
{
    return GameObjectTesting::MakeTransformedGameObject(name, active);
}

void SetParent(Corva::GameObject& child, Corva::GameObject& parent)
{
    child.GetTransform()->SetParent(parent.GetTransform());
}

// The order matters: the behaviour joins its game object and, if asked, is disabled before it
// receives the script, so a script meant to start disabled is never set on an enabled behaviour.
// OnAfterLoad comes last, when object, enabled state and script are all in place.
MonoBehaviour& AddScript(Corva::GameObject& gameObject, const char* className, bool enabled, bool afterLoad)
{
    MonoScript* script = CreateMonoScriptForClass(MonoTesting::ScriptClass("", className));
    EXPECT_NE(script, nullptr) << className;
    auto* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentRaw(*behaviour);
    if (!enabled)
        behaviour->SetEnabled(false);
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    if (afterLoad)
        behaviour->OnAfterLoad(0);
    return *behaviour;
}

std::string TakeTrace()
{
    return ScriptingStringToStd((MonoString*)CallScript("LifeTrace", "Take"));
}

void SetPhase(const char* phase)
{
    void* arguments[] = {CreateScriptingString(phase)};
    CallScript("LifeTrace", "SetPhase", arguments);
}

MonoObject* CallOn(MonoBehaviour& behaviour, const char* method, void** arguments)
{
    MonoObject* instance = behaviour.GetInstance();
    EXPECT_NE(instance, nullptr);
    if (!instance)
        return nullptr;
    MonoMethod* found = nullptr;
    // Walks from the instance's own class up through its parents, so inherited methods are found
    // and the most derived one wins. The -1 accepts any parameter count, so a caller cannot choose
    // between overloads.
    for (MonoClass* klass = mono_object_get_class(instance); klass && !found; klass = mono_class_get_parent(klass))
        found = mono_class_get_method_from_name(klass, method, -1);
    EXPECT_NE(found, nullptr) << method;
    if (!found)
        return nullptr;
    MonoObject* exception = nullptr;
    // With the last argument given, a managed exception is handed back here instead of unwinding
    // through native code; the check below turns it into a test failure.
    MonoObject* result = mono_runtime_invoke(found, instance, arguments, &exception);
    EXPECT_EQ(exception, nullptr) << method;
    return result;
}

std::string CallOnForText(MonoBehaviour& behaviour, const char* method, void** arguments)
{
    // The cast is unchecked, so the named method has to return a managed string.
    return ScriptingStringToStd((MonoString*)CallOn(behaviour, method, arguments));
}

MonoObject* CallScript(const char* className, const char* method, void** arguments)
{
    return MonoTesting::CallStatic(MonoTesting::ScriptClass("", className), method, arguments);
}
} // namespace ScriptWorld
