/*
 * Checks how instance IDs lead to objects, and what happens to references when objects are loaded
 * or destroyed. PPtr and CachedObjectRef look in the instance map first and then turn to the
 * persistent source, which a fake replaces here so that each load can be counted. Other tests
 * cover event callbacks, searches over the live objects and the serialised form of both reference
 * types. The searches count every live object of a class, so each test has to destroy what it
 * creates.
 */
#include "Runtime/Core/Objects/DenseHashMapInt.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Objects/PersistentObjectSource.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/FileReferences.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using namespace ObjectTesting;

// Stands in for the persistent manager: "loads" objects it was given by ID.
class FakePersistentSource final : public PersistentObjectSource
{
public:
    // Hands out a stored object once: it gets its ID, enters the instance map and leaves the
    // stored set, so a second load of that ID returns null. Failed attempts are recorded too,
    // which lets a test see that the source was asked.
    Object* LoadObject(int instanceID) override
    {
        loads.push_back(instanceID);
        auto it = stored.find(instanceID);
        if (it == stored.end())
            return nullptr;
        Object* object = it->second;
        SetInstanceIDAndClassID(*object, instanceID);
        RegisterInstanceIDLocked(*object);
        stored.erase(it);
        return object;
    }
    Object* LoadAndIntegrate(int instanceID) override { return LoadObject(instanceID); }
    bool IsInstanceIDAvailable(int instanceID) override { return stored.count(instanceID) != 0; }
    void MakeObjectUnpersistent(int instanceID) override { forgotten.push_back(instanceID); }

    // Objects waiting to be loaded, made with deferred registration so that the instance map does
    // not know them yet.
    std::map<int, Object*> stored;
    std::vector<int> loads;
    // IDs reported when a persistent object is destroyed.
    std::vector<int> forgotten;
};

class ObjectRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        SetPersistentObjectSource(&m_Source);
    }
    // The source is a member of the fixture, so the global pointer has to be cleared before the
    // fixture goes away.
    void TearDown() override { SetPersistentObjectSource(nullptr); }
    TestThing* MakeThing()
    {
        return static_cast<TestThing*>(Object::Produce(TestThing::ClassID, 0, 6, kCreateAndRegister));
    }
    FakePersistentSource m_Source;
};

TEST_F(ObjectRegistryTest, PPtrResolvesGoesStaleAndLoadsAgain)
{
    TestThing* thing = MakeThing();
    // The reference is followed through the ID, so after the object's destruction it resolves to
    // null and not to a dangling pointer.
    PPtr<TestThing> reference(thing);
    EXPECT_EQ(reference.Resolve(), thing);
    EXPECT_EQ(static_cast<TestThing*>(reference), thing);
    const int id = thing->GetInstanceID();

    DestroySingleObject(thing);
    EXPECT_EQ(FindInstanceID(id), nullptr);
    EXPECT_EQ(reference.Resolve(), nullptr) << "a destroyed runtime object is gone for good";
    EXPECT_TRUE(m_Source.loads.empty()) << "negative IDs are never loaded";

    // An object that lives in a file comes back through the persistent manager.
    m_Source.stored[2000] = Object::Produce(TestThing::ClassID, 2000, 6, kCreateDeferRegistration);
    PPtr<TestThing> persistent(2000);
    // Available means loadable as well as loaded: the object is not in the map yet, and asking
    // does not load it.
    EXPECT_TRUE(IsObjectAvailable(2000));
    TestThing* loaded = persistent.Resolve();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 2000);
    EXPECT_EQ(m_Source.loads, (std::vector<int>{2000}));
    EXPECT_EQ(persistent.Resolve(), loaded);
    EXPECT_EQ(m_Source.loads.size(), 1u) << "the second resolve finds it in the map";

    // The wrong class is not handed out.
    PPtr<TestAsset> wrong(2000);
    EXPECT_EQ(wrong.Resolve(), nullptr);

    // Only an object with the persistent bit is reported to the source; the runtime object
    // destroyed above left no entry.
    loaded->SetIsPersistent(true);
    DestroySingleObject(loaded);
    EXPECT_EQ(m_Source.forgotten, (std::vector<int>{2000}));

    // Neither 0 nor a negative ID reaches the source, so the load count stays at 1.
    EXPECT_EQ(LoadObjectByInstanceID(0), nullptr);
    EXPECT_EQ(LoadObjectByInstanceID(-40), nullptr);
    EXPECT_EQ(m_Source.loads.size(), 1u);
}

TEST_F(ObjectRegistryTest, ResolveInstanceIDLooksInTheMapThenLoads)
{
    // Before the map exists: ID 0 looks at nothing and creates nothing; another ID goes to the
    // persistent manager without making the map either.
    DenseHashMapInt* map = g_InstanceIDMap;
    // The real map is put aside and must be back before the next object is registered. The checks
    // in between are EXPECTs, so a failure cannot leave the test with the map still missing.
    g_InstanceIDMap = nullptr;
    EXPECT_EQ(ResolveInstanceID(0), nullptr);
    EXPECT_EQ(g_InstanceIDMap, nullptr);
    EXPECT_TRUE(m_Source.loads.empty());
    EXPECT_EQ(ResolveInstanceID(3002), nullptr);
    EXPECT_EQ(g_InstanceIDMap, nullptr);
    EXPECT_EQ(m_Source.loads, (std::vector<int>{3002}));
    g_InstanceIDMap = map;
    m_Source.loads.clear();

    TestThing* live = MakeThing();
    EXPECT_EQ(ResolveInstanceID(live->GetInstanceID()), live);
    EXPECT_TRUE(m_Source.loads.empty()) << "a live object is not loaded";
    // Not in the map, so this ID takes the second path, through the source.
    m_Source.stored[3004] = Object::Produce(TestThing::ClassID, 3004, 6, kCreateDeferRegistration);
    Object* loaded = ResolveInstanceID(3004);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(m_Source.loads, (std::vector<int>{3004}));

    // An owner reference not followed yet resolves on first use, keeps the pointer and is not
    // looked up again.
    CachedObjectRef owner;
    owner.SetInstanceID(3004);
    EXPECT_EQ(owner.Get(), loaded);
    EXPECT_TRUE(owner.IsResolved());
    DestroySingleObject(live);
    loaded->SetIsPersistent(true);
    m_Source.loads.clear();
    EXPECT_EQ(owner.Get(), loaded);
    EXPECT_TRUE(m_Source.loads.empty());
    DestroySingleObject(loaded);
}

TEST_F(ObjectRegistryTest, CachedObjectRef)
{
    CachedObjectRef unresolved;
    unresolved.SetInstanceID(100);
    EXPECT_FALSE(unresolved.IsResolved());
    EXPECT_EQ(unresolved.GetInstanceID(), 100);
    // The low bit marks a word that still holds an ID. Objects are aligned, so a real pointer has
    // that bit clear.
    EXPECT_EQ(unresolved.GetWord() & 1, 1u);

    TestThing* thing = MakeThing();
    CachedObjectRef reference;
    reference.SetInstanceID(thing->GetInstanceID());
    EXPECT_EQ(reference.Get(), thing);
    EXPECT_TRUE(reference.IsResolved());
    // Once resolved, the word is the plain pointer and no longer holds the ID; GetInstanceID()
    // then depends on the object being alive.
    EXPECT_EQ(reference.GetWord(), reinterpret_cast<uintptr_t>(thing));
    EXPECT_EQ(reference.GetInstanceID(), thing->GetInstanceID());
    CachedObjectRef null;
    EXPECT_EQ(null.GetInstanceID(), 0);
    EXPECT_EQ(null.Get(), nullptr);
    DestroySingleObject(thing);
}

// Pairs of the callback's user data, used as a small number, and the event kind.
std::vector<std::pair<int, int>> g_Events;
void RecordEvent(void* userData, Object* object, int kind)
{
    g_Events.push_back({(int)(intptr_t)userData, kind});
    // The object is still registered while the destroy event runs.
    if (kind == kObjectEventDestroyed)
    {
        EXPECT_EQ(FindInstanceID(object->GetInstanceID()), object);
    }
}
// Removes its own node while the callbacks are being run, so the walk must not need that node
// after the call.
void RemoveSelf(void* userData, Object* object, int kind)
{
    g_Events.push_back({(int)(intptr_t)userData, kind});
    RemoveEventCallback(*object, &RemoveSelf, userData);
}

TEST_F(ObjectRegistryTest, EventCallbacks)
{
    TestThing* thing = MakeThing();
    g_Events.clear();
    AddEventCallback(*thing, &RecordEvent, (void*)1);
    AddEventCallback(*thing, &RemoveSelf, (void*)2);
    AddEventCallback(*thing, &RecordEvent, (void*)3);
    // A callback is identified by function and user data together: 2 matches and 9 does not.
    EXPECT_TRUE(HasEventCallback(*thing, &RemoveSelf, (void*)2));
    EXPECT_FALSE(HasEventCallback(*thing, &RemoveSelf, (void*)9));
    InvokeEventCallbacks(*thing, kObjectEventBecameVisible);
    // New nodes go to the front; a callback that removes itself does not stop the others.
    EXPECT_EQ(g_Events, (std::vector<std::pair<int, int>>{{3, 0}, {2, 0}, {1, 0}}));
    EXPECT_FALSE(HasEventCallback(*thing, &RemoveSelf, (void*)2));
    RemoveEventCallback(*thing, &RemoveSelf, (void*)2);  // absent: nothing happens

    g_Events.clear();
    DestroySingleObject(thing);
    // Destruction sends kind 2 to the two callbacks left, again newest first.
    EXPECT_EQ(g_Events, (std::vector<std::pair<int, int>>{{3, 2}, {1, 2}}));
}

TEST_F(ObjectRegistryTest, FindAllDerivedObjectsSortedByID)
{
    std::vector<Object*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(MakeThing());
    made.push_back(Object::Produce(TestThing::ClassID, 5000, 6, kCreateAndRegister));
    made.push_back(Object::Produce(TestThing::ClassID, 3000, 6, kCreateAndRegister));
    made.push_back(Object::Produce(TestAsset::ClassID, 0, 6, kCreateAndRegister));

    std::vector<int> ids;
    // Five runtime objects plus 5000 and 3000 make 7; the TestAsset belongs to another branch.
    EXPECT_EQ(FindAllDerivedObjectIDs(TestThing::ClassID, &ids, 1), 7);
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_LT(ids.front(), 0) << "runtime objects first";
    EXPECT_EQ(ids.back(), 5000);
    // A null vector asks for the count alone.
    EXPECT_EQ(FindAllDerivedObjects(NamedObject::ClassID, nullptr, 0), 1);
    std::vector<Object*> objects;
    // The common base takes in the asset as well, which makes 8.
    EXPECT_EQ(FindAllDerivedObjects(EditorExtension::ClassID, &objects, 1), 8);
    EXPECT_TRUE(std::is_sorted(objects.begin(), objects.end(),
                               [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); }));

    // IDs of loaded objects are overwritten with 0 in place. 777 belongs to no object and stays,
    // and the array keeps its length.
    int filter[] = {3000, 0, 777, made[0]->GetInstanceID()};
    FilterOutLoadedInstanceIDs(filter, 4);
    EXPECT_EQ(filter[0], 0);
    EXPECT_EQ(filter[2], 777);
    EXPECT_EQ(filter[3], 0);
    for (Object* object : made)
        DestroySingleObject(object);
}

// One field of each reference type. The same Transfer() serves the writer, the reader and the type
// tree builder, so the three agree on field order.
struct Holder
{
    PPtr<TestThing> m_Thing;
    CachedObjectRef m_Cached;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Thing, "m_Thing");
        transfer.Transfer(m_Cached, "m_Cached");
    }
};

class OffsetResolver final : public FileReferenceResolver
{
public:
    void InstanceIDToFileReference(SInt32 instanceID, SInt32& fileID, SInt32& pathID) override
    {
        fileID = 1;
        pathID = instanceID / 2;
    }
    // Makes a remapped ID easy to recognise: file 1 and path 5 give 100010.
    SInt32 FileReferenceToInstanceID(SInt32 fileID, SInt32 pathID) override { return fileID * 100000 + pathID * 2; }
};

TEST_F(ObjectRegistryTest, ReferenceTransfers)
{
    Holder holder;
    holder.m_Thing = PPtr<TestThing>(-24);
    holder.m_Cached.SetInstanceID(-26);
    dynamic_array<UInt8> bytes;
    {
        MemoryCacheWriter writer(bytes);
        // Without flags the instance ID is written as it is, and the resolver is not needed.
        BinaryWriteTransfer transfer(0);
        transfer.GetStream().Init(writer);
        holder.Transfer(transfer);
        transfer.GetStream().Finish();
    }
    // Eight bytes per reference: -24 is 0xFFFFFFE8, stored low byte first, followed by four zero
    // bytes.
    const UInt8 expected[] = {0xE8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xE6, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof(expected)));

    OffsetResolver resolver;
    SetFileReferenceResolver(&resolver);
    Holder back;
    {
        MemoryCacheReader reader(bytes);
        // With this flag the same eight bytes are read as a file ID and a path ID and go through
        // the resolver.
        BinaryReadTransfer transfer(kTransferFileReferences);
        transfer.GetStream().Init(reader, 0, bytes.size());
        back.Transfer(transfer);
        transfer.GetStream().End();
    }
    // The resolver is a local object, so the global pointer is cleared before it goes out of
    // scope.
    SetFileReferenceResolver(nullptr);
    // (file ID -24, path ID 0) through the resolver.
    EXPECT_EQ(back.m_Thing.GetInstanceID(), -24 * 100000);
    EXPECT_EQ(back.m_Cached.GetInstanceID(), -26 * 100000);
    // Reading stores only the ID; the object is looked up on first use.
    EXPECT_FALSE(back.m_Cached.IsResolved());

    TypeTree tree;
    TypeTreeBuilder builder(0, tree);
    builder.BeginField("Base", "Holder", &holder, 0);
    holder.Transfer(builder);
    builder.EndField();
    EXPECT_EQ(tree.m_Children[0]->m_Type, "PPtr<TestThing>");
    // Two 32-bit integers, matching the eight bytes written above.
    EXPECT_EQ(tree.m_Children[0]->m_ByteSize, 8);
}
} // namespace
