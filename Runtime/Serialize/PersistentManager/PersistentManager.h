#pragma once
// The one owner of everything that ties engine objects to serialized files: file indices by
// path, the instance IDs of stored objects, the translation between instance IDs and the file
// references stored in files, the open files, and the loading of objects on the main thread
// and on the loading thread with their integration.
//
// Locks, always taken in this order: the main mutex, the integration mutex, the object
// registry's mutex. The loading thread holds the main mutex for a whole batch; the main thread
// integrates with try-locks on the integration mutex only, and nothing here waits for another
// thread while holding the main mutex.

#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/PoolNodeAllocator.h"
#include "Runtime/Core/Objects/PersistentObjectSource.h"
#include "Runtime/Core/Threads/ConditionVariable.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Serialize/PersistentManager/Remapper.h"
#include "Runtime/Serialize/SerializedFile/SerializedFile.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Transfers/FileReferences.h"

class LoadedObjectQueue;
class Object;

// Progress of a threaded read: each object handled adds 1 to done.
struct LoadProgress
{
    float* value = nullptr;
    float weight = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
    void Add(float count);
};

struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

class PersistentManager : public FileReferenceResolver, public PersistentObjectSource
{
public:
    struct StreamEntry
    {
        SerializedFile* file = nullptr;
        SInt32 highestLocalID = 0;
        std::unique_ptr<ResourceImage> images[kResourceImageSlotCount];
    };

    // The three built-in resource files.
    static bool IsBuiltinResourceFile(const std::string& path);

    explicit PersistentManager(int cacheBlockCount);
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    virtual int InsertFileIdentifier(const FileIdentifier& identifier, bool create) = 0;
    // The file index of a path (-1 when unknown and create is false). No lock of its own.
    virtual int InsertPathName(const std::string& path, bool create) = 0;
    virtual std::string PathIDToPathName(int fileIndex) = 0;

    void Lock();
    void Unlock();

    int InstanceIDForPathAndLocalID(const std::string& path, SInt32 localID);
    // Against the file on top of the active file stack.
    LocalFileReference InstanceIDToFileAndLocalID(SInt32 instanceID);
    SInt32 LocalFileReferenceToInstanceID(const LocalFileReference& reference);
    void PushActiveFile(int fileIndex);
    void PopActiveFile();

    // Opens the file on first use; the entry's file stays null when it cannot be opened.
    StreamEntry& GetStream(int fileIndex);
    SerializedFile* GetSerializedFileForPath(const std::string& path);
    bool IsStreamLoaded(const std::string& path);
    // A file the manager has an index for and can open (a memory-loaded one included).
    bool IsFileKnown(const std::string& path);
    bool LoadFileFromMemory(const std::string& path, UInt8* const* blocks, size_t size, size_t offset);
    bool IsMemoryLoadedFile(const std::string& path);
    void UnloadStream(const std::string& path);
    void UnloadUnusedStreams();
    // An empty actual path removes the mapping; an existing mapping is kept.
    void SetPathRemap(const std::string& path, const std::string& actualPath);
    std::string RemapPathName(const std::string& path);
    void MakeObjectUnpersistent(int instanceID, bool destroyInFile);
    void ReserveLowInstanceIDs();
    Remapper& GetRemapper() { return m_Remapper; }
    int GetFileCount() const { return (int)m_Streams.size(); }

    // Main thread.
    Object* LoadObject(int instanceID) override;
    bool ReloadFromDisk(Object& object);
    bool IsObjectAvailable(int instanceID);
    void IntegrateThreadedObjects(float budgetSeconds);
    bool HasThreadedObjects();
    void ExtractThreadedObjects(LoadedObjectQueue& queue);
    void IntegrateAllThreadedObjects();

    // Loading thread.
    void LoadObjectsThreaded(const SInt32* instanceIDs, int count, LoadProgress* progress);
    // count -1 reads every object of the file. False on success, true when the file cannot be opened.
    bool LoadFileCompletelyThreaded(const std::string& path, const SInt32* localIDs, SInt32* instanceIDsOut,
                                    int count, bool preallocate, LoadProgress* progress);
    Object* LoadAndIntegrate(int instanceID) override;
    void WaitForThreadedIntegration();

    // The object registry's and the transfers' views of this manager.
    void InstanceIDToFileReference(SInt32 instanceID, SInt32& fileID, SInt32& pathID) override;
    SInt32 FileReferenceToInstanceID(SInt32 fileID, SInt32 pathID) override;
    bool IsInstanceIDAvailable(int instanceID) override { return IsObjectAvailable(instanceID); }
    void MakeObjectUnpersistent(int instanceID) override { MakeObjectUnpersistent(instanceID, true); }

protected:
    // Called by the path-name manager when a path gets a new index.
    void AddStreamSlot();
    // Deletes every open file (subclasses call it first in their destructors).
    void CloseAllFiles();

private:
    struct ActivationEntry
    {
        int instanceID;
        Object* object;
        bool completed;
        unsigned long reader;
    };
    typedef std::list<ActivationEntry, PoolNodeAllocator<ActivationEntry>> ActivationQueue;
    typedef ActivationQueue::iterator ActivationNode;
    typedef std::pair<const int, ActivationNode> ActivationIndexEntry;
    typedef std::map<int, ActivationNode, std::less<int>, PoolNodeAllocator<ActivationIndexEntry>> ActivationIndex;

    void LockMain();
    void UnlockMain();
    // Fully releases the calling thread's holds on the main mutex; returns how many to take back.
    int ReleaseMainHolds();
    void RetakeMainHolds(int depth);
    // Under the integration mutex: wakes the waiters once the activation queue has emptied.
    void NotifyWhenQueueEmpty();

    void RegisterExternals(int fileIndex);
    void CloseStream(int fileIndex);
    // Under the main mutex: reads one object on the loading thread into a new activation entry.
    Object* ReadThreaded(int instanceID, const GlobalFileReference& reference, bool persistent, bool direct);
    // A completed entry for the ID is integrated now (true); a missing one gives false. An entry
    // another thread is still reading is waited for; one this thread is reading gives null.
    bool IntegrateObjectNow(int instanceID, Object*& result);
    void FilterQueuedAndLoaded(std::vector<SInt32>& ids);

    std::deque<StreamEntry> m_Streams;
    std::vector<std::map<SInt32, SInt32>> m_GlobalToLocal;
    std::vector<std::map<SInt32, SInt32>> m_LocalToGlobal;
    Remapper m_Remapper;
    std::map<std::string, std::string, CaseInsensitiveLess> m_PathRemap;
    int m_CacheBlockCount;
    std::vector<int> m_ActiveFileStack;
    std::set<std::string> m_MemoryLoadedPaths;

    Mutex m_MainMutex;
    std::atomic<unsigned long> m_MainOwner{0};
    int m_MainDepth = 0;
    Mutex m_IntegrationMutex;
    // With the integration mutex: an entry was completed, or the activation queue emptied.
    ConditionVariable m_ActivationChanged;
    Mutex m_MemoryLoadedMutex;

    std::atomic<bool> m_IntegrationRequested{false};
    // The pools are declared before the containers whose nodes they hold, so they outlive them.
    SharedNodePool m_ActivationPool{"Remapper pool", 16384, kMemPoolAlloc};
    SharedNodePool m_IndexPool{"RemapperMap pool", 16384, kMemPoolAlloc};
    ActivationQueue m_ActivationQueue{PoolNodeAllocator<ActivationEntry>(&m_ActivationPool)};
    ActivationIndex m_ActivationIndex{PoolNodeAllocator<ActivationIndexEntry>(&m_IndexPool)};
    std::set<int> m_DirectReadSet;
};

// The process-wide manager.
PersistentManager* GetPersistentManager();
PersistentManager* InitPathNamePersistentManager();
void DeletePersistentManager();
