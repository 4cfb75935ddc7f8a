/*
 * Checks buffer-based copying and the walk over strong references, using small test classes and
 * the persistence fixture. Each test produces its objects in memory, calls the copy or collect
 * functions, and destroys the objects at the end. Errors are observed through a log capture,
 * because the copy functions return nothing.
 */
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/ObjectCopy/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

using namespace SerializeTesting;

namespace
{
using ObjectCopy = PersistentManagerTest;

template <class T>
T& Make()
{
    return *static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}

void Destroy(std::initializer_list<Object*> objects)
{
    for (Object* object : objects)
        DestroySingleObject(object);
}
} // namespace

TEST_F(ObjectCopy, CopiesTheStoredStateAndRunsTheAfterLoadStep)
{
    CoreTesting::LogCapture log;
    PersistTestAsset& source = Make<PersistTestAsset>();
    PersistTestAsset& destination = Make<PersistTestAsset>();
    PersistTestThing& thing = Make<PersistTestThing>();
    source.SetName("source");
    source.m_Value = 17;
    source.m_Numbers = {1, 2, 3, 4, 5};
    source.m_Other = PPtr<Object>(&thing);
    CopySerializedObject(source, destination);
    EXPECT_STREQ(destination.GetName(), "source");
    EXPECT_EQ(destination.m_Value, 17);
    EXPECT_EQ(destination.m_Numbers, source.m_Numbers);
    EXPECT_EQ(destination.m_Other.GetInstanceID(), thing.GetInstanceID()) << "in-memory copies keep instance IDs";
    // Exactly one after-load call, with the mode CopySerializedObject passes.
    EXPECT_EQ(destination.m_AfterLoadModes, (std::vector<int>{4}));
    EXPECT_TRUE(log.Lines().empty());

    // With mismatched classes the copy is refused before a byte is written, so the 3 set below
    // must survive.
    PersistTestThing& otherThing = Make<PersistTestThing>();
    otherThing.m_Count = 3;
    CopySerializedObject(source, otherThing);
    EXPECT_EQ(log.Count("Source and Destination Types do not match"), 1);
    EXPECT_EQ(otherThing.m_Count, 3);

    PersistTestScript& script = Make<PersistTestScript>();
    PersistTestScript& scriptCopy = Make<PersistTestScript>();
    script.m_Field = 8;
    CopySerializedObject(script, scriptCopy);
    EXPECT_EQ(scriptCopy.m_Field, 8) << "script objects with equal layouts copy";
    Destroy({&source, &destination, &thing, &otherThing, &script, &scriptCopy});
}

TEST_F(ObjectCopy, BufferRoundTripAndShortBuffers)
{
    CoreTesting::LogCapture log;
    PersistTestAsset& source = Make<PersistTestAsset>();
    source.m_Numbers = {9, 9};
    dynamic_array<UInt8> buffer;
    WriteObjectToBuffer(source, buffer, kTransferInMemoryCopy);
    ASSERT_GT(buffer.size(), 8u);
    PersistTestAsset& destination = Make<PersistTestAsset>();
    // Cuts off the last 4 bytes, so the data ends too early for the read. The numbers still come
    // back intact, as they lie before the cut.
    buffer.resize_uninitialized(buffer.size() - 4);
    ReadObjectFromBuffer(destination, buffer, kTransferInMemoryCopy);
    EXPECT_EQ(log.Count("Error while reading serialized data."), 1);
    EXPECT_EQ(destination.m_Numbers, (std::vector<SInt32>{9, 9}));
    Destroy({&source, &destination});
}

TEST_F(ObjectCopy, CollectsStrongReferencesOnlyAndLoadsThem)
{
    FixtureFile file;
    // Asset 1 refers to object 2 by a plain reference and to object 3 by a strong one, so the walk
    // should load 3 and leave 2 in the file.
    file.objects.push_back(MakeAsset(1, "stored", 1, {0, 2}, {0, 3}));
    file.objects.push_back(MakeThing(2, 0, 0));
    file.objects.push_back(MakeThing(3, 0, 0));
    WriteFile("a.assets", file);
    const int stored = IDFor("a.assets", 1);
    const int storedStrong = IDFor("a.assets", 3);

    PersistTestAsset& root = Make<PersistTestAsset>();
    PersistTestAsset& strong = Make<PersistTestAsset>();
    PersistTestAsset& weak = Make<PersistTestAsset>();
    root.m_Other = PPtr<Object>(&weak);
    root.m_Strong = PPtr<Object>(&strong);
    strong.m_Strong = PPtr<Object>(stored);  // not in memory yet
    strong.m_Other = PPtr<Object>(&root);
    weak.m_Strong = PPtr<Object>(&root);

    std::set<SInt32> ids;
    // The chain runs from weak to root, strong, stored and then object 3 of the file. The plain
    // references from strong back to root and from root back to weak play no part in it.
    CollectReferencedIDs(weak, ids);
    EXPECT_EQ(ids, (std::set<SInt32>{weak.GetInstanceID(), root.GetInstanceID(), strong.GetInstanceID(), stored,
                                     storedStrong}));
    EXPECT_NE(FindInstanceID(stored), nullptr) << "the walk loads what it follows";
    EXPECT_EQ(FindInstanceID(IDFor("a.assets", 2)), nullptr) << "a plain reference is not followed";

    PersistTestAsset& lonely = Make<PersistTestAsset>();
    lonely.m_Other = PPtr<Object>(&root);
    // Without the set check before descending, this reference to itself would recurse without end.
    // The plain reference to root must not bring root into the set.
    lonely.m_Strong = PPtr<Object>(&lonely);
    std::set<SInt32> own;
    CollectReferencedIDs(lonely, own);
    EXPECT_EQ(own, (std::set<SInt32>{lonely.GetInstanceID()})) << "a self reference is entered once";
    Destroy({&root, &strong, &weak, &lonely});
}
