#pragma once
// One serialized asset file opened for reading: the header, the metadata (version text, target
// platform, stored type trees, object table, external references) and the objects, read one at a
// time through the binary read transfer. Nothing is ever written back.
// Files written by this target carry no type trees. A file written under an older field layout
// carries one per class: each entry is the class ID (int32) and its root node; a node is its type
// name and field name (zero-terminated texts), byte size, index, is-array, version, meta flags and
// child count (int32 each), then its children. An object whose class's stored tree differs from the
// running one is read through ConvertToCurrentLayout.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Objects/ObjectDefines.h"

class CacheReaderBase;
class ResourceImage;
class TypeTree;

// One external reference: the referenced file's path and its identity and type words.
struct FileIdentifier
{
    std::string pathName;
    SInt32 type = 0;
    UInt32 guid[4] = {0, 0, 0, 0};
};

struct SerializedObjectInfo
{
    SInt32 localID;
    // From the file's base position: data offset + byte start.
    UInt32 start;
    UInt32 byteSize;
    SInt32 typeID;
    UInt16 classID;
    UInt16 destroyed;
};

enum SerializedFileOptions : UInt32
{
    kSerializedFileFromSerializedFile = 0x100,
    kSerializedFileSwapEndianess = 0x200,
    kSerializedFileBuiltinResources = 0x1000000,
};

class SerializedFile
{
public:
    static constexpr size_t kHeaderSize = 20;
    static constexpr UInt32 kNewestVersion = 9;
    static constexpr SInt32 kTargetPlatform = 9;
    static constexpr size_t kMemoryBlockSize = 102400;

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // The images are not owned and may be null.
    bool InitializeRead(const std::string& path, ResourceImage* const images[3], size_t cacheBlockSize,
                        size_t cacheBlockCount, UInt32 options, size_t basePosition = 0);
    // blocks hold kMemoryBlockSize bytes each (the last may be shorter) and belong to the caller.
    bool InitializeMemoryBlocks(const std::string& path, UInt8* const* blocks, size_t totalLength,
                                size_t basePosition, UInt32 options);

    // Reads the object stored under localID into object, producing it when object is null.
    // typeTreeFlag tells whether the object was read through its class's stored type tree.
    void ReadObject(SInt32 localID, int instanceID, ObjectCreationMode mode, bool persistent, bool& typeTreeFlag,
                    Object*& object);

    bool IsAvailable(SInt32 localID) const;
    int GetClassID(SInt32 localID) const;
    // Local IDs of the objects that are not destroyed and whose class can be produced.
    void GetAllFileIDs(std::vector<SInt32>& out) const;
    SInt32 GetHighestID() const { return m_Objects.empty() ? 0 : m_Objects.back().localID; }
    bool MarkObjectDestroyed(SInt32 localID);
    void AddExternalRef(const FileIdentifier& identifier);

    size_t GetExternalRefCount() const { return m_Externals.size(); }
    const FileIdentifier& GetExternalRef(size_t index) const { return m_Externals[index]; }
    size_t GetObjectCount() const { return m_Objects.size(); }
    const SerializedObjectInfo& GetObjectInfo(size_t index) const { return m_Objects[index]; }
    const SerializedObjectInfo* FindObject(SInt32 localID) const;
    // The type tree the file stores for a class, or null.
    const TypeTree* FindStoredTypeTree(int classID) const;

    UInt32 GetFormatVersion() const { return m_Version; }
    const std::string& GetVersionText() const { return m_VersionText; }
    SInt32 GetTargetPlatform() const { return m_TargetPlatform; }
    bool IsBigEndian() const { return m_BigEndian != 0; }
    bool HasDestroyedObjects() const { return m_HasDestroyed != 0; }
    bool IsFromMemory() const { return m_FromMemory != 0; }
    UInt32 GetOptions() const { return m_Options; }
    size_t GetBasePosition() const { return m_BasePosition; }
    const std::string& GetPathName() const { return m_Path; }
    CacheReaderBase* GetCacher() const { return m_Cacher; }

private:
    bool FinishInitialization(UInt32 options);
    bool ReadHeader();
    bool ReadMetadata(const UInt8* data, size_t size, size_t dataOffset, size_t dataEnd);
    SerializedObjectInfo* FindObjectMutable(SInt32 localID);
    // Reads the object's bytes through the stored tree into the running layout; false (logged,
    // naming the field) leaves the object unread.
    bool ReadThroughStoredTypeTree(const SerializedObjectInfo& entry, const TypeTree& stored, UInt32 flags,
                                   Object& object);

    size_t m_BasePosition = 0;
    std::vector<SerializedObjectInfo> m_Objects;
    UInt8 m_BigEndian = 0;
    UInt8 m_HasDestroyed = 0;
    UInt8 m_FromMemory = 0;
    UInt32 m_Options = 0;
    SInt32 m_TargetPlatform = -2;
    // A deque so that appending never moves an entry.
    std::deque<FileIdentifier> m_Externals;
    std::map<int, std::unique_ptr<TypeTree>> m_TypeTrees;
    CacheReaderBase* m_Cacher = nullptr;
    ResourceImage* m_ResourceImages[3] = {nullptr, nullptr, nullptr};
    UInt32 m_Version = 0;
    std::string m_VersionText;
    std::string m_Path;
};
