#pragma once
// Remembers, per small region of space and coarse direction, the plane that a collision query
// found there, so that particle world collisions can reuse an earlier ray cast. Cells are four
// times taller than wide; directions fall into the six signed axes.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Plane.h"

class CollisionPlaneCache
{
public:
    CollisionPlaneCache();

    // Stores (or overwrites) the entry for the cell and direction class. Returns true.
    bool Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int value1, int value2,
                float cellSize);
    // False when nothing is stored for the cell and direction class. Use the insertion's cell size.
    bool Find(const Vector3f& position, const Vector3f& direction, Plane& outPlane, int& outValue1, int& outValue2,
              float cellSize) const;

    size_t GetEntryCount() const { return m_Count; }
    size_t GetBucketCount() const { return m_Buckets.size(); }

    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    // 0/1 for +x/-x (also for ties with x), 2/3 for y, 4/5 for z.
    static int DirectionClass(const Vector3f& direction);

private:
    struct Bucket
    {
        uint64_t key;
        Plane plane;
        int32_t value1;
        int32_t value2;
    };
    static_assert(sizeof(Bucket) == 32, "buckets are 32 bytes");

    void Resize(size_t bucketCount);
    // Bucket holding the key, or the one to insert it into.
    size_t FindBucket(uint64_t key, bool forInsert) const;

    dynamic_array<Bucket> m_Buckets;
    size_t m_Count = 0;
};

uint64_t MurmurHash64A(const void* key, int length, uint64_t seed);
