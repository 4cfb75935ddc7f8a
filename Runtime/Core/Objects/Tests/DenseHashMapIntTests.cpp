#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Core/Objects/DenseHashMapInt.h"

namespace
{
void* Value(int i)
{
    return reinterpret_cast<void*>((intptr_t)(i * 16 + 8));
}

TEST(DenseHashMapInt, JenkinsHash)
{
    // Worked out separately from the published six-step mix.
    EXPECT_EQ(DenseHashMapInt::Hash(0), 0x6b4ed927u);
    EXPECT_EQ(DenseHashMapInt::Hash(1), 0xb48681b6u);
    EXPECT_EQ(DenseHashMapInt::Hash(-12), 0x8a5e3b9bu);
    EXPECT_EQ(DenseHashMapInt::Hash(1234), 0xa5a3da8au);
}

TEST(DenseHashMapInt, InsertFindEraseAndGrowth)
{
    DenseHashMapInt map;
    EXPECT_EQ(map.bucket_count(), 32u);
    EXPECT_EQ(map.Find(5), nullptr);
    for (int i = 1; i <= 16; ++i)
        ASSERT_TRUE(map.Insert(i * 2, Value(i)));
    EXPECT_EQ(map.bucket_count(), 32u) << "16 elements fit the enlarge threshold of 16";
    ASSERT_TRUE(map.Insert(34, Value(17)));
    EXPECT_EQ(map.bucket_count(), 64u) << "the 17th element grows the table";
    for (int i = 1; i <= 17; ++i)
        EXPECT_EQ(map.Find(i * 2), Value(i));
    EXPECT_FALSE(map.Insert(2, Value(99))) << "an existing key keeps its first value";
    EXPECT_EQ(map.Find(2), Value(1));
    EXPECT_EQ(map.size(), 17u);

    EXPECT_TRUE(map.Erase(2));
    EXPECT_FALSE(map.Erase(2));
    EXPECT_EQ(map.Find(2), nullptr);
    EXPECT_FALSE(map.Insert(-1, Value(1))) << "the empty key cannot be stored";
    EXPECT_FALSE(map.Insert(-2, Value(1))) << "nor the deleted key";
}

TEST(DenseHashMapInt, CollidingKeysProbeAtTriangularOffsets)
{
    DenseHashMapInt map;
    const size_t mask = map.bucket_count() - 1;
    // Keys that share home bucket 0 of the 32-bucket table.
    std::vector<int> keys;
    for (int key = 0; keys.size() < 5; ++key)
    {
        if ((DenseHashMapInt::Hash(key) & mask) == 0)
            keys.push_back(key);
    }
    const size_t expected[] = {0, 1, 3, 6, 10};
    for (size_t i = 0; i < keys.size(); ++i)
    {
        ASSERT_TRUE(map.Insert(keys[i], Value((int)i)));
        const DenseHashMapInt::Position position = map.FindPosition(keys[i]);
        EXPECT_EQ(position.found, (long)expected[i]) << "key number " << i;
        EXPECT_EQ(position.insertion, -1) << "key number " << i;
    }
}

// Keys whose home bucket in a 32-bucket table is the given one, in increasing order.
std::vector<int> KeysAtHome(size_t home, size_t count)
{
    std::vector<int> keys;
    for (int key = 0; keys.size() < count; ++key)
        if ((DenseHashMapInt::Hash(key) & 31u) == home)
            keys.push_back(key);
    return keys;
}

TEST(DenseHashMapInt, FindPositionOnEmptyAndDeletedBuckets)
{
    DenseHashMapInt map;
    const std::vector<int> keys = KeysAtHome(5, 4);
    // Nothing at the home bucket: not found, and that bucket is where the key would go.
    DenseHashMapInt::Position position = map.FindPosition(keys[0]);
    EXPECT_EQ(position.found, -1);
    EXPECT_EQ(position.insertion, 5);

    // The chain 5, 6, 8 holds the first three keys; the first one is then deleted.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(map.Insert(keys[i], Value(i)));
    ASSERT_TRUE(map.Erase(keys[0]));
    position = map.FindPosition(keys[2]);
    EXPECT_EQ(position.found, 8) << "a key behind a deleted bucket is still found";
    EXPECT_EQ(position.insertion, -1) << "a present key has no insertion position";
    EXPECT_EQ(map.Find(keys[2]), Value(2));
    position = map.FindPosition(keys[3]);
    EXPECT_EQ(position.found, -1);
    EXPECT_EQ(position.insertion, 5) << "an absent key goes to the first deleted bucket, not the empty bucket 11";

    // The deleted marker itself is never found while deleted buckets are honoured.
    position = map.FindPosition(-2);
    EXPECT_EQ(position.found, -1);
}

TEST(DenseHashMapInt, AReserveRoomsABatchAndKeepsTheTableFromShrinkingBelowIt)
{
    DenseHashMapInt map;
    map.Reserve(10000);
    // 10,000 entries stay below half of 32768 buckets; 16384 would be more than half full.
    EXPECT_EQ(map.bucket_count(), 32768u);
    for (int i = 1; i <= 10000; ++i)
        map.Insert(i * 2, Value(i));
    EXPECT_EQ(map.bucket_count(), 32768u) << "the batch fitted without growing";
    for (int i = 1; i <= 10000; ++i)
        map.Erase(i * 2);
    map.Insert(3, Value(3));
    EXPECT_EQ(map.bucket_count(), 32768u) << "the first insertion after the erases shrank below the reserve";
    EXPECT_EQ(map.Find(3), Value(3));
    map.Clear();
    EXPECT_EQ(map.bucket_count(), 32768u);

    // A batch after a batch: the markers the erased entries left count towards growth, so a new
    // reserve clears them and the second batch fits as the first did.
    for (int i = 1; i <= 10000; ++i)
        map.Insert(i * 2, Value(i));
    for (int i = 1; i <= 10000; ++i)
        map.Erase(i * 2);
    map.Reserve(10000);
    EXPECT_EQ(map.deleted_count(), 0u);
    EXPECT_EQ(map.bucket_count(), 32768u);
    size_t rebuilt = 0;
    for (int i = 1; i <= 10000; ++i)
    {
        map.Insert(i * 2 + 1, Value(i));
        rebuilt += map.bucket_count() != 32768u;
    }
    EXPECT_EQ(rebuilt, 0u) << "the second batch resized the table part-way";
    for (int i = 1; i <= 10000; ++i)
        ASSERT_EQ(map.Find(i * 2 + 1), Value(i));

    // Erases and inserts without a new reserve: when the markers fill the table to its growth
    // threshold it is rebuilt, and that rebuild too stays at the reserve.
    DenseHashMapInt churn;
    churn.Reserve(16000);
    ASSERT_EQ(churn.bucket_count(), 32768u);
    for (int i = 1; i <= 16000; ++i)
        churn.Insert(i * 2, Value(i));
    for (int i = 1; i <= 16000; ++i)
        churn.Erase(i * 2);
    size_t smallest = churn.bucket_count();
    for (int i = 1; i <= 2000; ++i)
    {
        churn.Insert(100001 + i * 2, Value(i));
        smallest = std::min(smallest, (size_t)churn.bucket_count());
    }
    EXPECT_EQ(churn.deleted_count(), 0u) << "the markers were never cleared";
    EXPECT_EQ(smallest, 32768u) << "a rebuild went below the reserve";
    for (int i = 1; i <= 2000; ++i)
        ASSERT_EQ(churn.Find(100001 + i * 2), Value(i));
    map.Clear();

    // A smaller reserve lowers the floor again; entries present are kept.
    map.Insert(5, Value(5));
    map.Reserve(0);
    map.Erase(5);
    map.Insert(7, Value(7));
    EXPECT_EQ(map.bucket_count(), 32u);
    EXPECT_EQ(map.Find(7), Value(7));
}

TEST(DenseHashMapInt, DeletedBucketsAreReused)
{
    DenseHashMapInt map;
    for (int i = 0; i < 10; ++i)
        map.Insert(i, Value(i));
    EXPECT_TRUE(map.Erase(3));
    EXPECT_EQ(map.element_count(), 10u);
    EXPECT_EQ(map.deleted_count(), 1u);
    EXPECT_TRUE(map.Insert(3, Value(33)));
    EXPECT_EQ(map.element_count(), 10u) << "the deleted bucket was reused";
    EXPECT_EQ(map.deleted_count(), 0u);
    EXPECT_EQ(map.Find(3), Value(33));
}

TEST(DenseHashMapInt, ShrinksOnTheFirstInsertAfterAnErase)
{
    DenseHashMapInt map(131072);
    EXPECT_EQ(map.bucket_count(), 131072u);
    for (int i = 0; i < 101; ++i)
        map.Insert(i * 2, Value(i));
    EXPECT_EQ(map.bucket_count(), 131072u) << "adding only never rehashes";
    map.Erase(0);
    EXPECT_EQ(map.bucket_count(), 131072u) << "erasing alone does not shrink";
    map.Insert(1000, Value(1000));
    // 100 live entries before the insertion: halve while live < size * 0.2, down to 256.
    EXPECT_EQ(map.bucket_count(), 256u);
    for (int i = 1; i < 101; ++i)
        ASSERT_EQ(map.Find(i * 2), Value(i));

    DenseHashMapInt small;
    for (int i = 0; i < 40; ++i)
        small.Insert(i, Value(i));
    for (int i = 0; i < 40; ++i)
        small.Erase(i);
    small.Insert(7, Value(7));
    EXPECT_EQ(small.bucket_count(), 32u) << "never below 32 buckets";
    EXPECT_EQ(small.size(), 1u);

    small.Clear();
    EXPECT_EQ(small.bucket_count(), 32u);
    EXPECT_EQ(small.size(), 0u);
}
} // namespace
