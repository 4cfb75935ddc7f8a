#pragma once
// Open-addressing hash map from int32 keys to pointers: the instance-ID map. Buckets are a
// power of two (at least 32); probes step by 1, 2, 3, ... (triangular offsets); the table grows
// past half full and, on the first insertion after an erase, shrinks below a fifth full, though
// never below what Reserve asked for.

#include <cstddef>
#include <cstdint>

class DenseHashMapInt
{
public:
    struct Bucket
    {
        int32_t key;
        void* value;
    };

    // bucketHint: the table starts with the smallest power of two >= max(32, hint) buckets.
    explicit DenseHashMapInt(size_t bucketHint = 32, int32_t emptyKey = -1, int32_t deletedKey = -2);
    ~DenseHashMapInt();
    DenseHashMapInt(const DenseHashMapInt&) = delete;
    DenseHashMapInt& operator=(const DenseHashMapInt&) = delete;

    // Null when absent.
    void* Find(int32_t key) const
    {
        if (m_ElementCount == m_DeletedCount || key == m_EmptyKey || key == m_DeletedKey)
            return nullptr;
        const size_t mask = m_BucketCount - 1;
        size_t bucket = Hash(key) & mask;
        for (size_t probe = 1;; ++probe)
        {
            const Bucket& held = m_Buckets[bucket];
            if (held.key == key)
                return held.value;
            if (held.key == m_EmptyKey)
                return nullptr;
            bucket = (bucket + probe) & mask;
        }
    }
    bool Contains(int32_t key) const;
    // False (and the old value kept) when the key is already present.
    bool Insert(int32_t key, void* value);
    // Inserts, or replaces the value of a present key. False only for the two reserved keys.
    bool InsertOrAssign(int32_t key, void* value);
    bool Erase(int32_t key);
    // Empties the table; a reserve stays.
    void Clear();
    // Room for this many entries without growing, kept from then on: a later shrink stops at it.
    // Lets a caller that knows a batch is coming pay for the table once, up front.
    void Reserve(size_t entries);

    size_t size() const { return m_ElementCount - m_DeletedCount; }
    size_t bucket_count() const { return m_BucketCount; }
    size_t element_count() const { return m_ElementCount; }
    size_t deleted_count() const { return m_DeletedCount; }

    // Visits live entries in bucket order.
    template <class Function>
    void ForEach(Function&& function) const
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            const Bucket& bucket = m_Buckets[i];
            if (bucket.key != m_EmptyKey && bucket.key != m_DeletedKey)
                function(bucket.key, bucket.value);
        }
    }

    // Robert Jenkins' 32-bit integer mix.
    static uint32_t Hash(int32_t key)
    {
        uint32_t a = (uint32_t)key;
        a = (a + 0x7ed55d16) + (a << 12);
        a = (a ^ 0xc761c23c) ^ (a >> 19);
        a = (a + 0x165667b1) + (a << 5);
        a = (a + 0xd3a2646c) ^ (a << 9);
        a = (a + 0xfd7046c5) + (a << 3);
        a = (a ^ 0xb55a4f09) ^ (a >> 16);
        return a;
    }
    // Where the key lives (-1 when absent) and, when absent, the bucket an insertion would take
    // (the first deleted bucket of the probe chain, else the empty one that ended it; -1 when
    // the key is present).
    struct Position
    {
        long found;
        long insertion;
    };
    Position FindPosition(int32_t key) const;

private:
    bool Place(int32_t key, void* value, bool replace);
    void ResizeFor(size_t extra);
    void MaybeShrink();
    void Rebuild(size_t buckets);
    static size_t SizeFor(size_t live, size_t minimum);
    void ResetThresholds();

    uint32_t m_DeletedCount = 0;
    int32_t m_DeletedKey;
    int32_t m_EmptyKey;
    Bucket* m_Buckets = nullptr;
    uint32_t m_BucketCount = 0;
    uint32_t m_ElementCount = 0;
    uint32_t m_ShrinkThreshold = 0;
    uint32_t m_EnlargeThreshold = 0;
    uint32_t m_ReservedBuckets = 0;
    bool m_ConsiderShrink = false;
};
