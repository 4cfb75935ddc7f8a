#include <gtest/gtest.h>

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
        bool found = false;
        EXPECT_EQ(map.FindPosition(keys[i], found), expected[i]) << "key number " << i;
        EXPECT_TRUE(found);
    }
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
