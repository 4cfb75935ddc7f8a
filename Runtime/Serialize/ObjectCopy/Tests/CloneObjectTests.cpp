// Cloning hierarchies, components and assets through Object::Instantiate.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/Tests/BehaviourTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Serialize/ObjectCopy/CloneObject.h"
#include "Runtime/Serialize/ObjectCopy/ObjectCopy.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"
#include "Runtime/Serialize/Tests/PersistTestClasses.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
// A component with references of every kind the clone must treat differently.
class RefHolder : public Corva::Component
{
    CORVA_OBJECT_CLASS(RefHolder, Corva::Component, 7)
    CORVA_DECLARE_OBJECT_SERIALIZE()
public:
    RefHolder(int label, ObjectCreationMode mode) : Component(label, mode) {}
    // m_Inside and m_Root are set to point into the fixture's hierarchy, m_Asset and m_Other
    // outside it, and m_Dangling at an ID without an object. Whether the first two are remapped
    // depends on where the cloning starts.
    PPtr<Object> m_Inside, m_Root, m_Asset, m_Other, m_Dangling;
    SInt32 m_Value = 0;
};

// The same function serves writing, reading and reference remapping, so a field has to be listed
// here to be copied, and a PPtr to be remapped as well.
template <class TransferFunction>
void RefHolder::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Inside, "m_Inside");
    transfer.Transfer(m_Root, "m_Root");
    transfer.Transfer(m_Asset, "m_Asset");
    transfer.Transfer(m_Other, "m_Other");
    transfer.Transfer(m_Dangling, "m_Dangling");
    transfer.Transfer(m_Value, "m_Value");
}

CORVA_IMPLEMENT_OBJECT_CLASS(RefHolder, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(RefHolder)

// A component class registered without a factory.
class UnproducibleComponent : public Corva::Component
{
    CORVA_OBJECT_CLASS(UnproducibleComponent, Corva::Component, 26)
public:
    UnproducibleComponent(int label, ObjectCreationMode mode) : Component(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(UnproducibleComponent, true)

void EnsureCloneClasses()
{
    // SetUp calls this for each test, but the classes are registered once per process; they have
    // to exist before a RefHolder is produced.
    static bool done = false;
    if (done)
        return;
    done = true;
    Object::RegisterClassCallbacks(RefHolder::ClassID, &RefHolder::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(UnproducibleComponent::ClassID, &UnproducibleComponent::RegisterClass, nullptr,
                                   nullptr, nullptr);
    BehaviourTesting::RegisterBehaviourTestClasses();
    SerializeTesting::EnsurePersistTestClasses();
}

// The exact class match is what makes the static_cast valid; tests check the result for null
// before using it.
template <class T>
T* ComponentOf(Corva::GameObject& gameObject)
{
    return static_cast<T*>(gameObject.GetComponentExactClass(T::ClassID));
}

Corva::GameObject& ChildObject(Corva::GameObject& gameObject, int index)
{
    return *gameObject.GetTransform()->GetChild(index)->GetGameObject();
}

// Maps clone IDs back to source IDs, so that a clone can be written the way its source was.
std::vector<UInt8> BytesWithSourceIDs(Object& clone, const std::map<int, int>& cloneToSource)
{
    // Changes the clone itself: its references point at the source's objects afterwards, so other
    // checks on them have to come first. With clone 25 made from source 10, a reference to 25 is
    // written as 10.
    TempRemapTable inverse;
    for (const auto& entry : cloneToSource)
        inverse.Insert(entry.first, entry.second);
    RemapFunctorTempRemapTable functor(inverse);
    PPtrRemapTransfer remap(kTransferInMemoryCopy, true);
    remap.SetIDFunctor(&functor);
    clone.RemapReferences(remap);
    dynamic_array<UInt8> bytes(kSerializeTempLabel);
    WriteObjectToBuffer(clone, bytes, kTransferInMemoryCopy);
    return std::vector<UInt8>(bytes.begin(), bytes.end());
}

std::vector<UInt8> BytesOf(Object& object)
{
    dynamic_array<UInt8> bytes(kSerializeTempLabel);
    WriteObjectToBuffer(object, bytes, kTransferInMemoryCopy);
    return std::vector<UInt8>(bytes.begin(), bytes.end());
}

// Pairs every object of the source hierarchy with the matching one of the clone, by position.
void PairHierarchies(Corva::GameObject& source, Corva::GameObject& clone, std::map<int, int>& cloneToSource,
                     std::vector<std::pair<Object*, Object*>>& pairs)
{
    cloneToSource[clone.GetInstanceID()] = source.GetInstanceID();
    pairs.emplace_back(&source, &clone);
    // A failed ASSERT leaves just this call and needs a void function, so the results go out
    // through the reference parameters. Equal counts also keep the index loops below within both
    // objects.
    ASSERT_EQ(source.GetComponentCount(), clone.GetComponentCount());
    for (int i = 0; i < source.GetComponentCount(); ++i)
    {
        cloneToSource[clone.GetComponentAtIndex(i).GetInstanceID()] = source.GetComponentAtIndex(i).GetInstanceID();
        pairs.emplace_back(&source.GetComponentAtIndex(i), &clone.GetComponentAtIndex(i));
    }
    ASSERT_EQ(source.GetTransform()->GetChildCount(), clone.GetTransform()->GetChildCount());
    for (int i = 0; i < source.GetTransform()->GetChildCount(); ++i)
        PairHierarchies(ChildObject(source, i), ChildObject(clone, i), cloneToSource, pairs);
}

// Shared scene: root at (1, 2, 3) holds child at local (0, 5, 0), which holds grandchild at local
// (2, 0, 0). The child also carries a behaviour and the RefHolder. The object named other and the
// asset stand outside the hierarchy, so a clone of root must share them rather than copy them.
class CloneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCloneClasses();
        BehaviourTesting::Calls().clear();
        using GameObjectTesting::MakeGameObject;
        using GameObjectTesting::TransformOf;
        root = &MakeGameObject("root");
        child = &MakeGameObject("child");
        grandchild = &MakeGameObject("grandchild");
        other = &MakeGameObject("other");
        TransformOf(*child).SetParent(&TransformOf(*root));
        TransformOf(*grandchild).SetParent(&TransformOf(*child));
        TransformOf(*root).SetPosition(Vector3f(1, 2, 3));
        TransformOf(*child).SetLocalPosition(Vector3f(0, 5, 0));
        TransformOf(*grandchild).SetLocalPosition(Vector3f(2, 0, 0));

        asset = static_cast<ObjectTesting::TestAsset*>(
            Object::Produce(ObjectTesting::TestAsset::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        asset->SetName("asset");

        behaviour = &BehaviourTesting::AddTestBehaviour(*child, "b", 0, true);
        holder = static_cast<RefHolder*>(Object::Produce(RefHolder::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        holder->m_Inside = PPtr<Object>(grandchild);
        holder->m_Root = PPtr<Object>(root);
        holder->m_Asset = PPtr<Object>(asset);
        holder->m_Other = PPtr<Object>(other->GetTransform());
        // This ID must belong to no live object, or the check for dangling references would test
        // something else.
        holder->m_Dangling = PPtr<Object>(987654321);
        holder->m_Value = 42;
        // From here the child owns the holder, so TearDown does not destroy it separately.
        child->AddComponentInternal(*holder);
    }
    void TearDown() override
    {
        // Destroying root takes child and grandchild with it, along with their components.
        for (Corva::GameObject* gameObject : {root, other})
            BehaviourTesting::DestroyWithDeactivation(*gameObject);
        for (Object* object : extra)
        {
            // Game objects go through deactivation so that their behaviours leave the manager;
            // assets and loose components are destroyed singly.
            if (Object::IsDerivedFrom(object->GetClassID(), Corva::GameObject::ClassID))
                BehaviourTesting::DestroyWithDeactivation(*static_cast<Corva::GameObject*>(object));
            else
                DestroySingleObject(object);
        }
        DestroySingleObject(asset);
        // Fails if a behaviour, a cloned one included, is still in the manager, for example
        // because a clone was not put into extra.
        EXPECT_EQ(GetBehaviourManager().CountMembers(), 0);
    }

    Corva::GameObject *root, *child, *grandchild, *other;
    ObjectTesting::TestAsset* asset;
    BehaviourTesting::TestBehaviour* behaviour;
    RefHolder* holder;
    // Objects a test makes and must hand over for destruction. For a hierarchy, add just its root.
    std::vector<Object*> extra;
};

// The order of the checks matters: the byte comparison rewrites the clone's name and references,
// so it comes last.
TEST_F(CloneTest, HierarchyCloneRemapsInternalReferencesAndKeepsTheRest)
{
    Object* result = Object::Instantiate(root);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetClassID(), Corva::GameObject::ClassID);
    auto& clone = static_cast<Corva::GameObject&>(*result);
    // Registered for cleanup before the further ASSERTs, since a failing one leaves the test
    // early.
    extra.push_back(&clone);
    EXPECT_NE(&clone, root);

    EXPECT_STREQ(clone.GetName(), "root(Clone)");
    ASSERT_EQ(clone.GetTransform()->GetChildCount(), 1);
    Corva::GameObject& cloneChild = ChildObject(clone, 0);
    Corva::GameObject& cloneGrandchild = ChildObject(cloneChild, 0);
    EXPECT_STREQ(cloneChild.GetName(), "child") << "only the returned object gets (Clone)";
    EXPECT_STREQ(cloneGrandchild.GetName(), "grandchild");
    EXPECT_EQ(clone.GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(cloneChild.GetTransform()->GetParent(), clone.GetTransform());
    // The world position adds up the local offsets, as nothing is rotated or scaled: (1, 2, 3) +
    // (0, 5, 0) + (2, 0, 0) = (3, 7, 3).
    EXPECT_EQ(cloneGrandchild.GetTransform()->GetPosition(), Vector3f(3, 7, 3));

    RefHolder* cloneHolder = ComponentOf<RefHolder>(cloneChild);
    ASSERT_NE(cloneHolder, nullptr);
    EXPECT_NE(cloneHolder, holder);
    EXPECT_EQ(cloneHolder->GetGameObject(), &cloneChild);
    EXPECT_EQ(cloneHolder->m_Inside.GetInstanceID(), cloneGrandchild.GetInstanceID());
    EXPECT_EQ(cloneHolder->m_Root.GetInstanceID(), clone.GetInstanceID());
    EXPECT_EQ(cloneHolder->m_Asset.GetInstanceID(), asset->GetInstanceID()) << "assets are shared";
    EXPECT_EQ(cloneHolder->m_Other.GetInstanceID(), other->GetTransform()->GetInstanceID());
    EXPECT_EQ(cloneHolder->m_Dangling.GetInstanceID(), 987654321) << "a reference to no live object stays";
    EXPECT_EQ(cloneHolder->m_Value, 42);
    EXPECT_EQ(holder->m_Inside.GetInstanceID(), grandchild->GetInstanceID()) << "the source is untouched";

    // The cloned behaviour joined its manager and is called in the next pass.
    auto* cloneBehaviour = ComponentOf<BehaviourTesting::TestBehaviour>(cloneChild);
    ASSERT_NE(cloneBehaviour, nullptr);
    EXPECT_TRUE(cloneBehaviour->IsAddedToManager());
    // One pass must reach both exactly once: a count of 0 on the clone would mean it did not join,
    // 2 that it was called twice.
    GetBehaviourManager().Update();
    EXPECT_EQ(behaviour->m_Updates, 1);
    EXPECT_EQ(cloneBehaviour->m_Updates, 1);

    // Written again, each clone gives its source's bytes once the remapped IDs are mapped back.
    clone.SetName("root");
    std::map<int, int> cloneToSource;
    std::vector<std::pair<Object*, Object*>> pairs;
    PairHierarchies(*root, clone, cloneToSource, pairs);
    // Three game objects and five components: a transform on each, plus the behaviour and the
    // RefHolder on child.
    EXPECT_EQ(pairs.size(), 3u + 5u);
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(Object::GetClassName(*pair.first));
        EXPECT_EQ(BytesWithSourceIDs(*pair.second, cloneToSource), BytesOf(*pair.first));
    }
}

// The source is a component on child, so the cloned island is child and grandchild. The result is
// still the component's clone, found in the table by the component's ID.
TEST_F(CloneTest, InstantiatingAComponentClonesItsGameObjectAndReturnsItsClone)
{
    Object* result = Object::Instantiate(holder);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetClassID(), RefHolder::ClassID);
    auto* cloneHolder = static_cast<RefHolder*>(result);
    Corva::GameObject* cloneChild = cloneHolder->GetGameObject();
    ASSERT_NE(cloneChild, nullptr);
    extra.push_back(cloneChild);
    EXPECT_NE(cloneChild, child);
    // The component goes by its game object's name, so renaming the returned component renames the
    // game object.
    EXPECT_STREQ(cloneChild->GetName(), "child(Clone)");
    EXPECT_EQ(cloneChild->GetTransform()->GetParent(), nullptr) << "the clone starts a hierarchy of its own";
    EXPECT_EQ(cloneChild->GetComponentCount(), child->GetComponentCount());
    ASSERT_EQ(cloneChild->GetTransform()->GetChildCount(), 1);
    // Grandchild lies inside the cloned island, so this reference is remapped; m_Root points above
    // the island and stays.
    EXPECT_EQ(cloneHolder->m_Inside.GetInstanceID(), ChildObject(*cloneChild, 0).GetInstanceID());
    EXPECT_EQ(cloneHolder->m_Root.GetInstanceID(), root->GetInstanceID()) << "the root was not cloned";
}

TEST_F(CloneTest, AnAssetClonesAlone)
{
    // Counted before and after, to show that cloning an asset creates no game object on the side.
    const int liveGameObjects = FindAllDerivedObjects(Corva::GameObject::ClassID, nullptr, 0);
    Object* result = Object::Instantiate(asset);
    ASSERT_NE(result, nullptr);
    extra.push_back(result);
    EXPECT_EQ(result->GetClassID(), ObjectTesting::TestAsset::ClassID);
    EXPECT_NE(result, asset);
    EXPECT_STREQ(result->GetName(), "asset(Clone)");
    EXPECT_STREQ(asset->GetName(), "asset");
    EXPECT_EQ(FindAllDerivedObjects(Corva::GameObject::ClassID, nullptr, 0), liveGameObjects);

    // Placing an asset moves nothing.
    const Vector3f before = root->GetTransform()->GetPosition();
    // An asset has no transform to move, so position and rotation go unused while the clone is
    // still made and renamed.
    Object* placed =
        Object::InstantiateAt(asset, Vector3f(9, 9, 9), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    ASSERT_NE(placed, nullptr);
    extra.push_back(placed);
    EXPECT_STREQ(placed->GetName(), "asset(Clone)");
    EXPECT_EQ(root->GetTransform()->GetPosition(), before);
}

TEST_F(CloneTest, InstantiateAtPlacesTheCloneInWorldSpace)
{
    const Vector3f position(10, -4, 2);
    // A quarter turn about y: x goes to -z.
    const Quaternionf rotation(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    Object* result = Object::InstantiateAt(root, position, rotation);
    ASSERT_NE(result, nullptr);
    auto& clone = static_cast<Corva::GameObject&>(*result);
    extra.push_back(&clone);
    Transform& transform = *clone.GetTransform();
    // Two transformed points separate the placement from the turn: the origin gives the position,
    // and the difference to the second point gives the rotated x axis, here (0, 0, -1).
    const Vector3f origin = transform.TransformPoint(Vector3f(0, 0, 0));
    const Vector3f axis = transform.TransformPoint(Vector3f(1, 0, 0));
    EXPECT_NEAR(origin.x, 10, 1e-5);
    EXPECT_NEAR(origin.y, -4, 1e-5);
    EXPECT_NEAR(origin.z, 2, 1e-5);
    EXPECT_NEAR(axis.x - origin.x, 0, 1e-5);
    EXPECT_NEAR(axis.y - origin.y, 0, 1e-5);
    EXPECT_NEAR(axis.z - origin.z, -1, 1e-5);
    // The child follows: its local offset (0, 5, 0) is unchanged by a turn about y.
    const Vector3f childPosition = ChildObject(clone, 0).GetTransform()->GetPosition();
    // -4 from the placement plus the local 5 gives 1.
    EXPECT_NEAR(childPosition.y, 1, 1e-5);
    EXPECT_EQ(root->GetTransform()->GetPosition(), Vector3f(1, 2, 3));
    EXPECT_STREQ(clone.GetName(), "root(Clone)");
}

TEST_F(CloneTest, WhatCannotBeProducedIsLeftOut)
{
    CoreTesting::LogCapture log;
    // An object of a class without a factory: nothing comes back.
    ObjectTesting::TestAbstractThing loose(kMemBaseObject, kCreateDeferRegistration);
    // Production fails, so the table stays empty and the lookup of the source's ID finds nothing.
    EXPECT_EQ(Object::Instantiate(&loose), nullptr);
    EXPECT_EQ(Object::Instantiate(nullptr), nullptr);

    // A component that cannot be produced is left out of a game object's clone, with its class named.
    auto* part = CorvaProduceObject<UnproducibleComponent, false>(kMemBaseObject, kCreateAndRegister);
    AssignRuntimeInstanceID(*part);
    grandchild->AddComponentInternal(*static_cast<Corva::Component*>(part));
    // Drops what the setup above logged, so the count below covers just this Instantiate call.
    log.Clear();
    Object* result = Object::Instantiate(root);
    ASSERT_NE(result, nullptr);
    auto& clone = static_cast<Corva::GameObject&>(*result);
    extra.push_back(&clone);
    Corva::GameObject& cloneGrandchild = ChildObject(ChildObject(clone, 0), 0);
    EXPECT_EQ(cloneGrandchild.GetComponentCount(), grandchild->GetComponentCount() - 1);
    // The failed component must leave no gap: its place is closed up, not filled with null.
    for (int i = 0; i < cloneGrandchild.GetComponentCount(); ++i)
        EXPECT_NE(cloneGrandchild.GetComponentPtrAtIndex(i), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("UnproducibleComponent"), std::string::npos);
}

// Script components take their source's script before their data is read.
class RecordingHost : public ScriptingComponentHost
{
public:
    void SetScriptFromRecord(Object& clone, Object& source) override { records.emplace_back(&clone, &source); }
    std::vector<std::pair<Object*, Object*>> records;
};

TEST_F(CloneTest, ScriptComponentsTakeTheSourcesScriptFirst)
{
    RecordingHost host;
    SetScriptingComponentHost(&host);
    Object* script = Object::Produce(114, 0, kMemBaseObject, kCreateAndRegister);
    ASSERT_NE(script, nullptr);
    // Calls ProduceClone directly, so no data is read: the host must already have been called by
    // the time production returns.
    Object* clone = ProduceClone(*script);
    SetScriptingComponentHost(nullptr);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(host.records.size(), 1u);
    EXPECT_EQ(host.records[0].first, clone);
    EXPECT_EQ(host.records[0].second, script);
    Object* plain = ProduceClone(*asset);
    EXPECT_EQ(host.records.size(), 1u);
    // These are loose objects with no owner, so each is destroyed separately.
    extra.push_back(script);
    extra.push_back(clone);
    extra.push_back(plain);
}
} // namespace
