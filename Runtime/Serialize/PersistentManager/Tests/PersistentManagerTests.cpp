// Instance IDs, paths, files and references of the persistent manager.

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

using namespace SerializeTesting;

namespace
{
using PersistentManagerIDs = PersistentManagerTest;
using PersistentManagerFiles = PersistentManagerTest;
} // namespace

// Follows the ID counter through new references, repeated ones, the reserve and a removal. The
// expected numbers depend on the exact order of the calls, so a new IDFor call in between shifts
// those after it.
TEST_F(PersistentManagerIDs, StoredObjectsGetEvenIDsFromTwoAndJumpAfterTheReserve)
{
    EXPECT_EQ(IDFor("a.assets", 1), 2);
    EXPECT_EQ(IDFor("a.assets", 7), 4);
    EXPECT_EQ(IDFor("b.assets", 1), 6);
    EXPECT_EQ(IDFor("A.ASSETS", 1), 2) << "paths compare without regard to case";
    Manager().ReserveLowInstanceIDs();
    // The reserve lifts the counter from 6 to 10000, and the next new reference adds two.
    EXPECT_EQ(IDFor("a.assets", 9), 10002);
    Manager().ReserveLowInstanceIDs();
    // The counter already stands at 10002 here, so the second reserve leaves it alone and the next
    // ID is 10004.
    EXPECT_EQ(IDFor("a.assets", 10), 10004) << "an ID above the reserve is not lowered";

    GlobalFileReference reference;
    ASSERT_TRUE(Manager().GetRemapper().InstanceIDToReference(4, reference));
    // The file index is 0 because a.assets was the first path the manager saw.
    EXPECT_EQ(reference, (GlobalFileReference{0, 7}));
    // 8 falls in the gap that the reserve skipped, between 6 and 10002. A failed lookup also
    // overwrites the output, so the reference from the lookup above does not linger.
    EXPECT_FALSE(Manager().GetRemapper().InstanceIDToReference(8, reference));
    EXPECT_EQ(reference, (GlobalFileReference{-1, 0}));
    // File index -1 stands for no file. It gives ID 0 and makes no entry, so the counter stays at
    // 10004 for the last check.
    EXPECT_EQ(Manager().GetRemapper().GetOrCreateInstanceID(GlobalFileReference{-1, 3}), 0);
    Manager().GetRemapper().Remove(4);
    EXPECT_FALSE(Manager().GetRemapper().InstanceIDToReference(4, reference));
    EXPECT_EQ(IDFor("a.assets", 7), 10006) << "IDs are never reused";
}

TEST(Remapper, PreallocatedRangeComputesIDsWithoutEntries)
{
    Remapper remapper;
    remapper.SetHighestInstanceID(100);
    remapper.SetPreallocatedRange(102, 150, 3);
    // 102 + 2 * 7 = 116, and the way back is (116 - 102) / 2 = 7.
    EXPECT_EQ(remapper.GetOrCreateInstanceID(GlobalFileReference{3, 7}), 116);
    GlobalFileReference reference;
    ASSERT_TRUE(remapper.InstanceIDToReference(116, reference));
    EXPECT_EQ(reference, (GlobalFileReference{3, 7}));
    EXPECT_EQ(remapper.GetMappedCount(), 0u);
    // Computed IDs do not move the counter, which is still at 100, so the first mapped ID is 102.
    EXPECT_EQ(remapper.GetOrCreateInstanceID(GlobalFileReference{2, 7}), 102) << "other files still use the maps";
    remapper.ResetPreallocatedRange();
    // With the range gone only the maps are left to ask, and 116 was never entered there.
    EXPECT_FALSE(remapper.InstanceIDToReference(116, reference));
}

// Fills the maps, empties them and fills them again, to show that memory is taken once and then
// reused.
TEST(Remapper, BothMapsTakeTheirNodesFromOnePool)
{
    Remapper remapper;
    EXPECT_EQ(remapper.GetNodePool(), nullptr) << "no pool before the first ID";
    for (SInt32 localID = 1; localID <= 1000; ++localID)
        remapper.GetOrCreateInstanceID(GlobalFileReference{3, localID});
    const MemoryPool* pool = remapper.GetNodePool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetBubbleSize(), 16384);
    // 2000 nodes (one per map and ID) in blocks of one node each.
    const size_t bubbles = pool->GetBubbleCount();
    // Division rounded up, so a partly filled last bubble counts as well: with 300 blocks per
    // bubble, 2000 nodes would need (2000 + 299) / 300 = 7.
    EXPECT_EQ(bubbles, (2000 + (size_t)pool->GetBlocksPerBubble() - 1) / (size_t)pool->GetBlocksPerBubble());
    // Removed nodes go back to the pool and are reused: no bubble more for as many new IDs.
    for (SInt32 id = 2; id <= 2000; id += 2)
        remapper.Remove(id);
    EXPECT_EQ(remapper.GetMappedCount(), 0u);
    for (SInt32 localID = 1; localID <= 1000; ++localID)
        remapper.GetOrCreateInstanceID(GlobalFileReference{4, localID});
    // The pool pointer was taken before the maps were emptied, so this also relies on the pool
    // outliving its last node.
    EXPECT_EQ(pool->GetBubbleCount(), bubbles);
    GlobalFileReference reference;
    // The first round used IDs 2 to 2000 and removal did not lower the counter, so the second
    // round runs from 2002 to 4000 and its last reference gets 4000.
    ASSERT_TRUE(remapper.InstanceIDToReference(4000, reference));
    EXPECT_EQ(reference, (GlobalFileReference{4, 1000}));
}

// Paths and remaps both compare without regard to case, and in both the first entry wins over a
// later one that differs only in case.
TEST_F(PersistentManagerFiles, PathsKeepTheirFirstFormAndRemapsKeepTheirFirstTarget)
{
    EXPECT_EQ(Manager().InsertPathName("Data/Level.assets", true), 0);
    EXPECT_EQ(Manager().InsertPathName("data/level.ASSETS", true), 0);
    // With false the call only looks a path up. An unknown path gives -1 and is not added, which
    // is why the file count below is still 1.
    EXPECT_EQ(Manager().InsertPathName("other", false), -1);
    EXPECT_EQ(Manager().PathIDToPathName(0), "Data/Level.assets");
    EXPECT_EQ(Manager().GetFileCount(), 1);

    Manager().SetPathRemap("library/corva default resources", "first/target");
    Manager().SetPathRemap("LIBRARY/Corva Default Resources", "second/target");
    EXPECT_EQ(Manager().RemapPathName("library/corva default resources"), "first/target");
    Manager().SetPathRemap("Library/corva default resources", "");
    EXPECT_EQ(Manager().RemapPathName("library/corva default resources"),
              PathToAbsolutePath("library/corva default resources"));
    // Case is ignored, but the whole name has to match: one extra character at the end is enough
    // to be turned down.
    EXPECT_TRUE(PersistentManager::IsBuiltinResourceFile("Library/Corva_Web_Old"));
    EXPECT_FALSE(PersistentManager::IsBuiltinResourceFile("library/corva_web_old2"));
}

TEST_F(PersistentManagerFiles, BuiltinResourcesOpenThroughTheirRemapWithAllHideFlags)
{
    FixtureFile file;
    file.versionText = "not checked for built-in files";
    file.objects.push_back(MakeThing(3, 0, 12));
    WriteFile("builtin.bin", file);
    // No file of the built-in name exists in the data folder, so the remap has to be set before
    // the load. The ID still belongs to the built-in name, not to builtin.bin.
    Manager().SetPathRemap("library/corva default resources", AppendPathName(DataFolder(), "builtin.bin"));
    Object* object = LoadObjectByInstanceID(IDFor("Library/Corva Default Resources", 3));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<PersistTestThing*>(object)->m_Count, 12);
    // MakeThing sets no hide flags, so these are given by the load from a built-in file.
    EXPECT_EQ(object->GetHideFlags(), 0xF);
}

// Instance IDs belong to the manager and not to the open file, so files can be closed and opened
// again without upsetting references held elsewhere. The steps build on each other: the sweep
// further down expects a.assets to be open again.
TEST_F(PersistentManagerFiles, FilesOpenOnDemandAndReopenUnderTheSameIDs)
{
    CoreTesting::LogCapture log;
    FixtureFile file;
    file.objects.push_back(MakeAsset(1, "one", 10));
    file.objects.push_back(MakeAsset(2, "two", 20));
    WriteFile("a.assets", file);
    const int first = IDFor("a.assets", 1);
    const int second = IDFor("a.assets", 2);
    // Asking for IDs registers the path but does not open the file; the first load does.
    EXPECT_FALSE(Manager().IsStreamLoaded("a.assets"));

    Object* one = LoadObjectByInstanceID(first);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(Manager().IsStreamLoaded("A.assets"));
    Manager().UnloadStream("a.assets");
    EXPECT_FALSE(Manager().IsStreamLoaded("a.assets"));
    EXPECT_EQ(IDFor("a.assets", 2), second);

    // Unload the object itself (it stays stored) and load both again.
    one->SetIsPersistent(false);
    // With the persistent flag still set, destroying the object would mark it destroyed in its
    // file, and the load below would give null.
    DestroySingleObject(one);
    EXPECT_EQ(FindInstanceID(first), nullptr);
    auto* again = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(first));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInstanceID(), first);
    EXPECT_EQ(again->m_Value, 10);
    auto* two = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(second));
    ASSERT_NE(two, nullptr);
    EXPECT_STREQ(two->GetName(), "two");

    // Memory files survive the unused-stream sweep; disk files do not.
    std::vector<UInt8> bytes = WriteFixtureFile(file);
    UInt8* block = bytes.data();
    ASSERT_TRUE(Manager().LoadFileFromMemory("memory.assets", &block, bytes.size(), 0));
    EXPECT_TRUE(Manager().IsMemoryLoadedFile("memory.assets"));
    EXPECT_FALSE(Manager().IsMemoryLoadedFile("MEMORY.assets")) << "the memory set compares exactly";
    // Only lines from the sweep itself should count towards the check below.
    log.Clear();
    // Two files are open at this point: a.assets, reopened by the loads above, and memory.assets.
    // One is unloaded and one stays, which gives the numbers in the message.
    Manager().UnloadUnusedStreams();
    EXPECT_EQ(log.Count("Unloading 1 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized "
                        "files: 0)"),
              1);
    EXPECT_TRUE(Manager().IsStreamLoaded("memory.assets"));
    EXPECT_FALSE(Manager().IsStreamLoaded("a.assets"));
    auto* fromMemory = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(IDFor("memory.assets", 2)));
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(fromMemory->m_Value, 20);
    // The sweep spares a memory file, but unloading it by name does not, and that also takes it
    // out of the memory set.
    Manager().UnloadStream("memory.assets");
    EXPECT_FALSE(Manager().IsMemoryLoadedFile("memory.assets"));

    // Ten zero bytes are not a readable serialized file, so the load fails and the path must not
    // be left in the memory set.
    std::vector<UInt8> broken(10, 0);
    UInt8* brokenBlock = broken.data();
    EXPECT_FALSE(Manager().LoadFileFromMemory("broken.assets", &brokenBlock, broken.size(), 0));
    EXPECT_FALSE(Manager().IsMemoryLoadedFile("broken.assets"));
    EXPECT_NE(Manager().InsertPathName("broken.assets", false), -1) << "the path keeps its index";
}

// Local file IDs mean something only relative to a file, so both directions of the translation use
// the active file: 0 is that file and 1 is its first external.
TEST_F(PersistentManagerFiles, ReferencesReadAndWrittenAgainstTheActiveFile)
{
    FixtureFile file;
    file.objects.push_back(MakeAsset(1, "one", 1));
    file.externals.push_back(FixtureExternal{"b.assets"});
    WriteFile("a.assets", file);
    // This opens the file and registers its path, so the lookup on the line after next finds an
    // index without adding one.
    SerializedFile* serialized = Manager().GetSerializedFileForPath("a.assets");
    ASSERT_NE(serialized, nullptr);
    const int a = Manager().InsertPathName("a.assets", false);

    // Everything down to PopActiveFile is translated relative to a.assets, and each push needs its
    // pop.
    Manager().PushActiveFile(a);
    // Local ID 0 is the null reference, even though external 1 exists.
    EXPECT_EQ(Manager().LocalFileReferenceToInstanceID({1, 0}), 0);
    EXPECT_EQ(Manager().LocalFileReferenceToInstanceID({2, 5}), 0) << "the file has one external";
    const int inB = Manager().LocalFileReferenceToInstanceID({1, 5});
    EXPECT_EQ(inB, IDFor("B.assets", 5));
    const int inA = Manager().LocalFileReferenceToInstanceID({0, 9});
    EXPECT_EQ(inA, IDFor("a.assets", 9));

    LocalFileReference written = Manager().InstanceIDToFileAndLocalID(inB);
    EXPECT_EQ(written.localFileID, 1);
    EXPECT_EQ(written.localID, 5);
    written = Manager().InstanceIDToFileAndLocalID(inA);
    EXPECT_EQ(written.localFileID, 0);
    EXPECT_EQ(written.localID, 9);
    const int inC = IDFor("c.assets", 4);
    // Writing a reference can change the active file: c.assets is not among its externals yet, so
    // it is appended and the list grows from one entry to two.
    written = Manager().InstanceIDToFileAndLocalID(inC);
    EXPECT_EQ(written.localFileID, 2) << "a new file becomes the next external";
    EXPECT_EQ(serialized->GetExternalRefCount(), 2u);
    // The list counts from 0 and local file IDs from 1, so entry 1 is local file ID 2.
    EXPECT_EQ(serialized->GetExternalRef(1).pathName, "c.assets");
    EXPECT_EQ(Manager().LocalFileReferenceToInstanceID({2, 4}), inC);
    // An ID that names no stored object is written as the null reference {0, 0}.
    written = Manager().InstanceIDToFileAndLocalID(-20);
    EXPECT_EQ(written.localFileID, 0);
    EXPECT_EQ(written.localID, 0);
    Manager().PopActiveFile();
}

// A refused external does not stop the file or its objects from loading. References through it
// become null, and the log names the path.
TEST_F(PersistentManagerFiles, ExternalPathsOutsideTheDataFolderAreRefused)
{
    CoreTesting::LogCapture log;
    FixtureFile file;
    // This object refers through the two refused externals, 2 and 3, and the next one through
    // external 1, which is allowed.
    file.objects.push_back(MakeAsset(1, "one", 1, {2, 5}, {3, 5}));
    file.objects.push_back(MakeAsset(2, "two", 2, {1, 5}));
    file.externals.push_back(FixtureExternal{"sub/b.assets"});
    file.externals.push_back(FixtureExternal{"../escape.assets"});
    file.externals.push_back(FixtureExternal{"/etc/absolute.assets"});
    WriteFile("a.assets", file);
    auto* one = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(IDFor("a.assets", 1)));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_Other.GetInstanceID(), 0);
    EXPECT_EQ(one->m_Strong.GetInstanceID(), 0);
    EXPECT_EQ(log.Count("refers to '../escape.assets', which is outside the data folder"), 1);
    EXPECT_EQ(log.Count("refers to '/etc/absolute.assets', which is outside the data folder"), 1);
    // The refused path was not registered either, so no file index exists for it.
    EXPECT_EQ(Manager().InsertPathName("../escape.assets", false), -1);
    auto* two = static_cast<PersistTestAsset*>(LoadObjectByInstanceID(IDFor("a.assets", 2)));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->m_Other.GetInstanceID(), IDFor("sub/b.assets", 5));
}

// Contrasts two ways to cut an object off from its ID. Destroying it while persistent also marks
// it in the file, whereas MakeObjectUnpersistent with false drops the ID and leaves the file as it
// was.
TEST_F(PersistentManagerFiles, ForgettingAnObjectMarksItDestroyedInItsFile)
{
    FixtureFile file;
    file.objects.push_back(MakeAsset(1, "one", 1));
    file.objects.push_back(MakeAsset(2, "two", 2));
    file.objects.push_back(MakeThing(3, 0, 0));
    WriteFile("a.assets", file);
    const int one = IDFor("a.assets", 1);
    const int two = IDFor("a.assets", 2);
    // Availability can be asked before anything is loaded. It is false both for a local ID the
    // file lacks and for a file that does not exist.
    EXPECT_TRUE(Manager().IsObjectAvailable(one));
    EXPECT_FALSE(Manager().IsObjectAvailable(IDFor("a.assets", 4)));
    EXPECT_FALSE(Manager().IsObjectAvailable(IDFor("missing.assets", 1)));

    Object* loaded = LoadObjectByInstanceID(one);
    ASSERT_NE(loaded, nullptr);
    DestroySingleObject(loaded);  // a persistent object: forgotten and marked destroyed in the file
    EXPECT_FALSE(Manager().IsObjectAvailable(one));
    EXPECT_EQ(LoadObjectByInstanceID(one), nullptr);
    // The mark sits in the open file under the local ID, so a new instance ID for the same object
    // would not bring it back.
    EXPECT_FALSE(Manager().GetSerializedFileForPath("a.assets")->IsAvailable(1));

    Manager().MakeObjectUnpersistent(two, false);
    EXPECT_TRUE(Manager().GetSerializedFileForPath("a.assets")->IsAvailable(2));
    EXPECT_EQ(LoadObjectByInstanceID(two), nullptr) << "the ID no longer names a stored object";
    // The old pair has left the maps, so asking again creates a new ID from the counter, although
    // the file and local ID are the same.
    EXPECT_NE(IDFor("a.assets", 2), two);
}
