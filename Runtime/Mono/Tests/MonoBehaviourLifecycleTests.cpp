// Script components: construction, Awake, OnEnable, Start before the first Update, a throwing
// Awake, a disabled script, a scriptable object and destruction, run through the real
// behaviour managers.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// Does its work once per process, since `done` is set on the first call. The message handler is
// created here just when there is none yet, because the script cache tests create the same global
// handler through their own helper and either suite may run first.
void EnsureWorld()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!GetMessageHandler())
    {
        MessageHandler::StaticInitialize();
        GetMessageHandler()->Initialize();
    }
    CreateBehaviourManagers();
}

// Fetches the text that the script callbacks have appended since the last call, by invoking the
// static `Take` of the managed class `LifeTrace`. Taking also empties the trace: after
// "Start;Update;" has been read, the next pass reads back as "Update;" alone.
std::string TakeTrace()
{
    MonoObject* text = CallStatic(ScriptClass("", "LifeTrace"), "Take", nullptr);
    return ScriptingStringToStd((MonoString*)text);
}

// Builds the object by the steps a loaded one goes through: produce, defaults, components,
// OnAfterLoad, then Activate. The Transform goes in before loading and activation, and scripts
// added later therefore join an object that is already active.
Corva::GameObject& MakeActiveGameObject()
{
    EnsureWorld();
    auto* gameObject = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->ResetToDefaults();
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    gameObject->OnAfterLoad(0);
    gameObject->Activate();
    return *gameObject;
}

// Leaves the behaviour attached and bound but not loaded. SetScript creates the managed instance,
// which is where "ctor;" comes from; Awake waits until the caller runs OnAfterLoad or queues the
// behaviour.
MonoBehaviour& AddScript(Corva::GameObject& gameObject, const char* className, bool enabled)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptClass("", className));
    auto* behaviour = static_cast<MonoBehaviour*>(
        Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentRaw(*behaviour);
    // Switched off before SetScript creates the instance, so no OnEnable or OnDisable reaches the
    // script: the disabled test sees just "ctor;Awake;".
    if (!enabled)
        behaviour->SetEnabled(false);
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    return *behaviour;
}

TEST(MonoBehaviourLifecycle, ConstructorAwakeOnEnableThenStartBeforeTheFirstUpdate)
{
    Corva::GameObject& gameObject = MakeActiveGameObject();
    // The trace belongs to the whole process, so what earlier tests left in it is dropped before
    // the first expectation.
    TakeTrace();
    MonoBehaviour& behaviour = AddScript(gameObject, "Life", true);
    EXPECT_EQ(TakeTrace(), "ctor;");
    behaviour.OnAfterLoad(0);
    EXPECT_EQ(TakeTrace(), "Awake;OnEnable;");
    // The update pass comes before the delayed start: Start still runs first.
    GetBehaviourManager().Update();
    EXPECT_EQ(TakeTrace(), "Start;Update;");
    GetBehaviourManager().Update();
    EXPECT_EQ(TakeTrace(), "Update;");
    // OnDisable runs inside SetEnabled, and the pass that follows adds no "Update;" to the trace.
    behaviour.SetEnabled(false);
    GetBehaviourManager().Update();
    EXPECT_EQ(TakeTrace(), "OnDisable;");
    // OnDisable was already sent by SetEnabled(false), so destruction adds OnDestroy alone.
    // Compare the scriptable object test, where the object is still enabled at this point and gets
    // both.
    behaviour.OnBeforeDestroy();
    EXPECT_EQ(TakeTrace(), "OnDestroy;");
    ClearCaptured();
    // A repeated call must not send OnDestroy again; it leaves one log entry instead. The captured
    // log was cleared just before so that the count covers this call alone.
    behaviour.OnBeforeDestroy();
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(CountLog("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour"), 1);
}

// The exception thrown by Awake is caught and logged once, and the behaviour is switched off,
// which is why "OnEnable;" never follows "Awake;" in the trace.
TEST(MonoBehaviourLifecycle, ThrowingAwakeEndsDisabledWithoutOnEnable)
{
    Corva::GameObject& gameObject = MakeActiveGameObject();
    TakeTrace();
    ClearCaptured();
    MonoBehaviour& behaviour = AddScript(gameObject, "ThrowingAwake", true);
    behaviour.OnAfterLoad(0);
    EXPECT_EQ(TakeTrace(), "Awake;");
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_EQ(CountLog("awake fails"), 1);
}

// Awake belongs to loading and does not depend on the enabled flag, while OnEnable, Start and
// Update do.
TEST(MonoBehaviourLifecycle, DisabledScriptAwakesAtLoadAndEnablesLater)
{
    Corva::GameObject& gameObject = MakeActiveGameObject();
    TakeTrace();
    MonoBehaviour& behaviour = AddScript(gameObject, "Life", false);
    behaviour.OnAfterLoad(0);
    EXPECT_EQ(TakeTrace(), "ctor;Awake;");
    GetBehaviourManager().Update();
    EXPECT_EQ(TakeTrace(), "");
    // OnEnable is sent at once from SetEnabled, but Start is held back until the next update pass,
    // where it runs ahead of Update.
    behaviour.SetEnabled(true);
    EXPECT_EQ(TakeTrace(), "OnEnable;");
    GetBehaviourManager().Update();
    EXPECT_EQ(TakeTrace(), "Start;Update;");
}

TEST(MonoBehaviourLifecycle, ScriptableObjectAwakesAndEnablesAtLoadAndDisablesBeforeDestroy)
{
    EnsureWorld();
    TakeTrace();
    auto* asset = static_cast<MonoBehaviour*>(
        Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // There is no game object and no script asset here: the class is handed over directly and the
    // instance is created from it.
    asset->SetClassAndCreateInstance(ScriptClass("", "LifeAsset"), nullptr);
    EXPECT_EQ(asset->GetScriptType(), 1);
    asset->OnAfterLoad(0);
    EXPECT_EQ(TakeTrace(), "Awake;OnEnable;");
    asset->OnBeforeDestroy();
    EXPECT_EQ(TakeTrace(), "OnDisable;OnDisableINTERNAL;OnDestroy;");
}

// AddComponentWithRequirements does the loading itself: "Awake;OnEnable;" appears without an
// OnAfterLoad call from the test.
TEST(MonoBehaviourLifecycle, AddingAScriptClassThroughTheObjectModelRunsItsLifecycle)
{
    Corva::GameObject& gameObject = MakeActiveGameObject();
    TakeTrace();
    ASSERT_NE(GetScriptingComponentHost(), nullptr);
    MonoClass* klass = ScriptClass("", "AddedFromCode");
    // The test needs a class that no script asset names. AddScript leaves its MonoScript objects
    // registered, so using `AddedFromCode` with it elsewhere in this binary could make this lookup
    // find one.
    ASSERT_EQ(Manager()->FindMonoScriptForClass(klass), nullptr);
    std::string error;
    Corva::Component* added = AddComponentWithRequirements(gameObject, MonoBehaviour::ClassID,
                                                           reinterpret_cast<ScriptingClass*>(klass), &error);
    ASSERT_NE(added, nullptr) << error;
    auto* behaviour = static_cast<MonoBehaviour*>(added);
    EXPECT_EQ(behaviour->GetScriptClass(), klass);
    // Without a script asset of the class the behaviour runs the class itself.
    EXPECT_EQ(behaviour->GetScript(), nullptr);
    EXPECT_EQ(behaviour->GetScriptClassName(), "AddedFromCode");
    EXPECT_EQ(GetScriptingComponentHost()->GetObjectScriptingClassName(*behaviour), "AddedFromCode");
    EXPECT_EQ(TakeTrace(), "Awake;OnEnable;");
    EXPECT_TRUE(behaviour->GetEnabled());

    // An abstract script class is refused with its reason.
    MonoScript* abstractScript = CreateMonoScriptForClass(ScriptClass("CacheRows", "Abstract"));
    error.clear();
    EXPECT_EQ(AddComponentWithRequirements(gameObject, MonoBehaviour::ClassID,
                                           reinterpret_cast<ScriptingClass*>(abstractScript->GetClass()), &error),
              nullptr);
    EXPECT_NE(error.find("The script class can't be abstract!"), std::string::npos) << error;
}

TEST(MonoBehaviourLifecycle, ScriptBucketAwakesByExecutionOrderThenInstanceID)
{
    Corva::GameObject& gameObject = MakeActiveGameObject();
    const int orders[] = {5, -5, 0, 5, 0};
    std::vector<MonoBehaviour*> behaviours;
    LoadedObjectQueue queue(kMemBaseObject);
    for (int order : orders)
    {
        MonoBehaviour& behaviour = AddScript(gameObject, "Life", false);
        // AddScript makes a new MonoScript on each call, so the order set here applies to this
        // behaviour alone although all five share one class.
        behaviour.GetScript()->SetExecutionOrder(order);
        behaviours.push_back(&behaviour);
    }
    // Queued in reverse, so that neither insertion nor creation order is the answer.
    for (size_t i = behaviours.size(); i-- > 0;)
        queue.Add(*behaviours[i]);
    EXPECT_TRUE(CompareByScriptExecutionOrder(behaviours[1]->GetInstanceID(), behaviours[0]->GetInstanceID()));
    // Equal orders: the smaller instance ID first (run-time IDs count downwards).
    const int id2 = behaviours[2]->GetInstanceID();
    const int id4 = behaviours[4]->GetInstanceID();
    // IDs are distinct, so comparing the pair both ways round must give true exactly once, as a
    // strict ordering for sorting requires.
    EXPECT_EQ(CompareByScriptExecutionOrder(id2, id4), id2 < id4);
    EXPECT_EQ(CompareByScriptExecutionOrder(id4, id2), id4 < id2);
    // An object that is no script component has order 0.
    EXPECT_TRUE(CompareByScriptExecutionOrder(behaviours[1]->GetInstanceID(), gameObject.GetInstanceID()));
    // Order 5 against the game object's 0 is not less, while the -5 checked just before is.
    EXPECT_FALSE(CompareByScriptExecutionOrder(behaviours[0]->GetInstanceID(), gameObject.GetInstanceID()));
    queue.AwakeAll(0);
    const auto tieFirst = [&](size_t a, size_t b) {
        // Picks, from two indexes of equal order, the one whose instance ID is smaller;
        // `tieSecond` gives the one left over.
        return behaviours[a]->GetInstanceID() < behaviours[b]->GetInstanceID() ? a : b;
    };
    const auto tieSecond = [&](size_t a, size_t b) { return tieFirst(a, b) == a ? b : a; };
    // The orders {5, -5, 0, 5, 0} put index 1 first, then the pair 2 and 4 of order 0, then the
    // pair 0 and 3 of order 5. With IDs counting downwards the later object has the smaller ID,
    // which gives 1, 4, 2, 3, 0.
    const size_t expected[] = {1, tieFirst(2, 4), tieSecond(2, 4), tieFirst(0, 3), tieSecond(0, 3)};
    // The bucket can still be read after AwakeAll. The size is asserted, not just expected,
    // because the loop below reads entries 0 to 4.
    ASSERT_EQ(queue.GetBucketSize(7), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(queue.GetEntry(7, i).instanceID, behaviours[expected[i]]->GetInstanceID()) << i;
    for (MonoBehaviour* behaviour : behaviours)
        EXPECT_TRUE(behaviour->DidAwake());
}

TEST(BehaviourCalls, EnabledFlagFromScriptsGoesThroughSetEnabled)
{
    Corva::GameObject& gameObject = MakeActiveGameObject();
    MonoBehaviour& behaviour = AddScript(gameObject, "Life", true);
    behaviour.OnAfterLoad(0);
    TakeTrace();
    MonoClass* probe = EngineClass("CoreBindingProbe");
    // A managed bool is one byte, and mono_runtime_invoke takes value types by address but objects
    // as the pointer itself, hence `&off` next to the bare instance.
    unsigned char off = 0, on = 1;
    void* disable[] = {behaviour.GetInstance(), &off};
    // `Toggle` reports the flag before and after the assignment, so "True>False" shows both that
    // it could be read and that the change took effect.
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(probe, "Toggle", disable)), "True>False");
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_EQ(TakeTrace(), "OnDisable;");
    // Setting the current value changes nothing.
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(probe, "Toggle", disable)), "False>False");
    EXPECT_EQ(TakeTrace(), "");
    void* enable[] = {behaviour.GetInstance(), &on};
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(probe, "Toggle", enable)), "False>True");
    EXPECT_EQ(TakeTrace(), "OnEnable;");
    // The null behaviour ends in an exception that `Toggle` catches, returning its type name as
    // text. An exception that escaped would fail the check inside CallStatic instead.
    void* none[] = {nullptr, &on};
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallStatic(probe, "Toggle", none)), "NullReferenceException");
}

TEST(MonoBehaviourLifecycle, MissingScriptWarnsAndCallsNothing)
{
    Corva::GameObject& gameObject = MakeActiveGameObject();
    auto* behaviour = static_cast<MonoBehaviour*>(
        Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentRaw(*behaviour);
    ClearCaptured();
    // A reference to an object of another class counts as no script.
    behaviour->SetScript(gameObject.GetInstanceID(), nullptr);
    EXPECT_EQ(behaviour->GetScriptType(), -7);
    EXPECT_EQ(CountLog("The referenced script on this Behaviour is missing!"), 1);
    // With no instance to call, loading and an update pass must both get through without creating
    // one.
    behaviour->OnAfterLoad(0);
    GetBehaviourManager().Update();
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
}
} // namespace
