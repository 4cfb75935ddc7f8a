/*
 * Sorts objects into buckets by class and runs their after-load steps bucket by bucket. Objects
 * enter through Add, RegisterAll makes them findable by instance ID, and the Awake calls then all
 * end in AwakeBucket. RegisterAll belongs before them, because AwakeBucket looks objects up by ID
 * and skips those it does not find. The queue holds plain pointers and deletes no object; entries
 * stay until a Clear call.
 */
#include "Runtime/Core/Objects/LoadedObjectQueue.h"

#include <algorithm>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
constexpr int kScriptBucket = 7;
ScriptExecutionOrderSource g_ScriptExecutionOrder = nullptr;

int ScriptExecutionOrder(int instanceID)
{
    return g_ScriptExecutionOrder ? g_ScriptExecutionOrder(instanceID) : 0;
}
} // namespace

void SetScriptExecutionOrderSource(ScriptExecutionOrderSource source)
{
    g_ScriptExecutionOrder = source;
}

bool CompareByScriptExecutionOrder(int a, int b)
{
    const int orderA = ScriptExecutionOrder(a);
    const int orderB = ScriptExecutionOrder(b);
    // Equal orders fall back to the ID, which keeps the result repeatable although std::sort is
    // not stable. With order 0 for ID 30 and -5 for ID 40, 40 comes first.
    return orderA != orderB ? orderA < orderB : a < b;
}

LoadedObjectQueue::LoadedObjectQueue(int memoryLabel)
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket = dynamic_array<Entry>(memoryLabel);
}

int LoadedObjectQueue::BucketForClass(int classID)
{
    if (classID == 95)
        return 5;
    if (classID == 114)
        return 7;
    if (classID == 156)
        return 6;
    if (classID == 50 || classID == 54)
        return 2;
    if (classID == 1)
        return 4;
    if (classID == 223)
        return 3;
    // The exact IDs are tested before the base classes, so a special class keeps its own bucket
    // whatever it derives from. Until InitializeAllClasses has filled the matrix both base tests
    // fail and the class lands in bucket 1.
    if (Object::IsDerivedFrom(classID, 2))
        return 4;
    if (Object::IsDerivedFrom(classID, 9))
        return 0;
    return 1;
}

void LoadedObjectQueue::Add(Object& object)
{
    const int classID = object.GetDynamicClassID();
    m_Buckets[BucketForClass(classID)].push_back(Entry{&object, object.GetInstanceID(), classID});
}

void LoadedObjectQueue::Reserve(size_t count)
{
    for (int bucket = 1; bucket < kBucketCount; ++bucket)
        m_Buckets[bucket].reserve(count);
}

void LoadedObjectQueue::RegisterAll()
{
    // One lock spans the whole batch, so a thread that also takes it never sees the batch half
    // registered.
    LockObjectRegistry();
    for (dynamic_array<Entry>& bucket : m_Buckets)
    {
        for (Entry& entry : bucket)
            SetClassIDAndRegister(*entry.object);
    }
    UnlockObjectRegistry();
}

void LoadedObjectQueue::AwakeBucket(int bucket, int mode)
{
    // Entries are looked up again: an earlier after-load step may have destroyed a later object.
    for (size_t i = 0; i < m_Buckets[bucket].size(); ++i)
    {
        // Copied, with the size reread each round, because an after-load step may add entries and
        // move the bucket's storage.
        const Entry entry = m_Buckets[bucket][i];
        Object* object = entry.instanceID != 0 ? FindInstanceID(entry.instanceID) : entry.object;
        if (object)
            object->OnAfterLoad(mode);
    }
}

void LoadedObjectQueue::AwakeAll(int mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        // Sorted only when buckets 0 to 6 are done, so scripts added by their steps are sorted
        // too.
        if (bucket == kScriptBucket)
            std::sort(m_Buckets[bucket].begin(), m_Buckets[bucket].end(), [](const Entry& a, const Entry& b) {
                return CompareByScriptExecutionOrder(a.instanceID, b.instanceID);
            });
        AwakeBucket(bucket, mode);
    }
}

void LoadedObjectQueue::AwakeBucketByID(int bucket, int mode)
{
    std::sort(m_Buckets[bucket].begin(), m_Buckets[bucket].end(),
              [](const Entry& a, const Entry& b) { return a.instanceID < b.instanceID; });
    AwakeBucket(bucket, mode);
}

void LoadedObjectQueue::AwakeAllByID(int mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        AwakeBucketByID(bucket, mode);
}

void LoadedObjectQueue::ClearBucket(int bucket)
{
    m_Buckets[bucket].clear();
}

void LoadedObjectQueue::ClearAll()
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        ClearBucket(bucket);
}
