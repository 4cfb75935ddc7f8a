// Component queries by managed type, the object query, named messages and destruction from
// scripts, on hierarchies built in the test.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptDestruction.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Mono/ScriptObjectQueries.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

namespace
{
using namespace ScriptWorld;

// The queries take a System.Type object, as scripts pass it, and not the runtime class.
MonoObject* TypeOf(MonoClass* klass)
{
    return ScriptingClassGetTypeObject(klass);
}

// The native objects behind an array of wrappers, by instance ID.
std::vector<int> IDs(MonoArray* array)
{
    // A null array gives an empty list, so a comparison of IDs does not tell a null result from an
    // empty one.
    std::vector<int> ids;
    for (int i = 0; array && i < ScriptingArrayLength(array); ++i)
        ids.push_back(ScriptingObjectGetInstanceID(ScriptingArrayGetObject(array, i)));
    return ids;
}

// Starts every test with the world set up and with an empty trace and log. Game objects made by
// earlier tests stay alive, so a test must look for its own objects and not count all that exist.
class ServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ensure();
        TakeTrace();
        MonoTesting::ClearCaptured();
    }
};

// A class matches its own components and those of derived classes, listed in the order they sit on
// the game object. The Transform therefore comes first for Component and is absent for Behaviour.
TEST_F(ServicesTest, ComponentQueriesMatchExactEngineClassesDerivedClassesAndScriptClasses)
{
    Corva::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& receiver = AddScript(holder, "Receiver");
    MonoBehaviour& invoker = AddScript(holder, "Invoker");
    MonoBehaviour& derived = AddScript(holder, "DerivedReceiver");
    const int transform = holder.GetTransform()->GetInstanceID();
    struct Case
    {
        MonoClass* klass;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {MonoTesting::EngineClass("Transform"), {transform}},
        {MonoTesting::EngineClass("Behaviour"), {receiver.GetInstanceID(), invoker.GetInstanceID(), derived.GetInstanceID()}},
        {MonoTesting::EngineClass("Component"),
         {transform, receiver.GetInstanceID(), invoker.GetInstanceID(), derived.GetInstanceID()}},
        // A script class: its own components and those of classes derived from it, not other scripts.
        {MonoTesting::ScriptClass("", "Receiver"), {receiver.GetInstanceID(), derived.GetInstanceID()}},
        {MonoTesting::ScriptClass("", "DerivedReceiver"), {derived.GetInstanceID()}},
    };
    for (const Case& c : cases)
    {
        // After the type, the flags are: use the requested class as the array's element class,
        // recurse, include inactive objects, and walk up instead of down.
        EXPECT_EQ(IDs(GetComponentsOfType(holder, TypeOf(c.klass), true, false, true, false)), c.expected)
            << ScriptingClassGetName(c.klass);
        // The single-component query must agree with the first element of the full list.
        MonoObject* first = GetComponentOfType(holder, TypeOf(c.klass));
        EXPECT_EQ(ScriptingObjectGetInstanceID(first), c.expected[0]) << ScriptingClassGetName(c.klass);
    }
    // The element class is the requested class only when asked for.
    MonoClass* receiverClass = MonoTesting::ScriptClass("", "Receiver");
    // The component list is the same either way; the flag changes the class of the array itself,
    // which decides what managed code can cast it to. Without it the elements are typed as
    // Component.
    MonoArray* typed = GetComponentsOfType(holder, TypeOf(receiverClass), true, false, true, false);
    EXPECT_EQ(mono_class_get_element_class(mono_object_get_class((MonoObject*)typed)), receiverClass);
    MonoArray* plain = GetComponentsOfType(holder, TypeOf(receiverClass), false, false, true, false);
    EXPECT_EQ(mono_class_get_element_class(mono_object_get_class((MonoObject*)plain)), MonoTesting::EngineClass("Component"));
    // ScriptingArrayLength also answers 0 for null, so this accepts either an empty array or none.
    EXPECT_EQ(ScriptingArrayLength(GetComponentsOfType(holder, nullptr, true, false, true, false)), 0);
}

TEST_F(ServicesTest, AComponentQueryWithoutATypeRaisesAnArgumentException)
{
    Corva::GameObject& holder = MakeGameObject("Queried");
    AddScript(holder, "Receiver");
    // The query is made from a managed script because a raised exception has to be caught by
    // managed code. The probe returns the outcome as text: the component's type name, "null", or
    // the exception's class and message.
    MonoClass* probe = MonoTesting::ScriptClass("", "QueryProbe");
    // Reference arguments go into the array as the object pointers themselves, and a null entry is
    // a null reference, unlike value types, which are passed by address.
    void* transform[] = {ScriptingWrapperFor(&holder), TypeOf(MonoTesting::EngineClass("Transform"))};
    EXPECT_EQ(ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(probe, "Query", transform)), "Transform");
    void* none[] = {ScriptingWrapperFor(&holder), nullptr};
    EXPECT_EQ(ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(probe, "Query", none)),
              "ArgumentException:Type cannot be null.");
    // A valid type with no matching component is an ordinary null result; only the missing type
    // raises.
    void* missing[] = {ScriptingWrapperFor(&holder), TypeOf(MonoTesting::ScriptClass("", "Invoker"))};
    EXPECT_EQ(ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(probe, "Query", missing)), "null");
}

// The tree is Root with Child, Second and Hidden below it, and Grandchild under Child. Each object
// carries one Receiver, so the order of IDs shows the order of the walk.
TEST_F(ServicesTest, RecursiveQueriesWalkDownDepthFirstOrUpToTheRoot)
{
    Corva::GameObject& root = MakeGameObject("Root");
    Corva::GameObject& child = MakeGameObject("Child");
    Corva::GameObject& grandchild = MakeGameObject("Grandchild");
    Corva::GameObject& second = MakeGameObject("Second");
    Corva::GameObject& hidden = MakeGameObject("Hidden");
    SetParent(child, root);
    SetParent(grandchild, child);
    SetParent(second, root);
    SetParent(hidden, root);
    const int r = AddScript(root, "Receiver").GetInstanceID();
    const int c = AddScript(child, "Receiver").GetInstanceID();
    const int g = AddScript(grandchild, "Receiver").GetInstanceID();
    const int s = AddScript(second, "Receiver").GetInstanceID();
    const int h = AddScript(hidden, "Receiver").GetInstanceID();
    // Deactivated after its script was added, so Hidden differs from Second only in being
    // inactive.
    hidden.SetActive(false);
    MonoObject* type = TypeOf(MonoTesting::ScriptClass("", "Receiver"));
    // Grandchild comes before Second because a branch is finished before its next sibling. Hidden
    // is left out here and appears last in the next query, which includes inactive objects.
    EXPECT_EQ(IDs(GetComponentsOfType(root, type, true, true, false, false)), (std::vector<int>{r, c, g, s}));
    EXPECT_EQ(IDs(GetComponentsOfType(root, type, true, true, true, false)), (std::vector<int>{r, c, g, s, h}));
    // The upward walk begins with the object itself and ends at the root, so the nearest component
    // comes first.
    EXPECT_EQ(IDs(GetComponentsOfType(grandchild, type, true, true, false, true)), (std::vector<int>{g, c, r}));
    // Without recursion the Receiver on Grandchild is not found, although it is directly below.
    EXPECT_EQ(IDs(GetComponentsOfType(child, type, true, false, false, false)), (std::vector<int>{c}));
}

TEST_F(ServicesTest, ComponentsByNameFindEngineClassesAndScripts)
{
    Corva::GameObject& holder = MakeGameObject("ByName");
    MonoBehaviour& derived = AddScript(holder, "DerivedReceiver");
    // The result is a managed wrapper, so it is compared with the native Transform by instance ID.
    EXPECT_EQ(ScriptingObjectGetInstanceID(GetComponentByName(holder, "Transform")),
              holder.GetTransform()->GetInstanceID());
    // A script class known only from a component of the game object.
    EXPECT_EQ(GetComponentByName(holder, "DerivedReceiver"), derived.GetInstance());
    // An unknown name and an empty one both give null and no exception.
    EXPECT_EQ(GetComponentByName(holder, "Missing"), nullptr);
    EXPECT_EQ(GetComponentByName(holder, ""), nullptr);
}

// Four components of one class differ in state: two are active, one sits on an inactive object and
// one is marked persistent. Mode 1 returns the two active ones, mode 2 all four.
TEST_F(ServicesTest, FindAllObjectsOfTypeInSceneModeSkipsInactiveAndStoredObjects)
{
    Corva::GameObject& active = MakeGameObject("Active");
    Corva::GameObject& inactive = MakeGameObject("Inactive");
    MonoBehaviour& a = AddScript(active, "DerivedReceiver");
    MonoBehaviour& b = AddScript(active, "DerivedReceiver");
    MonoBehaviour& off = AddScript(inactive, "DerivedReceiver");
    inactive.SetActive(false);
    MonoBehaviour& stored = AddScript(active, "DerivedReceiver");
    // Marks the component as stored although its game object is active, so the persistent flag
    // alone must keep it out of mode 1.
    stored.SetIsPersistent(true);
    std::vector<int> all = {a.GetInstanceID(), b.GetInstanceID(), off.GetInstanceID(), stored.GetInstanceID()};
    // The query returns ascending instance IDs, so the expected lists are sorted as well and do
    // not depend on the order of creation.
    std::sort(all.begin(), all.end());
    std::vector<int> scene = {a.GetInstanceID(), b.GetInstanceID()};
    std::sort(scene.begin(), scene.end());
    MonoObject* type = TypeOf(MonoTesting::ScriptClass("", "DerivedReceiver"));
    // Objects of earlier tests are live too: the result keeps ascending order, and of this test's
    // objects holds those the mode admits.
    const auto ours = [&](MonoArray* found) {
        // The order is checked on the complete result, before other tests' objects are filtered
        // out, so a wrongly placed foreign ID is noticed too.
        std::vector<int> ids = IDs(found);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        std::vector<int> kept;
        for (int id : ids)
        {
            if (std::find(all.begin(), all.end(), id) != all.end())
                kept.push_back(id);
        }
        return kept;
    };
    EXPECT_EQ(ours(FindAllObjectsOfType(type, 1)), scene);
    EXPECT_EQ(ours(FindAllObjectsOfType(type, 2)), all);
    // The mark is taken off again because the object outlives this test.
    stored.SetIsPersistent(false);

    // Both kinds of invalid type return null, not an empty array, and log one message each: a
    // missing type, and a class such as String that does not derive from the engine's Object.
    EXPECT_EQ(FindAllObjectsOfType(nullptr, 1), nullptr);
    EXPECT_EQ(MonoTesting::CountLog("FindAllObjectsOfType: Invalid Type"), 1);
    EXPECT_EQ(FindAllObjectsOfType(TypeOf(mono_get_string_class()), 1), nullptr);
    EXPECT_EQ(MonoTesting::CountLog(
                  "FindAllObjectsOfType: The type has to be derived from CorvaEngine.Object. Type is String."),
              1);
}

// Each Receiver writes its instance ID to the trace, which shows who was reached and in what
// order. The return value tells whether any receiver was found.
TEST_F(ServicesTest, MessagesReachTheirGameObjectsAndStopWhenTheFirstReceiverDestroysIt)
{
    Corva::GameObject& root = MakeGameObject("Root");
    Corva::GameObject& child = MakeGameObject("Child");
    Corva::GameObject& off = MakeGameObject("Off");
    SetParent(child, root);
    SetParent(off, root);
    const int r = AddScript(root, "Receiver").GetInstanceID();
    const int c = AddScript(child, "Receiver").GetInstanceID();
    AddScript(off, "Receiver");
    off.SetActive(false);
    // TakeTrace returns the text and empties it, so this drops whatever the scripts wrote while
    // the hierarchy was built.
    TakeTrace();
    const auto hello = [](int id) { return "hello" + std::to_string(id) + ";"; };
    EXPECT_TRUE(BroadcastMessage(root, "Hello", nullptr));
    // The broadcast visits the parent before the child and skips the inactive object; the upward
    // message runs the other way, from the child to the root.
    EXPECT_EQ(TakeTrace(), hello(r) + hello(c));
    EXPECT_TRUE(SendMessageUpwards(child, "Hello", nullptr));
    EXPECT_EQ(TakeTrace(), hello(c) + hello(r));
    // An inactive game object does not receive the message even when addressed directly, so the
    // answer is the same as for a method that no script has.
    EXPECT_FALSE(SendMessageToGameObject(off, "Hello", nullptr));
    EXPECT_FALSE(SendMessageToGameObject(root, "Missing", nullptr));
    EXPECT_EQ(TakeTrace(), "");

    // A childless receiver counts for the broadcast that reaches it, whether it is where the
    // broadcast starts or the only receiver under a parent that has none.
    Corva::GameObject& bare = MakeGameObject("Bare");
    Corva::GameObject& leaf = MakeGameObject("Leaf");
    SetParent(leaf, bare);
    const int l = AddScript(leaf, "Receiver").GetInstanceID();
    TakeTrace();
    EXPECT_TRUE(BroadcastMessage(leaf, "Hello", nullptr));
    EXPECT_EQ(TakeTrace(), hello(l));
    EXPECT_TRUE(BroadcastMessage(bare, "Hello", nullptr));
    EXPECT_EQ(TakeTrace(), hello(l));
    EXPECT_FALSE(BroadcastMessage(leaf, "Missing", nullptr));
    EXPECT_EQ(TakeTrace(), "");

    Corva::GameObject& doomed = MakeGameObject("Doomed");
    // The ID is saved first because the reference is no longer valid once the message has
    // destroyed the object.
    const int doomedID = doomed.GetInstanceID();
    // The order of these two lines is the point of the case: Destroyer is the first component to
    // get the message and destroys the game object, so the Receiver after it must not run.
    AddScript(doomed, "Destroyer");
    AddScript(doomed, "Receiver");
    TakeTrace();
    // The result is still true, since one receiver handled the message before the object went
    // away.
    EXPECT_TRUE(SendMessageToGameObject(doomed, "Hello", nullptr));
    EXPECT_EQ(TakeTrace(), "destroyer;");
    EXPECT_EQ(FindInstanceID(doomedID), nullptr);
}

// Destruction happens in two steps: the call disables behaviours at once, and the objects are gone
// after the next frame.
TEST_F(ServicesTest, DestroyWithoutDelayStopsTheObjectAndItsDirectChildrenAtOnce)
{
    Corva::GameObject& root = MakeGameObject("Root");
    Corva::GameObject& child = MakeGameObject("Child");
    Corva::GameObject& grandchild = MakeGameObject("Grandchild");
    SetParent(child, root);
    SetParent(grandchild, child);
    MonoBehaviour& r = AddScript(root, "Receiver");
    MonoBehaviour& c = AddScript(child, "Receiver");
    MonoBehaviour& g = AddScript(grandchild, "Receiver");
    const int rootID = root.GetInstanceID();
    DestroyObjectFromScript(rootID, 0.0f);
    // These checks must come before Frame, after which the references point to destroyed
    // components. Only the root and its direct children are disabled early, so the grandchild's
    // script is still enabled.
    EXPECT_FALSE(r.GetEnabled());
    EXPECT_FALSE(c.GetEnabled());
    EXPECT_TRUE(g.GetEnabled());
    Frame(0.1);
    EXPECT_EQ(FindInstanceID(rootID), nullptr);

    // With a delay the object runs on unchanged until the delay has passed.
    Corva::GameObject& later = MakeGameObject("Later");
    MonoBehaviour& l = AddScript(later, "Receiver");
    const int laterID = later.GetInstanceID();
    DestroyObjectFromScript(laterID, 2.0f);
    EXPECT_TRUE(l.GetEnabled());
    // Nineteen frames of 0.1 add up to 1.9 seconds, just short of the delay of 2. The last step of
    // 0.15 brings the total to 2.05, clearly past it, so rounding in the sum cannot decide the
    // result.
    for (int i = 0; i < 19; ++i)
        Frame(0.1);
    ASSERT_NE(FindInstanceID(laterID), nullptr);
    EXPECT_TRUE(l.GetEnabled());
    Frame(0.15);
    EXPECT_EQ(FindInstanceID(laterID), nullptr);

    Corva::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& behaviour = AddScript(holder, "Receiver");
    // The lookup gives a behaviour only for the ID of one: the ID of a Transform, which is a
    // component but no behaviour, and the ID 0 both give null.
    EXPECT_EQ(GetBehaviourComponent(behaviour.GetInstanceID()), &behaviour);
    EXPECT_EQ(GetBehaviourComponent(holder.GetTransform()->GetInstanceID()), nullptr);
    EXPECT_EQ(GetBehaviourComponent(0), nullptr);
}
} // namespace
