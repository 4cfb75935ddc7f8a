/*
 * Gives serialized files stable indices, opens them on demand and translates between instance IDs
 * and the file and local ID pairs stored in them. InsertPathName turns a path into an index and,
 * for a new path, adds one slot to the stream list and to both translation tables, so one index
 * addresses all three. GetStream opens the file behind an index and RegisterExternals fills its
 * tables; CloseStream empties them again but leaves the index valid. References are translated
 * against the file on top of the active file stack, so a reader pushes its file first and pops it
 * afterwards. One thread may hold the main mutex several times over, and its depth is tracked so
 * that all holds can be released together.
 */
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

#include <pthread.h>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/PersistentManager/PathNamePersistentManager.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

namespace
{
// Set by the base constructor and cleared by the destructor, so creating a manager is enough to
// make it the process-wide one.
PersistentManager* g_PersistentManager = nullptr;
constexpr size_t kFileCacheBlockSize = 7168;
constexpr int kDefaultCacheBlockCount = 2;
// Compared with the whole path as given, ignoring case: an absolute path to the same file does not
// match.
const char* const kBuiltinResourceFiles[] = {"library/corva default resources", "library/corva_web_old",
                                             "library/corva editor resources"};

unsigned long CurrentThreadKey()
{
    return (unsigned long)pthread_self();
}
} // namespace

// Done stops at total, so surplus counts cannot push the value past weight. With weight 0.5, total
// 4 and done 1, Add(1) makes done 2 and value 0.5 * 2 / 4 = 0.25. A total of 0 reports 1.0 instead
// of dividing by zero.
void LoadProgress::Add(float count)
{
    done = done + count < total ? done + count : total;
    if (value)
        *value = total == 0.0f ? 1.0f : weight * done / total;
}

// Paths that differ only in case compare as equal in both directions, which makes them one key in
// m_PathRemap.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return StrICmp(a.c_str(), b.c_str()) < 0;
}

bool PersistentManager::IsBuiltinResourceFile(const std::string& path)
{
    for (const char* name : kBuiltinResourceFiles)
    {
        if (StrICmp(path.c_str(), name) == 0)
            return true;
    }
    return false;
}

// Installs the new object in three process-wide places: the global pointer, the file reference
// resolver and the persistent object source. A manager created later takes over all three.
PersistentManager::PersistentManager(int cacheBlockCount) : m_CacheBlockCount(cacheBlockCount)
{
    g_PersistentManager = this;
    RegisterBuiltinTypeNameConversions();
    SetFileReferenceResolver(this);
    SetPersistentObjectSource(this);
}

PersistentManager::~PersistentManager()
{
    CloseAllFiles();
    ClearNameConversions();
    // Each global hook is cleared only while it still points here, so destroying an older manager
    // does not unhook a newer one.
    if (GetFileReferenceResolver() == this)
        SetFileReferenceResolver(nullptr);
    if (GetPersistentObjectSource() == this)
        SetPersistentObjectSource(nullptr);
    if (g_PersistentManager == this)
        g_PersistentManager = nullptr;
}

void PersistentManager::CloseAllFiles()
{
    LockMain();
    for (size_t i = 0; i < m_Streams.size(); ++i)
        CloseStream((int)i);
    UnlockMain();
}

// Owner and depth are written after the mutex is taken, so the plain int depth is touched by the
// holder alone. Relaxed order is enough for the owner: a thread only compares it with its own key,
// which no other thread stores.
void PersistentManager::LockMain()
{
    m_MainMutex.Lock();
    m_MainOwner.store(CurrentThreadKey(), std::memory_order_relaxed);
    ++m_MainDepth;
}

void PersistentManager::UnlockMain()
{
    // The owner is cleared while the mutex is still held; clearing it after the unlock could wipe
    // out the key of the next holder.
    if (--m_MainDepth == 0)
        m_MainOwner.store(0, std::memory_order_relaxed);
    m_MainMutex.Unlock();
}

// Lets a thread wait for another one without keeping it out of the manager. A thread with three
// nested holds unlocks three times and gets 3 back, to hand to RetakeMainHolds; a thread without a
// hold gets 0 and nothing changes.
int PersistentManager::ReleaseMainHolds()
{
    if (m_MainOwner.load(std::memory_order_relaxed) != CurrentThreadKey())
        return 0;
    // Copied first because UnlockMain lowers m_MainDepth during the loop, and because the member
    // belongs to other threads once the last hold is gone.
    const int depth = m_MainDepth;
    for (int i = 0; i < depth; ++i)
        UnlockMain();
    return depth;
}

void PersistentManager::RetakeMainHolds(int depth)
{
    for (int i = 0; i < depth; ++i)
        LockMain();
}

void PersistentManager::Lock()
{
    LockMain();
}

void PersistentManager::Unlock()
{
    UnlockMain();
}

// The three containers must grow together, since a file index is used on each of them unchecked.
// Growing the deque leaves references to its entries valid, but growing the two vectors may move
// their maps, so a reference to one of those must not be kept across an insertion.
void PersistentManager::AddStreamSlot()
{
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

// Assigns a file index and an instance ID where there are none yet. The file is not opened, so an
// ID says nothing about whether the object exists.
int PersistentManager::InstanceIDForPathAndLocalID(const std::string& path, SInt32 localID)
{
    LockMain();
    const int fileIndex = InsertPathName(path, true);
    const int id = m_Remapper.GetOrCreateInstanceID(GlobalFileReference{fileIndex, localID});
    UnlockMain();
    return id;
}

// Takes no lock; the object reads push and pop while they hold the main mutex. The stack allows a
// read to start another read in a different file and then return to its own.
void PersistentManager::PushActiveFile(int fileIndex)
{
    m_ActiveFileStack.push_back(fileIndex);
}

void PersistentManager::PopActiveFile()
{
    if (!m_ActiveFileStack.empty())
        m_ActiveFileStack.pop_back();
}

// Local file 0 is the active file itself; other numbers go through its table. With file 4 active
// and local file 2 mapped to index 9, the reference {2, 17} gives the instance ID of object 17 in
// file 9. Local ID 0, or no active file, gives the null ID 0.
SInt32 PersistentManager::LocalFileReferenceToInstanceID(const LocalFileReference& reference)
{
    if (reference.localID == 0 || m_ActiveFileStack.empty())
        return 0;
    const int file = m_ActiveFileStack.back();
    int globalFile = file;
    if (reference.localFileID != 0)
    {
        const std::map<SInt32, SInt32>& map = m_LocalToGlobal[(size_t)file];
        auto found = map.find(reference.localFileID);
        // A number without an entry, such as an external that RegisterExternals skipped, reads as
        // null.
        if (found == map.end())
            return 0;
        globalFile = found->second;
    }
    return m_Remapper.GetOrCreateInstanceID(GlobalFileReference{globalFile, reference.localID});
}

// The inverse of LocalFileReferenceToInstanceID, but it may change the active file: a target it
// does not refer to yet is added to its external references. An unknown ID or an empty stack gives
// {0, 0}.
LocalFileReference PersistentManager::InstanceIDToFileAndLocalID(SInt32 instanceID)
{
    GlobalFileReference global;
    if (instanceID == 0 || !m_Remapper.InstanceIDToReference(instanceID, global) || m_ActiveFileStack.empty())
        return LocalFileReference{0, 0};
    const int file = m_ActiveFileStack.back();
    std::map<SInt32, SInt32>& globalToLocal = m_GlobalToLocal[(size_t)file];
    auto found = globalToLocal.find(global.fileIndex);
    if (found != globalToLocal.end())
        return LocalFileReference{found->second, global.localID};
    // A file the current file does not refer to yet becomes its next external reference.
    SerializedFile* serialized = m_Streams[(size_t)file].file;
    if (!serialized)
        return LocalFileReference{0, 0};
    FileIdentifier identifier;
    identifier.pathName = PathIDToPathName(global.fileIndex);
    serialized->AddExternalRef(identifier);
    // Local file numbers start at 1 because 0 means the file itself, so the count after the
    // addition is the new number: with two externals present, the new one becomes 3.
    const SInt32 localFileID = (SInt32)serialized->GetExternalRefCount();
    // Both directions are recorded, so the next reference to this file reuses the number instead
    // of adding a second external, and the number can be translated back.
    globalToLocal[global.fileIndex] = localFileID;
    m_LocalToGlobal[(size_t)file][localFileID] = global.fileIndex;
    return LocalFileReference{localFileID, global.localID};
}

void PersistentManager::InstanceIDToFileReference(SInt32 instanceID, SInt32& fileID, SInt32& pathID)
{
    const LocalFileReference reference = InstanceIDToFileAndLocalID(instanceID);
    fileID = reference.localFileID;
    pathID = reference.localID;
}

SInt32 PersistentManager::FileReferenceToInstanceID(SInt32 fileID, SInt32 pathID)
{
    return LocalFileReferenceToInstanceID(LocalFileReference{fileID, pathID});
}

// A remapped path is returned exactly as it was registered; only a path without a mapping is made
// absolute.
std::string PersistentManager::RemapPathName(const std::string& path)
{
    auto found = m_PathRemap.find(path);
    if (found != m_PathRemap.end())
        return found->second;
    return PathToAbsolutePath(path);
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& actualPath)
{
    if (actualPath.empty())
    {
        m_PathRemap.erase(path);
        return;
    }
    // An existing entry wins, so changing a mapping means removing it first with an empty actual
    // path. Files already open are unaffected, as GetStream asks for the mapping only when it
    // opens one.
    m_PathRemap.emplace(path, actualPath);
}

// Takes no lock and does not check the index, so the caller must pass one that InsertPathName
// returned. A failed open leaves the slot empty, and the next call tries again.
PersistentManager::StreamEntry& PersistentManager::GetStream(int fileIndex)
{
    StreamEntry& entry = m_Streams[(size_t)fileIndex];
    if (entry.file)
        return entry;
    const std::string path = PathIDToPathName(fileIndex);
    if (path.empty())
        return entry;
    const std::string actualPath = RemapPathName(path);
    if (!IsFileCreated(actualPath))
        return entry;
    const bool builtin = IsBuiltinResourceFile(path);
    SerializedFile* file = NewObjectWithLabel<SerializedFile>((MemoryLabel)kSerializeSerializationLabel);
    // Stored before the file is initialized, so that CloseStream can delete it if that fails.
    entry.file = file;
    // Each slot pairs with a companion file named after the actual path; a slot whose file does
    // not exist stays null.
    for (int slot = 0; slot < kResourceImageSlotCount; ++slot)
    {
        const std::string imagePath = AppendPathNameExtension(actualPath, kResourceImageExtensions[slot]);
        if (IsFileCreated(imagePath))
            entry.images[slot].reset(new ResourceImage(imagePath, slot == kResourceImageStreamed));
    }
    // The file gets plain pointers while the entry keeps ownership, which is why CloseStream
    // deletes the file before the images.
    ResourceImage* images[kResourceImageSlotCount] = {entry.images[0].get(), entry.images[1].get(),
                                                      entry.images[2].get()};
    if (!file->InitializeRead(actualPath, images, kFileCacheBlockSize, (size_t)m_CacheBlockCount,
                              builtin ? (UInt32)kSerializedFileBuiltinResources : 0u))
    {
        CloseStream(fileIndex);
        return m_Streams[(size_t)fileIndex];
    }
    RegisterExternals(fileIndex);
    return m_Streams[(size_t)fileIndex];
}

void PersistentManager::RegisterExternals(int fileIndex)
{
    SerializedFile* file = m_Streams[(size_t)fileIndex].file;
    StreamEntry& entry = m_Streams[(size_t)fileIndex];
    // Only ever raised: CloseStream does not reset it, so the highest local ID seen survives
    // closing and reopening.
    entry.highestLocalID = std::max(entry.highestLocalID, file->GetHighestID());
    for (size_t i = 0; i < file->GetExternalRefCount(); ++i)
    {
        // The paths come from the file: one that would leave the data folder names nothing, so
        // references through it read as null.
        const FileIdentifier& external = file->GetExternalRef(i);
        std::string checked;
        if (!AppendPathNameWithinFolder(GetApplicationFolder(), external.pathName, checked))
        {
            ErrorString(FormatString("The serialized file '%s' refers to '%s', which is outside the data folder; "
                                     "references into it are ignored",
                                     file->GetPathName().c_str(), external.pathName.c_str()));
            continue;
        }
        // This only assigns an index. The referenced file is not opened, so files that refer to
        // each other cause no recursion.
        const int global = InsertFileIdentifier(external, true);
        // The number comes from the position in the file's list, not from how many were accepted:
        // if external 0 is skipped, external 1 is still number 2, as the stored references expect.
        m_GlobalToLocal[(size_t)fileIndex][global] = (SInt32)i + 1;
        m_LocalToGlobal[(size_t)fileIndex][(SInt32)i + 1] = global;
    }
    // Written after the externals so that it wins if the file lists itself: references to its own
    // objects are then written with file number 0.
    m_GlobalToLocal[(size_t)fileIndex][fileIndex] = 0;
    m_LocalToGlobal[(size_t)fileIndex][0] = fileIndex;
}

// Takes no lock, so the caller must hold the main one. The path gets an index even if the file
// cannot be opened.
SerializedFile* PersistentManager::GetSerializedFileForPath(const std::string& path)
{
    return GetStream(InsertPathName(path, true)).file;
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    LockMain();
    const int index = InsertPathName(path, false);
    const bool loaded = index != -1 && m_Streams[(size_t)index].file != nullptr;
    UnlockMain();
    return loaded;
}

bool PersistentManager::IsFileKnown(const std::string& path)
{
    // Only a path the manager already has an index for: a name from a script never makes one.
    LockMain();
    const int index = InsertPathName(path, false);
    // Unlike IsStreamLoaded, this may open the file.
    const bool known = index != -1 && GetStream(index).file != nullptr;
    UnlockMain();
    return known;
}

// Replaces whatever is open under this path. The file keeps its usual index, so instance IDs
// already given out for the path now lead to the memory copy.
bool PersistentManager::LoadFileFromMemory(const std::string& path, UInt8* const* blocks, size_t size, size_t offset)
{
    LockMain();
    const int index = InsertPathName(path, true);
    CloseStream(index);
    SerializedFile* file = NewObjectWithLabel<SerializedFile>((MemoryLabel)kSerializeSerializationLabel);
    m_Streams[(size_t)index].file = file;
    UInt32 options = kSerializedFileFromSerializedFile;
    if (IsBuiltinResourceFile(path))
        options |= kSerializedFileBuiltinResources;
    const bool ok = file->InitializeMemoryBlocks(RemapPathName(path), blocks, size, offset, options);
    if (ok)
    {
        RegisterExternals(index);
        m_MemoryLoadedMutex.Lock();
        m_MemoryLoadedPaths.insert(path);
        m_MemoryLoadedMutex.Unlock();
    }
    else
        CloseStream(index);
    UnlockMain();
    return ok;
}

// Uses a mutex of its own, so the answer need not wait for a loading batch that holds the main
// mutex.
bool PersistentManager::IsMemoryLoadedFile(const std::string& path)
{
    m_MemoryLoadedMutex.Lock();
    const bool found = m_MemoryLoadedPaths.count(path) != 0;
    m_MemoryLoadedMutex.Unlock();
    return found;
}

// Empties the slot but keeps it, so the index and the instance IDs that refer to it stay valid and
// GetStream can reopen the file. The tables are cleared because RegisterExternals rebuilds them
// from the file.
void PersistentManager::CloseStream(int fileIndex)
{
    StreamEntry& entry = m_Streams[(size_t)fileIndex];
    DeleteObjectWithLabel(entry.file, (MemoryLabel)kSerializeSerializationLabel);
    entry.file = nullptr;
    for (std::unique_ptr<ResourceImage>& image : entry.images)
        image.reset();
    m_GlobalToLocal[(size_t)fileIndex].clear();
    m_LocalToGlobal[(size_t)fileIndex].clear();
}

void PersistentManager::UnloadStream(const std::string& path)
{
    LockMain();
    const int index = InsertPathName(path, false);
    if (index != -1 && m_Streams[(size_t)index].file)
    {
        CloseStream(index);
        m_MemoryLoadedMutex.Lock();
        m_MemoryLoadedPaths.erase(path);
        m_MemoryLoadedMutex.Unlock();
    }
    UnlockMain();
}

void PersistentManager::UnloadUnusedStreams()
{
    LockMain();
    int unloaded = 0, kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        SerializedFile* file = m_Streams[i].file;
        if (!file)
            continue;
        // Files loaded from memory stay open: GetStream reopens from disk and could not bring them
        // back. The others are closed, so kept is also the number still loaded.
        if (file->IsFromMemory())
            ++kept;
        else
        {
            CloseStream((int)i);
            ++unloaded;
        }
    }
    PrintfToConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                    unloaded, kept, 0);
    UnlockMain();
}

// Works for an object that is not loaded too: its ID mapping is still removed. A live object that
// is not persistent is left alone.
void PersistentManager::MakeObjectUnpersistent(int instanceID, bool destroyInFile)
{
    Object* object = FindInstanceID(instanceID);
    if (object && !object->IsPersistent())
        return;
    LockMain();
    GlobalFileReference reference;
    // The reference has to be looked up before Remove, which drops the mapping it comes from.
    // Marking the object destroyed may open its file.
    if (destroyInFile && m_Remapper.InstanceIDToReference(instanceID, reference))
    {
        if (SerializedFile* file = GetStream(reference.fileIndex).file)
            file->MarkObjectDestroyed(reference.localID);
    }
    m_Remapper.Remove(instanceID);
    if (object)
        object->SetIsPersistent(false);
    UnlockMain();
}

void PersistentManager::ReserveLowInstanceIDs()
{
    LockMain();
    // Raises the counter only when it is below 10000, so a repeated call never lowers it onto IDs
    // already in use.
    if (m_Remapper.GetHighestInstanceID() < 10000)
        m_Remapper.SetHighestInstanceID(10000);
    UnlockMain();
    EnsureRuntimeInstanceIDRange();
}

PersistentManager* GetPersistentManager()
{
    return g_PersistentManager;
}

// The result need not be stored: the base constructor has already made it available through
// GetPersistentManager.
PersistentManager* InitPathNamePersistentManager()
{
    return NewObjectWithLabel<PathNamePersistentManager>(kMemManager, kDefaultCacheBlockCount);
}

void DeletePersistentManager()
{
    DeleteObjectWithLabel(g_PersistentManager, kMemManager);
    g_PersistentManager = nullptr;
}

PathNamePersistentManager::PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}

PathNamePersistentManager::~PathNamePersistentManager()
{
    // The files go before the path list they are named by.
    CloseAllFiles();
}

int PathNamePersistentManager::InsertFileIdentifier(const FileIdentifier& identifier, bool create)
{
    return InsertPathName(identifier.pathName, create);
}

// The index is the path's position in m_Paths, and AddStreamSlot adds the slot of the same number.
// If "Data/A" comes first it gets 0, and "data/a" then returns 0 as well, while PathIDToPathName
// keeps giving the first spelling.
int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    const std::string key = ToLower(path);
    auto found = m_PathIndex.find(key);
    if (found != m_PathIndex.end())
        return found->second;
    if (!create)
        return -1;
    const int index = (int)m_Paths.size();
    m_PathIndex.emplace(key, index);
    m_Paths.push_back(path);
    AddStreamSlot();
    return index;
}

std::string PathNamePersistentManager::PathIDToPathName(int fileIndex)
{
    if (fileIndex < 0 || (size_t)fileIndex >= m_Paths.size())
        return std::string();
    return m_Paths[(size_t)fileIndex];
}
