/*
 * Opens a serialized asset file from disk or from memory blocks, checks its header and metadata,
 * and fills objects from the byte ranges listed in its table. Both initializers create a byte
 * source and then share one path through the header to the metadata, which fills the object table,
 * the stored type trees and the external references. Lookups and object reads rely on that table
 * being sorted by local ID. An object is read directly when the stored layout equals the running
 * class's, and otherwise converted in memory first. A refused file logs its reason and keeps no
 * objects listed.
 */
#include "Runtime/Serialize/SerializedFile/SerializedFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Containers/ByteOrder.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/SerializedFile/EngineVersion.h"
#include "Runtime/Serialize/Streams/FileCacherRead.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Serialize/TypeTree/TypeTreeConversion.h"

namespace
{
// Added to the hide flags of objects from builtin resource files, on top of the flags they already
// have.
constexpr UInt32 kBuiltinHideFlags = 0xF;
const char* const kExpectedVersion = kCorvaEngineVersion;

// Reads the metadata block in place. Every read is checked against the end of the block: one
// that would pass it fails the whole read and yields zeros.
class MetadataReader
{
public:
    // Keeps a pointer to the block and copies nothing, so the block must outlive the reader.
    MetadataReader(const UInt8* data, size_t size, bool bigEndian) : m_Data(data), m_Size(size), m_BigEndian(bigEndian) {}

    bool Failed() const { return m_Failed; }
    // Zero after a failure, so a count check against it also refuses any positive count once a
    // read has failed.
    size_t Remaining() const { return m_Failed ? 0 : m_Size - m_Position; }

    UInt32 Read32()
    {
        UInt8 bytes[4];
        if (!Take(bytes, 4))
            return 0;
        if (m_BigEndian)
            return ReadBigEndian32(bytes);
        return ReadLittleEndian32(bytes);
    }
    UInt16 Read16()
    {
        UInt8 bytes[2];
        if (!Take(bytes, 2))
            return 0;
        // Bytes 01 02 give 0x0102 in big-endian order and 0x0201 in little-endian order.
        return m_BigEndian ? (UInt16)((bytes[0] << 8) | bytes[1]) : (UInt16)(bytes[0] | (bytes[1] << 8));
    }
    UInt64 Read64()
    {
        // Two separate statements fix which word is read first; within one expression the order of
        // the two calls would be unspecified. The value 7 is stored as words 0, 7 in big-endian
        // order and as 7, 0 in little-endian order.
        const UInt64 first = Read32();
        const UInt64 second = Read32();
        return m_BigEndian ? (first << 32) | second : (second << 32) | first;
    }
    // A text ends at its zero byte or at the end of the block; with no byte left there is none.
    std::string ReadText()
    {
        if (m_Failed || m_Position >= m_Size)
        {
            m_Failed = true;
            return std::string();
        }
        const UInt8* begin = m_Data + m_Position;
        const UInt8* end = m_Data + m_Size;
        const UInt8* zero = std::find(begin, end, (UInt8)0);
        std::string text(reinterpret_cast<const char*>(begin), (size_t)(zero - begin));
        // Steps over the zero byte: a text starting at 10 with its zero at 12 leaves the position
        // at 13. Without a zero the position stops at the end of the block, and the next read
        // fails.
        m_Position = zero == end ? m_Size : (size_t)(zero - m_Data) + 1;
        return text;
    }

private:
    // Failure is sticky: after one short read each later one fails too and yields zeros. Callers
    // can therefore read several fields in a row and check Failed() once.
    bool Take(UInt8* out, size_t count)
    {
        // Compared by subtraction, which cannot wrap because the position never passes the size.
        if (m_Failed || m_Size - m_Position < count)
        {
            m_Failed = true;
            memset(out, 0, count);
            return false;
        }
        memcpy(out, m_Data + m_Position, count);
        m_Position += count;
        return true;
    }

    const UInt8* m_Data;
    size_t m_Size;
    // Never greater than m_Size; Take and ReadText both keep it so, and Remaining relies on it.
    size_t m_Position = 0;
    bool m_BigEndian;
    bool m_Failed = false;
};

// Deeper stored trees come from damaged files, not from classes.
constexpr int kMaxStoredTreeDepth = 64;
// A stored node takes at least its two zero bytes and its seven words.
constexpr size_t kMinimumStoredNodeBytes = 2 + 7 * 4;

// Reads a node's own fields, then its children depth first, as they lie in the metadata. The root
// has depth 0, and the limit also bounds the recursion and so the stack. On false, why holds the
// reason and the tree is only partly filled, so the caller has to drop it.
bool ReadStoredTypeTree(MetadataReader& reader, TypeTree& node, int depth, std::string& why)
{
    if (depth > kMaxStoredTreeDepth)
    {
        why = "a type tree is nested deeper than " + std::to_string(kMaxStoredTreeDepth) + " levels";
        return false;
    }
    // The order of these reads is the file format; swapping two of them would shift the fields
    // that follow.
    node.m_Type = reader.ReadText();
    node.m_Name = reader.ReadText();
    node.m_ByteSize = (SInt32)reader.Read32();
    node.m_Index = (SInt32)reader.Read32();
    node.m_IsArray = (SInt32)reader.Read32();
    node.m_Version = (SInt32)reader.Read32();
    node.m_MetaFlag = reader.Read32();
    const SInt32 childCount = (SInt32)reader.Read32();
    // One check covers the fields above. It has to precede the use of childCount, which is 0 after
    // a failed read and would pass for a leaf.
    if (reader.Failed())
    {
        why = "the metadata ends inside a type tree";
        return false;
    }
    // Bounds the number of nodes added below before any is allocated. The product is taken in 64
    // bits so that a huge count cannot wrap to a small one.
    if (childCount < 0 || (UInt64)childCount * kMinimumStoredNodeBytes > reader.Remaining())
    {
        why = FormatString("type tree node '%s' has %d children, more than the metadata holds", node.m_Name.c_str(),
                           childCount);
        return false;
    }
    if (node.m_IsArray && childCount < 2)
    {
        why = FormatString("type tree array '%s' has no size and element", node.m_Name.c_str());
        return false;
    }
    for (SInt32 i = 0; i < childCount; ++i)
    {
        // The recursion adds nodes only beneath this child, so the reference stays usable until
        // the next AddChild on this node.
        TypeTree& child = node.AddChild();
        if (!ReadStoredTypeTree(reader, child, depth + 1, why))
            return false;
    }
    return true;
}

// Logs why a file is refused, naming it; always false, for the caller to return.
bool Refuse(const std::string& name, const std::string& why)
{
    ErrorString(FormatString("Refusing serialized file '%s': %s", name.c_str(), why.c_str()));
    return false;
}

// Without a line feed the whole text must equal the engine version. With one, only what follows
// the first line feed counts and must be exactly "1": "abc\n1" is accepted, "4.5.5p5\n2" is not.
bool VersionTextIsAccepted(const std::string& text)
{
    const size_t lineFeed = text.find('\n');
    if (lineFeed != std::string::npos)
        return text.compare(lineFeed + 1, std::string::npos, "1") == 0;
    return text == kExpectedVersion;
}
} // namespace

SerializedFile::SerializedFile() = default;

SerializedFile::~SerializedFile()
{
    // Frees under the same label that both initializers allocate the byte source with.
    DeleteObjectWithLabel(m_Cacher, (MemoryLabel)kSerializeSerializationLabel);
}

bool SerializedFile::InitializeRead(const std::string& path, ResourceImage* const images[3], size_t cacheBlockSize,
                                    size_t cacheBlockCount, UInt32 options, size_t basePosition)
{
    m_Path = path;
    // The serialized file may start anywhere inside its source. Positions from the header and the
    // table count from this point, and it is added at each read.
    m_BasePosition = basePosition;
    m_Cacher = NewObjectWithLabel<FileCacherRead>((MemoryLabel)kSerializeSerializationLabel, path, cacheBlockSize,
                                                  cacheBlockCount);
    // Fills the three slots in either case, with null when the caller has no images. Only the
    // pointers are kept, so the images must live as long as objects are read.
    for (int i = 0; i < 3; ++i)
        m_ResourceImages[i] = images ? images[i] : nullptr;
    return FinishInitialization(options);
}

// The blocks are taken as pieces of kMemoryBlockSize bytes that together hold totalLength bytes.
bool SerializedFile::InitializeMemoryBlocks(const std::string& path, UInt8* const* blocks, size_t totalLength,
                                            size_t basePosition, UInt32 options)
{
    m_Path = path;
    m_FromMemory = 1;
    m_BasePosition = basePosition;
    m_Cacher = NewObjectWithLabel<MemoryCacherReadBlocks>((MemoryLabel)kSerializeSerializationLabel, blocks, totalLength,
                                                          kMemoryBlockSize, path);
    return FinishInitialization(options);
}

// Shared end of both initializers; true means the file can be used.
bool SerializedFile::FinishInitialization(UInt32 options)
{
    m_Options = options | kSerializedFileFromSerializedFile;
    // Provisional: ReadHeader replaces it with the byte order that the file itself states.
    m_BigEndian = (options & kSerializedFileSwapEndianess) ? 1 : 0;
    // Without a byte source there is nothing to parse, and the object table stays as it is.
    if (!m_Cacher)
        return true;
    if (ReadHeader())
        return true;
    // A refused file contributes nothing: no object of its table stays listed.
    m_Objects.clear();
    m_Externals.clear();
    return false;
}

bool SerializedFile::ReadHeader()
{
    // Positions below are relative to the base position until the reads.
    const size_t sourceLength = m_Cacher->GetFileLength();
    const std::string& sourceName = m_Path;
    // The length is tested first, so the subtraction after it cannot wrap for a source shorter
    // than a header.
    if (sourceLength < kHeaderSize || m_BasePosition > sourceLength - kHeaderSize)
        return Refuse(sourceName, FormatString("%zu bytes from position %zu hold no %zu-byte header", sourceLength,
                                               m_BasePosition, (size_t)kHeaderSize));

    UInt8 header[kHeaderSize];
    m_Cacher->DirectRead(header, m_BasePosition, kHeaderSize);
    // The header words are big-endian whatever the file's byte order; that order applies to the
    // metadata only.
    const UInt32 metadataSize = ReadBigEndian32(header + 0);
    const UInt32 fileSize = ReadBigEndian32(header + 4);
    const UInt32 version = ReadBigEndian32(header + 8);
    const UInt32 dataOffsetWord = ReadBigEndian32(header + 12);
    // Kept in a member because ReadMetadata decides by version which fields are present.
    m_Version = version;

    if (metadataSize == 0xFFFFFFFFu)
        return Refuse(sourceName, "metadata size 0xFFFFFFFF");
    if (version == 1 || version > kNewestVersion)
    {
        ErrorString(FormatString("Refusing serialized file '%s': unknown format version %u", sourceName.c_str(),
                                 version));
        return false;
    }
    // Added in 64 bits, so a large size word cannot wrap past the check.
    if ((UInt64)m_BasePosition + fileSize > sourceLength)
        return Refuse(sourceName, FormatString("file size %u from position %zu passes the end of its %zu bytes", fileSize,
                                               m_BasePosition, sourceLength));

    size_t metadataStart, metadataLength, dataOffset, dataEnd;
    // From version 9 the metadata follows the header and object offsets count from the data
    // offset. Before that the metadata closes the file, begins with a byte-order byte, and object
    // offsets count from the start of the file.
    if (version >= 9)
    {
        if (dataOffsetWord > fileSize)
            return Refuse(sourceName, FormatString("data offset %u passes the file size %u", dataOffsetWord, fileSize));
        // The metadata lies between the header and the end of the file.
        if (fileSize < kHeaderSize || metadataSize > fileSize - kHeaderSize)
            return Refuse(sourceName, FormatString("metadata size %u does not fit in the file size %u after the header",
                                                   metadataSize, fileSize));
        m_BigEndian = header[16];
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        dataOffset = dataOffsetWord;
        dataEnd = fileSize;
    }
    else
    {
        // Zero is refused because the size includes the byte-order byte; taking 1 off a size of 0
        // below would wrap to a huge length.
        if (metadataSize == 0 || metadataSize > fileSize)
            return Refuse(sourceName,
                          FormatString("metadata size %u does not fit in the file size %u", metadataSize, fileSize));
        UInt8 byteOrder = 0;
        m_Cacher->DirectRead(&byteOrder, m_BasePosition + fileSize - metadataSize, 1);
        m_BigEndian = byteOrder;
        // With a file size of 1000 and a metadata size of 200, the byte order is at 800, the
        // metadata is the 199 bytes from 801, and object data must end by 800.
        metadataStart = fileSize - metadataSize + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = fileSize - metadataSize;
    }
    if (m_BigEndian > 1)
    {
        ErrorString(FormatString("Refusing serialized file '%s': unknown byte order %u", sourceName.c_str(),
                                 (unsigned)m_BigEndian));
        return false;
    }

    // Asks for at least one byte, so that empty metadata still gets a block of its own.
    UInt8* metadata = (UInt8*)MallocWithLabel(metadataLength ? metadataLength : 1, 16,
                                              (MemoryLabel)kSerializeSerializationLabel, 0, __FILE__, __LINE__);
    if (metadataLength)
        m_Cacher->DirectRead(metadata, m_BasePosition + metadataStart, metadataLength);
    // The result is kept so that the block is freed on success and failure alike. What
    // ReadMetadata stores is copied out of the block, so nothing points into it afterwards.
    const bool ok = ReadMetadata(metadata, metadataLength, dataOffset, dataEnd);
    FreeWithLabel(metadata, (MemoryLabel)kSerializeSerializationLabel);
    if (!ok)
    {
        // Logged in addition to the specific reason that ReadMetadata has already given.
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", sourceName.c_str()));
        return false;
    }
    return true;
}

// The sections carry no offsets: each begins where the one before it ended. Every field that the
// version has must therefore be read, even one whose value is dropped. On false the members may be
// partly filled, and FinishInitialization clears the objects and externals.
bool SerializedFile::ReadMetadata(const UInt8* data, size_t size, size_t dataOffset, size_t dataEnd)
{
    MetadataReader reader(data, size, m_BigEndian != 0);
    const std::string& sourceName = m_Path;

    if (m_Version >= 7)
        m_VersionText = reader.ReadText();
    if (m_Version >= 8)
    {
        m_TargetPlatform = (SInt32)reader.Read32();
        if (reader.Failed())
            return Refuse(sourceName, "the metadata ends before the build target");
        // Checked before the tables, so a file built for another platform is turned away without
        // parsing them.
        if (m_TargetPlatform != kTargetPlatform)
        {
            ErrorString(FormatString(
                "The file can not be loaded because it was created for another build target that is not compatible "
                "with this platform.\nPlease make sure to build asset bundles using the build target platform that it "
                "is used by.\nFile's Build target is: %d\n",
                m_TargetPlatform));
            return false;
        }
    }

    const SInt32 typeTreeCount = (SInt32)reader.Read32();
    // A failed read yields 0, which would otherwise pass for a file without type trees.
    if (reader.Failed())
        return Refuse(sourceName, "the metadata ends before the type tree count");
    m_TypeTrees.clear();
    // The 4 is the class ID in front of each tree. This bounds the loop before it allocates any
    // tree.
    if (typeTreeCount < 0 || (UInt64)typeTreeCount * (4 + kMinimumStoredNodeBytes) > reader.Remaining())
        return Refuse(sourceName, FormatString("type tree count %d does not fit in the %zu bytes of metadata left",
                                               typeTreeCount, reader.Remaining()));
    for (SInt32 i = 0; i < typeTreeCount; ++i)
    {
        const int classID = (int)(SInt32)reader.Read32();
        auto tree = std::make_unique<TypeTree>();
        std::string why;
        if (!ReadStoredTypeTree(reader, *tree, 0, why))
            return Refuse(sourceName, FormatString("type tree %d (class %d): %s", i, classID, why.c_str()));
        // Trees are looked up by class, so a second one for the same class would be ambiguous;
        // emplace reports the repeat.
        if (!m_TypeTrees.emplace(classID, std::move(tree)).second)
            return Refuse(sourceName, FormatString("type tree %d repeats class %d", i, classID));
    }

    // Nonzero means that the table stores local IDs in 64 bits. Files before version 7 have no
    // such word and use 32 bits.
    UInt32 longIDs = 0;
    if (m_Version >= 7)
        longIDs = reader.Read32();

    const SInt32 objectCount = (SInt32)reader.Read32();
    // A local ID of 8 or 4 bytes, three words for offset, size and type, and two 16-bit fields: 8
    // + 12 + 4 = 24 or 4 + 12 + 4 = 20.
    const size_t entrySize = longIDs ? 24 : 20;
    // A count of 1000 with short IDs needs 20000 bytes left. Passing this also limits what the
    // reserve below can ask for.
    if (reader.Failed() || objectCount < 0 || (UInt64)objectCount * entrySize > reader.Remaining())
        return Refuse(sourceName, FormatString("object count %d does not fit in the %zu bytes of metadata left",
                                               objectCount, reader.Remaining()));
    m_Objects.clear();
    m_Objects.reserve((size_t)objectCount);
    for (SInt32 i = 0; i < objectCount; ++i)
    {
        SerializedObjectInfo info;
        // Of a 64-bit ID the low 32 bits are kept, so 0x100000005 becomes 5. The order check below
        // works on the shortened value.
        info.localID = longIDs ? (SInt32)(UInt32)reader.Read64() : (SInt32)reader.Read32();
        // Offset and size are taken as signed, so that values from 0x80000000 up turn negative and
        // are refused below.
        const SInt32 byteStart = (SInt32)reader.Read32();
        const SInt32 byteSize = (SInt32)reader.Read32();
        info.typeID = (SInt32)reader.Read32();
        info.classID = reader.Read16();
        info.destroyed = reader.Read16();
        if (reader.Failed() || byteStart < 0 || byteSize < 0)
            return Refuse(sourceName, FormatString("object %d has offset %d and size %d", info.localID, byteStart,
                                                   byteSize));
        // An offset of 100 with a data offset of 4096 gives 4196; with a size of 50 the object
        // ends at 4246, which must not pass dataEnd. The 64-bit sums cannot wrap, and the start
        // must also fit in a signed 32-bit value.
        const UInt64 start = (UInt64)byteStart + dataOffset;
        if (start > 0x7FFFFFFFu || start + (UInt64)byteSize > dataEnd)
            return Refuse(sourceName, FormatString("object %d at offset %llu with size %d passes the data end %zu",
                                                   info.localID, (unsigned long long)start, byteSize, dataEnd));
        // Lookups binary-search the table, so it must be sorted and free of duplicates.
        if (!m_Objects.empty() && info.localID <= m_Objects.back().localID)
            return Refuse(sourceName, FormatString("object %d follows object %d: the table is not in ID order",
                                                   info.localID, m_Objects.back().localID));
        // Now relative to the start of the serialized file, so readers add only the base position.
        info.start = (UInt32)start;
        info.byteSize = (UInt32)byteSize;
        // Class 1012 is treated as 1011 in both fields, so GetClassID reports 1011 for either.
        if (info.typeID == 1012)
            info.typeID = 1011;
        if (info.classID == 1012)
            info.classID = 1011;
        m_Objects.push_back(info);
    }

    // Comes after the table because the version text matters only when there are objects to read.
    // An empty file or one of builtin resources passes with any text.
    if (!m_Objects.empty() && !(m_Options & kSerializedFileBuiltinResources) && !VersionTextIsAccepted(m_VersionText))
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                                 sourceName.c_str(), kExpectedVersion, m_VersionText.c_str()));
        return false;
    }

    const SInt32 externalCount = (SInt32)reader.Read32();
    // The least one entry can take: 1 byte for a leading text from version 6, 20 for the GUID and
    // type from version 5, and 1 for the path. That is 22 bytes from version 6, 21 in version 5
    // and 1 before.
    const size_t minimumExternalSize = (m_Version >= 6 ? 1 : 0) + (m_Version >= 5 ? 20 : 0) + 1;
    if (reader.Failed() || externalCount < 0 || (UInt64)externalCount * minimumExternalSize > reader.Remaining())
        return Refuse(sourceName, FormatString("external reference count %d does not fit in the %zu bytes of metadata "
                                               "left",
                                               externalCount, reader.Remaining()));
    m_Externals.clear();
    for (SInt32 i = 0; i < externalCount; ++i)
    {
        FileIdentifier identifier;
        // Read only to move past it; the text is not kept.
        if (m_Version >= 6)
            reader.ReadText();
        if (m_Version >= 5)
        {
            for (UInt32& word : identifier.guid)
                word = reader.Read32();
            identifier.type = (SInt32)reader.Read32();
        }
        identifier.pathName = reader.ReadText();
        // One check per entry is enough because a failure within it sticks, and it keeps a
        // half-read entry out of the list.
        if (reader.Failed())
            return Refuse(sourceName, FormatString("external reference %d runs past the metadata", i));
        m_Externals.push_back(std::move(identifier));
    }
    // The text itself is dropped, but reading it shows whether the metadata is complete to its
    // end.
    if (m_Version >= 5)
        reader.ReadText();
    if (reader.Failed())
        return Refuse(sourceName, "the metadata ends inside its closing text");
    return true;
}

// Binary search, which depends on the ascending order that ReadMetadata enforces and
// MarkObjectDestroyed preserves. Destroyed entries are found too, so callers check the flag. The
// pointer leads into m_Objects and does not survive an insertion.
const SerializedObjectInfo* SerializedFile::FindObject(SInt32 localID) const
{
    auto it = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                               [](const SerializedObjectInfo& info, SInt32 id) { return info.localID < id; });
    return (it != m_Objects.end() && it->localID == localID) ? &*it : nullptr;
}

SerializedObjectInfo* SerializedFile::FindObjectMutable(SInt32 localID)
{
    return const_cast<SerializedObjectInfo*>(FindObject(localID));
}

bool SerializedFile::IsAvailable(SInt32 localID) const
{
    const SerializedObjectInfo* info = FindObject(localID);
    return info && info->destroyed == 0;
}

// Gives -1 for an ID not in the table. A destroyed entry still reports its class, which is 0 if
// MarkObjectDestroyed added the entry itself.
int SerializedFile::GetClassID(SInt32 localID) const
{
    const SerializedObjectInfo* info = FindObject(localID);
    return info ? info->classID : -1;
}

// Appends in ascending ID order and keeps what out already holds. Destroyed objects are left out.
void SerializedFile::GetAllFileIDs(std::vector<SInt32>& out) const
{
    out.reserve(out.size() + m_Objects.size());
    for (const SerializedObjectInfo& info : m_Objects)
    {
        if (info.destroyed != 0)
            continue;
        // Objects whose class is unknown or has no factory are skipped, because ReadObject could
        // not produce them.
        const ClassRecord* record = Object::FindClassRecord(info.classID);
        if (record && record->factory)
            out.push_back(info.localID);
    }
}

// Returns whether the ID was in the table. An unknown ID gets an empty entry marked destroyed, so
// later lookups find it as destroyed.
bool SerializedFile::MarkObjectDestroyed(SInt32 localID)
{
    m_HasDestroyed = 1;
    if (SerializedObjectInfo* info = FindObjectMutable(localID))
    {
        info->destroyed = 1;
        return true;
    }
    // Inserting at the lower bound keeps the table sorted: marking 4 in a table of 1, 3, 5 gives
    // 1, 3, 4, 5.
    auto it = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                               [](const SerializedObjectInfo& info, SInt32 id) { return info.localID < id; });
    m_Objects.insert(it, SerializedObjectInfo{localID, 0, 0, 0, 0, 1});
    return false;
}

void SerializedFile::AddExternalRef(const FileIdentifier& identifier)
{
    // Added at the end, so the positions of earlier references do not change.
    m_Externals.push_back(identifier);
}

// Fills the given object, or produces one first when object is null. For a missing or destroyed
// entry it returns with both object and typeTreeFlag untouched, so callers should set them
// beforehand.
void SerializedFile::ReadObject(SInt32 localID, int instanceID, ObjectCreationMode mode, bool persistent,
                                bool& typeTreeFlag, Object*& object)
{
    const SerializedObjectInfo* info = FindObject(localID);
    if (!info || info->destroyed != 0)
        return;
    // A copy, so that the rest does not hang on a pointer into the table, which an insertion would
    // invalidate.
    const SerializedObjectInfo entry = *info;

    if (!object)
    {
        // On failure object stays null, and that is how the caller learns that nothing was read.
        object = Object::Produce(entry.classID, instanceID, kSerializeBaseObjectLabel, mode);
        if (!object)
        {
            ErrorString(FormatString("Could not produce class with ID %d (object %d of serialized file '%s')",
                                     (int)entry.classID, (int)localID, m_Path.c_str()));
            return;
        }
    }
    // Set before the read, so the object's own SerializeRead already sees it.
    object->SetIsPersistent(persistent);

    // Becomes true only when the object was read successfully through a stored layout that differs
    // from the running one.
    typeTreeFlag = false;
    if (!m_BigEndian && m_Cacher)
    {
        UInt32 flags = m_Options | kTransferFileReferences;
        // An object whose registration is deferred is read with the threaded flag added to its
        // transfer.
        if (mode == kCreateDeferRegistration)
            flags |= kTransferThreadedRead;
        if (const TypeTree* stored = FindStoredTypeTree(entry.classID))
        {
            // The running layout is built from the object itself under the flags of the coming
            // read, so the comparison reflects what SerializeRead will expect.
            TypeTree running;
            BuildTypeTreeForObject(*object, running, flags);
            if (!TypeTreesAreEqual(*stored, running))
            {
                typeTreeFlag = ReadThroughStoredTypeTree(entry, *stored, flags, *object);
                // Repeated here because the early return skips the same step at the end of the
                // method.
                if (m_Options & kSerializedFileBuiltinResources)
                    object->Object::SetHideFlags(object->GetHideFlags() | (int)kBuiltinHideFlags);
                return;
            }
        }
        BinaryReadTransfer transfer(flags);
        // The table's start is relative to the file, while the stream wants a position in the
        // source.
        const size_t start = m_BasePosition + entry.start;
        transfer.GetStream().Init(*m_Cacher, start, entry.byteSize);
        transfer.GetStream().SetResourceImages(m_ResourceImages);
        object->SerializeRead(transfer);
        const size_t end = transfer.GetStream().End();
        // End() is a position in the source, so the start is taken off; signed, because the
        // difference is compared as a plain count. A start of 5000 and an end of 5060 for a
        // 64-byte object reports 60 bytes read. The mismatch is only logged, and the object is
        // kept.
        const long long bytesRead = (long long)end - (long long)start;
        if (bytesRead != (long long)entry.byteSize)
        {
            if (entry.classID == kMonoBehaviourClassID)
                ErrorString(FormatString(
                    "A script behaviour has a different serialization layout when loading. (Read %d bytes but "
                    "expected %d bytes)\nDid you #ifdef CORVA_EDITOR a section of your serialized properties in any "
                    "of your scripts?\nFile: '%s'",
                    (int)bytesRead, (int)entry.byteSize, m_Path.c_str()));
            else
                ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but "
                                         "expected %d bytes)\nFile: '%s'",
                                         Object::ClassIDToName(entry.classID).c_str(), (int)bytesRead,
                                         (int)entry.byteSize, m_Path.c_str()));
        }
    }

    // Done after the read so that the flags from the file stay and these are added to them. The
    // qualified call runs Object's own SetHideFlags even if a class overrides it.
    if (m_Options & kSerializedFileBuiltinResources)
        object->Object::SetHideFlags(object->GetHideFlags() | (int)kBuiltinHideFlags);
}

// Null when the file carries no tree for the class; ReadObject then reads directly, without
// comparing layouts.
const TypeTree* SerializedFile::FindStoredTypeTree(int classID) const
{
    auto it = m_TypeTrees.find(classID);
    return it != m_TypeTrees.end() ? it->second.get() : nullptr;
}

// Loads the stored bytes, rewrites them in the layout of the running class, and lets the object
// read the result as if it came from a file. True means that the converted bytes were consumed
// exactly.
bool SerializedFile::ReadThroughStoredTypeTree(const SerializedObjectInfo& entry, const TypeTree& stored,
                                               UInt32 flags, Object& object)
{
    std::vector<UInt8> storedBytes(entry.byteSize);
    // An object of size 0 has no bytes to fetch, and its empty vector may have no data pointer.
    if (entry.byteSize)
        m_Cacher->DirectRead(storedBytes.data(), m_BasePosition + entry.start, entry.byteSize);
    TypeTree running;
    BuildTypeTreeForObject(object, running, flags);
    std::vector<UInt8> bytes;
    std::string why;
    // On failure the object has not been read at all and stays as it was passed in.
    if (!ConvertToCurrentLayout(stored, storedBytes.data(), storedBytes.size(), running, bytes, why))
    {
        ErrorString(FormatString("Refusing object %d (class '%s') of serialized file '%s' written under an older "
                                 "layout: %s",
                                 (int)entry.localID, Object::ClassIDToName(entry.classID).c_str(), m_Path.c_str(),
                                 why.c_str()));
        return false;
    }
    // One block over the converted bytes: the read transfer takes them as it takes a file's.
    UInt8* block = bytes.empty() ? nullptr : bytes.data();
    // The single block is as long as the data, but at least 1, so that an empty result does not
    // give a block size of zero. The cacher works on the local vector, which lives until the read
    // is over.
    MemoryCacherReadBlocks cacher(&block, bytes.size(), bytes.size() ? bytes.size() : 1, m_Path);
    BinaryReadTransfer transfer(flags);
    transfer.GetStream().Init(cacher, 0, bytes.size());
    object.SerializeRead(transfer);
    // The stream starts at 0 here, so its end position is itself the number of bytes read.
    const size_t end = transfer.GetStream().End();
    if (end != bytes.size())
    {
        ErrorString(FormatString("Mismatched serialization in the builtin class '%s' read under an older layout. "
                                 "(Read %d bytes but expected %d bytes)\nFile: '%s'",
                                 Object::ClassIDToName(entry.classID).c_str(), (int)end, (int)bytes.size(),
                                 m_Path.c_str()));
        // The object has already taken what it read; false only reports that the byte count did
        // not match.
        return false;
    }
    return true;
}
