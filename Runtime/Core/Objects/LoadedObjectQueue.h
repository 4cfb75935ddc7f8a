#pragma once
// Fixes the order in which freshly loaded, instantiated or activated objects get their after-load
// step: eight buckets chosen by class (managers, other non-components, rigid bodies, canvases,
// game objects and components, animators, terrain data, scripts), each in insertion order.

#include "Runtime/Core/Containers/dynamic_array.h"

class Object;

// The execution order of a script component by instance ID (0 for any other object); the
// scripting host installs it. Unset, every object has order 0.
typedef int (*ScriptExecutionOrderSource)(int instanceID);
void SetScriptExecutionOrderSource(ScriptExecutionOrderSource source);
// Order of a before that of b, or equal orders and a < b.
bool CompareByScriptExecutionOrder(int a, int b);

class LoadedObjectQueue
{
public:
    static constexpr int kBucketCount = 8;
    struct Entry
    {
        Object* object;
        int instanceID;
        int classID;
    };

    explicit LoadedObjectQueue(int memoryLabel);

    static int BucketForClass(int classID);
    void Add(Object& object);
    void Reserve(size_t count);
    // Under the object-registry lock: class IDs written and every object entered in the map.
    void RegisterAll();
    // After-load step of every entry, bucket 0 to 7 in insertion order, except that the script
    // bucket is first sorted by script execution order.
    void AwakeAll(int mode);
    void AwakeAllByID(int mode);
    void AwakeBucketByID(int bucket, int mode);
    void ClearBucket(int bucket);
    void ClearAll();
    size_t GetBucketSize(int bucket) const { return m_Buckets[bucket].size(); }
    const Entry& GetEntry(int bucket, size_t index) const { return m_Buckets[bucket][index]; }

private:
    void AwakeBucket(int bucket, int mode);
    dynamic_array<Entry> m_Buckets[kBucketCount];
};
