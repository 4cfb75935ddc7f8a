/*
 * An open-addressing hash table that maps a 64-bit key to a plane and two integers. Insert and
 * Find turn position and direction into a key with ComputeKey, then probe with FindBucket; the
 * position is not stored, so the key alone identifies an entry. Insert grows the table before it
 * probes, which keeps empty buckets available, and every probe for an absent key relies on one to
 * stop.
 */
#include "Runtime/Core/Math/CollisionPlaneCache.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace
{
// The engine's hash maps keep their buckets under the "STL" label.
const int kCollisionPlaneCacheLabel = kMemSTL;

const uint64_t kEmptyKey = ~uint64_t(0);
const uint64_t kDeletedKey = ~uint64_t(0) - 1;
const uint64_t kHashSeed = 0xdeadbeef186726feULL;
const size_t kMinBuckets = 32;
}  // namespace

// Takes whole 8-byte blocks first, then the rest: the 12 bytes of a cell make one block and a tail
// of 4.
uint64_t MurmurHash64A(const void* key, int length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ULL;
    const int r = 47;
    uint64_t h = seed ^ (uint64_t(length) * m);

    const unsigned char* data = static_cast<const unsigned char*>(key);
    const int blocks = length / 8;
    for (int i = 0; i < blocks; ++i)
    {
        uint64_t k;
        // memcpy because key need not be 8-byte aligned.
        std::memcpy(&k, data + i * 8, 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    const unsigned char* tail = data + blocks * 8;
    switch (length & 7)
    {
        case 7: h ^= uint64_t(tail[6]) << 48; [[fallthrough]];
        case 6: h ^= uint64_t(tail[5]) << 40; [[fallthrough]];
        case 5: h ^= uint64_t(tail[4]) << 32; [[fallthrough]];
        case 4: h ^= uint64_t(tail[3]) << 24; [[fallthrough]];
        case 3: h ^= uint64_t(tail[2]) << 16; [[fallthrough]];
        case 2: h ^= uint64_t(tail[1]) << 8; [[fallthrough]];
        case 1:
            h ^= uint64_t(tail[0]);
            h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

// The component with the largest magnitude decides; y wins a tie with z. For example (1, -3, 2)
// gives 3, and the zero vector gives 1 because 0 is not above 0.
int CollisionPlaneCache::DirectionClass(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

// Flooring, unlike truncation, keeps the cells around zero as wide as the others. With cellSize 2,
// (3, -1, 5) falls into cell (1, -1, 2).
uint64_t CollisionPlaneCache::ComputeKey(const Vector3f& p, const Vector3f& direction, float cellSize)
{
    // Positions far outside the int32 range, or NaN, land in the saturated or zero cell.
    const int32_t cell[3] = {FloorfToIntSaturated(p.x / cellSize), FloorfToIntSaturated(p.y / (4.0f * cellSize)),
                             FloorfToIntSaturated(p.z / cellSize)};
    uint64_t key = MurmurHash64A(cell, sizeof(cell), kHashSeed) ^ uint64_t(DirectionClass(direction));
    // The two reserved keys mark free buckets; a real key that hits one is moved aside.
    if (key == kEmptyKey || key == kDeletedKey)
        key -= 2;
    return key;
}

CollisionPlaneCache::CollisionPlaneCache() : m_Buckets(kCollisionPlaneCacheLabel) {}

// bucketCount must be a power of two, for the mask in FindBucket, and exceed the entry count.
// m_Count is untouched, as the same entries go back in.
void CollisionPlaneCache::Resize(size_t bucketCount)
{
    dynamic_array<Bucket> old(kCollisionPlaneCacheLabel);
    old = static_cast<dynamic_array<Bucket>&&>(m_Buckets);
    m_Buckets = dynamic_array<Bucket>(kCollisionPlaneCacheLabel);
    Bucket empty;
    std::memset(&empty, 0, sizeof(empty));
    empty.key = kEmptyKey;
    m_Buckets.resize_initialized(bucketCount, empty);
    for (const Bucket& b : old)
        if (b.key != kEmptyKey && b.key != kDeletedKey)
            m_Buckets[FindBucket(b.key, true)] = b;
}

// Needs a table with at least one empty bucket, the only way out when the key is absent. The
// offsets from the start are 0, 1, 3, 6 and so on, which reach every bucket when the size is a
// power of two.
size_t CollisionPlaneCache::FindBucket(uint64_t key, bool forInsert) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t index = size_t(key >> 32) & mask;
    size_t firstDeleted = size_t(-1);
    for (size_t step = 1;; ++step)
    {
        const uint64_t k = m_Buckets[index].key;
        if (k == key)
            return index;
        // An insertion may reuse the first deleted bucket it passed, but only now, when the empty
        // one proves that the key is not further along.
        if (k == kEmptyKey)
            return forInsert && firstDeleted != size_t(-1) ? firstDeleted : index;
        if (k == kDeletedKey && firstDeleted == size_t(-1))
            firstDeleted = index;
        index = (index + step) & mask;
    }
}

bool CollisionPlaneCache::Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int value1,
                                 int value2, float cellSize)
{
    const uint64_t key = ComputeKey(position, direction, cellSize);

    // Grow before an insertion would reach half occupancy, to the smallest power of two (at least
    // 32) whose half exceeds the entries plus the new one.
    const size_t wanted = m_Count + 1;
    // The key has not been looked up yet, so overwriting counts as adding. With 32 buckets the
    // 16th entry triggers growth (16 >= 16) and gets 64.
    if (m_Buckets.empty() || wanted >= size_t(double(m_Buckets.size()) * 0.5))
    {
        size_t size = kMinBuckets;
        while (double(size) * 0.5 <= double(wanted))
            size *= 2;
        if (size > m_Buckets.size())
            Resize(size);
    }

    const size_t index = FindBucket(key, true);
    Bucket& b = m_Buckets[index];
    // Must be tested before the key is written; an overwritten entry is not counted twice.
    if (b.key != key)
        ++m_Count;
    b.key = key;
    b.plane = plane;
    b.value1 = value1;
    b.value2 = value2;
    return true;
}

bool CollisionPlaneCache::Find(const Vector3f& position, const Vector3f& direction, Plane& outPlane, int& outValue1,
                               int& outValue2, float cellSize) const
{
    // With no buckets the mask in FindBucket would be all ones and the index out of range.
    if (m_Buckets.empty())
        return false;
    const uint64_t key = ComputeKey(position, direction, cellSize);
    const Bucket& b = m_Buckets[FindBucket(key, false)];
    if (b.key != key)
        return false;
    outPlane = b.plane;
    outValue1 = b.value1;
    outValue2 = b.value2;
    return true;
}
