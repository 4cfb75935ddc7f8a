/*
 * Checks how SerializedFile opens, lists and reads serialized files, and which damaged files it
 * refuses. A test describes a file in a FixtureFile, turns it into bytes with WriteFixtureFile,
 * sometimes patches a word in those bytes, and opens them through MemoryFile; one test goes
 * through a real file on disk instead. ReadAs then produces objects from the opened file, and the
 * test releases them with DestroySingleObject. Two byte strings written by hand tie the writer to
 * a fixed layout, so the other tests can build on its output. Where a refusal or a warning
 * matters, a ScopedLogCapture created before the file is opened lets the test count the messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/SerializedFile/SerializedFile.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Tests/PersistTestClasses.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

using namespace SerializeTesting;

namespace
{
// Version 9, one PersistTestThing (local ID 1, flag 1, count 42) and one external reference,
// laid out by hand: header, 83 bytes of metadata, padding to the data offset 0x70, the object.
const char kHandMadeVersion9[] =
    "00000053 00000078 00000009 00000070 00000000"                    // header
    "342e352e 35703500"                                               // "4.5.5p5"
    "09000000 00000000 00000000"                                      // platform 9, no type trees, short IDs
    "01000000"                                                        // one object
    "01000000 00000000 08000000 18000000 1800 0000"                   // ID 1, start 0, size 8, type 24, class 24
    "01000000"                                                        // one external
    "00 11111111 22222222 33333333 44444444 00000000"                 // unused text, identity, type
    "6f746865 722e6173 73657473 00"                                   // "other.assets"
    "00"                                                              // trailing text
    "000000000000000000"                                              // padding to 0x70
    "01000000 2a000000";                                              // flag, padding, count

// Version 8: the object first (at 24), then the byte-order byte and the metadata at the end.
const char kHandMadeVersion8[] =
    "00000032 00000052 00000008 00000000 00000000"
    "00000000"                                                        // padding to 24
    "01000000 07000000"                                               // flag 1, count 7
    "00"                                                              // byte order
    "342e352e 35703500 09000000 00000000 00000000"
    "01000000 05000000 18000000 08000000 18000000 1800 0000"          // ID 5, start 24, size 8
    "00000000 00";

// The process ID in the name keeps test processes that run at the same time from overwriting each
// other's files. Within one process the caller's name has to be unique.
std::string TempPath(const std::string& name)
{
    const char* folder = getenv("TMPDIR");
    // An empty TMPDIR counts as unset, since it would otherwise put the file in the root folder.
    return std::string(folder && *folder ? folder : "/tmp") + "/corva-serialized-" + std::to_string(getpid()) + "-" + name;
}

// Opens bytes from memory in one block (or several when they are larger).
struct MemoryFile
{
    // The file is opened during construction and the outcome is left in ok, so a test can check a
    // refusal without further calls. Taking data by value lets a caller keep its own copy for the
    // next patch.
    explicit MemoryFile(std::vector<UInt8> data, UInt32 options = 0, size_t base = 0) : bytes(std::move(data))
    {
        // Block pointers are spaced kMemoryBlockSize apart: 102400 bytes give one block, 102401
        // give two, the second holding a single byte. The test for offset 0 gives empty input one
        // block pointer as well, so the list handed over is never empty.
        for (size_t offset = 0; offset < bytes.size() || offset == 0; offset += SerializedFile::kMemoryBlockSize)
        {
            blocks.push_back(bytes.data() + offset);
            if (bytes.empty())
                break;
        }
        ok = file.InitializeMemoryBlocks("memory", blocks.data(), bytes.size(), base, options);
    }
    // The blocks point into this vector and stay the caller's property, so it must not be resized
    // once the file is open. Members are destroyed in reverse order, which means file goes away
    // before the blocks and the bytes it was given.
    std::vector<UInt8> bytes;
    std::vector<UInt8*> blocks;
    SerializedFile file;
    bool ok = false;
};

// The bytes come from serializing a real instance, so they follow the class's current layout. A
// flag of 1 and a count of 42 become 01 00 00 00 2a 00 00 00: the flag, three bytes of padding,
// then the count.
FixtureObject ThingObject(SInt64 localID, UInt8 flag, SInt32 count)
{
    EnsurePersistTestClasses();
    PersistTestThing thing(0, kCreateDeferRegistration);
    thing.m_Flag = flag;
    thing.m_Count = count;
    FixtureObject object;
    object.localID = localID;
    object.classID = PersistTestThing::ClassID;
    object.bytes = SerializeObjectBytes(thing);
    return object;
}

// The scale is fixed at 0.5, which a float holds exactly, so a test can compare it with plain
// equality after reading.
FixtureObject AssetObject(SInt64 localID, const char* name, SInt32 value, std::vector<SInt32> numbers)
{
    EnsurePersistTestClasses();
    PersistTestAsset asset(0, kCreateDeferRegistration);
    asset.SetName(name);
    asset.m_Value = value;
    asset.m_Scale = 0.5f;
    asset.m_Numbers = std::move(numbers);
    FixtureObject object;
    object.localID = localID;
    object.classID = PersistTestAsset::ClassID;
    object.bytes = SerializeObjectBytes(asset);
    return object;
}

// The header's words are stored high byte first whatever the file's byte order says, so header
// patches go through here. 0x1001 is written as 00 00 10 01. Four bytes must already exist from
// position at onward, because nothing is appended.
void PutBigEndian(std::vector<UInt8>& bytes, size_t at, UInt32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (UInt8)(value >> (24 - 8 * i));
}

// The cast is unchecked, so T must match the class stored under localID. The result is null when
// the ID is not listed or its row is destroyed; otherwise the caller has to destroy the object.
template <class T>
T* ReadAs(SerializedFile& file, SInt32 localID)
{
    Object* object = nullptr;
    bool typeTree = true;
    file.ReadObject(localID, 0, kCreateAndRegister, true, typeTree, object);
    return static_cast<T*>(object);
}
} // namespace

TEST(SerializedFile, HandMadeFilesMatchTheWriterAndRead)
{
    // Only the objects and externals are filled in, so the comparison below also pins the
    // fixture's defaults: version 9, text 4.5.5p5, platform 9, little-endian, short IDs and an
    // empty trailing text.
    FixtureFile layout;
    layout.objects.push_back(ThingObject(1, 1, 42));
    FixtureExternal external;
    external.path = "other.assets";
    external.guid[0] = 0x11111111;
    external.guid[1] = 0x22222222;
    external.guid[2] = 0x33333333;
    external.guid[3] = 0x44444444;
    layout.externals.push_back(external);
    const std::vector<UInt8> expected = HexToBytes(kHandMadeVersion9);
    // 0x78 is also the file size word in the hand-made header. Stopping here on a mistyped digit
    // keeps it from showing up later as a reader or writer failure.
    ASSERT_EQ(expected.size(), 0x78u);
    EXPECT_EQ(WriteFixtureFile(layout), expected);

    MemoryFile memory(expected);
    ASSERT_TRUE(memory.ok);
    EXPECT_EQ(memory.file.GetFormatVersion(), 9u);
    EXPECT_EQ(memory.file.GetVersionText(), "4.5.5p5");
    EXPECT_EQ(memory.file.GetTargetPlatform(), 9);
    EXPECT_FALSE(memory.file.IsBigEndian());
    EXPECT_TRUE(memory.file.IsFromMemory());
    // No options were passed in; opening adds kSerializedFileFromSerializedFile (0x100) by itself.
    EXPECT_EQ(memory.file.GetOptions(), 0x100u);
    ASSERT_EQ(memory.file.GetObjectCount(), 1u);
    // The table stores byte start 0, and the reader adds the data offset 0x70, so the kept start
    // already counts from the file's base position.
    EXPECT_EQ(memory.file.GetObjectInfo(0).start, 0x70u);
    EXPECT_EQ(memory.file.GetObjectInfo(0).byteSize, 8u);
    ASSERT_EQ(memory.file.GetExternalRefCount(), 1u);
    EXPECT_EQ(memory.file.GetExternalRef(0).pathName, "other.assets");
    EXPECT_EQ(memory.file.GetExternalRef(0).guid[3], 0x44444444u);
    PersistTestThing* thing = ReadAs<PersistTestThing>(memory.file, 1);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->m_Flag, 1);
    EXPECT_EQ(thing->m_Count, 42);
    EXPECT_TRUE(thing->IsPersistent());
    DestroySingleObject(thing);

    FixtureFile older;
    older.version = 8;
    older.objects.push_back(ThingObject(5, 1, 7));
    const std::vector<UInt8> expectedOlder = HexToBytes(kHandMadeVersion8);
    EXPECT_EQ(WriteFixtureFile(older), expectedOlder);
    MemoryFile olderFile(expectedOlder);
    ASSERT_TRUE(olderFile.ok);
    // Here the data offset word is 0 and the table itself holds 24, so the sum is 0 + 24. The
    // object lies ahead of the metadata, unlike in version 9.
    EXPECT_EQ(olderFile.file.GetObjectInfo(0).start, 24u);
    PersistTestThing* olderThing = ReadAs<PersistTestThing>(olderFile.file, 5);
    ASSERT_NE(olderThing, nullptr);
    EXPECT_EQ(olderThing->m_Count, 7);
    DestroySingleObject(olderThing);
}

TEST(SerializedFile, ObjectsOfSeveralClassesReadFromDiskWithABasePosition)
{
    FixtureFile layout;
    layout.objects.push_back(AssetObject(1, "first", 11, {1, 2, 3}));
    layout.objects.push_back(ThingObject(2, 0, -5));
    layout.objects.push_back(AssetObject(7, "third", 33, {}));
    // The filler is nonzero so that a read which ignores the base position meets 0xEE bytes
    // instead of a plausible header.
    std::vector<UInt8> bytes(12, 0xEE);  // the file starts 12 bytes into the source
    const std::vector<UInt8> file = WriteFixtureFile(layout);
    bytes.insert(bytes.end(), file.begin(), file.end());
    // Four more filler bytes follow the file, so its own size word is smaller than what the source
    // still holds after the base position. That must not stop it from opening.
    bytes.resize(bytes.size() + 4, 0xEE);
    const std::string path = TempPath("several");
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    SerializedFile serialized;
    ResourceImage* images[3] = {nullptr, nullptr, nullptr};
    // The last argument is the base position and has to match the 12 filler bytes. The cache gets
    // two blocks of 7168 bytes.
    ASSERT_TRUE(serialized.InitializeRead(path, images, 7168, 2, 0, 12));
    // The highest ID comes from the last row of the table, so with the gap between 2 and 7 it
    // differs from the object count of 3.
    EXPECT_EQ(serialized.GetHighestID(), 7);
    std::vector<SInt32> ids;
    serialized.GetAllFileIDs(ids);
    EXPECT_EQ(ids, (std::vector<SInt32>{1, 2, 7}));
    EXPECT_EQ(serialized.GetClassID(2), PersistTestThing::ClassID);

    PersistTestAsset* first = ReadAs<PersistTestAsset>(serialized, 1);
    PersistTestThing* second = ReadAs<PersistTestThing>(serialized, 2);
    PersistTestAsset* third = ReadAs<PersistTestAsset>(serialized, 7);
    // ASSERT leaves the test at once, which keeps the checks below from going through a null
    // pointer.
    ASSERT_TRUE(first && second && third);
    EXPECT_STREQ(first->GetName(), "first");
    EXPECT_EQ(first->m_Value, 11);
    EXPECT_EQ(first->m_Scale, 0.5f);
    EXPECT_EQ(first->m_Numbers, (std::vector<SInt32>{1, 2, 3}));
    EXPECT_EQ(second->m_Count, -5);
    EXPECT_STREQ(third->GetName(), "third");
    EXPECT_EQ(third->m_Value, 33);
    DestroySingleObject(first);
    DestroySingleObject(second);
    DestroySingleObject(third);
    remove(path.c_str());
}

TEST(SerializedFile, HeaderChecks)
{
    ScopedLogCapture log;
    // Too short: refused, naming the file and the sizes.
    MemoryFile shortFile(std::vector<UInt8>(19, 0));
    EXPECT_FALSE(shortFile.ok);
    EXPECT_EQ(log.Count("Refusing serialized file 'memory': 19 bytes from position 0 hold no 20-byte header"), 1);

    // Metadata of exactly 0x40 bytes (the trailing text pads it), then file size and data offset patched.
    FixtureFile layout;
    layout.trailingText = std::string(35, 'x');
    std::vector<UInt8> base = WriteFixtureFile(layout);
    // The metadata is 8 bytes of version text, three words (12), the object count (4), the
    // external count (4) and 35 + 1 bytes of trailing text, 64 in all. The size is the header's
    // first word, so its low byte is base[3].
    ASSERT_EQ(base[3], 0x40);
    // Growing the source to 4096 bytes lets the file size and the data offset both be 0x1000. With
    // no objects an empty data area is valid, so this base opens and each case below breaks it
    // with a single change.
    base.resize(0x1000, 0);
    PutBigEndian(base, 4, 0x1000);
    PutBigEndian(base, 12, 0x1000);
    struct Case
    {
        const char* what;
        size_t patchAt;
        // The accepted case and its neighbour mark the exact limit: a data offset of 4096 equals
        // the file size and opens, while 4097 is refused.
        UInt32 word;  // written big-endian, or the byte-order byte when patchAt is 16
        bool opens;
        const char* refusal;  // after "Refusing serialized file 'memory': "
    } cases[] = {
        {"data offset at the file size", 12, 0x1000, true, nullptr},
        {"data offset past the file size", 12, 0x1001, false, "data offset 4097 passes the file size 4096"},
        {"byte order 2", 16, 2, false, "unknown byte order 2"},
        {"file size past the source", 4, 0x1001, false,
         "file size 4097 from position 0 passes the end of its 4096 bytes"},
        {"version 1", 8, 1, false, "unknown format version 1"},
        {"version 10", 8, 10, false, "unknown format version 10"},
        {"metadata size of all ones", 0, 0xFFFFFFFF, false, "metadata size 0xFFFFFFFF"},
        {"metadata reaching past the file", 0, 0x1000, false,
         "metadata size 4096 does not fit in the file size 4096 after the header"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        // Each case starts from a fresh copy, so one patch never carries over into the next.
        std::vector<UInt8> bytes = base;
        if (c.patchAt == 16)
            bytes[16] = (UInt8)c.word;
        else
            PutBigEndian(bytes, c.patchAt, c.word);
        MemoryFile file(bytes);
        EXPECT_EQ(file.ok, c.opens) << c.what;
        if (c.refusal)
        {
            EXPECT_EQ(log.Count(std::string("Refusing serialized file 'memory': ") + c.refusal), 1) << c.what;
            EXPECT_EQ(file.file.GetObjectCount(), 0u) << c.what;
        }
        else
            EXPECT_TRUE(log.Lines().empty()) << c.what;
    }
}

TEST(SerializedFile, ARefusedFileListsNothing)
{
    // The object table was read before the external references turn out to be impossible:
    // none of its objects may stay listed.
    ScopedLogCapture log;
    FixtureFile layout;
    layout.objects.push_back(ThingObject(1, 0, 0));
    layout.objects.push_back(ThingObject(2, 0, 0));
    std::vector<UInt8> bytes = WriteFixtureFile(layout);
    {
        // The unpatched bytes must open first; otherwise the refusal below could have some cause
        // other than the patched count.
        MemoryFile good(bytes);
        ASSERT_TRUE(good.ok);
        ASSERT_EQ(good.file.GetObjectCount(), 2u);
    }
    // The external count follows the object count and the table (20-byte entries, no long IDs
    // here): patched to a count the metadata cannot hold.
    const size_t tableAt = 20 + 8 + 4 + 4 + 4;
    // Despite its name, tableAt is where the object count sits: 20 bytes of header, 8 of version
    // text and three words make 40. Adding the count (4) and two rows of 20 gives 84.
    const size_t externalCountAt = tableAt + 4 + 2 * 20;
    UInt32 count = 0;
    memcpy(&count, &bytes[externalCountAt], 4);
    // Reading the word before changing it catches an offset that has drifted onto a nonzero field
    // after a layout change.
    ASSERT_EQ(count, 0u) << "the fixture has no external references";
    count = 1000000;
    memcpy(&bytes[externalCountAt], &count, 4);
    MemoryFile refused(bytes);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.file.GetObjectCount(), 0u);
    EXPECT_EQ(refused.file.FindObject(1), nullptr);
    // Two messages are expected for one refusal: the first names the field that did not fit, the
    // second is the general one with the file's name.
    EXPECT_EQ(log.Count("Refusing serialized file 'memory': external reference count 1000000 does not fit"), 1);
    EXPECT_EQ(log.Count("Failed to read file 'memory' because it is corrupted."), 1);
}

TEST(SerializedFile, MetadataChecks)
{
    ScopedLogCapture log;
    {
        FixtureFile layout;
        layout.version = 8;
        // The reader accepts platform 9 only, so 4 is refused even though the file lists no
        // objects.
        layout.targetPlatform = 4;
        MemoryFile file(WriteFixtureFile(layout));
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(log.Count("File's Build target is: 4\n"), 1);
        EXPECT_EQ(log.Count("Failed to read file 'memory' because it is corrupted."), 1);
    }
    // The version text is enforced only for files that list objects and are not opened as built-in
    // resources. Besides 4.5.5p5, a text whose second line is exactly 1 passes; the case ending in
    // 12 shows that the whole rest is compared and not just its first character.
    struct VersionCase
    {
        const char* text;
        bool withObject;
        UInt32 options;
        bool opens;
    } versions[] = {
        {"4.5.5p6", true, 0, false},
        {"4.5.5p6", false, 0, true},
        {"any first line\n1", true, 0, true},
        {"any first line\n12", true, 0, false},
        {"4.5.5p5", true, 0, true},
        {"4.5.5p6", true, kSerializedFileBuiltinResources, true},
    };
    for (const VersionCase& c : versions)
    {
        log.Clear();
        FixtureFile layout;
        layout.versionText = c.text;
        if (c.withObject)
            layout.objects.push_back(ThingObject(1, 0, 0));
        MemoryFile file(WriteFixtureFile(layout), c.options);
        EXPECT_EQ(file.ok, c.opens) << c.text;
        if (!c.opens)
        {
            EXPECT_EQ(log.Count("Invalid serialized file version. File: \"memory\". Expected version: 4.5.5p5. "
                                          "Actual version: " + std::string(c.text) + "."),
                      1)
                << c.text;
        }
    }
    // Version 6 has no version text: with objects it only opens as a built-in resource file.
    for (UInt32 options : {0u, (UInt32)kSerializedFileBuiltinResources})
    {
        FixtureFile layout;
        layout.version = 6;
        layout.objects.push_back(ThingObject(1, 0, 3));
        MemoryFile file(WriteFixtureFile(layout), options);
        EXPECT_EQ(file.ok, options != 0);
    }
    // Table entries reaching outside the data area, negative counts, unsorted IDs, type trees.
    log.Clear();
    // The 64-bit fields hold 0x80000000 and 0xFFFFFFFF as positive numbers; in the table's 32-bit
    // words these patterns have the sign bit set and count as negative. In the first case
    // 0x7FFFFFF0 + 0x20 is 0x80000010, which no longer fits a signed 32-bit value, so the range
    // check must not overflow. In the last case size 0x1000 equals the whole file, yet the data
    // begins after the header, so it runs past the end.
    struct TableCase
    {
        const char* what;
        SInt64 start;
        SInt64 size;
    } table[] = {{"start near the top", 0x7FFFFFF0, 0x20}, {"negative start", 0x80000000, 4},
                 {"negative size", 0, 0xFFFFFFFF}, {"size past the end", 0, 0x1000}};
    for (const TableCase& c : table)
    {
        FixtureFile layout;
        layout.objects.push_back(ThingObject(1, 0, 0));
        layout.objects[0].byteStartOverride = c.start;
        layout.objects[0].byteSizeOverride = c.size;
        std::vector<UInt8> bytes = WriteFixtureFile(layout);
        bytes.resize(0x1000, 0);
        // The size word has to match the enlarged source, so that the header passes and the table
        // entry is what gets the file refused.
        PutBigEndian(bytes, 4, 0x1000);
        MemoryFile file(bytes);
        EXPECT_FALSE(file.ok) << c.what;
    }
    // The log was cleared before the loop, so four messages mean one for each case.
    EXPECT_EQ(log.Count("because it is corrupted"), 4);
    {
        FixtureFile layout;
        // Rows must be in ascending order of local ID. GetHighestID depends on it, since it simply
        // takes the last row.
        layout.objects.push_back(ThingObject(3, 0, 0));
        layout.objects.push_back(ThingObject(2, 0, 0));
        EXPECT_FALSE(MemoryFile(WriteFixtureFile(layout)).ok) << "local IDs out of order";
    }
    {
        FixtureFile layout;
        // One stored tree takes at least 30 bytes: the class ID (4), two empty texts (2) and six
        // words (24). A count without room for that has to be refused before any tree is read.
        layout.typeTreeCount = 1;
        log.Clear();
        EXPECT_FALSE(MemoryFile(WriteFixtureFile(layout)).ok);
        EXPECT_EQ(log.Count("Refusing serialized file 'memory': type tree count 1 does not fit"), 1);
    }
    // Huge counts are refused before anything is sized: patch the object count of an empty file.
    {
        FixtureFile layout;
        std::vector<UInt8> bytes = WriteFixtureFile(layout);
        // This is 40, the position of the object count, as in the test for refused files.
        const size_t countAt = 20 + 8 + 4 + 4 + 4;
        // The first value is the largest signed count and the second is negative when read as
        // signed. The third is small but still impossible: three rows need 60 bytes, while only
        // the external count and an empty trailing text, 5 bytes, follow.
        for (UInt32 count : {0x7FFFFFFFu, 0x80000000u, 3u})
        {
            std::vector<UInt8> patched = bytes;
            memcpy(&patched[countAt], &count, 4);
            EXPECT_FALSE(MemoryFile(patched).ok) << count;
        }
    }
}

TEST(SerializedFile, EveryTruncationOfTheMetadataIsRefused)
{
    ScopedLogCapture log;
    FixtureFile layout;
    layout.objects.push_back(ThingObject(1, 1, 2));
    layout.externals.push_back(FixtureExternal{"a.assets"});
    layout.trailingText = "t";
    const std::vector<UInt8> bytes = WriteFixtureFile(layout);
    // Two bytes are enough because the metadata is far below 65536 bytes: 8 + 12 for the text and
    // the words, 4 + 20 for the one object, 4 + 30 for the one external and 2 for the trailing
    // text make 80. The loop therefore tries sizes 0 to 78 and leaves out 79.
    const UInt32 metadataSize = ((UInt32)bytes[2] << 8) | bytes[3];
    // A text may end at the block's end, so cutting only the last zero still reads; any other cut fails.
    for (UInt32 size = 0; size + 1 < metadataSize; ++size)
    {
        std::vector<UInt8> patched = bytes;
        // Only the declared size shrinks; the bytes behind the cut are still there. A reader that
        // ran past the declared size would find valid data and wrongly open the file.
        PutBigEndian(patched, 0, size);
        EXPECT_FALSE(MemoryFile(patched).ok) << size;
    }
}

TEST(SerializedFile, ByteOrderAndLongIDs)
{
    FixtureFile layout;
    layout.bigEndian = true;
    layout.longIDs = true;
    // The ID needs more than 32 bits: 0x100000003 is 2^32 + 3, and its low half is the 3 used for
    // the lookup below.
    layout.objects.push_back(ThingObject(0x100000003LL, 1, 9));
    layout.externals.push_back(FixtureExternal{"b.assets", 3, {1, 2, 3, 4}});
    MemoryFile file(WriteFixtureFile(layout));
    ASSERT_TRUE(file.ok);
    EXPECT_TRUE(file.file.IsBigEndian());
    ASSERT_EQ(file.file.GetObjectCount(), 1u);
    EXPECT_EQ(file.file.GetObjectInfo(0).localID, 3) << "only the low 32 bits of a long ID are kept";
    EXPECT_EQ(file.file.GetExternalRef(0).type, 3);
    EXPECT_EQ(file.file.GetExternalRef(0).guid[2], 3u);
    // Objects of big-endian files are produced but not read.
    PersistTestThing* thing = ReadAs<PersistTestThing>(file.file, 3);
    ASSERT_NE(thing, nullptr);
    // The stored count is 9, so 0 shows that the object kept its initial value.
    EXPECT_EQ(thing->m_Count, 0);
    DestroySingleObject(thing);

    // Option 0x200 presets the byte order, but the version-9 header decides.
    MemoryFile little(WriteFixtureFile(FixtureFile{}), kSerializedFileSwapEndianess);
    ASSERT_TRUE(little.ok);
    EXPECT_FALSE(little.file.IsBigEndian());
    // 0x200 as passed in plus the 0x100 added on opening. The option stays recorded although the
    // file turned out to be little-endian.
    EXPECT_EQ(little.file.GetOptions(), 0x300u);
}

TEST(SerializedFile, TableOperationsAndReadMessages)
{
    ScopedLogCapture log;
    FixtureFile layout;
    layout.objects.push_back(ThingObject(2, 0, 5));
    FixtureObject converted = ThingObject(4, 0, 6);
    // A row stored with class and type 1012 is listed as 1011 in both fields once the file is
    // open.
    converted.classID = 1012;
    converted.typeID = 1012;
    layout.objects.push_back(converted);
    FixtureObject script;
    script.localID = 6;
    script.classID = PersistTestScript::ClassID;
    // Two int32 values, 1 and 2. The script class reads only the first, which leaves 4 of the 8
    // bytes unread and triggers the layout message checked below.
    script.bytes = {1, 0, 0, 0, 2, 0, 0, 0};
    layout.objects.push_back(script);
    FixtureObject wrongSize = ThingObject(8, 0, 7);
    // Four zero bytes follow the 8 that the class reads, so the stored size and the amount read
    // differ.
    wrongSize.bytes.resize(12, 0);
    layout.objects.push_back(wrongSize);
    MemoryFile file(WriteFixtureFile(layout));
    ASSERT_TRUE(file.ok);

    EXPECT_EQ(file.file.GetClassID(4), 1011);
    // Index 1 is local ID 4 only until the row for ID 3 is inserted, so this check has to come
    // before MarkObjectDestroyed(3).
    EXPECT_EQ(file.file.GetObjectInfo(1).typeID, 1011);

    Object* nothing = nullptr;
    bool typeTree = true;
    file.file.ReadObject(3, 0, kCreateAndRegister, true, typeTree, nothing);
    EXPECT_EQ(nothing, nullptr);
    // For an unknown ID, ReadObject leaves both outputs alone: the pointer stays null and the flag
    // keeps the true it was given.
    EXPECT_TRUE(typeTree);

    // The result tells whether the ID was already listed. An unknown ID returns false but still
    // gains a destroyed row, which is why the count goes from 4 to 5.
    EXPECT_FALSE(file.file.MarkObjectDestroyed(3));
    EXPECT_FALSE(file.file.IsAvailable(3));
    EXPECT_EQ(file.file.GetObjectCount(), 5u);
    EXPECT_EQ(file.file.GetObjectInfo(1).localID, 3) << "inserted at its sorted place";
    EXPECT_TRUE(file.file.HasDestroyedObjects());
    EXPECT_TRUE(file.file.MarkObjectDestroyed(2));
    EXPECT_FALSE(file.file.IsAvailable(2));
    EXPECT_EQ(ReadAs<PersistTestThing>(file.file, 2), nullptr);
    EXPECT_EQ(file.file.GetHighestID(), 8);
    std::vector<SInt32> ids;
    file.file.GetAllFileIDs(ids);
    // IDs 2 and 3 are destroyed, and ID 4 belongs to class 1011, which cannot be produced; 6 and 8
    // remain.
    EXPECT_EQ(ids, (std::vector<SInt32>{6, 8})) << "destroyed rows and classes without a factory are left out";

    PersistTestScript* scriptObject = ReadAs<PersistTestScript>(file.file, 6);
    ASSERT_NE(scriptObject, nullptr);
    EXPECT_EQ(scriptObject->m_Field, 1);
    EXPECT_EQ(log.Count("A script behaviour has a different serialization layout when loading. (Read 4 "
                                  "bytes but expected 8 bytes)"),
              1);
    PersistTestThing* thing = ReadAs<PersistTestThing>(file.file, 8);
    ASSERT_NE(thing, nullptr);
    // A size mismatch is only reported. The object is still returned with the values that were
    // read.
    EXPECT_EQ(thing->m_Count, 7);
    EXPECT_EQ(log.Count("Mismatched serialization in the builtin class 'PersistTestThing'. (Read 8 bytes "
                                  "but expected 12 bytes)"),
              1);
    DestroySingleObject(scriptObject);
    DestroySingleObject(thing);
}

TEST(SerializedFile, BuiltinResourceObjectsGetAllHideFlagBits)
{
    FixtureFile layout;
    layout.objects.push_back(ThingObject(1, 0, 5));
    MemoryFile file(WriteFixtureFile(layout), kSerializedFileBuiltinResources);
    ASSERT_TRUE(file.ok);
    PersistTestThing* thing = ReadAs<PersistTestThing>(file.file, 1);
    ASSERT_NE(thing, nullptr);
    // All four low bits are set by the built-in resources option. The same bytes opened without it
    // leave the flags at 0, as the second half shows.
    EXPECT_EQ(thing->GetHideFlags(), 0xF);
    DestroySingleObject(thing);

    MemoryFile plain(WriteFixtureFile(layout));
    PersistTestThing* plainThing = ReadAs<PersistTestThing>(plain.file, 1);
    ASSERT_NE(plainThing, nullptr);
    EXPECT_EQ(plainThing->GetHideFlags(), 0);
    DestroySingleObject(plainThing);
}

TEST(SerializedFile, ObjectDataRangeFaultsYieldZeros)
{
    ScopedLogCapture log;
    FixtureFile layout;
    FixtureObject shortObject = ThingObject(1, 1, 77);
    shortObject.bytes.resize(4);  // the count is missing
    layout.objects.push_back(shortObject);
    MemoryFile file(WriteFixtureFile(layout));
    // The table row is consistent with its 4 bytes, so opening succeeds; the shortage appears only
    // when the class asks for the count.
    ASSERT_TRUE(file.ok);
    PersistTestThing* thing = ReadAs<PersistTestThing>(file.file, 1);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->m_Flag, 1);
    // The count was 77 when the object was serialized. The read past the object's range yields 0,
    // while the flag, which lies inside the 4 bytes, is kept.
    EXPECT_EQ(thing->m_Count, 0);
    EXPECT_GE(log.Count("is corrupted! Remove it and launch corva again!"), 1);
    DestroySingleObject(thing);
}
