// Loading objects: synchronous loads on the main thread, batch and whole-file reads on the
// loading thread, and the integration of what the loading thread read.

#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"

namespace
{
// Passed for objects read by the calling thread itself; kAwakeFromLoadThreaded goes to those taken
// from the activation queue.
constexpr int kAwakeFromLoadMainThread = 1;
constexpr int kAwakeFromLoadThreaded = 3;
constexpr double kIntegrationWaitStepSeconds = 0.1;

unsigned long CurrentThreadKey()
{
    return (unsigned long)pthread_self();
}

// The steady clock keeps changes of the system time out of the integration budget.
double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Looks the ID up again after every wake-up, because the signal may concern another entry and a
// different thread may have taken this one meanwhile. True means the ID has been dealt with, not
// that there is an object: a failed read gives true with null.
bool PersistentManager::IntegrateObjectNow(int instanceID, Object*& result)
{
    result = nullptr;
    m_IntegrationMutex.Lock();
    for (;;)
    {
        auto found = m_ActivationIndex.find(instanceID);
        if (found == m_ActivationIndex.end())
        {
            m_IntegrationMutex.Unlock();
            return false;
        }
        ActivationNode node = found->second;
        if (node->completed)
        {
            Object* object = node->object;
            // The index holds an iterator into the queue, so both entries are removed under the
            // same hold of the mutex.
            m_ActivationIndex.erase(found);
            m_ActivationQueue.erase(node);
            NotifyWhenQueueEmpty();
            // Registered before the mutex is released, so another thread finds the object either
            // in the queue or in the registry and never in neither.
            if (object)
                RegisterInstanceIDLocked(*object);
            m_IntegrationMutex.Unlock();
            // Called without the mutex, because after-load code may load further objects and come
            // back to this function.
            if (object)
                object->OnAfterLoad(kAwakeFromLoadThreaded);
            result = object;
            return true;
        }
        if (node->reader == CurrentThreadKey())
        {
            m_IntegrationMutex.Unlock();
            // The object is being read further up this very call chain: reading it again would
            // make a second object under the same ID, and waiting would never end.
            ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
            return true;
        }
        // Another thread is still reading it. Every read runs under the main mutex, so this
        // thread does not hold it now and the wait cannot keep the reader out; the reader
        // signals when it marks the entry completed.
        m_ActivationChanged.Wait(m_IntegrationMutex);
    }
}

// Tries the cheapest source first: the activation queue, then the registry, then the disk. The
// first look at the queue avoids the main mutex, so an object that is already read can be had
// while the loading thread is still busy with its batch.
Object* PersistentManager::LoadObject(int instanceID)
{
    Object* object = nullptr;
    if (IntegrateObjectNow(instanceID, object))
        return object;
    LockMain();
    // The loading thread may have queued the object while this thread waited for the mutex.
    if (IntegrateObjectNow(instanceID, object))
    {
        UnlockMain();
        return object;
    }
    // Checked under the main mutex, since the object may have been loaded before or while this
    // thread waited.
    if (Object* live = FindInstanceIDLocked(instanceID))
    {
        UnlockMain();
        return live;
    }
    GlobalFileReference reference;
    if (!m_Remapper.InstanceIDToReference(instanceID, reference))
    {
        UnlockMain();
        return nullptr;
    }
    SerializedFile* file = GetStream(reference.fileIndex).file;
    if (!file)
    {
        UnlockMain();
        return nullptr;
    }
    // References inside the object are stored relative to its file, so the file must be on top of
    // the stack for the whole read.
    PushActiveFile(reference.fileIndex);
    bool typeTree = false;
    file->ReadObject(reference.localID, instanceID, kCreateAndRegister, true, typeTree, object);
    PopActiveFile();
    UnlockMain();
    // Runs after the main mutex is released, so after-load code does not keep the loading thread
    // out.
    if (object)
        object->OnAfterLoad(kAwakeFromLoadMainThread);
    return object;
}

// Reads the stored state into the object the caller already has, so pointers to it stay valid. It
// fails when the ID has no stored reference or the file cannot be opened.
bool PersistentManager::ReloadFromDisk(Object& object)
{
    LockMain();
    GlobalFileReference reference;
    if (!m_Remapper.InstanceIDToReference(object.GetInstanceID(), reference))
    {
        UnlockMain();
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = GetStream(reference.fileIndex).file;
    if (!file)
    {
        UnlockMain();
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    PushActiveFile(reference.fileIndex);
    // Starts as the existing object, where LoadObject passes null.
    Object* target = &object;
    bool typeTree = false;
    file->ReadObject(reference.localID, object.GetInstanceID(), kCreateAndRegister, true, typeTree, target);
    PopActiveFile();
    UnlockMain();
    object.OnAfterLoad(kAwakeFromLoadMainThread);
    return true;
}

// Tells whether a load could succeed without reading the object. Queued or directly read IDs count
// at once; for others the file must open and contain the object, and its class must be known and
// not abstract.
bool PersistentManager::IsObjectAvailable(int instanceID)
{
    LockMain();
    m_IntegrationMutex.Lock();
    const bool queued = m_ActivationIndex.count(instanceID) != 0 || m_DirectReadSet.count(instanceID) != 0;
    m_IntegrationMutex.Unlock();
    bool available = queued;
    GlobalFileReference reference;
    if (!available && m_Remapper.InstanceIDToReference(instanceID, reference))
    {
        SerializedFile* file = GetStream(reference.fileIndex).file;
        if (file && file->IsAvailable(reference.localID))
        {
            const ClassRecord* record = Object::FindClassRecord(file->GetClassID(reference.localID));
            available = record && !record->isAbstract;
        }
    }
    UnlockMain();
    return available;
}

// Replaces IDs that need no read with 0 instead of erasing them, so positions still match the
// caller's arrays: with 14 queued, {12, 14, 16} becomes {12, 0, 16}. The queue must be checked
// before the registry, because objects move from the first to the second; the other order could
// miss one in between.
void PersistentManager::FilterQueuedAndLoaded(std::vector<SInt32>& ids)
{
    m_IntegrationMutex.Lock();
    for (SInt32& id : ids)
    {
        if (id != 0 && m_ActivationIndex.count(id) != 0)
            id = 0;
    }
    m_IntegrationMutex.Unlock();
    LockObjectRegistry();
    FilterOutLoadedInstanceIDs(ids.data(), (int)ids.size());
    UnlockObjectRegistry();
}

// Uses the stream slot directly, so the caller must have opened the file with GetStream and must
// hold the main mutex.
Object* PersistentManager::ReadThreaded(int instanceID, const GlobalFileReference& reference, bool persistent,
                                        bool direct)
{
    SerializedFile* file = m_Streams[(size_t)reference.fileIndex].file;
    PushActiveFile(reference.fileIndex);
    m_IntegrationMutex.Lock();
    // Queued before the read starts, so a reference that leads back to this object finds the entry
    // instead of reading it a second time. The reader's key lets IntegrateObjectNow tell such a
    // loop from a read on another thread.
    m_ActivationQueue.push_back(ActivationEntry{instanceID, nullptr, false, CurrentThreadKey()});
    ActivationNode node = std::prev(m_ActivationQueue.end());
    m_ActivationIndex[instanceID] = node;
    // Remembered until the batch ends. The main thread may integrate the object before the batch
    // reaches its ID, and the queue alone would no longer show that it was read.
    if (direct)
        m_DirectReadSet.insert(instanceID);
    m_IntegrationMutex.Unlock();

    // The node never moves and only this thread writes it until it is completed.
    bool typeTree = false;
    // Registration is left to whoever takes the entry from the queue.
    file->ReadObject(reference.localID, instanceID, kCreateDeferRegistration, persistent, typeTree, node->object);
    if (node->object)
        node->object->OnAfterLoadThreaded();
    m_IntegrationMutex.Lock();
    node->completed = true;
    // Copied while the mutex is held: once the entry is completed, another thread may remove the
    // node as soon as the mutex is free.
    Object* object = node->object;
    m_ActivationChanged.NotifyAll();
    m_IntegrationMutex.Unlock();
    PopActiveFile();
    return object;
}

// Holds the main mutex for the whole batch, so a main-thread load that has to read from disk waits
// until the batch is done.
void PersistentManager::LoadObjectsThreaded(const SInt32* instanceIDs, int count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    LockMain();
    std::vector<SInt32> ids(instanceIDs, instanceIDs + count);
    FilterQueuedAndLoaded(ids);
    for (SInt32 id : ids)
    {
        if (id != 0)
        {
            m_IntegrationMutex.Lock();
            // The filter ran once, before the first read. An object read since then as a
            // dependency of an earlier one is caught here.
            const bool direct = m_DirectReadSet.count(id) != 0;
            m_IntegrationMutex.Unlock();
            GlobalFileReference reference;
            if (!direct && m_Remapper.InstanceIDToReference(id, reference) && GetStream(reference.fileIndex).file)
                ReadThreaded(id, reference, true, false);
        }
        // Counted for skipped and unreadable IDs too, so a total equal to count is reached.
        if (progress)
            progress->Add(1);
    }
    m_IntegrationMutex.Lock();
    // Cleared while the main mutex is still held, so no other read can add an ID between the end
    // of the batch and the clearing.
    m_DirectReadSet.clear();
    m_IntegrationMutex.Unlock();
    UnlockMain();
}

bool PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const SInt32* localIDs,
                                                   SInt32* instanceIDsOut, int count, bool preallocate,
                                                   LoadProgress* progress)
{
    LockMain();
    const int fileIndex = InsertPathName(path, true);
    SerializedFile* file = GetStream(fileIndex).file;
    if (!file)
    {
        UnlockMain();
        return true;
    }
    std::vector<SInt32> allLocalIDs;
    std::vector<SInt32> ownIDs;
    // Here the file supplies the list, and both parameters are redirected to local vectors, so the
    // caller gets no instance IDs back. The progress total must grow before the first Add, which
    // stops at total.
    if (count == -1)
    {
        file->GetAllFileIDs(allLocalIDs);
        localIDs = allLocalIDs.data();
        count = (int)allLocalIDs.size();
        if (progress)
            progress->total += (float)count;
        ownIDs.resize((size_t)count);
        instanceIDsOut = ownIDs.data();
    }
    else if (!instanceIDsOut)
    {
        ownIDs.resize((size_t)std::max(count, 0));
        instanceIDsOut = ownIDs.data();
    }

    if (preallocate)
    {
        SInt32 highestLocal = 0;
        for (int i = 0; i < count; ++i)
            highestLocal = std::max(highestLocal, localIDs[i]);
        // IDs follow from the local IDs by arithmetic. With a highest ID of 10000 and local IDs 1
        // and 3, first is 10002, the objects get 10004 and 10008, and the highest ID becomes
        // 10008, so later IDs start beyond the range.
        const SInt32 first = m_Remapper.GetHighestInstanceID() + 2;
        m_Remapper.SetHighestInstanceID(first + 2 * highestLocal);
        m_Remapper.SetPreallocatedRange(first, first + 2 * highestLocal, fileIndex);
        for (int i = 0; i < count; ++i)
            instanceIDsOut[i] = first + 2 * localIDs[i];
    }
    else
    {
        std::vector<SInt32> ids((size_t)std::max(count, 0));
        for (int i = 0; i < count; ++i)
            ids[(size_t)i] = m_Remapper.GetOrCreateInstanceID(GlobalFileReference{fileIndex, localIDs[i]});
        // Copied before the filter overwrites entries of ids with 0; otherwise the caller would
        // lose the IDs of objects that are already loaded.
        std::copy(ids.begin(), ids.end(), instanceIDsOut);
        FilterQueuedAndLoaded(ids);
        // Filtered IDs are left out of the read but still reported to the caller.
        for (int i = 0; i < count; ++i)
        {
            // The minus sign marks an entry to skip without losing its ID. With 14 already loaded,
            // {12, 14} becomes {12, -14}; the loop below reads 12 and turns -14 back into 14.
            if (ids[(size_t)i] == 0)
                instanceIDsOut[i] = -instanceIDsOut[i];
        }
    }

    for (int i = 0; i < count; ++i)
    {
        const SInt32 id = instanceIDsOut[i];
        if (id <= 0)
        {
            instanceIDsOut[i] = -id;
            if (progress)
                progress->Add(1);
            continue;
        }
        m_IntegrationMutex.Lock();
        const bool direct = m_DirectReadSet.count(id) != 0;
        m_IntegrationMutex.Unlock();
        // Objects with preallocated IDs are read as not persistent.
        if (!direct)
            ReadThreaded(id, GlobalFileReference{fileIndex, localIDs[i]}, !preallocate, false);
        if (progress)
            progress->Add(1);
    }

    m_IntegrationMutex.Lock();
    m_DirectReadSet.clear();
    m_IntegrationMutex.Unlock();
    // The range applies to this file and this call, so it is withdrawn before another thread can
    // take the main mutex.
    if (preallocate)
        m_Remapper.ResetPreallocatedRange();
    UnlockMain();
    return false;
}

// Fetches an object another object needs during a threaded read. It neither registers the object
// nor runs its main-thread after-load step; both wait for integration.
Object* PersistentManager::LoadAndIntegrate(int instanceID)
{
    LockMain();
    m_IntegrationMutex.Lock();
    auto found = m_ActivationIndex.find(instanceID);
    if (found != m_ActivationIndex.end())
    {
        // The entry may still be in the middle of its read, as with objects that refer to each
        // other, so the caller gets whatever the entry holds so far.
        Object* object = found->second->object;
        m_IntegrationMutex.Unlock();
        UnlockMain();
        return object;
    }
    m_IntegrationMutex.Unlock();
    GlobalFileReference reference;
    Object* object = nullptr;
    // Passes direct as true, so the running batch skips this ID when it gets there.
    if (m_Remapper.InstanceIDToReference(instanceID, reference) && GetStream(reference.fileIndex).file)
        object = ReadThreaded(instanceID, reference, !m_Remapper.IsInPreallocatedRange(instanceID), true);
    UnlockMain();
    return object;
}

// Does nothing unless WaitForThreadedIntegration has asked for it, and only tries the mutex, so
// the main thread does not block here. Objects are taken from the front, in the order their reads
// began.
void PersistentManager::IntegrateThreadedObjects(float budgetSeconds)
{
    if (!m_IntegrationRequested.load() || !m_IntegrationMutex.TryLock())
        return;
    if (m_ActivationQueue.empty() || !m_IntegrationRequested.load())
    {
        m_IntegrationMutex.Unlock();
        return;
    }
    const double start = SecondsNow();
    for (;;)
    {
        ActivationEntry& front = m_ActivationQueue.front();
        // An unfinished front entry holds back the completed ones behind it, which keeps the
        // order.
        if (!front.completed)
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            break;
        }
        // Copied first because front refers to the node that pop_front destroys.
        Object* object = front.object;
        m_ActivationIndex.erase(front.instanceID);
        m_ActivationQueue.pop_front();
        NotifyWhenQueueEmpty();
        if (object)
            RegisterInstanceIDLocked(*object);
        m_IntegrationMutex.Unlock();
        if (object)
            object->OnAfterLoad(kAwakeFromLoadThreaded);
        // The mutex was free during the after-load step, so the request and the queue have to be
        // checked again.
        if (!m_IntegrationRequested.load() || !m_IntegrationMutex.TryLock())
            return;
        // A budget of 0 integrates exactly one object per call.
        if (m_ActivationQueue.empty() || SecondsNow() - start >= (double)budgetSeconds)
            break;
    }
    m_IntegrationMutex.Unlock();
}

// Counts entries that are still being read as well as completed ones.
bool PersistentManager::HasThreadedObjects()
{
    m_IntegrationMutex.Lock();
    const bool any = !m_ActivationQueue.empty();
    m_IntegrationMutex.Unlock();
    return any;
}

// Registering and awakening the objects is left to the caller, as in IntegrateAllThreadedObjects.
void PersistentManager::ExtractThreadedObjects(LoadedObjectQueue& queue)
{
    // Entries are only taken once their reads are over: the loading thread holds the main mutex
    // while it reads, so taking it first means every queued entry is completed.
    LockMain();
    m_IntegrationMutex.Lock();
    queue.Reserve(m_ActivationQueue.size());
    for (ActivationEntry& entry : m_ActivationQueue)
    {
        // An entry without an object is a failed read; it is dropped with the rest of the queue.
        if (entry.object)
            queue.Add(*entry.object);
    }
    m_ActivationIndex.clear();
    m_ActivationQueue.clear();
    NotifyWhenQueueEmpty();
    m_IntegrationMutex.Unlock();
    UnlockMain();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    LoadedObjectQueue queue(kSerializeTempLabel);
    ExtractThreadedObjects(queue);
    // All objects are registered before the first one awakes, so an after-load step can find the
    // others by ID.
    queue.RegisterAll();
    queue.AwakeAllByID(kAwakeFromLoadThreaded);
}

// Wakes every waiter, because threads waiting for one entry and threads waiting for an empty queue
// share this condition variable.
void PersistentManager::NotifyWhenQueueEmpty()
{
    if (m_ActivationQueue.empty())
        m_ActivationChanged.NotifyAll();
}

void PersistentManager::WaitForThreadedIntegration()
{
    m_IntegrationMutex.Lock();
    // Until this is set, IntegrateThreadedObjects returns at once and the queue would not drain
    // through it.
    m_IntegrationRequested.store(true);
    m_IntegrationMutex.Unlock();
    // The main thread's after-load steps may load objects, which takes the main mutex: a caller
    // that holds it around this call would never see the queue empty, so its holds are given up
    // for the wait, said so in the log, and taken back before returning.
    const int depth = ReleaseMainHolds();
    if (depth > 0)
        WarningString(FormatString("WaitForThreadedIntegration: the calling thread's %d hold(s) on the persistent manager "
                             "lock are released while the main thread integrates, and taken back afterwards",
                             depth));
    m_IntegrationMutex.Lock();
    // Woken when the queue becomes empty; the bounded step only limits how long a missed
    // wake-up could delay the return.
    while (!m_ActivationQueue.empty())
        m_ActivationChanged.WaitFor(m_IntegrationMutex, kIntegrationWaitStepSeconds);
    m_IntegrationMutex.Unlock();
    // Taken back only after the integration mutex is released, because the main mutex comes first
    // in the lock order.
    RetakeMainHolds(depth);
    m_IntegrationRequested.store(false);
}
