/*
 * Checks the two-way links between ObjectLinkList and its peers, which are either single
 * ObjectLink holders or other lists. Both ends store the other's position, so whenever a removal
 * moves an entry, the partner of that entry has to be repaired; InvariantHolds() verifies this
 * from the list's side. Notifications travel from a list through each peer's owner to
 * RecordAndUnlink(), which logs the receiver and can unlink peers in the middle of the walk. The
 * closing test mixes all these operations at random and checks every list after each step.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectLink.h"
#include "Runtime/Core/Objects/ObjectLinkList.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"

namespace
{
using ObjectTesting::TestThing;

// What the message handler saw, and what it does to the receiver's link.
std::vector<Object*> g_Notified;
// Links to reset when the key object is notified. A receiver without an entry is only recorded.
std::map<Object*, std::vector<ObjectLink*>> g_UnlinkOnNotify;

void RecordAndUnlink(Object* receiver, int, MessageData&)
{
    g_Notified.push_back(receiver);
    auto it = g_UnlinkOnNotify.find(receiver);
    if (it != g_UnlinkOnNotify.end())
    {
        for (ObjectLink* link : it->second)
            link->Reset();
    }
}

// Every SetUp() calls this, but the message handler is set up once per process.
void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ObjectTesting::EnsureClassesInitialized();
    MessageHandler::StaticInitialize();
    // Routes the message for TestThing owners to the recorder; without it a notification would
    // leave no trace in g_Notified.
    RegisterMessageCallback(TestThing::ClassID, kOnDidModifyMesh, &RecordAndUnlink, 0);
    GetMessageHandler()->Initialize();
}

// Owners of the links: real registered objects, destroyed with the fixture.
class ObjectLinkListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        g_Notified.clear();
        // The map holds raw pointers to owners and links of the previous test, which no longer
        // exist.
        g_UnlinkOnNotify.clear();
    }
    // Runs after the test body, whose local lists and links are gone by then, so the owners
    // outlive everything that refers to them.
    void TearDown() override
    {
        for (Object* owner : m_Owners)
            DestroySingleObject(owner);
    }
    Object* NewOwner()
    {
        m_Owners.push_back(Object::Produce(TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        return m_Owners.back();
    }
    std::vector<Object*> m_Owners;
};

// The link lists' invariant, checked entry by entry.
::testing::AssertionResult InvariantHolds(ObjectLinkList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const ObjectLinkList::Entry& entry = list.GetEntry(i);
        // A back index of -1 marks a single holder; any other value means the peer is a list and
        // gives the slot of the matching entry there. The casts of the peer rely on this.
        if (entry.backIndex == -1)
        {
            const ObjectLink* holder = static_cast<const ObjectLink*>(entry.peer);
            if (holder->GetTarget() != &list || holder->GetIndex() != i)
                return ::testing::AssertionFailure() << "holder at " << i << " points at index " << holder->GetIndex();
        }
        else
        {
            ObjectLinkList* peer = static_cast<ObjectLinkList*>(entry.peer);
            // Checked first, because a stale index must not be used to read the peer's entries.
            if (entry.backIndex >= peer->GetCount())
                return ::testing::AssertionFailure() << "back index " << entry.backIndex << " past the peer's end";
            const ObjectLinkList::Entry& back = peer->GetEntry(entry.backIndex);
            // If list[3] names c with back index 0, then c[0] has to name the list with back index
            // 3.
            if (back.peer != &list || back.backIndex != i)
                return ::testing::AssertionFailure() << "peer entry of " << i << " does not point back";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ObjectLinkListTest, RemovingTheMiddleOfThreeRepairsTheMovedEntrysPartner)
{
    ObjectLinkList list(NewOwner());
    ObjectLinkList a(NewOwner()), b(NewOwner());
    ObjectLink holder(NewOwner());
    ObjectLinkList::LinkMutual(list, a);  // list[0]
    ObjectLinkList::LinkMutual(list, b);  // list[1]
    holder.LinkTo(list);                  // list[2]
    ObjectLinkList c(NewOwner());
    ObjectLinkList::LinkMutual(c, list);  // list[3], c[0]

    // Removing index 1 moves the last entry (c's partner entry) into it: c's back index must follow.
    ObjectLinkList::LinkMutual(b, c);  // unrelated entries on the peers keep their indices
    // RemoveAt() drops only its own side of a pair, so unlinking takes one call on each list. Here
    // b[0] belongs to the list and b[1] to c; removing b[0] moves the pair with c to slot 0 and
    // updates c[1].
    const int bBack = list.GetEntry(1).backIndex;
    b.RemoveAt(bBack);
    list.RemoveAt(1);
    // The order is now a, c, holder: the last entry filled the gap at 1, and c[0] had to change
    // its back index from 3 to 1.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetEntry(1).peer, &c);
    EXPECT_EQ(c.GetEntry(0).backIndex, 1);
    EXPECT_TRUE(InvariantHolds(list));
    EXPECT_TRUE(InvariantHolds(c));

    // With a holder as the moved entry, its own index is repaired.
    list.RemoveAt(0);
    // The other half of the pair with a. In the list, the holder has already moved from slot 2 to
    // slot 0.
    a.RemoveAt(0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(holder.GetIndex(), 0);
    EXPECT_TRUE(InvariantHolds(list));
    // Frees slot 0, so c's entry moves down from 1 and its partner must follow again.
    holder.Reset();
    EXPECT_EQ(holder.GetTarget(), nullptr);
    EXPECT_EQ(holder.GetIndex(), -1);
    EXPECT_TRUE(InvariantHolds(list));
}

TEST_F(ObjectLinkListTest, LinkingToTheSameListAgainMovesTheEntryToTheEnd)
{
    ObjectLinkList list(NewOwner());
    ObjectLink first(NewOwner()), second(NewOwner()), third(NewOwner());
    first.LinkTo(list);
    second.LinkTo(list);
    third.LinkTo(list);
    // The old entry is removed first, which moves third into slot 0; first is then appended at 2.
    // The list keeps one entry per holder but not the order.
    first.LinkTo(list);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetEntry(2).peer, &first);
    EXPECT_EQ(first.GetIndex(), 2);
    EXPECT_TRUE(InvariantHolds(list));
}

TEST_F(ObjectLinkListTest, NotifyAllVisitsEveryPeerOnceWhileHandlersUnlink)
{
    ObjectLinkList list(NewOwner());
    std::vector<std::unique_ptr<ObjectLink>> holders;
    std::vector<Object*> owners;
    for (int i = 0; i < 4; ++i)
    {
        owners.push_back(NewOwner());
        holders.push_back(std::make_unique<ObjectLink>(owners.back()));
        holders.back()->LinkTo(list);
        g_UnlinkOnNotify[owners.back()] = {holders.back().get()};
    }
    list.NotifyAll(kOnDidModifyMesh);
    // The walk runs from the last entry to the first, so a handler that removes its own entry does
    // not shift those still to be visited.
    EXPECT_EQ(g_Notified, (std::vector<Object*>{owners[3], owners[2], owners[1], owners[0]}));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ObjectLinkListTest, NotifyAllSurvivesAHandlerThatUnlinksSeveralPeers)
{
    // The last peer's handler unlinks itself and two others: the walk goes on inside the list.
    ObjectLinkList list(NewOwner());
    std::vector<std::unique_ptr<ObjectLink>> holders;
    std::vector<Object*> owners;
    for (int i = 0; i < 4; ++i)
    {
        owners.push_back(NewOwner());
        holders.push_back(std::make_unique<ObjectLink>(owners.back()));
        holders.back()->LinkTo(list);
    }
    // After the first call only slot 0 is left. The walk has to compare its position with the new
    // count instead of going on to slot 2.
    g_UnlinkOnNotify[owners[3]] = {holders[3].get(), holders[2].get(), holders[1].get()};
    list.NotifyAll(kOnDidModifyMesh);
    EXPECT_EQ(g_Notified, (std::vector<Object*>{owners[3], owners[0]}));
    EXPECT_TRUE(InvariantHolds(list));
}

TEST_F(ObjectLinkListTest, ClearUnlinksHoldersAndPeerLists)
{
    ObjectLinkList list(NewOwner());
    ObjectLinkList peer(NewOwner());
    ObjectLink holder(NewOwner());
    ObjectLinkList other(NewOwner());
    ObjectLinkList::LinkMutual(peer, other);
    ObjectLinkList::LinkMutual(list, peer);
    holder.LinkTo(list);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetLinks().capacity(), 0u);
    EXPECT_EQ(holder.GetTarget(), nullptr);
    // The peer held other in slot 0 and the list in slot 1; only the second may go.
    ASSERT_EQ(peer.GetCount(), 1);
    EXPECT_EQ(peer.GetEntry(0).peer, &other);
    EXPECT_TRUE(InvariantHolds(peer));
    EXPECT_TRUE(InvariantHolds(other));
}

TEST_F(ObjectLinkListTest, GrowthDoublesAndCopiesStorageItDoesNotOwn)
{
    ObjectLinkList list(NewOwner());
    ObjectLinkList::Entry external[2] = {};
    ObjectLink holder(NewOwner());
    // Begin and end are the same, so the external storage is empty and the first link has to
    // allocate.
    list.GetLinks().assign_external(external, external);
    holder.LinkTo(list);
    EXPECT_TRUE(list.GetLinks().owns_data());
    EXPECT_EQ(external[0].peer, nullptr) << "storage the list does not own is never written";
    EXPECT_EQ(list.GetLinks().capacity(), 1u);
    // Links without an owner are enough here, since nothing is notified.
    ObjectLink more[4] = {ObjectLink(nullptr), ObjectLink(nullptr), ObjectLink(nullptr), ObjectLink(nullptr)};
    for (ObjectLink& link : more)
        link.LinkTo(list);
    // Five entries in all: the capacity doubles through 1, 2 and 4 to 8.
    EXPECT_EQ(list.GetLinks().capacity(), 8u);
    list.Reserve(20);
    EXPECT_GE(list.GetLinks().capacity(), 20u);
    EXPECT_TRUE(InvariantHolds(list));
}

TEST_F(ObjectLinkListTest, RandomOperationsKeepTheInvariantForEveryList)
{
    // The fixed seed gives the same sequence on each run, so the step and op in a failure message
    // can be reproduced.
    std::mt19937 random(20261217);
    constexpr int kLists = 6, kHolders = 10;
    std::vector<std::unique_ptr<ObjectLinkList>> lists;
    std::vector<std::unique_ptr<ObjectLink>> holders;
    for (int i = 0; i < kLists; ++i)
        lists.push_back(std::make_unique<ObjectLinkList>(NewOwner()));
    for (int i = 0; i < kHolders; ++i)
    {
        holders.push_back(std::make_unique<ObjectLink>(NewOwner()));
        // Each holder unlinks itself when notified, so NotifyAll() also changes lists during the
        // walk.
        g_UnlinkOnNotify[holders.back()->GetOwner()] = {holders.back().get()};
    }
    for (int step = 0; step < 4000; ++step)
    {
        // Shares out the operations: 0-34 link a holder, 35-59 pair two lists, 60-74 reset a
        // holder, 75-87 unlink one entry, 88-93 clear, 94-99 notify. An empty list drawn with
        // 75-87 falls through to Clear().
        const int op = (int)(random() % 100);
        ObjectLinkList& list = *lists[random() % kLists];
        if (op < 35)
            holders[random() % kHolders]->LinkTo(list);
        else if (op < 60)
        {
            ObjectLinkList& other = *lists[random() % kLists];
            // A list is not paired with itself, but the same two lists may be paired repeatedly;
            // the back indices tell those pairs apart.
            if (&other != &list)
                ObjectLinkList::LinkMutual(list, other);
        }
        else if (op < 75)
            holders[random() % kHolders]->Reset();
        else if (op < 88 && list.GetCount() > 0)
        {
            // Unlinking a mutual pair removes both entries, as their owners do: the peer's entry
            // first (which may repair ours), then ours.
            const int index = (int)(random() % (unsigned)list.GetCount());
            // A copy, because the removals below rewrite the entries in place.
            const ObjectLinkList::Entry entry = list.GetEntry(index);
            if (entry.backIndex == -1)
                static_cast<ObjectLink*>(entry.peer)->Reset();
            else
            {
                static_cast<ObjectLinkList*>(entry.peer)->RemoveAt(entry.backIndex);
                list.RemoveAt(index);
            }
        }
        else if (op < 94)
            list.Clear();
        else
            list.NotifyAll(kOnDidModifyMesh);
        // All lists are checked, since an operation on one also edits entries in its peers.
        for (int i = 0; i < kLists; ++i)
            ASSERT_TRUE(InvariantHolds(*lists[i])) << "list " << i << " after step " << step << " (op " << op << ")";
    }
}
} // namespace
