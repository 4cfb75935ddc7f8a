// Component and object queries by type, named messages and Destroy, called from C# through the
// GameObject, Component, Object and Resources internal calls on hierarchies built in the test.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

namespace
{
using namespace ScriptWorld;

// A null name yields a null type, which is how the tests hand the calls a missing type argument.
// Other names are looked up among the script classes without a namespace.
MonoObject* TypeNamed(const char* scriptClass)
{
    return scriptClass ? ScriptingClassGetTypeObject(MonoTesting::ScriptClass("", scriptClass)) : nullptr;
}

// The marker for a missing string differs from the text "null" that the probe uses for a null
// result, so the two cannot be mistaken for each other in a failure message.
std::string TextOf(MonoObject* result)
{
    return result ? ScriptingStringToStd((MonoString*)result) : "<no string>";
}

// Runs one query through the managed QueryProbe and returns its result, or the exception it
// raised, as text. The array follows the managed parameter order; references go in directly and
// the integer by address, so flags has to stay alive until the call returns. The target must be a
// live object, since its wrapper is made here.
std::string Query(Object& target, const char* what, const char* scriptClass, const char* text = "", int flags = 0)
{
    void* arguments[] = {ScriptingWrapperFor(&target), CreateScriptingStringFromCString(what),
                         TypeNamed(scriptClass), CreateScriptingStringFromCString(text), &flags};
    return TextOf(MonoTesting::CallStatic(MonoTesting::EngineClass("QueryProbe"), "Query", arguments));
}

// The same arrangement for messages. The value is an object reference, so a caller has to box a
// number first; null sends the message without an argument.
std::string Send(Object& target, const char* how, const char* method, MonoObject* value = nullptr, int options = 0)
{
    void* arguments[] = {ScriptingWrapperFor(&target), CreateScriptingStringFromCString(how),
                         CreateScriptingStringFromCString(method), value, &options};
    return TextOf(MonoTesting::CallStatic(MonoTesting::EngineClass("QueryProbe"), "Send", arguments));
}

// Builds the text expected for an array: the name of its element type, a colon, then the IDs in
// order. IDs 5 and 7 in a Receiver array give "Receiver: 5 7", and an empty array gives just
// "Receiver:". Comparing it therefore checks type, contents and order together.
std::string Ids(const char* elementType, std::vector<int> ids)
{
    std::string text = std::string(elementType) + ":";
    for (int id : ids)
        text += " " + std::to_string(id);
    return text;
}

std::string Id(const Object& object)
{
    return "id " + std::to_string(object.GetInstanceID());
}

class QueryBindingsTest : public ::testing::Test
{
protected:
    // The trace and the captured log are shared between tests, so both are emptied here. Otherwise
    // output left by one test would be counted in the next.
    void SetUp() override
    {
        Ensure();
        TakeTrace();
        MonoTesting::ClearCaptured();
    }
};

// Root (Receiver r, DerivedReceiver d) with an active child (DerivedReceiver c) and an inactive
// child (DerivedReceiver h) under which sits a grandchild (DerivedReceiver g).
TEST_F(QueryBindingsTest, ComponentQueriesPassTheirFlagsInOrderAndTypeTheirArrays)
{
    Corva::GameObject& root = MakeGameObject("Root");
    Corva::GameObject& child = MakeGameObject("Child");
    Corva::GameObject& hidden = MakeGameObject("Hidden");
    Corva::GameObject& grandchild = MakeGameObject("Grandchild");
    SetParent(child, root);
    SetParent(hidden, root);
    SetParent(grandchild, hidden);
    // Root's two scripts are added in a fixed order, base class first, because the array results
    // below are expected in the order the components were added.
    MonoBehaviour& r = AddScript(root, "Receiver");
    const int d = AddScript(root, "DerivedReceiver").GetInstanceID();
    const int c = AddScript(child, "DerivedReceiver").GetInstanceID();
    MonoBehaviour& hiddenScript = AddScript(hidden, "DerivedReceiver");
    const int h = hiddenScript.GetInstanceID();
    const int g = AddScript(grandchild, "DerivedReceiver").GetInstanceID();
    // Only Hidden's own flag is cleared. Grandchild becomes inactive through its parent, so a
    // query without the inactive flag has to skip both.
    hidden.SetActive(false);

    // Flags: 1 typed result, 2 recursive, 4 include inactive, 8 upwards.
    struct Case
    {
        Object* target;
        const char* what;
        const char* type;
        int flags;
        std::string expected;
    };
    // Flags 1|2 walk down from Root and give d and c; adding 4 brings in h and then g below it.
    // From Grandchild, 1|2|8|4 walks up through g and h to d, and without 4 only d on the active
    // Root is left. A query for Receiver also returns d, since a derived script matches its base
    // class, but a query for DerivedReceiver leaves out r.
    const Case cases[] = {
        {&root, "GameObject.GetComponent", "DerivedReceiver", 0, "id " + std::to_string(d)},
        {&root, "GameObject.GetComponent", "Receiver", 0, Id(r)},
        {&root, "GameObject.GetComponent", nullptr, 0, "ArgumentException:Type cannot be null."},
        {&root, "GameObject.GetComponentsInternal", "Receiver", 0, Ids("Component", {r.GetInstanceID(), d})},
        {&root, "GameObject.GetComponentsInternal", "Receiver", 1, Ids("Receiver", {r.GetInstanceID(), d})},
        {&root, "GameObject.GetComponentsInternal", "DerivedReceiver", 1 | 2, Ids("DerivedReceiver", {d, c})},
        {&root, "GameObject.GetComponentsInternal", "DerivedReceiver", 1 | 2 | 4, Ids("DerivedReceiver", {d, c, h, g})},
        // Upwards only counts with recursive.
        {&grandchild, "GameObject.GetComponentsInternal", "DerivedReceiver", 1 | 8 | 4, Ids("DerivedReceiver", {g})},
        {&grandchild, "GameObject.GetComponentsInternal", "DerivedReceiver", 1 | 2 | 8 | 4,
         Ids("DerivedReceiver", {g, h, d})},
        {&grandchild, "GameObject.GetComponentsInternal", "DerivedReceiver", 1 | 2 | 8, Ids("DerivedReceiver", {d})},
        // Only the single query raises for a null type; the array ones answer empty, as components.
        {&root, "GameObject.GetComponentsInternal", nullptr, 1, "Component:"},
        // The component's members: not recursive, inactive objects included, the array typed only
        // by the second.
        {&r, "Component.GetComponent", "DerivedReceiver", 0, "id " + std::to_string(d)},
        {&hiddenScript, "Component.GetComponents", "Receiver", 0, Ids("Component", {h})},
        {&r, "Component.GetComponents", "Receiver", 0, Ids("Component", {r.GetInstanceID(), d})},
        {&r, "Component.GetComponentsWithCorrectReturnType", "DerivedReceiver", 0, Ids("DerivedReceiver", {d})},
        {&hiddenScript, "Component.GetComponentsWithCorrectReturnType", "DerivedReceiver", 0,
         Ids("DerivedReceiver", {h})},
        {&r, "Component.GetComponent", nullptr, 0, "ArgumentException:Type cannot be null."},
        {&r, "Component.GetComponents", nullptr, 0, "Component:"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Query(*test.target, test.what, test.type, "", test.flags), test.expected)
            << test.what << " " << (test.type ? test.type : "null") << " flags " << test.flags;

    // The lookup by name takes engine classes and script classes alike. An unknown name answers
    // null, unlike a null type, which raises.
    EXPECT_EQ(Query(root, "GameObject.GetComponentByName", nullptr, "Transform"), Id(*root.GetTransform()));
    EXPECT_EQ(Query(root, "GameObject.GetComponentByName", nullptr, "DerivedReceiver"), "id " + std::to_string(d));
    EXPECT_EQ(Query(root, "GameObject.GetComponentByName", nullptr, "Missing"), "null");
}

TEST_F(QueryBindingsTest, AComponentWithoutAGameObjectRaisesAndADeadGameObjectRaisesNull)
{
    // Produced by class ID alone, so it has no game object and each member below has to notice
    // that before it searches or sends anything.
    auto* loose = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    loose->ResetToDefaults();
    const std::string detached = "CorvaException:The component is not attached to any game object!";
    for (const char* what : {"Component.GetComponent", "Component.GetComponents", "Component.GetComponentsWithCorrectReturnType"})
        EXPECT_EQ(Query(*loose, what, "Receiver"), detached) << what;
    for (const char* how : {"Component.SendMessage", "Component.BroadcastMessage"})
        EXPECT_EQ(Send(*loose, how, "Hello"), detached) << how;
    // Destroyed by hand, since no game object owns it that could take it along.
    DestroySingleObject(loose);

    Corva::GameObject& doomed = MakeGameObject("Doomed");
    // The wrapper has to be fetched while the object is alive. The Query helper makes the wrapper
    // itself from a live object, so this test builds the argument array by hand.
    MonoObject* wrapper = ScriptingWrapperFor(&doomed);
    DestroySingleObject(&doomed);
    const char* probe = "GameObject.GetComponent";
    void* arguments[] = {wrapper, CreateScriptingStringFromCString(probe), TypeNamed("Receiver"),
                         CreateScriptingStringFromCString(""), nullptr};
    int flags = 0;
    // The last slot holds the address of an integer, which is declared after the array, so it is
    // filled in here.
    arguments[4] = &flags;
    EXPECT_EQ(TextOf(MonoTesting::CallStatic(MonoTesting::EngineClass("QueryProbe"), "Query", arguments)),
              "NullReferenceException:");
}

TEST_F(QueryBindingsTest, FindObjectsOfTypeSeesTheSceneAndFindObjectsOfTypeAllEveryObject)
{
    Corva::GameObject& active = MakeGameObject("Active");
    Corva::GameObject& inactive = MakeGameObject("Inactive");
    const int a = AddScript(active, "DerivedReceiver").GetInstanceID();
    const int off = AddScript(inactive, "DerivedReceiver").GetInstanceID();
    inactive.SetActive(false);
    // This one sits on the active game object, so being marked persistent is the sole reason for
    // the scene search to leave it out.
    MonoBehaviour& stored = AddScript(active, "DerivedReceiver");
    stored.SetIsPersistent(true);
    const int s = stored.GetInstanceID();
    // Objects of earlier tests are live too: keep this test's in the order found.
    const auto ours = [&](std::string found) {
        // Keeps the type name up to and including the colon, so the filtered text can still be
        // compared with what Ids builds.
        std::string kept = found.substr(0, found.find(':') + 1);
        size_t at = found.find(':') + 1;
        while (at < found.size())
        {
            // At each turn `at` stands on the space before an ID. In "T: 5 -8" it starts at 2, the
            // next space is at 4, and the one character between them is read as 5. No space
            // follows after that, so the rest is read as -8 and `at` moves to the end, which stops
            // the loop.
            const size_t end = found.find(' ', at + 1);
            const int id = std::stoi(found.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            if (id == a || id == off || id == s)
                kept += " " + std::to_string(id);
            at = end == std::string::npos ? found.size() : end;
        }
        return kept;
    };
    std::vector<int> all = {a, off, s};
    // The search over all objects is expected in ascending order of instance ID, which need not be
    // the order in which the scripts were added.
    std::sort(all.begin(), all.end());
    // The arrays are typed by the requested class.
    EXPECT_EQ(ours(Query(active, "FindObjectsOfType", "DerivedReceiver")), Ids("DerivedReceiver", {a}));
    EXPECT_EQ(ours(Query(active, "FindObjectsOfTypeAll", "DerivedReceiver")), Ids("DerivedReceiver", all));
    // The mark is taken off again, so the script does not remain persistent after this test.
    stored.SetIsPersistent(false);
    // A null type does not raise here: the answer is null, with one message in the log, which
    // SetUp had emptied.
    EXPECT_EQ(Query(active, "FindObjectsOfType", nullptr), "null");
    EXPECT_EQ(MonoTesting::CountLog("FindAllObjectsOfType: Invalid Type"), 1);
}

TEST_F(QueryBindingsTest, MessagesReachTheWalkTheirMemberNamesWithTheirArgument)
{
    Corva::GameObject& root = MakeGameObject("Root");
    Corva::GameObject& child = MakeGameObject("Child");
    Corva::GameObject& grandchild = MakeGameObject("Grandchild");
    SetParent(child, root);
    SetParent(grandchild, child);
    MonoBehaviour& r = AddScript(root, "Receiver");
    MonoBehaviour& c = AddScript(child, "Receiver");
    MonoBehaviour& g = AddScript(grandchild, "Receiver");
    // The text the Receiver script writes to the trace when Hello runs. It carries the instance
    // ID, so the trace shows which scripts were reached and in what order.
    const auto hello = [](MonoBehaviour& b) { return "hello" + std::to_string(b.GetInstanceID()) + ";"; };
    // Drops anything the scripts wrote while they were being added, so the first case starts from
    // an empty trace.
    TakeTrace();
    struct Case
    {
        Object* target;
        const char* how;
        std::string trace;
    };
    // All cases start in the middle of the chain, so a walk in the wrong direction would show.
    // Upwards gives the child and then the root; a broadcast gives the child and then the
    // grandchild, without the root. The component's members start from the game object that c sits
    // on and so give the same traces.
    const Case cases[] = {
        {&child, "GameObject.SendMessage", hello(c)},
        {&child, "GameObject.SendMessageUpwards", hello(c) + hello(r)},
        {&child, "GameObject.BroadcastMessage", hello(c) + hello(g)},
        {&c, "Component.SendMessage", hello(c)},
        {&c, "Component.BroadcastMessage", hello(c) + hello(g)},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(Send(*test.target, test.how, "Hello"), "sent") << test.how;
        // Taking the trace also empties it, so each case sees its own calls alone.
        EXPECT_EQ(TakeTrace(), test.trace) << test.how;
    }

    int five = 5;
    // The message argument is an object, so the integer has to be boxed. The string further down
    // already is one and is only cast.
    MonoObject* boxed = mono_value_box(mono_domain_get(), mono_get_int32_class(), &five);
    EXPECT_EQ(Send(child, "GameObject.SendMessage", "TakesInt", boxed), "sent");
    EXPECT_EQ(TakeTrace(), "int:5;");
    EXPECT_EQ(Send(r, "Component.SendMessage", "TakesString", (MonoObject*)CreateScriptingStringFromCString("w")), "sent");
    EXPECT_EQ(TakeTrace(), "string:w;");

    // Nobody receives it, whatever the option: nothing raised, nothing logged.
    MonoTesting::ClearCaptured();
    for (int options : {0, 1})
        for (const char* how : {"GameObject.SendMessage", "GameObject.SendMessageUpwards", "GameObject.BroadcastMessage",
                                "Component.SendMessage", "Component.BroadcastMessage"})
        {
            // Names that begin with "Component" need a component as target, the others a game
            // object. Searching backwards from position 0 tests just the beginning of the name.
            Object* target = std::string(how).rfind("Component", 0) == 0 ? static_cast<Object*>(&c) : &child;
            EXPECT_EQ(Send(*target, how, "NobodyHasThis", nullptr, options), "sent") << how;
        }
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_TRUE(MonoTesting::LogEntries().empty());
}

// Destroy goes through the script path: the object's behaviours and those of its direct
// children stop at once, the destruction follows at the delayed-call pass.
TEST_F(QueryBindingsTest, DestroyStopsBehavioursAtOnceAndDestroysAfterTheDelay)
{
    Corva::GameObject& root = MakeGameObject("Root");
    Corva::GameObject& child = MakeGameObject("Child");
    SetParent(child, root);
    MonoBehaviour& r = AddScript(root, "Receiver");
    MonoBehaviour& c = AddScript(child, "Receiver");
    // Only the ID may be used after the destruction, when the references to root and its script no
    // longer refer to live objects.
    const int rootID = root.GetInstanceID();
    // The slots are name, text, target and delay, in the order ObjectProbe.Static takes them. The
    // text is not used for Destroy, and the delay's address is filled in below.
    void* arguments[] = {CreateScriptingStringFromCString("Destroy"), nullptr, ScriptingWrapperFor(&root), nullptr};
    float delay = 0.0f;
    arguments[3] = &delay;
    EXPECT_EQ(TextOf(MonoTesting::CallStatic(MonoTesting::EngineClass("ObjectProbe"), "Static", arguments)), "done");
    // The scripts can still be read because nothing has been destroyed yet. They are disabled
    // although no frame has run, and the root is still registered under its ID.
    EXPECT_FALSE(r.GetEnabled());
    EXPECT_FALSE(c.GetEnabled());
    ASSERT_NE(FindInstanceID(rootID), nullptr);
    // Even with a delay of 0 the destruction waits for this frame, where the delayed calls are
    // run.
    Frame(0.1);
    EXPECT_EQ(FindInstanceID(rootID), nullptr);

    // A script component alone: disabled at once, gone after the pass; its game object stays.
    Corva::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& alone = AddScript(holder, "Receiver");
    const int aloneID = alone.GetInstanceID();
    // The same array is used again with another target; the name and the zero delay remain as they
    // were.
    arguments[2] = ScriptingWrapperFor(&alone);
    MonoTesting::CallStatic(MonoTesting::EngineClass("ObjectProbe"), "Static", arguments);
    // This has to be read before the frame below, which destroys the script. From then on it can
    // only be looked up by its ID.
    EXPECT_FALSE(alone.GetEnabled());
    Frame(0.1);
    EXPECT_EQ(FindInstanceID(aloneID), nullptr);
    EXPECT_NE(FindInstanceID(holder.GetInstanceID()), nullptr);
}
} // namespace
