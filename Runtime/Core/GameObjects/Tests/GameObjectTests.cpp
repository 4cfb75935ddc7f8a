/*
 * Checks how game objects activate, list and repair their components, serialize, and deliver
 * messages. Each test builds its objects through the support helpers, acts on them, and compares
 * either object state or the strings that recorders left in the shared Events() list. Captured
 * logs confirm that a repair or a rejected value was reported. Tests destroy what they build,
 * since the registry, scene lists and event list are shared by the whole process.
 */
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using namespace GameObjectTesting;
using Corva::GameObject;
using ObjectTesting::ScopedLogCapture;

class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureEngineInitialized();
        // The list is process-wide, so entries left by an earlier test would otherwise show up in
        // this one's comparisons.
        Events().clear();
    }
};

TEST_F(GameObjectTest, NewGameObjectsAreInactive)
{
    EnsureEngineInitialized();
    // Produced directly instead of through MakeGameObject, so the object has no Transform and has
    // not been activated. That is also why DestroySingleObject is enough at the end, whereas
    // DestroyHierarchy would need a Transform.
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_FALSE(gameObject->IsActiveInHierarchy());
    EXPECT_STREQ(gameObject->GetName(), "");
    DestroySingleObject(gameObject);
}

TEST_F(GameObjectTest, ActivationWalksTheHierarchyDeepestFirst)
{
    // Only the root starts inactive. The two objects below keep their own active flags, so the
    // later Activate call on the root alone is enough to bring up all three levels.
    GameObject& parent = MakeGameObject("parent", false);
    GameObject& child = MakeGameObject("child", true);
    GameObject& grandchild = MakeGameObject("grandchild", true);
    TransformOf(child).SetParent(&TransformOf(parent));
    TransformOf(grandchild).SetParent(&TransformOf(child));
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    AddRecorder(grandchild, "g");
    EXPECT_FALSE(child.IsActiveInHierarchy()) << "an active child of an inactive parent is inactive";
    EXPECT_FALSE(grandchild.IsActiveInHierarchy());

    // Drops whatever the setup recorded, leaving only what the activation causes.
    Events().clear();
    parent.Activate();
    EXPECT_TRUE(child.IsActiveInHierarchy());
    EXPECT_TRUE(grandchild.IsActiveInHierarchy());
    // The after-load step runs after the whole hierarchy was visited, deepest objects queued first.
    // (The transforms' own after-load steps notify their changes too; only the after-load calls count here.)
    std::vector<std::string> afterLoads;
    for (const std::string& event : Events())
    {
        if (event.find(":afterload:") != std::string::npos)
            afterLoads.push_back(event);
    }
    EXPECT_EQ(afterLoads, (std::vector<std::string>{"g:afterload:8", "c:afterload:8", "p:afterload:8"}));

    Events().clear();
    parent.Deactivate(kNormalDeactivate);
    // Compared without a filter, so this also shows that deactivation sends the recorders nothing
    // else. The number is the operation passed in: kNormalDeactivate arrives as 0, and
    // kWillDestroyGameObjectDeactivate below as 3.
    EXPECT_EQ(Events(), (std::vector<std::string>{"g:deactivate:0", "c:deactivate:0", "p:deactivate:0"}));
    EXPECT_FALSE(grandchild.IsActiveInHierarchy());

    // The hierarchy has to be active again before it can be deactivated a second time. Clearing
    // after Activate keeps its after-load entries out of the next comparison.
    parent.Activate();
    Events().clear();
    parent.Deactivate(kWillDestroyGameObjectDeactivate);
    EXPECT_EQ(Events(), (std::vector<std::string>{"g:deactivate:3", "c:deactivate:3", "p:deactivate:3"}));

    Events().clear();
    // Clears the child's own flag, so IsActive returning true below shows that the recursive call
    // set flags beneath the parent. The grandchild check then needs the whole chain above it to be
    // active.
    child.SetActive(false);
    parent.SetActiveRecursively(true);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(grandchild.IsActiveInHierarchy());
    DestroyHierarchy(parent);
}

TEST_F(GameObjectTest, PersistentObjectsAreNeverActive)
{
    EnsureEngineInitialized();
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->SetIsPersistent(true);
    // The flag is set on purpose while the object is persistent: persistence wins, and the object
    // still does not count as active in the hierarchy.
    gameObject->SetActiveFlag(true);
    EXPECT_FALSE(gameObject->IsActiveInHierarchy());
    gameObject->SetIsPersistent(false);
    DestroySingleObject(gameObject);
}

TEST_F(GameObjectTest, LayersTagsAndActiveLists)
{
    GameObject& gameObject = MakeGameObject("tagged");
    AddRecorder(gameObject, "r");
    Events().clear();
    {
        ScopedLogCapture log;
        // 32 is the first value above the range. It is logged and rejected, so the layer stays 0
        // and no layer message goes out. 31, the highest valid layer, is accepted below and sends
        // exactly one.
        gameObject.SetLayer(32);
        EXPECT_EQ(log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 1);
    }
    EXPECT_EQ(gameObject.GetLayer(), 0u);
    EXPECT_TRUE(Events().empty());
    gameObject.SetLayer(31);
    EXPECT_EQ(gameObject.GetLayer(), 31u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"r:layers"}));

    Corva::SceneGameObjectLists& lists = Corva::GetSceneGameObjectLists();
    // The lists are circular, with the list head itself as a node, so head.previous is the last
    // entry.
    EXPECT_EQ(lists.untagged.previous->owner, &gameObject) << "an active untagged object is at the end of list 1";
    GameObject& other = MakeGameObject("other");
    // Tagged first, so the tagged list already ends with another object when gameObject joins it.
    // Finding gameObject last then shows that it was appended.
    other.SetTag(3);
    gameObject.SetTag(5);
    EXPECT_EQ(lists.tagged.previous->owner, &gameObject) << "moved to the end of list 0";
    // Walks the whole ring until it returns to the head, because checking only the last entry
    // would miss the object elsewhere in the list.
    bool inUntagged = false;
    for (Corva::GameObjectListNode* node = lists.untagged.next; node != &lists.untagged; node = node->next)
        inUntagged |= node->owner == &gameObject;
    EXPECT_FALSE(inUntagged);
    DestroyHierarchy(gameObject);
    DestroyHierarchy(other);
}

TEST_F(GameObjectTest, ComponentQueries)
{
    GameObject& gameObject = MakeGameObject("queries");
    RecordingComponent& a = AddRecorder(gameObject, "a");
    RecordingComponent& b = AddRecorder(gameObject, "b");
    // The component order is Transform 0, a 1, b 2. The exact-class query returns a, the first of
    // two matches. The derived query for Component returns the Transform, since it comes first and
    // derives from Component, and the count covers all three.
    EXPECT_EQ(gameObject.GetComponentExactClass(RecordingComponent::ClassID), &a);
    EXPECT_EQ(gameObject.GetComponentDerivedFrom(Corva::Component::ClassID), gameObject.GetTransform());
    EXPECT_EQ(gameObject.CountDerivedComponents(Corva::Component::ClassID), 3);
    EXPECT_EQ(gameObject.GetComponentIndex(&b), 2);
    EXPECT_EQ(b.GetGameObject(), &gameObject);
    EXPECT_STREQ(b.GetName(), "queries");
    // Removal only detaches: a stays alive with no game object. It must then be destroyed by
    // itself, as DestroyHierarchy reaches only the components still in the list.
    gameObject.RemoveComponentAtIndex(1);
    EXPECT_EQ(a.GetGameObject(), nullptr);
    EXPECT_STREQ(a.GetName(), "RecordingComponent") << "a detached component is named after its class";
    EXPECT_EQ(gameObject.GetComponentIndex(&a), -1);
    DestroySingleObject(&a);
    DestroyHierarchy(gameObject);
}

TEST_F(GameObjectTest, LoadRepairs)
{
    // Two transforms: the second goes to a new "!! ORPHAN TRANSFORM !!" object.
    GameObject& gameObject = MakeGameObject("twice");
    auto* extra = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    extra->ResetToDefaults();
    // Puts a second transform in the list and leaves the conflict for CheckConsistency to find.
    gameObject.AddComponentRaw(*extra);
    {
        ScopedLogCapture log;
        gameObject.CheckConsistency();
        EXPECT_EQ(log.Count("Object has multiple transform components. Created dummy GameObject and added transform to it!"),
                  1u);
    }
    EXPECT_EQ(gameObject.CountDerivedComponents(Transform::ClassID), 1);
    ASSERT_NE(extra->GetGameObject(), nullptr);
    EXPECT_STREQ(extra->GetGameObject()->GetName(), "!! ORPHAN TRANSFORM !!");
    // The created object is not a child of gameObject, so it needs its own teardown.
    DestroyHierarchy(*extra->GetGameObject());

    // No components at all: a transform is added.
    auto* empty = static_cast<GameObject*>(Object::Produce(GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    {
        ScopedLogCapture log;
        empty->CheckConsistency();
        EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 1);
    }
    EXPECT_NE(empty->GetTransform(), nullptr);

    // A component owned by another object is dropped from the list and marked internal.
    RecordingComponent& stolen = AddRecorder(gameObject, "stolen");
    // Lists the component on a second object, after which its owner pointer is set back to the
    // first. Now both objects list it but it names only gameObject, so the check on empty must
    // drop it and leave the real owner's entry at index 1, after the Transform.
    empty->AddComponentRaw(stolen);
    stolen.SetGameObjectInternal(&gameObject);
    {
        ScopedLogCapture log;
        empty->CheckConsistency();
        EXPECT_EQ(log.Count("Failed to load component (RecordingComponent)! Removing it!"), 1);
    }
    EXPECT_EQ(empty->GetComponentIndex(&stolen), -1);
    EXPECT_EQ(stolen.GetHideFlags(), 13);
    EXPECT_EQ(gameObject.GetComponentIndex(&stolen), 1) << "it stays with its owner";

    // A component that names a game object which does not list it re-adds itself.
    RecordingComponent& lost = AddRecorder(gameObject, "lost");
    // Removal also clears the component's owner, as ComponentQueries shows, so the owner is put
    // back by hand. The result is a component that names gameObject without being in its list.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&lost));
    lost.SetGameObjectInternal(&gameObject);
    {
        ScopedLogCapture log;
        lost.CheckConsistency();
        EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component RecordingComponent. Fixing."), 1);
    }
    // Only presence matters here; the position after the repair is left open.
    EXPECT_GE(gameObject.GetComponentIndex(&lost), 0);
    DestroyHierarchy(*empty);
    DestroyHierarchy(gameObject);
}

TEST_F(GameObjectTest, AComponentWhoseDataNamesAnotherGameObjectStaysWithItsHolder)
{
    GameObject& holder = MakeGameObject("holder");
    GameObject& named = MakeGameObject("named");
    RecordingComponent& component = AddRecorder(holder, "held");
    RecordingComponent& elsewhere = AddRecorder(named, "elsewhere");

    // Read into the held component the serialized form of one that belongs to "named".
    dynamic_array<UInt8> bytes;
    {
        // The writer and its stream live only in this block, and Finish is called before the bytes
        // are read back.
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetStream().Init(writer);
        elsewhere.SerializeWrite(transfer);
        transfer.GetStream().Finish();
    }
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetStream().Init(reader, 0, bytes.size());
        component.SerializeRead(transfer);
        transfer.GetStream().End();
        ASSERT_FALSE(transfer.HasFailed());
    }
    // Reading replaced the owner pointer, while the lists did not change: holder still lists the
    // component, which now names an object that does not. If this failed, the checks below would
    // prove nothing.
    ASSERT_EQ(component.GetGameObject(), &named) << "the fixture names the other game object";
    // Taken before the repair, so that a component wrongly added to "named" would show up as a
    // changed count.
    const int namedCount = named.GetComponentCount();
    {
        ScopedLogCapture log;
        component.CheckConsistency();
        // The message is the same as for the lost component in LoadRepairs, but the outcome
        // differs. There no object listed the component, so it joined the one it named; here
        // holder still lists it, so the owner pointer goes back to holder.
        EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component RecordingComponent. Fixing."), 1);
    }
    EXPECT_EQ(named.GetComponentIndex(&component), -1) << "one component is never on two game objects";
    EXPECT_EQ(named.GetComponentCount(), namedCount);
    EXPECT_GE(holder.GetComponentIndex(&component), 0);
    EXPECT_EQ(component.GetGameObject(), &holder);
    EXPECT_STREQ(component.GetName(), "holder");
    DestroyHierarchy(named);
    DestroyHierarchy(holder);
}

TEST_F(GameObjectTest, SerializedFormAndTheCloneOption)
{
    GameObject& gameObject = MakeGameObject("Hero");
    gameObject.SetLayer(5);
    // Serializes the object with the given flags and returns the bytes as a copy, since the buffer
    // is local to the lambda. Finish has to come before the copy so that the stream is complete.
    auto write = [&](UInt32 flags) {
        dynamic_array<UInt8> bytes;
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(flags);
        transfer.GetStream().Init(writer);
        gameObject.SerializeWrite(transfer);
        transfer.GetStream().Finish();
        return std::vector<UInt8>(bytes.begin(), bytes.end());
    };
    const int transformID = gameObject.GetTransform()->GetInstanceID();
    std::vector<UInt8> expected = {1, 0, 0, 0, 4, 0, 0, 0};
    // The instance ID is known only at run time, so its four bytes are appended here, lowest
    // first: 0x01020304 becomes 04 03 02 01. The cast to unsigned keeps the shifts well defined
    // for a negative ID.
    for (int shift = 0; shift < 32; shift += 8)
        expected.push_back((UInt8)((unsigned)transformID >> shift));
    // The first four zeros complete the 16-byte component list. Then come the layer, 5, and the
    // name as a length of 4 followed by its characters. The full form is 31 bytes, so the clone
    // form, which starts at offset 16, is 15.
    const UInt8 rest[] = {0, 0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0, 'H', 'e', 'r', 'o', 0, 0, 1};
    expected.insert(expected.end(), rest, rest + sizeof(rest));
    EXPECT_EQ(write(0), expected);
    const std::vector<UInt8> clone = write(kTransferInMemoryCopy);
    EXPECT_EQ(clone, std::vector<UInt8>(expected.begin() + 16, expected.end())) << "the component list is left out";

    TypeTree tree;
    TypeTreeBuilder builder(0, tree, &gameObject, sizeof(GameObject));
    gameObject.BuildTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    // A fatal check, because the lines below index children up to 4 and would read past the end of
    // a shorter list.
    ASSERT_EQ(tree.m_Children.size(), 5u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "m_Component");
    // Masking first means that all the bits of 0x10041 must be set, while any other flags are
    // ignored.
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag & 0x10041u, 0x10041u);
    const TypeTree* second = FindTypeTreeChildByPath(tree, "m_Component.Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Type, "PPtr<Component>");
    EXPECT_EQ(tree.m_Children[4]->m_Type, "bool");
    DestroyHierarchy(gameObject);
}

TEST_F(GameObjectTest, MessagesInListOrderAndAHandlerThatDestroysItsObject)
{
    GameObject& gameObject = MakeGameObject("messages");
    AddRecorder(gameObject, "first");
    AddRecorder(gameObject, "second");
    // Order now: Transform, first, second; the test below rearranges it to Transform, second, destroyer, first.
    Events().clear();
    MessageData data;
    gameObject.SendMessage(kOnLayersChanged, data);
    EXPECT_EQ(Events(), (std::vector<std::string>{"first:layers", "second:layers"}));
    // True because the recorders have a handler for this message. No component on the object
    // handles the mesh message, so that query is false.
    EXPECT_TRUE(gameObject.WillHandleMessage(kOnLayersChanged));
    EXPECT_FALSE(gameObject.WillHandleMessage(kOnDidModifyMesh));

    // A handler that destroys its own game object: delivery stops there instead of walking the
    // freed component list on to the next component.
    auto* destroyer = static_cast<Corva::Component*>(
        Object::Produce(DestroyingComponent::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Index 1 is "first". The pointer is kept because removal does not destroy the component,
    // which is added again behind the destroyer.
    auto* component = &gameObject.GetComponentAtIndex(1);
    // Saved now because the gameObject reference is dead after the next SendMessage; the ID can
    // still be looked up.
    const int id = gameObject.GetInstanceID();
    gameObject.RemoveComponentAtIndex(1);
    gameObject.AddComponentInternal(*destroyer);
    gameObject.AddComponentInternal(*component);
    Events().clear();
    gameObject.SendMessage(kOnBecameVisible, data);
    // "second" comes before the destroyer and gets the message. "first" comes after it, so a
    // "first:visible" entry would mean that delivery had carried on past the destruction.
    EXPECT_EQ(Events(), (std::vector<std::string>{"second:visible", "destroying"}));
    // The handler has already destroyed the object together with its components, so this test
    // makes no DestroyHierarchy call of its own.
    EXPECT_EQ(FindInstanceID(id), nullptr);
}
} // namespace
