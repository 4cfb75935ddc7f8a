/*
 * Implements the inserting, erasing and resizing side of the map. An insertion goes through Place,
 * which first lets ResizeFor shrink or grow the table and then asks FindPosition for a bucket.
 * Erase only leaves a marker, so m_ElementCount counts live entries plus markers; a marker stays
 * until an insertion reuses it or Rebuild or Clear drops it. The map frees its buckets but never
 * the pointers stored as values.
 */
#include "Runtime/Core/Objects/DenseHashMapInt.h"

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr size_t kMinimumBuckets = 32;

size_t PowerOfTwoAtLeast(size_t n)
{
    size_t size = kMinimumBuckets;
    while (size < n)
        size *= 2;
    return size;
}

DenseHashMapInt::Bucket* AllocateBuckets(size_t count, int32_t emptyKey)
{
    DenseHashMapInt::Bucket* buckets = static_cast<DenseHashMapInt::Bucket*>(
        MallocWithLabel(count * sizeof(DenseHashMapInt::Bucket), 16, kMemSTL, kAllocateOptionNone, "DenseHashMapInt", 0));
    for (size_t i = 0; i < count; ++i)
        buckets[i] = {emptyKey, nullptr};
    return buckets;
}
} // namespace

DenseHashMapInt::DenseHashMapInt(size_t bucketHint, int32_t emptyKey, int32_t deletedKey)
    : m_DeletedKey(deletedKey), m_EmptyKey(emptyKey)
{
    m_BucketCount = (uint32_t)PowerOfTwoAtLeast(bucketHint);
    ResetThresholds();
    m_Buckets = AllocateBuckets(m_BucketCount, m_EmptyKey);
}

DenseHashMapInt::~DenseHashMapInt()
{
    FreeWithLabel(m_Buckets, kMemSTL);
}

// Both products are truncated: 32 buckets give a shrink threshold of 6 and an enlarge threshold of
// 16.
void DenseHashMapInt::ResetThresholds()
{
    m_ShrinkThreshold = (uint32_t)(m_BucketCount * 0.2);
    m_EnlargeThreshold = (uint32_t)(m_BucketCount * 0.5);
}

// The loop ends only at the key or at an empty bucket. There always is one, as entries and markers
// together fill at most half the table, and triangular steps reach every bucket when the count is
// a power of two.
DenseHashMapInt::Position DenseHashMapInt::FindPosition(int32_t key) const
{
    const size_t mask = m_BucketCount - 1;
    size_t bucket = Hash(key) & mask;
    long deleted = -1;
    // Deleted markers only mean something while the table holds any.
    const bool honourDeleted = m_DeletedCount != 0;
    for (size_t probe = 1;; ++probe)
    {
        const int32_t held = m_Buckets[bucket].key;
        if (held == m_EmptyKey)
            return {-1, deleted != -1 ? deleted : (long)bucket};
        if (honourDeleted && held == m_DeletedKey)
        {
            if (deleted == -1)
                deleted = (long)bucket;
        }
        else if (held == key)
            return {(long)bucket, -1};
        bucket = (bucket + probe) & mask;
    }
}

bool DenseHashMapInt::Contains(int32_t key) const
{
    if (size() == 0 || key == m_EmptyKey || key == m_DeletedKey)
        return false;
    return FindPosition(key).found != -1;
}

bool DenseHashMapInt::Insert(int32_t key, void* value) { return Place(key, value, false); }

bool DenseHashMapInt::InsertOrAssign(int32_t key, void* value) { return Place(key, value, true); }

bool DenseHashMapInt::Place(int32_t key, void* value, bool replace)
{
    if (key == m_EmptyKey || key == m_DeletedKey)
        return false;
    // Room is made before the search, because a rebuild would make a position found earlier stale.
    ResizeFor(1);
    const Position where = FindPosition(key);
    if (where.found != -1)
    {
        if (replace)
            m_Buckets[where.found].value = value;
        return replace;
    }
    const long position = where.insertion;
    // A reused marker is already part of m_ElementCount, so only the marker count drops; size()
    // still rises by one.
    if (m_Buckets[position].key == m_DeletedKey)
        --m_DeletedCount;
    else
        ++m_ElementCount;
    m_Buckets[position] = {key, value};
    return true;
}

bool DenseHashMapInt::Erase(int32_t key)
{
    if (size() == 0 || key == m_EmptyKey || key == m_DeletedKey)
        return false;
    const long position = FindPosition(key).found;
    if (position == -1)
        return false;
    // Marking the bucket empty instead would cut the probe chain and hide keys placed beyond it.
    m_Buckets[position] = {m_DeletedKey, nullptr};
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return true;
}

void DenseHashMapInt::Clear()
{
    FreeWithLabel(m_Buckets, kMemSTL);
    m_BucketCount = (uint32_t)PowerOfTwoAtLeast(m_ReservedBuckets);
    m_Buckets = AllocateBuckets(m_BucketCount, m_EmptyKey);
    m_ElementCount = 0;
    m_DeletedCount = 0;
    m_ConsiderShrink = false;
    ResetThresholds();
}

// The result is more than twice live: 15 entries fit 32 buckets, while 16 lead to 64.
size_t DenseHashMapInt::SizeFor(size_t live, size_t minimum)
{
    size_t size = PowerOfTwoAtLeast(minimum);
    while ((double)live >= size * 0.5)
        size *= 2;
    return size;
}

void DenseHashMapInt::Reserve(size_t entries)
{
    const size_t buckets = SizeFor(entries, kMinimumBuckets);
    // Set before Rebuild, which reads it as a lower limit. The entries asked for are a total, not
    // an addition to those already held.
    m_ReservedBuckets = (uint32_t)buckets;
    // Deleted markers count towards the growth threshold: left in place, the batch would still
    // rebuild the table part-way through.
    if (m_BucketCount < buckets || m_DeletedCount != 0)
        Rebuild(buckets);
}

void DenseHashMapInt::MaybeShrink()
{
    const size_t live = size();
    const size_t floor = PowerOfTwoAtLeast(m_ReservedBuckets);
    if (live < m_ShrinkThreshold && m_BucketCount > floor)
    {
        // With 256 buckets, 10 live entries and a floor of 32, the target goes 128, 64, 32: 10 is
        // below 25.6 and 12.8, and then the floor ends the loop.
        size_t target = m_BucketCount / 2;
        while (target > floor && (double)live < target * 0.2)
            target /= 2;
        Rebuild(target);
    }
    m_ConsiderShrink = false;
}

void DenseHashMapInt::ResizeFor(size_t extra)
{
    if (m_ConsiderShrink)
        MaybeShrink();
    if (m_ElementCount + extra <= m_EnlargeThreshold)
        return;
    const size_t needed = SizeFor(m_ElementCount + extra, kMinimumBuckets);
    if (m_BucketCount >= needed)
        return;
    // Sized from live entries only, so a table filled mainly by markers can be rebuilt without
    // growing, just to drop them.
    Rebuild(SizeFor(size() + extra, kMinimumBuckets));
}

void DenseHashMapInt::Rebuild(size_t buckets)
{
    const size_t live = size();
    const size_t count = SizeFor(live, buckets > m_ReservedBuckets ? buckets : m_ReservedBuckets);
    Bucket* fresh = AllocateBuckets(count, m_EmptyKey);
    const size_t mask = count - 1;
    for (size_t i = 0; i < m_BucketCount; ++i)
    {
        const Bucket& old = m_Buckets[i];
        if (old.key == m_EmptyKey || old.key == m_DeletedKey)
            continue;
        // Keys are unique and the fresh table has no markers, so the first empty bucket will do
        // and no keys need comparing.
        size_t bucket = Hash(old.key) & mask;
        for (size_t probe = 1; fresh[bucket].key != m_EmptyKey; ++probe)
            bucket = (bucket + probe) & mask;
        fresh[bucket] = old;
    }
    FreeWithLabel(m_Buckets, kMemSTL);
    m_Buckets = fresh;
    m_BucketCount = (uint32_t)count;
    m_ElementCount = (uint32_t)live;
    m_DeletedCount = 0;
    ResetThresholds();
}
