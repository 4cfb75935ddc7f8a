/*
 * Pins down the behaviour of dynamic_array that callers can rely on: how capacity grows, when
 * borrowed storage is replaced by an own copy, and what editing, copying and moving leave behind.
 * Each test builds its own arrays, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

namespace
{
TEST(DynamicArray, PushBackGrowsGeometrically)
{
    dynamic_array<int> array;
    EXPECT_EQ(array.capacity(), 0u);
    array.push_back(1);
    EXPECT_EQ(array.capacity(), 1u);
    array.push_back(2);
    EXPECT_EQ(array.capacity(), 2u);
    array.push_back(3);
    EXPECT_EQ(array.capacity(), 4u);
    size_t reallocations = 0;
    size_t lastCapacity = array.capacity();
    for (int i = 0; i < 100000; ++i)
    {
        array.push_back(i);
        if (array.capacity() != lastCapacity)
        {
            ++reallocations;
            lastCapacity = array.capacity();
        }
    }
    // Doubling from 4 until 100003 elements fit ends at 131072, which is 15 reallocations; growth
    // by a fixed small step would far exceed the limit.
    EXPECT_LE(reallocations, 20u);
    // The three pushes before the loop fill indices 0 to 2, so the loop's first value lands at 3.
    EXPECT_EQ(array[3], 0);
    EXPECT_EQ(array.back(), 99999);
}

TEST(DynamicArray, ExternalStorageIsCopiedBeforeChange)
{
    int outside[4] = {10, 20, 30, 40};
    dynamic_array<int> array;
    array.assign_external(outside, outside + 4);
    EXPECT_FALSE(array.owns_data());
    EXPECT_EQ(array.data(), outside);
    EXPECT_EQ(array.size(), 4u);

    array.push_back(50);
    EXPECT_TRUE(array.owns_data());
    EXPECT_NE(array.data(), outside);
    EXPECT_EQ(array[0], 10);
    EXPECT_EQ(array[4], 50);
    EXPECT_EQ(outside[3], 40);

    dynamic_array<int> second;
    second.assign_external(outside, outside + 4);
    second.erase(second.begin());
    EXPECT_EQ(outside[0], 10) << "erasing must not move the outside storage";
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], 20);

    dynamic_array<int> third;
    third.assign_external(outside, outside + 4);
    third.clear();  // must not free the outside storage
    EXPECT_EQ(third.size(), 0u);
}

TEST(DynamicArray, AssignInsertEraseAndShrink)
{
    const int values[] = {1, 2, 3, 4, 5};
    dynamic_array<int> array;
    array.assign(values, values + 5);
    array.insert(array.begin() + 2, 9);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{1, 2, 9, 3, 4, 5}));
    array.erase(array.begin(), array.begin() + 2);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{9, 3, 4, 5}));
    array.reserve(100);
    EXPECT_GE(array.capacity(), 100u);
    array.shrink_to_fit();
    EXPECT_EQ(array.capacity(), 4u);
    array.resize_initialized(6, 7);
    // Growing from 4 to 6 elements fills indices 4 and 5 with the given value.
    EXPECT_EQ(array[5], 7);

    // Pushing an element of the array itself survives the reallocation.
    dynamic_array<int> self;
    self.push_back(42);
    // The array is full at sizes 1 and 2, so both of these pushes pass a reference into the block
    // being replaced.
    self.push_back(self[0]);
    self.push_back(self[1]);
    EXPECT_EQ(self[2], 42);

    dynamic_array<int> copy = array;
    EXPECT_EQ(copy.size(), array.size());
    EXPECT_NE(copy.data(), array.data());
    dynamic_array<int> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 6u);
    // Reading the moved-from array is deliberate: a move must leave its source empty.
    EXPECT_EQ(copy.size(), 0u);
}
} // namespace
