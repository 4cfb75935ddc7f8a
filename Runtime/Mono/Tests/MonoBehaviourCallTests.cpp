// Calls into scripts by method with one converted argument, engine messages of each parameter
// kind, the supported-message mask, required components, delayed invokes by name and scriptable
// objects made with `new`.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/DelayedInvoke.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptGUIHost.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

// Engine messages of each parameter kind; declared before the message handler numbers them.
MessageIdentifier kTestNone("OnTestNone", kDeliverToScripts, kParamNone);
MessageIdentifier kTestInt("OnTestInt", kDeliverToScripts, kParamInt);
MessageIdentifier kTestFlag("OnTestFlag", kDeliverToScripts, kParamFlag);
MessageIdentifier kTestFloat("OnTestFloat", kDeliverToScripts, kParamFloat);
MessageIdentifier kTestScript("OnTestScript", kDeliverToScripts, kParamScriptObject);
// Carries a managed object just as kTestScript does, but the script's method for it takes a
// String, so a GameObject wrapper sent with it can be refused.
MessageIdentifier kTestScriptString("OnTestScriptString", kDeliverToScripts, kParamScriptObject);
// The argument of this kind is a native object pointer stored as an integer in MessageData::value,
// whereas the kParamScriptObject messages carry a managed object in scriptObject.
MessageIdentifier kTestEngine("OnTestEngine", kDeliverToScripts, 4);
MessageIdentifier kTestSkipDisabled("OnTestSkipDisabled", kDeliverToScripts | kSkipDisabledScripts, kParamNone);
MessageIdentifier kTestRoutine("OnTestRoutine", kDeliverToScripts, kParamNone);

namespace
{
using namespace ScriptWorld;

MonoObject* BoxInt(int value)
{
    // Boxing copies the value into a new managed object, so passing the address of a by-value
    // parameter is enough; the same holds for the other Box helpers.
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}
MonoObject* BoxFloat(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}
MonoObject* BoxDouble(double value)
{
    return mono_value_box(mono_domain_get(), mono_get_double_class(), &value);
}
MonoObject* BoxBool(bool value)
{
    // A managed boolean is one byte, and boxing copies raw bytes from the address given, so the
    // value is first written as exactly 0 or 1 into a one-byte variable.
    unsigned char byte = value ? 1 : 0;
    return mono_value_box(mono_domain_get(), mono_get_boolean_class(), &byte);
}
MonoObject* BoxVector(float x, float y, float z)
{
    // Boxing copies the struct's bytes straight from this array, so the floats must lie in the
    // field order x, y, z. BoxVector(1, 2, 3) is traced by the script as "vector:1,2,3;".
    float data[3] = {x, y, z};
    return mono_value_box(mono_domain_get(), MonoTesting::EngineClass("Vector3"), data);
}

// Gives each test a new GameObject with one Receiver script that has already lived through a
// frame, with the script trace and the captured log both emptied.
class CallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ensure();
        gameObject = &MakeGameObject("Receiver");
        behaviour = &AddScript(*gameObject, "Receiver");
        // The frame has to come before the two clearing calls: whatever the script records or logs
        // while it starts up would otherwise show in the first check of a test.
        Frame(0.1);
        TakeTrace();
        MonoTesting::ClearCaptured();
    }
    ScriptingMethod* Method(const char* name)
    {
        // A name that is not found fails the test but still returns null to the caller. EXPECT is
        // used because gtest's ASSERT macros return without a value and so do not compile in a
        // function that returns one.
        ScriptingMethod* method = behaviour->FindScriptMethod(name);
        EXPECT_NE(method, nullptr) << name;
        return method;
    }
    Corva::GameObject* gameObject = nullptr;
    MonoBehaviour* behaviour = nullptr;
};

// Sends each boxed argument through CallMethod and reads back what the script method received. The
// trace is taken after each row, so a row sees only its own call.
TEST_F(CallTest, OneArgumentIsPassedConvertedOrThroughReflection)
{
    struct Case
    {
        const char* method;
        MonoObject* argument;
        const char* trace;
    };
    Corva::GameObject& other = MakeGameObject("Other");
    // The expected text shows the value after conversion: a boxed int 3 reaches a float parameter
    // as 3, and -2.75 reaches an int parameter as -2, not -3. The last row passes an argument to a
    // method without parameters, which is still called and raises nothing.
    const Case cases[] = {
        {"TakesFloat", BoxInt(3), "float:3;"},
        {"TakesFloat", BoxDouble(2.5), "float:2.5;"},
        {"TakesFloat", BoxFloat(0.25f), "float:0.25;"},
        {"TakesDouble", BoxFloat(0.5f), "double:0.5;"},
        {"TakesDouble", BoxInt(-7), "double:-7;"},
        // Truncation toward zero.
        {"TakesInt", BoxFloat(-2.75f), "int:-2;"},
        {"TakesInt", BoxDouble(9.99), "int:9;"},
        {"TakesBool", BoxBool(true), "bool:True;"},
        {"TakesString", (MonoObject*)CreateScriptingString("text"), "string:text;"},
        {"TakesObject", BoxInt(1), "object:Int32;"},
        {"TakesVector", BoxVector(1, 2, 3), "vector:1,2,3;"},
        {"TakesComponent", ScriptingWrapperFor(other.GetTransform()), "component:Transform;"},
        // No direct conversion: the managed side converts by reflection.
        {"TakesLong", BoxInt(5), "long:5;"},
        {"TakesNothing", BoxInt(5), "nothing;"},
    };
    for (const Case& c : cases)
    {
        MonoObject* exception = nullptr;
        behaviour->CallMethod(Method(c.method), c.argument, &exception);
        EXPECT_EQ(exception, nullptr) << c.method;
        EXPECT_EQ(TakeTrace(), c.trace) << c.method << " " << c.trace;
    }
    // Neither the direct conversions nor the ones done by reflection may leave a log entry.
    EXPECT_EQ(MonoTesting::LogEntries().size(), 0u);

    // A string for a float parameter goes to reflection too, whose binder finds no method taking
    // it: its missing-method exception comes back and the method is not called.
    MonoObject* exception = nullptr;
    behaviour->CallMethod(Method("TakesFloat"), (MonoObject*)CreateScriptingString("4.5"), &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "MissingMethodException");
    EXPECT_EQ(TakeTrace(), "");
}

// Checks the three ways a count can be wrong: too few arguments, none where two are needed and
// none where one is needed. Each time the method stays uncalled, the result is null and one log
// entry gives the reason.
TEST_F(CallTest, AParameterCountMismatchIsLoggedAndCallsNothing)
{
    struct Case
    {
        const char* method;
        // Null means that no argument is passed, not that a null argument is, which is why the
        // expected text says "with no parameters" for those rows.
        MonoObject* argument;
        const char* text;
    };
    const Case cases[] = {
        {"TakesTwo", BoxInt(1),
         "Failed to call function TakesTwo of class Receiver\nCalling function TakesTwo with 1 parameter but the "
         "function requires 2."},
        {"TakesTwo", nullptr,
         "Failed to call function TakesTwo of class Receiver\nCalling function TakesTwo with no parameters but the "
         "function requires 2."},
        {"TakesInt", nullptr,
         "Failed to call function TakesInt of class Receiver\nCalling function TakesInt with no parameters but the "
         "function requires 1."},
    };
    for (const Case& c : cases)
    {
        // The log is emptied for each row because the checks below expect a single entry and read
        // it at index 0.
        MonoTesting::ClearCaptured();
        MonoObject* exception = nullptr;
        EXPECT_EQ(behaviour->CallMethod(Method(c.method), c.argument, &exception), nullptr);
        EXPECT_EQ(TakeTrace(), "");
        ASSERT_EQ(MonoTesting::LogEntries().size(), 1u) << c.text;
        EXPECT_EQ(MonoTesting::LogEntries()[0].message, c.text);
        // The entry's context is the instance ID of the behaviour whose method was refused, which
        // ties the message to that object.
        EXPECT_EQ(MonoTesting::LogEntries()[0].context, behaviour->GetInstanceID());
    }
}

TEST_F(CallTest, MethodsByNameRunOnceOrAsACoroutine)
{
    EXPECT_TRUE(behaviour->CallMethodByName("TakesNothing"));
    // A method that exists but needs an argument gives false, just like a name that is not found,
    // and neither call adds to the trace.
    EXPECT_FALSE(behaviour->CallMethodByName("TakesInt"));
    EXPECT_FALSE(behaviour->CallMethodByName("Missing"));
    EXPECT_EQ(TakeTrace(), "nothing;");

    // A coroutine's body runs up to its first yield inside this call, so "routine>;" is traced
    // before any frame has passed; the next frame resumes it and gives "routine<;". NotRoutine is
    // called as well, but it yields no coroutine and so the result is null.
    EXPECT_NE(behaviour->CallMethodAndStartCoroutine(Method("Routine"), nullptr), nullptr);
    EXPECT_EQ(behaviour->CallMethodAndStartCoroutine(Method("NotRoutine"), nullptr), nullptr);
    EXPECT_EQ(TakeTrace(), "routine>;notroutine;");
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), "routine<;");

    MonoTesting::ClearCaptured();
    // An exception thrown by the method does not reach the caller here: it is logged once against
    // the behaviour and the result is null, the same result as for a method that is no coroutine.
    EXPECT_EQ(behaviour->CallMethodAndStartCoroutine(Method("Throws"), nullptr), nullptr);
    EXPECT_EQ(MonoTesting::CountLog("call fails"), 1);
    EXPECT_EQ(MonoTesting::LogEntries()[0].modeFlags, 0x20104);
    EXPECT_EQ(MonoTesting::LogEntries()[0].context, behaviour->GetInstanceID());
}

// Sends one message of each parameter kind through the GameObject and checks what the script
// method received, then sends a managed object of the wrong class.
TEST_F(CallTest, MessagesCarryTheirArgumentByParameterKind)
{
    Corva::GameObject& other = MakeGameObject("Other");
    struct Case
    {
        // Holding a reference is fine here because the identifiers are globals that outlive the
        // table. The trace is a std::string, since the engine row is built at run time from an
        // instance ID.
        const MessageIdentifier& message;
        MessageData data;
        std::string trace;
    };
    MessageData none;
    MessageData integer;
    integer.value = -12;
    MessageData flag;
    // Any value but 0 should count as set; 2 is used rather than 1 to show that the script gets a
    // proper True and not the raw number.
    flag.value = 2;
    MessageData number;
    // The 7 arrives as the float 7, so the value is converted as a number and its bits are not
    // reinterpreted.
    number.value = 7;
    MessageData script;
    script.scriptObject = ScriptingWrapperFor(&other);
    // Its scriptObject is left null. The script is still called and traces "script:null;", so a
    // null object is not treated as a class mismatch.
    MessageData nullScript;
    MessageData engine;
    // The native pointer travels as an integer, and the script must see the object behind it: its
    // trace holds the Transform's own instance ID.
    engine.value = reinterpret_cast<intptr_t>(other.GetTransform());
    const Case cases[] = {
        {kTestNone, none, "none;"},
        {kTestInt, integer, "int:-12;"},
        {kTestFlag, flag, "flag:True;"},
        {kTestFloat, number, "float:7;"},
        {kTestScript, script, "script:GameObject;"},
        {kTestScript, nullScript, "script:null;"},
        {kTestEngine, engine, "engine:" + std::to_string(other.GetTransform()->GetInstanceID()) + ";"},
    };
    for (const Case& c : cases)
    {
        // Each send works on a copy, so the const table stays as written whatever is done with the
        // data on the way.
        MessageData data = c.data;
        gameObject->SendMessage(c.message, data);
        EXPECT_EQ(TakeTrace(), c.trace) << c.message.messageName;
    }
    EXPECT_EQ(MonoTesting::LogEntries().size(), 0u);

    // A managed object of a class the parameter does not take is refused with the reason.
    MessageData mismatch;
    // This is the same wrapper that kTestScript accepted above; only the parameter type of the
    // receiving method differs, so the refusal comes from the class check.
    mismatch.scriptObject = ScriptingWrapperFor(&other);
    gameObject->SendMessage(kTestScriptString, mismatch);
    EXPECT_EQ(TakeTrace(), "");
    ASSERT_EQ(MonoTesting::LogEntries().size(), 1u);
    EXPECT_EQ(MonoTesting::LogEntries()[0].message,
              "OnTestScriptString couldn't be called because the expected parameter String doesn't match GameObject.");
    EXPECT_EQ(MonoTesting::LogEntries()[0].context, behaviour->GetInstanceID());
}

TEST_F(CallTest, ADisabledScriptGetsMessagesUnlessTheMessageSkipsDisabledScripts)
{
    behaviour->SetEnabled(false);
    // Drops anything the script records on being disabled, so that the next check sees the
    // messages alone.
    TakeTrace();
    MessageData data;
    gameObject->SendMessage(kTestNone, data);
    gameObject->SendMessage(kTestSkipDisabled, data);
    // Both messages were sent while the script was disabled, but only the one without
    // kSkipDisabledScripts arrived. Once the script is enabled again, the same kTestSkipDisabled
    // message gets through.
    EXPECT_EQ(TakeTrace(), "none;");
    behaviour->SetEnabled(true);
    TakeTrace();
    gameObject->SendMessage(kTestSkipDisabled, data);
    EXPECT_EQ(TakeTrace(), "skipdisabled;");
}

TEST_F(CallTest, AMessageReachesAScriptWhoseStartHasNotRunAndMayBecomeACoroutine)
{
    Corva::GameObject& fresh = MakeGameObject("Fresh");
    MonoBehaviour& late = AddScript(fresh, "Receiver");
    // No frame has run since the script was added, so its Start is still due. Delivering the
    // message must not bring it forward, unlike DoGUI, which runs a pending Start before OnGUI.
    EXPECT_FALSE(late.DidStart());
    MessageData data;
    fresh.SendMessage(kTestRoutine, data);
    EXPECT_FALSE(late.DidStart());
    EXPECT_EQ(TakeTrace(), "msgroutine>;");
    // The message method returned an enumerator, which the behaviour keeps as a coroutine: the
    // part before the yield ran during the send, and the rest runs in the next frame.
    EXPECT_FALSE(late.GetCoroutines().IsEmpty());
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), "msgroutine<;");
}

TEST_F(CallTest, TheSupportedMessageMaskNamesTheExpensiveMessagesAScriptImplements)
{
    // Both scripts sit on the same GameObject, yet their masks differ (403 and 66), so a mask
    // belongs to the script and is not merged over the object.
    Corva::GameObject& holder = MakeGameObject("Masks");
    // Stay: 1; Exit: 2; OnWillRenderObject: 16; OnAnimatorIK: 128; a 2D collision: 256.
    EXPECT_EQ(AddScript(holder, "Masked").GetSupportedMessageMask(), 1 | 2 | 16 | 128 | 256);
    // OnAnimatorMove: 64; Enter: 2.
    EXPECT_EQ(AddScript(holder, "Unmasked").GetSupportedMessageMask(), 64 | 2);
    // Receiver handles many messages, but none that has a bit in the mask, so its mask is 0.
    EXPECT_EQ(behaviour->GetSupportedMessageMask(), 0);
}

TEST_F(CallTest, RequiredComponentsComeFromTheScriptClassAttributes)
{
    Corva::GameObject& holder = MakeGameObject("Needs");
    MonoArray* required = AddScript(holder, "NeedsParts").GetRequiredComponents();
    ASSERT_NE(required, nullptr);
    ASSERT_EQ(mono_array_length(required), 2u);
    std::string names;
    for (int i = 0; i < 2; ++i)
    {
        // The array holds managed type objects, so each is unwrapped in two steps, from reflection
        // type to MonoType and from there to the class whose name is compared.
        MonoReflectionType* type = mono_array_get(required, MonoReflectionType*, i);
        names += ScriptingClassGetName(mono_class_from_mono_type(mono_reflection_type_get_type(type)));
        names += ";";
    }
    // Either order passes, since the order in which attributes come back is not something to rely
    // on.
    EXPECT_TRUE(names == "Camera;Collider;" || names == "Collider;Camera;") << names;
    // A class that requires nothing gives null and not an empty array, so callers must test for
    // null before asking for the length.
    EXPECT_EQ(behaviour->GetRequiredComponents(), nullptr);
}

// Puts two Invoker scripts on one GameObject, so that tests can tell whether an invoke belongs to
// a behaviour or to the whole object. Traced calls carry the instance ID and the frame number,
// which Entry rebuilds for comparison.
class InvokeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ensure();
        holder = &MakeGameObject("Invokers");
        first = &AddScript(*holder, "Invoker");
        second = &AddScript(*holder, "Invoker");
        Frame(0.1);
        TakeTrace();
        MonoTesting::ClearCaptured();
        // Read after the settling frame, this is the base for the offsets given to Entry: offset 1
        // is the first frame a test runs itself.
        frame = Time().GetFrameCount();
    }
    void TearDown() override
    {
        // Scheduled calls sit in the shared DelayedCallManager and not in the fixture, so a
        // repeating invoke left over from one test would go on firing in the next.
        CancelAllInvokes(*first);
        CancelAllInvokes(*second);
    }
    std::string Schedule(MonoBehaviour& behaviour, const char* name, float delay, float rate)
    {
        // Mono takes a reference argument as the object pointer itself and a value argument as the
        // address of its value, hence the string without & and the two floats with it.
        void* arguments[] = {CreateScriptingString(name), &delay, &rate};
        return CallOnForText(behaviour, "Schedule", arguments);
    }
    std::string Entry(const char* name, MonoBehaviour& behaviour, int frameOffset)
    {
        // With instance ID 12 and a base frame of 40, Entry("pong", behaviour, 2) gives
        // "pong12@42;".
        return std::string(name) + std::to_string(behaviour.GetInstanceID()) + "@" + std::to_string(frame + frameOffset) +
               ";";
    }
    std::string Frames(int count)
    {
        std::string trace;
        for (int i = 0; i < count; ++i)
        {
            Frame(0.1);
            trace += TakeTrace();
        }
        return trace;
    }
    Corva::GameObject* holder = nullptr;
    MonoBehaviour* first = nullptr;
    MonoBehaviour* second = nullptr;
    int frame = 0;
};

TEST_F(InvokeTest, RepeatRatesOfZeroOrAboveTheLimitScheduleAndOthersRaise)
{
    // The manager is shared and may hold other calls, so the test compares with the count taken
    // beforehand and does not expect zero.
    const size_t calls = DelayedCalls().GetCallCount();
    // The limit itself is refused along with the smaller rate and the negative one. Zero, used
    // further down, is the exception: it means no repeat.
    for (float rate : {0.000001f, 0.00001f, -1.0f})
    {
        EXPECT_EQ(Schedule(*first, "Ping", 0.0f, rate), "CorvaException:Invoke repeat rate has to be larger than 0.00001F)")
            << rate;
    }
    EXPECT_EQ(DelayedCalls().GetCallCount(), calls);

    // Rate 0 calls once; 0.5 calls every half second (0.1 s frames: due at 0.45, 0.95, 1.45).
    EXPECT_EQ(Schedule(*first, "Pong", 0.15f, 0.0f), "ok");
    EXPECT_EQ(Schedule(*first, "Ping", 0.45f, 0.5f), "ok");
    // A call runs in the first frame at or past its due time: 0.15 s falls into frame 2 (0.2 s),
    // and 0.45, 0.95 and 1.45 s into frames 5, 10 and 15. The due times lie between frame times,
    // so float rounding cannot move a call to a neighbouring frame.
    EXPECT_EQ(Frames(15), Entry("pong", *first, 2) + Entry("ping", *first, 5) + Entry("ping", *first, 10) +
                              Entry("ping", *first, 15));
}

TEST_F(InvokeTest, CancelInvokeTouchesOnlyThatNameOnThatBehaviour)
{
    EXPECT_EQ(Schedule(*first, "Ping", 0.15f, 0.0f), "ok");
    EXPECT_EQ(Schedule(*first, "Pong", 0.15f, 0.0f), "ok");
    EXPECT_EQ(Schedule(*second, "Ping", 0.15f, 0.0f), "ok");
    EXPECT_EQ(Schedule(*second, "Pong", 0.15f, 0.0f), "ok");
    void* ping[] = {CreateScriptingString("Ping")};
    // Of the four calls, this removes first's Ping and the next line removes both of second's,
    // which leaves first's Pong. Had cancelling gone by name alone or by GameObject, the remaining
    // trace would differ.
    CallOn(*first, "Cancel", ping);
    CallOn(*second, "CancelAll");
    EXPECT_EQ(Frames(3), Entry("pong", *first, 2));
}

TEST_F(InvokeTest, AnInvokeWhoseBehaviourLostItsInstanceDoesNothing)
{
    EXPECT_EQ(Schedule(*first, "Ping", 0.15f, 0.0f), "ok");
    EXPECT_EQ(Schedule(*second, "Ping", 0.15f, 0.0f), "ok");
    // The native behaviour stays and its call was scheduled before the release, but there is no
    // managed object left to call it on. The second script's Ping must still run in its usual
    // frame.
    first->ReleaseScriptInstance();
    EXPECT_EQ(Frames(3), Entry("ping", *second, 2));
}

TEST(ScriptableObjectWithNew, WarnsOnceAndGivesTheObjectItsNativeSide)
{
    Ensure();
    TakeTrace();
    MonoTesting::ClearCaptured();
    MonoObject* made = CallScript("MadeWithNew", "Make");
    ASSERT_NE(made, nullptr);
    // The order shows that the native side is made, and Awake and OnEnable run, before the class's
    // own constructor records itself.
    EXPECT_EQ(TakeTrace(), "Awake;OnEnable;ctor;");
    ASSERT_EQ(MonoTesting::LogEntries().size(), 1u);
    EXPECT_EQ(MonoTesting::LogEntries()[0].message,
              "MadeWithNew must be instantiated using the ScriptableObject.CreateInstance method instead of new "
              "MadeWithNew.");
    // Follows the link from the managed object to the native one; the GetInstance check below
    // follows it back, so both directions must agree.
    auto* native = static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(made));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetClassID(), MonoBehaviour::ClassID);
    EXPECT_EQ(native->GetInstance(), made);
    EXPECT_EQ(native->GetScriptType(), 1);
    EXPECT_NE(ScriptingObjectGetInstanceID(made), 0);

    // Made by the engine, the instance is connected before its constructor runs: no warning.
    MonoTesting::ClearCaptured();
    auto* engineMade =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Creating the instance this way runs the constructor only: the trace below has no Awake or
    // OnEnable, unlike the object made with new.
    engineMade->SetClassAndCreateInstance(MonoTesting::ScriptClass("", "MadeWithNew"), nullptr);
    EXPECT_EQ(MonoTesting::LogEntries().size(), 0u);
    EXPECT_EQ(TakeTrace(), "ctor;");
}
} // namespace

namespace
{
TEST(ScriptPropertyBinding, AnimatesTheEnabledStateOfARealBehaviour)
{
    ScriptWorld::Ensure();
    // Remembered so that the end of the test destroys the registry only if there was none before;
    // otherwise the newly made one, with the binding registered, stays in place.
    const bool hadRegistry = GetAnimationBindingRegistry() != nullptr;
    // The order matters: the binding is cleaned up before the registry it is registered in goes
    // away, and a new registry must exist before the binding is initialized into it. Starting
    // afresh is what makes the count of exactly one registered pair below hold.
    CleanupMonoBehaviourPropertyBinding();
    DestroyAnimationBindingRegistry();
    CreateAnimationBindingRegistry();
    InitializeMonoBehaviourPropertyBinding();
    const AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    ASSERT_EQ(registry.GetRegisteredPairs().size(), 1u);
    EXPECT_EQ(registry.GetRegisteredPairs()[0].classID, 114);
    EXPECT_EQ(registry.GetRegisteredPairs()[0].bindingType, 24);
    IAnimationBinding* binding = registry.GetBinding(24);
    ASSERT_EQ(binding, GetMonoBehaviourPropertyBinding());

    Corva::GameObject& holder = ScriptWorld::MakeGameObject("Animated");
    MonoBehaviour& behaviour = ScriptWorld::AddScript(holder, "Life");
    ScriptWorld::TakeTrace();
    BoundGenericValue bound;
    bound.targetObject = &behaviour;
    EXPECT_EQ(binding->GetFloatValue(bound), 1.0f);
    struct Case
    {
        float value;
        bool enabled;
        const char* trace;
    };
    // The size of the value decides, not its sign: -1 enables, while 0.0005 and -0.0005 disable.
    // 0.001 still disables, so the limit itself counts as off. The rows build on each other, each
    // changing the state so that a callback shows, except the last, which disables a disabled
    // script and must trace nothing.
    const Case cases[] = {
        {0.0005f, false, "OnDisable;"}, {1.0f, true, "OnEnable;"}, {-0.0005f, false, "OnDisable;"},
        {-1.0f, true, "OnEnable;"},     {0.001f, false, "OnDisable;"}, {0.0f, false, ""},
    };
    for (const Case& c : cases)
    {
        binding->SetFloatValue(bound, c.value);
        EXPECT_EQ(behaviour.GetEnabled(), c.enabled) << c.value;
        // Reading back gives 1 or 0 according to the state, not the value that was set: after -1
        // it reads 1.
        EXPECT_EQ(binding->GetFloatValue(bound), c.enabled ? 1.0f : 0.0f) << c.value;
        EXPECT_EQ(ScriptWorld::TakeTrace(), c.trace) << c.value;
    }
    GenericBinding generic;
    // Only this exact spelling with false as the second argument is accepted; a different case,
    // true as that argument or another property name is refused.
    EXPECT_TRUE(binding->GenerateBinding("m_Enabled", false, generic));
    EXPECT_FALSE(binding->GenerateBinding("m_enabled", false, generic));
    EXPECT_FALSE(binding->GenerateBinding("m_Enabled", true, generic));
    EXPECT_FALSE(binding->GenerateBinding("m_Name", false, generic));
    EXPECT_EQ(binding->BindValue(behaviour, generic, bound), 100001);
    EXPECT_EQ(binding->GetPPtrValue(bound), 0);
    EXPECT_EQ(binding->SerializedPathToAttribute(behaviour, "m_Enabled"), "");
    EXPECT_EQ(binding->BoundValueToSerializedPath(bound), "");
    if (!hadRegistry)
        DestroyAnimationBindingRegistry();
}
} // namespace

namespace
{
TEST(ScriptLifecycleEdges, AScriptOnAGameObjectThatStaysInactiveNeverAwakesNorGetsOnDestroy)
{
    ScriptWorld::Ensure();
    Corva::GameObject& holder = ScriptWorld::MakeGameObject("Inactive", false);
    ScriptWorld::TakeTrace();
    MonoBehaviour& behaviour = ScriptWorld::AddScript(holder, "Life");
    ScriptWorld::Frame(0.1);
    // Adding the script creates its managed instance even on an inactive object, so the
    // constructor is traced, but Awake waits for an activation that never comes.
    EXPECT_EQ(ScriptWorld::TakeTrace(), "ctor;");
    EXPECT_FALSE(behaviour.DidAwake());
    DestroyObjectChecked(&holder, true);
    // Since Awake never ran, destroying the object calls neither OnDisable nor OnDestroy.
    EXPECT_EQ(ScriptWorld::TakeTrace(), "");
}
} // namespace

namespace
{
// Records what the GUI pass asks of the GUI.
class RecordingGUIHost : public IScriptGUIHost
{
public:
    ObjectGUIState* CreateObjectGUIState(MonoBehaviour&) override
    {
        calls += "create;";
        // The returned pointer serves only as an identity: there is no real ObjectGUIState behind
        // it, and this host never reads through it.
        return reinterpret_cast<ObjectGUIState*>(&stateStorage);
    }
    void DestroyObjectGUIState(ObjectGUIState*) override { calls += "destroy;"; }
    void BeginOnGUI() override { calls += "begin;"; }
    void EndOnGUI() override { calls += "end;"; }
    void EndThroughException() override { calls += "endThroughException;"; }
    void SetObjectGUIState(ObjectGUIState&) override { calls += "set;"; }
    void ClearObjectGUIState() override { calls += "clear;"; }
    int GetCurrentEventType() override { return eventType; }
    void AddOnGUIBehaviour(MonoBehaviour& behaviour) override { calls += "add" + std::to_string(behaviour.GetInstanceID()) + ";"; }
    void RemoveOnGUIBehaviour(MonoBehaviour& behaviour) override
    {
        calls += "remove" + std::to_string(behaviour.GetInstanceID()) + ";";
    }
    // Taking also empties the record, so each check covers just the calls made since the previous
    // one.
    std::string Take()
    {
        std::string taken = calls;
        calls.clear();
        return taken;
    }
    std::string calls;
    int eventType = 12;
    int stateStorage = 0;
};

std::string TakeGUIUtilityCalls()
{
    return ScriptingStringToStd(
        (MonoString*)MonoTesting::CallStatic(MonoTesting::EngineClass("GUIUtilityProbe"), "Take", nullptr));
}

// The log entries of the pass's script code. While the native GUI state is pending, the begin
// entry's skin step raises a MissingMethodException, which DoGUI logs; those entries are left out.
std::vector<MonoTesting::LogEntry> ScriptGUIEntries()
{
    std::vector<MonoTesting::LogEntry> entries;
    for (const MonoTesting::LogEntry& entry : MonoTesting::LogEntries())
    {
        // The recording host never enters the native GUI state, so the managed begin step's skin
        // refuses to run outside a pass; that entry is the fake's, not the script's.
        if (entry.message.find("MissingMethodException") == std::string::npos &&
            entry.message.find("GUI functions can only be called from inside a GUI pass") == std::string::npos)
            entries.push_back(entry);
    }
    return entries;
}

// Installs the recording host around each test and starts with the trace, the GUI probe and the
// log emptied.
class GUIPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptWorld::Ensure();
        // The host must be in place before a script is made, because a script with OnGUI is
        // announced to it as soon as it is added.
        SetScriptGUIHost(&host);
        ScriptWorld::TakeTrace();
        TakeGUIUtilityCalls();
        MonoTesting::ClearCaptured();
    }
    void TearDown() override
    {
        // The objects go while the host is still installed, so calls made during their destruction
        // have somewhere to land. The host is a member of the fixture, so it must then be unset
        // before it dies.
        for (MonoBehaviour* behaviour : made)
            DestroyObjectChecked(behaviour->GetGameObject(), true);
        SetScriptGUIHost(nullptr);
    }
    MonoBehaviour& Make(const char* className)
    {
        // Each script gets a GameObject of its own: TearDown destroys the owner of every entry in
        // made, and a shared owner would be destroyed twice.
        Corva::GameObject& holder = ScriptWorld::MakeGameObject("GUI");
        MonoBehaviour& behaviour = ScriptWorld::AddScript(holder, className);
        made.push_back(&behaviour);
        return behaviour;
    }
    RecordingGUIHost host;
    std::vector<MonoBehaviour*> made;
};

TEST_F(GUIPassTest, APassRunsTheStartFirstThenBeginOnGUIAndEnd)
{
    MonoBehaviour& behaviour = Make("GUIScript");
    const std::string id = std::to_string(behaviour.GetInstanceID());
    EXPECT_EQ(host.Take(), "add" + id + ";");
    EXPECT_TRUE(behaviour.DoGUI(1, 2));
    // No frame has run, so Start was still pending and the pass ran it first. The second pass
    // traces OnGUI alone.
    EXPECT_EQ(ScriptWorld::TakeTrace(), "Start;OnGUI;");
    // The begin entry keeps the skin mode and the owner; the recording host never enters the native
    // GUI state, so the skin step raises and the layout steps are not reached.
    EXPECT_EQ(TakeGUIUtilityCalls(), "skinMode=2,owner=" + id + ";");
    EXPECT_EQ(host.Take(), "create;begin;set;clear;end;");
    host.eventType = 0;
    EXPECT_FALSE(behaviour.DoGUI(0, 0));
    EXPECT_EQ(ScriptWorld::TakeTrace(), "OnGUI;");
    // The layout state is made once.
    EXPECT_EQ(host.Take(), "begin;set;clear;end;");
    behaviour.SetEnabled(false);
    EXPECT_EQ(host.Take(), "remove" + id + ";");
}

TEST_F(GUIPassTest, AnExceptionThatIsNotTheGUIsExitIsLoggedAndTheEventCountsAsNotUsed)
{
    MonoBehaviour& behaviour = Make("ThrowingGUI");
    host.Take();
    EXPECT_FALSE(behaviour.DoGUI(1, 0));
    EXPECT_EQ(TakeGUIUtilityCalls(), "skinMode=0,owner=" + std::to_string(behaviour.GetInstanceID()) + ";");
    // After an exception the host gets endThroughException before clear, and end is not called; a
    // normal pass clears first and then ends.
    EXPECT_EQ(host.Take(), "create;begin;set;endThroughException;clear;");
    const std::vector<MonoTesting::LogEntry> entries = ScriptGUIEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].modeFlags, 0x20104);
    EXPECT_EQ(entries[0].context, behaviour.GetInstanceID());
    EXPECT_NE(entries[0].message.find("gui fails"), std::string::npos);
}

TEST_F(GUIPassTest, TheGUIsOwnExitEndsThePassQuietlyDirectlyOrWrappedOnce)
{
    const struct
    {
        const char* script;
        // An exit is recognised when thrown directly or as the inner exception of one other.
        // Behind two layers it counts as an ordinary exception and is logged.
        size_t logged;
    } cases[] = {{"ExitingGUI", 0u}, {"ExitWrappedOnceGUI", 0u}, {"ExitWrappedTwiceGUI", 1u}};
    for (const auto& c : cases)
    {
        MonoBehaviour& behaviour = Make(c.script);
        MonoTesting::ClearCaptured();
        const bool used = behaviour.DoGUI(1, 0);
        EXPECT_EQ(ScriptWorld::TakeTrace(), "OnGUI;") << c.script;
        EXPECT_EQ(ScriptGUIEntries().size(), c.logged) << c.script;
        // Logged means not handled: the event does not count as used.
        EXPECT_EQ(used, c.logged == 0u) << c.script;
        // All three passes end this way, even the quiet ones. The text is searched and not
        // compared whole, since the record also holds the "add" entry from making the script.
        EXPECT_NE(host.Take().find("endThroughException;"), std::string::npos) << c.script;
    }
}
} // namespace

namespace
{
// Records the filter operations the audio module is asked for.
class RecordingAudio final : public IAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override {}
    // Records "dsp;" while GetFilterDSP records nothing, so the trace tells fetching or making a
    // DSP from merely looking one up. A handle other than this object's own filter gets null.
    void* GetOrCreateFilterDSP(void* filter) override
    {
        calls += "dsp;";
        return filter == &filterStorage ? &dspStorage : nullptr;
    }
    void* CreateScriptFilter(Object& behaviour) override
    {
        calls += "create" + std::to_string(behaviour.GetInstanceID()) + ";";
        return &filterStorage;
    }
    void* GetFilterDSP(void* filter) override { return filter == &filterStorage ? &dspStorage : nullptr; }
    void SetFilterDSPBypass(void* dsp, bool bypass) override
    {
        // The "wrong " prefix makes the string comparison fail if the bypass is set on anything
        // but the DSP handed out here.
        calls += std::string(dsp == &dspStorage ? "" : "wrong ") + (bypass ? "bypass;" : "enable;");
    }
    void DestroyScriptFilter(void* filter) override { calls += filter == &filterStorage ? "destroy;" : "wrong destroy;"; }
    std::string Take()
    {
        std::string taken = calls;
        calls.clear();
        return taken;
    }
    std::string calls;
    int filterStorage = 0;
    int dspStorage = 0;
};

TEST(ScriptAudioFilter, MadeForOnAudioFilterReadEnabledWithTheBehaviourAndDestroyedWithIt)
{
    ScriptWorld::Ensure();
    RecordingAudio audio;
    // Has to be installed before the script is added, because the filter is made at that moment.
    SetIAudio(&audio);
    Corva::GameObject& holder = ScriptWorld::MakeGameObject("Audio");
    MonoBehaviour& behaviour = ScriptWorld::AddScript(holder, "AudioScript");
    const std::string id = std::to_string(behaviour.GetInstanceID());
    EXPECT_EQ(audio.Take(), "create" + id + ";dsp;enable;");
    behaviour.SetEnabled(false);
    EXPECT_EQ(audio.Take(), "dsp;bypass;");
    EXPECT_EQ(MonoBehaviour::GetAudioFilterForComponent(behaviour), &audio.dspStorage);
    // A component that is not a script has no script filter, so the lookup gives null.
    EXPECT_EQ(MonoBehaviour::GetAudioFilterForComponent(*holder.GetTransform()), nullptr);

    // A script without OnAudioFilterRead gets no filter.
    MonoBehaviour& plain = ScriptWorld::AddScript(holder, "Life");
    EXPECT_EQ(plain.GetOrCreateAudioFilter(), nullptr);
    EXPECT_EQ(audio.Take(), "");
    DestroyObjectChecked(&holder, true);
    // Two scripts went with the object, but only one had a filter, so there is exactly one
    // destroy.
    EXPECT_EQ(audio.Take(), "destroy;");
    // The recorder is a local variable, so it must be unset before the test returns; doing it here
    // also sets up the case without an audio module.
    SetIAudio(nullptr);

    // Without the audio module nothing is made.
    Corva::GameObject& silent = ScriptWorld::MakeGameObject("Silent");
    EXPECT_EQ(ScriptWorld::AddScript(silent, "AudioScript").GetOrCreateAudioFilter(), nullptr);
}
} // namespace

namespace
{
TEST(ScriptLifecycleEdges, AReloadReleasesScriptInstancesInExecutionOrder)
{
    ScriptWorld::Ensure();
    Corva::GameObject& holder = ScriptWorld::MakeGameObject("Released");
    // The middle script has the lowest order, so the creation order cannot pass for the right one,
    // and the two equal orders exercise the tie-break.
    const int orders[] = {5, -1, 5};
    std::vector<MonoBehaviour*> behaviours;
    std::vector<int> ids;
    for (int order : orders)
    {
        MonoBehaviour& behaviour = ScriptWorld::AddScript(holder, "Receiver");
        // Each its own script asset, so that each has its own order.
        behaviour.GetScript()->SetExecutionOrder(order);
        behaviours.push_back(&behaviour);
        ids.push_back(behaviour.GetInstanceID());
    }
    // Fetched before the release, because afterwards GetInstance returns null and the managed
    // object could no longer be examined.
    MonoObject* instance = behaviours[0]->GetInstance();
    // Order -1 first, then the two of order 5 by instance ID.
    const int low = std::min(ids[0], ids[2]);
    const int high = std::max(ids[0], ids[2]);
    // The list is sorted in place as well as released: with IDs a, b, c for the orders 5, -1, 5 it
    // comes back as b, then the smaller and the larger of a and c.
    MonoManager::ReleaseScriptInstancesInExecutionOrder(ids);
    EXPECT_EQ(ids, (std::vector<int>{behaviours[1]->GetInstanceID(), low, high}));
    for (MonoBehaviour* behaviour : behaviours)
    {
        EXPECT_EQ(behaviour->GetInstance(), nullptr);
        EXPECT_EQ(behaviour->GetScriptCache(), nullptr);
    }
    // The managed object can outlive the release, so its link is cut on that side too: the
    // instance ID is 0 and the cached native pointer is null.
    EXPECT_EQ(ScriptingObjectGetInstanceID(instance), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(instance), nullptr);
}
} // namespace
