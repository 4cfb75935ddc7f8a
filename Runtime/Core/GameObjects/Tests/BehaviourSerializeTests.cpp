// Behaviour's stored form: the bytes, the type tree and a round trip through a serialized file.

#include <gtest/gtest.h>

#include "Runtime/Core/GameObjects/Tests/BehaviourTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

using namespace BehaviourTesting;
using namespace SerializeTesting;

namespace
{
// TestBehaviour's callbacks are registered before the base fixture's set-up runs, so the class is
// already known by the time a test loads an object with its class ID.
class BehaviourFileTest : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        EnsureBehaviourClasses();
        PersistentManagerTest::SetUp();
    }
};

// A test behaviour outside the registry with the given enabled byte stored.
std::vector<UInt8> BehaviourBytes(bool enabled)
{
    TestBehaviour behaviour(kMemBaseObject, kCreateDeferRegistration);
    behaviour.SetEnabled(enabled);
    return SerializeObjectBytes(behaviour);
}

// The size of a bare Component is measured, not written in as a number, so the check holds if
// Component's own form grows. If that size is n, a behaviour takes n + 4 bytes: the component's
// bytes, then 1, 0, 0, 0 when enabled or four zeros when disabled.
TEST_F(BehaviourFileTest, FieldBytesAreOneByteAndThreePadBytesAfterTheComponent)
{
    Corva::Component component(kMemBaseObject, kCreateDeferRegistration);
    const std::vector<UInt8> componentBytes = SerializeObjectBytes(component);
    for (bool enabled : {true, false})
    {
        const std::vector<UInt8> bytes = BehaviourBytes(enabled);
        // A fatal check, because the comparison and the tail below index into the bytes and would
        // run out of range on a shorter result.
        ASSERT_EQ(bytes.size(), componentBytes.size() + 4);
        EXPECT_TRUE(std::equal(componentBytes.begin(), componentBytes.end(), bytes.begin()));
        const std::vector<UInt8> tail(bytes.end() - 4, bytes.end());
        EXPECT_EQ(tail, (std::vector<UInt8>{(UInt8)(enabled ? 1 : 0), 0, 0, 0}));
    }
}

TEST_F(BehaviourFileTest, TypeTreeNamesTheEnabledByteWithItsMetaFlags)
{
    TestBehaviour behaviour(kMemBaseObject, kCreateDeferRegistration);
    TypeTree tree;
    BuildTypeTreeForObject(behaviour, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    // The root is expected to carry the type Behaviour although the object is a TestBehaviour.
    EXPECT_EQ(tree.m_Type, "Behaviour");
    // Stops the test before the children are indexed if their number differs.
    ASSERT_EQ(tree.m_Children.size(), 2u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "m_GameObject");
    const TypeTree& enabled = *tree.m_Children[1];
    EXPECT_EQ(enabled.m_Name, "m_Enabled");
    EXPECT_EQ(enabled.m_Type, "UInt8");
    EXPECT_EQ(enabled.m_ByteSize, 1);
    // 0x101 as declared, plus the alignment the field is followed by.
    EXPECT_EQ(enabled.m_MetaFlag, 0x101u | 0x4000u);
}

TEST_F(BehaviourFileTest, RoundTripThroughASerializedFile)
{
    FixtureFile file;
    for (SInt64 id : {1, 2, 3})
    {
        FixtureObject object;
        object.localID = id;
        object.classID = TestBehaviour::ClassID;
        // Objects 1 and 3 are stored enabled and object 2 disabled. Index 2 below is therefore
        // object 3, whose enabled byte sits four from the end, ahead of the three pad bytes.
        object.bytes = BehaviourBytes(id != 2);
        file.objects.push_back(object);
    }
    // Any non-zero byte counts as enabled.
    file.objects[2].bytes[file.objects[2].bytes.size() - 4] = 7;
    WriteFile("behaviours.assets", file);

    const bool expected[] = {true, false, true};
    for (SInt64 id : {1, 2, 3})
    {
        auto* loaded = static_cast<TestBehaviour*>(LoadObjectByInstanceID(IDFor("behaviours.assets", (SInt32)id)));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetEnabled(), expected[id - 1]) << id;
        EXPECT_FALSE(loaded->IsAddedToManager()) << "no game object: never joins";
        // On an active game object the stored byte decides membership.
        Corva::GameObject& holder = GameObjectTesting::MakeGameObject("holder");
        holder.AddComponentInternal(*loaded);
        EXPECT_EQ(loaded->IsAddedToManager(), expected[id - 1]) << id;
        // Deactivating takes the behaviour out of its manager, and removing it detaches it, so the
        // holder is destroyed without the loaded object among its components.
        loaded->Deactivate(kWillDestroySingleComponentDeactivate);
        holder.RemoveComponentAtIndex(holder.GetComponentIndex(loaded));
        GameObjectTesting::DestroyHierarchy(holder);
    }
}

TEST_F(BehaviourFileTest, ShortStreamIsATransferErrorNotACrash)
{
    std::vector<UInt8> bytes = BehaviourBytes(true);
    Corva::Component component(kMemBaseObject, kCreateDeferRegistration);
    // Cuts the stream exactly where the component's part ends, so the component reads in full and
    // the first missing byte is the enabled byte.
    bytes.resize(SerializeObjectBytes(component).size());

    // Declared ahead of the reader and the transfer, so it is destroyed after both.
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    transfer.GetStream().Init(reader, 0, buffer.size());
    TestBehaviour behaviour(kMemBaseObject, kCreateDeferRegistration);
    behaviour.SerializeRead(transfer);
    EXPECT_TRUE(transfer.HasFailed());
}
} // namespace
