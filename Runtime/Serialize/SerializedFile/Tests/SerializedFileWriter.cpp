/*
 * Builds serialized files in memory from a plain description and saves them as test seeds.
 * WriteFixtureFile works out where each object lies, has Metadata lay out the tables with those
 * positions, joins both with the object bytes and patches the header in last, when the sizes are
 * known. ByteSink applies the file's byte order to the metadata, while header words stay
 * big-endian. SerializeObjectBytes makes the bytes of a real object for use in such a description,
 * and WriteFixtureSeeds runs the whole path for a list of named files.
 */
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

#include <cctype>
#include <cstdio>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/FileReferences.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace SerializeTesting
{
namespace
{
// Four 32-bit words at offsets 0 to 12, then the byte order at 16 and zero padding. Versions
// before 9 fill only the first three words and keep the byte order in front of the metadata.
constexpr size_t kFixtureHeaderSize = 20;
}
namespace
{
class ByteSink
{
public:
    explicit ByteSink(bool bigEndian) : m_BigEndian(bigEndian) {}
    void U8(UInt8 value) { m_Bytes.push_back(value); }
    void U16(UInt16 value)
    {
        if (m_BigEndian)
        {
            U8((UInt8)(value >> 8));
            U8((UInt8)value);
        }
        else
        {
            U8((UInt8)value);
            U8((UInt8)(value >> 8));
        }
    }
    void U32(UInt32 value)
    {
        // 0x11223344 comes out as 11 22 33 44 in big-endian order and as 44 33 22 11 otherwise.
        for (int i = 0; i < 4; ++i)
            U8((UInt8)(value >> (m_BigEndian ? 24 - 8 * i : 8 * i)));
    }
    void Text(const std::string& text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        U8(0);
    }
    std::vector<UInt8>& Bytes() { return m_Bytes; }

private:
    std::vector<UInt8> m_Bytes;
    bool m_BigEndian;
};

// Overwrites four bytes in place, so out must already reach at + 4.
void PutBigEndian(std::vector<UInt8>& out, size_t at, UInt32 value)
{
    out[at] = (UInt8)(value >> 24);
    out[at + 1] = (UInt8)(value >> 16);
    out[at + 2] = (UInt8)(value >> 8);
    out[at + 3] = (UInt8)value;
}

// Writes the tree depth first. Each node states its child count before the children, which is the
// only mark of where a subtree ends.
void StoredTypeTree(ByteSink& sink, const TypeTree& node)
{
    sink.Text(node.m_Type);
    sink.Text(node.m_Name);
    sink.U32((UInt32)node.m_ByteSize);
    sink.U32((UInt32)node.m_Index);
    sink.U32((UInt32)node.m_IsArray);
    sink.U32((UInt32)node.m_Version);
    sink.U32(node.m_MetaFlag);
    sink.U32((UInt32)node.m_Children.size());
    for (const auto& child : node.m_Children)
        StoredTypeTree(sink, *child);
}

// Rounds up to a multiple of alignment, which must not be zero: 21 with 8 gives 28 / 8 * 8 = 24,
// and 24 stays 24.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Needs one entry in starts for each object. Starts are written as fixed 32-bit words, so their
// values never alter the length of the result.
std::vector<UInt8> Metadata(const FixtureFile& file, const std::vector<size_t>& starts)
{
    ByteSink sink(file.bigEndian);
    if (file.version >= 7)
        sink.Text(file.versionText);
    if (file.version >= 8)
        sink.U32((UInt32)file.targetPlatform);
    // A count of 0 stands for the real number of trees; any other value is written as given, even
    // if it disagrees with the list.
    sink.U32((UInt32)(file.typeTreeCount ? file.typeTreeCount : (SInt32)file.typeTrees.size()));
    for (const FixtureTypeTree& stored : file.typeTrees)
    {
        sink.U32((UInt32)stored.classID);
        StoredTypeTree(sink, *stored.tree);
    }
    if (file.version >= 7)
        sink.U32(file.longIDs ? 1 : 0);
    sink.U32((UInt32)file.objects.size());
    for (size_t i = 0; i < file.objects.size(); ++i)
    {
        const FixtureObject& object = file.objects[i];
        if (file.longIDs)
        {
            const UInt64 id = (UInt64)object.localID;
            // The two halves follow the byte order too, so that the eight bytes read as one 64-bit
            // integer.
            sink.U32(file.bigEndian ? (UInt32)(id >> 32) : (UInt32)id);
            sink.U32(file.bigEndian ? (UInt32)id : (UInt32)(id >> 32));
        }
        else
            sink.U32((UInt32)object.localID);
        // The test is >= 0 because 0 is itself a usable override.
        sink.U32(object.byteStartOverride >= 0 ? (UInt32)object.byteStartOverride : (UInt32)starts[i]);
        sink.U32(object.byteSizeOverride >= 0 ? (UInt32)object.byteSizeOverride : (UInt32)object.bytes.size());
        sink.U32((UInt32)(object.typeID == -1 ? object.classID : object.typeID));
        sink.U16((UInt16)object.classID);
        sink.U16(object.destroyed);
    }
    sink.U32((UInt32)file.externals.size());
    for (const FixtureExternal& external : file.externals)
    {
        if (file.version >= 6)
            sink.Text("");
        if (file.version >= 5)
        {
            for (UInt32 word : external.guid)
                sink.U32(word);
            sink.U32((UInt32)external.type);
        }
        sink.Text(external.path);
    }
    if (file.version >= 5)
        sink.Text(file.trailingText);
    return sink.Bytes();
}

// Answers reference lookups from the fixture's table, with 0 and 0 for an instance ID it lacks. It
// keeps a reference to the table, which must outlive it.
class TableResolver final : public FileReferenceResolver
{
public:
    explicit TableResolver(const FixtureReferenceTable& table) : m_Table(table) {}
    void InstanceIDToFileReference(SInt32 instanceID, SInt32& fileID, SInt32& pathID) override
    {
        auto it = m_Table.find(instanceID);
        fileID = it == m_Table.end() ? 0 : it->second.first;
        pathID = it == m_Table.end() ? 0 : it->second.second;
    }
    SInt32 FileReferenceToInstanceID(SInt32, SInt32) override { return 0; }

private:
    const FixtureReferenceTable& m_Table;
};
} // namespace

std::vector<UInt8> WriteFixtureFile(const FixtureFile& file)
{
    std::vector<UInt8> out;
    std::vector<size_t> starts(file.objects.size(), 0);
    if (file.version >= 9)
    {
        // Object placement does not change the metadata's size, so lay it out once to measure it.
        const size_t metadataSize = Metadata(file, starts).size();
        // With 45 bytes of metadata the data begins at 65 rounded up to 80.
        const size_t dataOffset = AlignUp(kFixtureHeaderSize + metadataSize, 16);
        size_t position = 0;
        for (size_t i = 0; i < file.objects.size(); ++i)
        {
            // Starts are relative to dataOffset here: objects of 5 and 3 bytes start at 0 and 8.
            starts[i] = position;
            position = AlignUp(position + file.objects[i].bytes.size(), 8);
        }
        const std::vector<UInt8> metadata = Metadata(file, starts);
        out.assign(dataOffset, 0);
        std::copy(metadata.begin(), metadata.end(), out.begin() + kFixtureHeaderSize);
        for (size_t i = 0; i < file.objects.size(); ++i)
        {
            // Fills the alignment gap before the object with zeros; nothing is padded after the
            // last one.
            out.resize(dataOffset + starts[i], 0);
            out.insert(out.end(), file.objects[i].bytes.begin(), file.objects[i].bytes.end());
        }
        PutBigEndian(out, 0, (UInt32)metadata.size());
        PutBigEndian(out, 4, (UInt32)out.size());
        PutBigEndian(out, 8, file.version);
        PutBigEndian(out, 12, (UInt32)dataOffset);
        out[16] = file.bigEndian ? 1 : 0;
        return out;
    }
    // Older versions: header, objects from offset 20 (aligned to 8), then the byte order and the metadata.
    size_t position = kFixtureHeaderSize;
    // Starts count from the beginning of the file here: objects of 5 and 3 bytes lie at 24 and 32.
    // They don't depend on the metadata's size, so one metadata pass is enough.
    for (size_t i = 0; i < file.objects.size(); ++i)
    {
        position = AlignUp(position, 8);
        starts[i] = position;
        position += file.objects[i].bytes.size();
    }
    out.assign(kFixtureHeaderSize, 0);
    for (size_t i = 0; i < file.objects.size(); ++i)
    {
        out.resize(starts[i], 0);
        out.insert(out.end(), file.objects[i].bytes.begin(), file.objects[i].bytes.end());
    }
    const std::vector<UInt8> metadata = Metadata(file, starts);
    out.push_back(file.bigEndian ? 1 : 0);
    out.insert(out.end(), metadata.begin(), metadata.end());
    // The extra 1 counts the byte order, so file size minus this word is the offset of that byte.
    PutBigEndian(out, 0, (UInt32)metadata.size() + 1);
    PutBigEndian(out, 4, (UInt32)out.size());
    PutBigEndian(out, 8, file.version);
    return out;
}

std::vector<UInt8> SerializeObjectBytes(Object& object, const FixtureReferenceTable& references)
{
    TableResolver resolver(references);
    FileReferenceResolver* previous = GetFileReferenceResolver();
    // The resolver is shared state and this one lives on the stack, so the previous one has to be
    // put back before returning.
    SetFileReferenceResolver(&resolver);
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(kTransferFileReferences | kTransferFromSerializedFile);
    transfer.GetStream().Init(writer);
    object.SerializeWrite(transfer);
    // Hands the final length to the writer, so buffer is read only after this.
    transfer.GetStream().Finish();
    SetFileReferenceResolver(previous);
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

bool WriteFileBytes(const std::string& path, const std::vector<UInt8>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty vector has no buffer to hand fwrite.
    const bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes
    // buffered data, so its own failure counts as a failed write.
    return fclose(file) == 0 && ok;
}

// Pairs up hex digits and skips every other character, even inside a pair: "4a 5F" gives 0x4A,
// 0x5F. An unpaired last digit is dropped, and the 0 of a "0x" prefix counts as a digit.
std::vector<UInt8> HexToBytes(const char* hex)
{
    std::vector<UInt8> out;
    int high = -1;
    for (const char* c = hex; *c; ++c)
    {
        if (!isxdigit((unsigned char)*c))
            continue;
        const int value = isdigit((unsigned char)*c) ? *c - '0' : (tolower((unsigned char)*c) - 'a' + 10);
        if (high < 0)
            high = value;
        else
        {
            out.push_back((UInt8)(high * 16 + value));
            high = -1;
        }
    }
    return out;
}
bool SeedFolderArgument(int argc, char** argv, std::string& folder)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return false;
    }
    folder = argv[1];
    return true;
}

FixtureSeeds InBothByteOrders(const std::string& name, const FixtureFile& file)
{
    FixtureFile big = file;
    big.bigEndian = true;
    // The first entry keeps the byte order the file came with; only the copy is forced to
    // big-endian.
    return {{name, file}, {name + "-big", big}};
}

bool WriteFixtureSeeds(const std::string& folder, const FixtureSeeds& seeds)
{
    // Files written before a failure stay on disk. The folder must exist, since fopen does not
    // create it.
    for (const auto& seed : seeds)
    {
        if (!WriteFileBytes(folder + "/" + seed.first + ".assets", WriteFixtureFile(seed.second)))
        {
            fprintf(stderr, "cannot write into %s\n", folder.c_str());
            return false;
        }
    }
    return true;
}
} // namespace SerializeTesting
