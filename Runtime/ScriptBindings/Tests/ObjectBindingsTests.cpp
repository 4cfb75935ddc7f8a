// The Object, Component and GameObject internal calls from C#, against engine game objects.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

// Stand-ins on the class IDs the accessors name (54 matched by derivation, 20 exactly), each
// with a class derived from it, registered before the host initialises the class table.
class TestRigidbody : public Corva::Component
{
    CORVA_OBJECT_CLASS(TestRigidbody, Corva::Component, 54)
public:
    TestRigidbody(int label, ObjectCreationMode mode) : Component(label, mode) {}
};
class TestRigidbodyChild : public TestRigidbody
{
    // The ID differs from 54, so a lookup that compares IDs for equality would pass this class
    // over; only one that follows derivation connects it to the rigidbody accessor.
    CORVA_OBJECT_CLASS(TestRigidbodyChild, TestRigidbody, 202)
public:
    TestRigidbodyChild(int label, ObjectCreationMode mode) : TestRigidbody(label, mode) {}
};
class TestCamera : public Behaviour
{
    CORVA_OBJECT_CLASS(TestCamera, Behaviour, 20)
public:
    TestCamera(int label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    // Both manager hooks are empty, so this behaviour can be attached to a game object without
    // being entered in any manager.
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
class TestCameraChild : public TestCamera
{
    CORVA_OBJECT_CLASS(TestCameraChild, TestCamera, 203)
public:
    TestCameraChild(int label, ObjectCreationMode mode) : TestCamera(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(TestRigidbody, false)
CORVA_IMPLEMENT_OBJECT_CLASS(TestRigidbodyChild, false)
CORVA_IMPLEMENT_OBJECT_CLASS(TestCamera, false)
CORVA_IMPLEMENT_OBJECT_CLASS(TestCameraChild, false)

namespace
{
using namespace BindingsTesting;

// Registration happens in the initialiser of a namespace-scope constant, so it runs with this
// binary's static initialisation and no test has to call it. The flag carries no information
// beyond having been set; the exact-or-derived test asserts it before using the four classes.
const bool g_AccessorClassesRegistered = [] {
    Object::RegisterClassCallbacks(TestRigidbody::ClassID, &TestRigidbody::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(TestRigidbodyChild::ClassID, &TestRigidbodyChild::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(TestCamera::ClassID, &TestCamera::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(TestCameraChild::ClassID, &TestCameraChild::RegisterClass, nullptr, nullptr, nullptr);
    return true;
}();

// Makes a component by class ID and attaches it. The cast is unchecked and relies on T::ClassID
// being registered to T itself, which holds for the four classes above. Defaults are set before
// the component is attached, so the game object does not receive one with unset fields.
template <class T>
T& AddTestComponent(Corva::GameObject& gameObject)
{
    T* component = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    return *component;
}

// Asks the managed ObjectProbe.Run to use one member on the target and returns the outcome as
// text. A managed exception comes back as text too, as "Type:message", so a test compares results
// and failures in the same way. The number is passed by address, as Mono expects for value types,
// while strings and objects are passed as references.
std::string Probe(MonoObject* target, const char* what, const char* text = nullptr, int number = 0)
{
    MonoString* name = String(what);
    MonoString* argument = String(text);
    return Text(Call("ObjectProbe", "Run", {target, name, argument, &number}));
}

// The counterpart of Probe for static calls, with the target as an ordinary argument that may be
// null. The managed parameters come in another order than here: name, text, target, delay. The
// float also serves as the shape number for CreatePrimitive.
std::string Static(const char* what, const char* text, MonoObject* target = nullptr, float delay = 0.0f)
{
    MonoString* name = String(what);
    MonoString* argument = String(text);
    return Text(Call("ObjectProbe", "Static", {name, argument, target, &delay}));
}

// Builds the text the probe gives for an object result, such as "id 12" for instance ID 12.
// Comparing IDs proves that the very same native object came back, where a name could match
// another one.
std::string Id(Object* object)
{
    return object ? "id " + std::to_string(object->GetInstanceID()) : "null";
}

// Tag 20001 is registered but given to no object, so a search for it succeeds with an empty
// result. 20002 is left unregistered on purpose: the tag test uses it as a number without a name.
void RegisterTestTags()
{
    TagManager::RegisterTag(0, "Untagged");
    TagManager::RegisterTag(20000, "Cabinet");
    TagManager::RegisterTag(20001, "Nobody Has This");
}

TEST(GameObjectCalls, AccessorFamilyFindsTheTransformAndNullForClassesNotHere)
{
    Corva::GameObject& gameObject = MakeGameObject("Accessors");
    MonoObject* wrapper = Wrap(&gameObject);
    EXPECT_EQ(Probe(wrapper, "transform"), Id(gameObject.GetTransform()));
    // No component of these classes on the object (and three name classes this build lacks).
    const char* empty[] = {"rigidbody", "rigidbody2D", "camera", "light", "animation", "constantForce", "renderer",
                           "audio", "guiText", "networkView", "guiElement", "guiTexture", "collider", "collider2D",
                           "hingeJoint", "particleEmitter", "particleSystem"};
    for (const char* accessor : empty)
        EXPECT_EQ(Probe(wrapper, accessor), "null") << accessor;

    // The transform is itself a component, so it can ask the same questions through Component's
    // members, and its gameObject leads back to the object it sits on.
    MonoObject* transform = Wrap(gameObject.GetTransform());
    EXPECT_EQ(Probe(transform, "Component.gameObject"), Id(&gameObject));
    EXPECT_EQ(Probe(transform, "Component.transform"), Id(gameObject.GetTransform()));
    EXPECT_EQ(Probe(transform, "Component.camera"), "null");
}

TEST(GameObjectCalls, AccessorsMatchExactlyOrByDerivationAsTheirRowSays)
{
    ASSERT_TRUE(g_AccessorClassesRegistered);
    // Derived classes: the rigidbody accessor (derived match) finds one, the camera accessor
    // (exact match) does not.
    Corva::GameObject& derived = MakeGameObject("Derived Components");
    TestRigidbodyChild& body = AddTestComponent<TestRigidbodyChild>(derived);
    // Attached so that the null from the camera accessor means something: the object does hold a
    // component derived from TestCamera, but its ID is 203 and an exact comparison with 20 passes
    // it over.
    AddTestComponent<TestCameraChild>(derived);
    EXPECT_EQ(Probe(Wrap(&derived), "rigidbody"), Id(&body));
    EXPECT_EQ(Probe(Wrap(&derived), "camera"), "null");
    EXPECT_EQ(Probe(Wrap(derived.GetTransform()), "Component.rigidbody"), Id(&body));
    EXPECT_EQ(Probe(Wrap(derived.GetTransform()), "Component.camera"), "null");

    // The classes themselves: both find theirs.
    Corva::GameObject& exact = MakeGameObject("Exact Components");
    // These go on a second game object, so the derived components above cannot answer in place of
    // the classes themselves.
    TestRigidbody& plainBody = AddTestComponent<TestRigidbody>(exact);
    TestCamera& camera = AddTestComponent<TestCamera>(exact);
    EXPECT_EQ(Probe(Wrap(&exact), "rigidbody"), Id(&plainBody));
    EXPECT_EQ(Probe(Wrap(&exact), "camera"), Id(&camera));
    EXPECT_EQ(Probe(Wrap(exact.GetTransform()), "Component.camera"), Id(&camera));
}

TEST(GameObjectCalls, AComponentWithoutAGameObjectRaisesExceptForItsGameObject)
{
    // Produced directly by class ID and not through a game object, so this transform belongs to
    // none.
    auto* loose = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    loose->ResetToDefaults();
    MonoObject* wrapper = Wrap(loose);
    // Having no game object is a valid answer for this one member. The others have to search the
    // game object's components, so without one they raise.
    EXPECT_EQ(Probe(wrapper, "Component.gameObject"), "null");
    for (const char* member : {"Component.transform", "Component.rigidbody", "Component.collider"})
        EXPECT_EQ(Probe(wrapper, member), "CorvaException:The component is not attached to any game object!") << member;
}

TEST(GameObjectCalls, NameLayerStaticAndActivation)
{
    Corva::GameObject& gameObject = MakeGameObject("Named");
    MonoObject* wrapper = Wrap(&gameObject);
    EXPECT_EQ(Probe(wrapper, "name"), "Named");
    EXPECT_EQ(Probe(wrapper, "set_name", "Renamed"), "Renamed");
    EXPECT_STREQ(gameObject.GetName(), "Renamed");

    // 31 is the highest layer accepted. The probe returns the layer read back after the call, so a
    // refused value shows up as the former one.
    EXPECT_EQ(Probe(wrapper, "set_layer", nullptr, 31), "31");
    MonoTesting::ClearCaptured();
    // 32 and -1 lie just outside the two ends of the range. Each is refused with one message and
    // the layer stays 31, which is why the count below is two; the log is cleared first so that
    // nothing older is counted.
    EXPECT_EQ(Probe(wrapper, "set_layer", nullptr, 32), "31");
    EXPECT_EQ(Probe(wrapper, "set_layer", nullptr, -1), "31");
    EXPECT_EQ(MonoTesting::CountLog("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 2);

    EXPECT_EQ(Probe(wrapper, "isStatic"), "False");
    EXPECT_EQ(Probe(wrapper, "set_isStatic"), "False");
    EXPECT_EQ(Probe(wrapper, "isStaticBatchable"), "False");

    // A child of an inactive parent is active itself but not in the hierarchy.
    Corva::GameObject& child = MakeGameObject("Child");
    child.GetTransform()->SetParent(gameObject.GetTransform());
    // The middle word is the object's own flag. For the child under an inactive parent it stays
    // True, while the outer two follow the hierarchy and turn False.
    EXPECT_EQ(Probe(wrapper, "SetActive", nullptr, 0), "False False False");
    EXPECT_EQ(Probe(Wrap(&child), "active"), "False True False");
    // The child comes back without any call on it, because its own flag was still set while the
    // parent was inactive.
    EXPECT_EQ(Probe(wrapper, "set_active", nullptr, 1), "True True True");
    EXPECT_EQ(Probe(Wrap(&child), "active"), "True True True");
    EXPECT_EQ(Probe(wrapper, "SetActiveRecursively", nullptr, 0), "False");
    EXPECT_FALSE(child.IsActive());

    MonoTesting::ClearCaptured();
    EXPECT_EQ(Probe(wrapper, "PlayAnimation"), "done");
    EXPECT_EQ(Probe(wrapper, "StopAnimation"), "done");
    EXPECT_EQ(MonoTesting::CountLog("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();"), 1);
    EXPECT_EQ(MonoTesting::CountLog("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();"), 1);
}

TEST(GameObjectCalls, TagsResolveBeforeThisAndUnknownNamesRaise)
{
    RegisterTestTags();
    Corva::GameObject& gameObject = MakeGameObject("Tagged");
    MonoObject* wrapper = Wrap(&gameObject);
    EXPECT_EQ(Probe(wrapper, "tag"), "Untagged");
    EXPECT_EQ(Probe(wrapper, "set_tag", "Cabinet"), "Cabinet");
    // The native object stores the number registered for the name, not the name.
    EXPECT_EQ(gameObject.GetTag(), 20000);
    EXPECT_EQ(Probe(wrapper, "CompareTag", "Cabinet"), "True");
    EXPECT_EQ(Probe(wrapper, "CompareTag", "Untagged"), "False");
    // The "%s" must come back unchanged: the tag name is placed in the message as data and is not
    // read as a format.
    EXPECT_EQ(Probe(wrapper, "CompareTag", "No Such Tag %s"), "CorvaException:Tag: No Such Tag %s is not defined!");
    EXPECT_EQ(Probe(wrapper, "set_tag", "Missing"), "CorvaException:Tag: Missing is not defined!");
    EXPECT_EQ(gameObject.GetTag(), 20000);
    // Setting the number natively goes round the name lookup that the managed setter makes, which
    // leaves the object with a tag that has no name. Reading it back as text then raises.
    gameObject.SetTag(20002);
    EXPECT_EQ(Probe(wrapper, "tag"), "CorvaException:GameObject has undefined tag!");
    // Back to a registered tag, because the searches at the end of this test expect this object
    // under "Cabinet".
    gameObject.SetTag(20000);

    // The tag is looked up first: a dead object with an unknown tag raises for the tag.
    Corva::GameObject& doomed = MakeGameObject("Doomed");
    MonoObject* dead = Wrap(&doomed);
    // The managed wrapper outlives the native object, so later calls on it reach a game object
    // that is gone.
    DestroyObjectChecked(&doomed, true);
    EXPECT_EQ(Probe(dead, "CompareTag", "Missing"), "CorvaException:Tag: Missing is not defined!");
    // "Cabinet" is a known tag, so the lookup passes and the dead object is what raises here, in
    // contrast to the line before.
    EXPECT_EQ(Probe(dead, "CompareTag", "Cabinet"), "NullReferenceException:");
    EXPECT_EQ(Probe(dead, "isStatic"), "NullReferenceException:");

    // The single search answers with an object. The plural one answers with a count followed by
    // the IDs, so "1 " and the ID also proves that no other object carries the tag.
    EXPECT_EQ(Static("FindGameObjectWithTag", "Cabinet"), Id(&gameObject));
    EXPECT_EQ(Static("FindGameObjectsWithTag", "Cabinet"), "1 " + std::to_string(gameObject.GetInstanceID()));
    EXPECT_EQ(Static("FindGameObjectsWithTag", "Nobody Has This"), "0");
    EXPECT_EQ(Static("FindGameObjectWithTag", "Nobody Has This"), "null");
    EXPECT_EQ(Static("FindGameObjectsWithTag", "Missing"), "CorvaException:Tag: Missing is not defined!");
    // Nothing here destroys the object, so its tag is reset to keep it out of later searches for
    // "Cabinet" in the same process.
    gameObject.SetTag(0);
}

TEST(GameObjectCalls, CreatePrimitiveNamesItsShapeAndAsksForItsThreeComponentsInOrder)
{
    struct Shape
    {
        int type;
        const char* name;
        const char* collider;
    };
    // Cylinder shares the capsule's collider, and Plane and Quad share the mesh collider, so six
    // shapes name four collider classes.
    const Shape shapes[] = {{0, "Sphere", "SphereCollider"}, {1, "Capsule", "CapsuleCollider"},
                            {2, "Cylinder", "CapsuleCollider"}, {3, "Cube", "BoxCollider"},
                            {4, "Plane", "MeshCollider"}, {5, "Quad", "MeshCollider"}};
    for (const Shape& shape : shapes)
    {
        // A fresh capture for each shape, so the positions compared below come from this shape's
        // messages alone.
        CoreTesting::LogCapture log;
        const std::string made = Static("CreatePrimitive", nullptr, nullptr, float(shape.type));
        ASSERT_NE(made, "null") << shape.name;
        // The probe's text starts with the instance ID, and stoi stops at the first character that
        // is not part of the number. The check against "null" has to come first, because stoi
        // throws on text without a number.
        Object* object = FindInstanceID(std::stoi(made));
        ASSERT_NE(object, nullptr) << made;
        EXPECT_EQ(object->GetClassID(), Corva::GameObject::ClassID);
        EXPECT_STREQ(object->GetName(), shape.name);
        // This binary has neither the mesh filter nor the renderer: each add is refused by name,
        // in the table's order. It has the box, sphere and capsule colliders, which are added;
        // the mesh collider is refused between the two.
        const std::vector<std::string> lines = log.Lines();
        // Joining the lines in the order they were logged turns the order of the add attempts into
        // an order of text positions.
        const std::string all = [&] { std::string text; for (const std::string& l : lines) text += l; return text; }();
        // A name that was not logged gives npos. For the collider that is allowed, since one that
        // was added leaves no refusal, so its position is checked only in the branch where the
        // class cannot be made.
        const size_t filter = all.find("MeshFilter"), collider = all.find(shape.collider),
                     renderer = all.find("MeshRenderer");
        ASSERT_NE(filter, std::string::npos) << all;
        ASSERT_NE(renderer, std::string::npos) << all;
        EXPECT_LT(filter, renderer) << all;
        const int colliderClass = Object::ClassNameToID(shape.collider);
        auto& gameObject = *static_cast<Corva::GameObject*>(object);
        bool added = false;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            added = added || gameObject.GetComponentClassIDAtIndex(i) == colliderClass;
        // Whether the collider can be made is asked of the class table at run time: its name must
        // have a positive ID, the ID a record, and the record a factory. If all hold, the
        // component must be on the object; otherwise its refusal must lie between those of the
        // filter and the renderer.
        if (colliderClass > 0 && Object::FindClassRecord(colliderClass) && Object::FindClassRecord(colliderClass)->factory)
            EXPECT_TRUE(added) << shape.collider << " is in this binary but was not added";
        else
        {
            ASSERT_NE(collider, std::string::npos) << all;
            EXPECT_LT(filter, collider) << all;
            EXPECT_LT(collider, renderer) << all;
        }
    }
    CoreTesting::LogCapture log;
    EXPECT_EQ(Static("CreatePrimitive", nullptr, nullptr, 6.0f), "null");
    // As a 32-bit unsigned number -1 is 4294967295, so the same upper bound that refuses 6 refuses
    // it too.
    EXPECT_EQ(Static("CreatePrimitive", nullptr, nullptr, -1.0f), "null") << "read as unsigned, above 5";
    EXPECT_TRUE(log.Lines().empty()) << "nothing is made for a type above 5";
}

TEST(GameObjectCalls, CreateFindCloneAndTheNullOrDeadArgumentsOfDestroyAndToString)
{
    // The answer holds the ID, the name, and then "id", so searching for the name with its
    // surrounding text checks the whole name and not just part of a longer one.
    const std::string named = Static("Create", "Made In Script");
    const std::string unnamed = Static("Create", nullptr);
    EXPECT_NE(named.find(" Made In Script id "), std::string::npos) << named;
    EXPECT_NE(unnamed.find(" New Game Object id "), std::string::npos) << unnamed;
    Object* made = FindInstanceID(std::stoi(named));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "Made In Script");

    Corva::GameObject& root = MakeGameObject("Find Root");
    Corva::GameObject& child = MakeGameObject("Leaf");
    child.GetTransform()->SetParent(root.GetTransform());
    // A path is followed from parent to child. With a leading slash the first name must belong to
    // an object without a parent, so "/Find Root" is found, while "/Leaf" is not, although an
    // object called Leaf exists.
    EXPECT_EQ(Static("Find", "Find Root/Leaf"), Id(&child));
    EXPECT_EQ(Static("Find", "/Find Root"), Id(&root));
    EXPECT_EQ(Static("Find", "/Leaf"), "null");

    const std::string clone = Static("Clone", nullptr, Wrap(&root));
    EXPECT_NE(clone.find(" Find Root(Clone)"), std::string::npos) << clone;
    EXPECT_EQ(Static("Clone", nullptr, nullptr), "NullReferenceException:");

    EXPECT_EQ(Probe(Wrap(&root), "ToString"), "Find Root (CorvaEngine.GameObject)");
    Corva::GameObject& doomed = MakeGameObject("Doomed");
    MonoObject* dead = Wrap(&doomed);
    DestroyObjectChecked(&doomed, true);
    // The managed reference itself is not null here; its native object is gone. ToString and the
    // comparison with null both treat such a wrapper as null, and both destroy calls accept it as
    // quietly as a real null.
    EXPECT_EQ(Probe(dead, "ToString"), "null");
    EXPECT_EQ(Static("CompareNull", nullptr, dead), "True");
    EXPECT_EQ(Static("Destroy", nullptr, nullptr), "done");
    EXPECT_EQ(Static("Destroy", nullptr, dead), "done");
    EXPECT_EQ(Static("DestroyImmediate", nullptr, nullptr), "done");
    EXPECT_EQ(Static("DestroyImmediate", nullptr, dead), "done");

    Corva::GameObject& gone = MakeGameObject("Gone");
    // The ID is taken while the object is alive, because the reference must not be used once
    // DestroyImmediate has returned.
    const int goneID = gone.GetInstanceID();
    EXPECT_EQ(Static("DestroyImmediate", nullptr, Wrap(&gone)), "done");
    EXPECT_EQ(FindInstanceID(goneID), nullptr);
}
} // namespace
