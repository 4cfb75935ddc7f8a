/*
 * Checks three small building blocks: an id allocator that reuses freed ids, a cache of collision
 * planes and a 64-bit hash. The cache tests insert planes under a key made from the position's
 * grid cell and the direction's class, then look them up from other points that should share that
 * key or miss it. The later ones push the table through its growth steps and feed it NaN and huge
 * coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Math/CollisionPlaneCache.h"
#include "Runtime/Core/Math/IndexFreeList.h"

namespace
{
TEST(IndexFreeList, HandsOutAndReusesIds)
{
    IndexFreeList list;
    EXPECT_EQ(1, list.Allocate());
    EXPECT_EQ(2, list.Allocate());
    EXPECT_EQ(3, list.Allocate());
    list.Free(2);
    list.Free(1);
    EXPECT_EQ(1, list.Allocate());  // last freed, first reused
    EXPECT_EQ(2, list.Allocate());
    EXPECT_EQ(4, list.Allocate());
    for (int expected = 5; expected < 200; ++expected)
        ASSERT_EQ(expected, list.Allocate());
    // A freed id from the middle is handed out before any new one, so 150 comes back first and 200
    // is the next unused id.
    list.Free(150);
    EXPECT_EQ(150, list.Allocate());
    EXPECT_EQ(200, list.Allocate());
}

TEST(CollisionPlaneCache, DirectionClasses)
{
    struct Case
    {
        Vector3f d;
        int cls;
    };
    // The class is twice the axis of the largest absolute component, plus 1 when that component is
    // not above zero. Ties keep the earlier axis, so (0, 1, 1) gives Y and 2; the zero vector ties
    // to X and, with 0 not positive, gives 1.
    const Case cases[] = {
        {{1, 0, 0}, 0}, {{-1, 0, 0}, 1}, {{0, 2, 0}, 2}, {{0, -2, 0}, 3}, {{0, 0, 3}, 4}, {{0, 0, -3}, 5},
        {{0.9f, 0.1f, 0}, 0}, {{1, 1, 0}, 0}, {{-1, 1, 0}, 1}, {{0, 1, 1}, 2}, {{0, 0, 0}, 1}, {{0.1f, -0.2f, 0.3f}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cls, CollisionPlaneCache::DirectionClass(c.d)) << c.d.x << " " << c.d.y << " " << c.d.z;
}

TEST(CollisionPlaneCache, CellsAndDirectionsSeparateEntries)
{
    CollisionPlaneCache cache;
    Plane plane;
    int v1 = 0, v2 = 0;
    EXPECT_FALSE(cache.Find(Vector3f(0, 0, 0), Vector3f(1, 0, 0), plane, v1, v2, 1.0f));

    EXPECT_TRUE(cache.Insert(Vector3f(0.5f, 3.9f, 0.5f), Vector3f(1, 0, 0), Plane(0, 1, 0, -2), 7, 8, 1.0f));
    // Same cell (cells are four times taller), direction of the same class.
    ASSERT_TRUE(cache.Find(Vector3f(0.5f, 0.1f, 0.5f), Vector3f(0.9f, 0.1f, 0), plane, v1, v2, 1.0f));
    EXPECT_EQ(Vector3f(0, 1, 0), plane.normal);
    EXPECT_EQ(-2.0f, plane.distance);
    EXPECT_EQ(7, v1);
    EXPECT_EQ(8, v2);
    // The opposite direction, the next cell up, and x = -0.5 (cell -1) are other entries.
    EXPECT_FALSE(cache.Find(Vector3f(0.5f, 0.1f, 0.5f), Vector3f(-1, 0, 0), plane, v1, v2, 1.0f));
    EXPECT_FALSE(cache.Find(Vector3f(0.5f, 4.1f, 0.5f), Vector3f(1, 0, 0), plane, v1, v2, 1.0f));
    EXPECT_FALSE(cache.Find(Vector3f(-0.5f, 0.1f, 0.5f), Vector3f(1, 0, 0), plane, v1, v2, 1.0f));
    // A bigger cell size covers more.
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(0.5f, 0.1f, 0.5f), Vector3f(1, 0, 0), 2.0f),
              CollisionPlaneCache::ComputeKey(Vector3f(1.5f, 7.9f, 1.9f), Vector3f(1, 0, 0), 2.0f));
    // Cells are floored, not truncated: -0.5 and -0.01 both fall in cell -1. Truncation would put
    // them in cell 0 with the small positive positions.
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(-0.5f, 0, 0), Vector3f(1, 0, 0), 1.0f),
              CollisionPlaneCache::ComputeKey(Vector3f(-0.01f, 3.99f, 0.99f), Vector3f(1, 0, 0), 1.0f));

    // Inserting the same key again keeps one entry with the second values.
    cache.Insert(Vector3f(0.2f, 0.2f, 0.2f), Vector3f(2, 0, 0), Plane(1, 0, 0, 5), 1, 2, 1.0f);
    // (0.2, 0.2, 0.2) is in cell 0 and (2, 0, 0) is class 0 like (1, 0, 0), so the insert above
    // meets the first entry's key.
    EXPECT_EQ(1u, cache.GetEntryCount());
    ASSERT_TRUE(cache.Find(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), plane, v1, v2, 1.0f));
    EXPECT_EQ(1, v1);
    EXPECT_EQ(5.0f, plane.distance);
}

TEST(CollisionPlaneCache, GrowsAtHalfOccupancyAndKeepsEntries)
{
    CollisionPlaneCache cache;
    cache.Insert(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Plane(0, 1, 0, 0), 0, 0, 1.0f);
    EXPECT_EQ(32u, cache.GetBucketCount());
    for (int i = 1; i < 15; ++i)
        cache.Insert(Vector3f(float(i), 0, 0), Vector3f(1, 0, 0), Plane(0, 1, 0, float(i)), i, -i, 1.0f);
    EXPECT_EQ(15u, cache.GetEntryCount());
    EXPECT_EQ(32u, cache.GetBucketCount());
    cache.Insert(Vector3f(15, 0, 0), Vector3f(1, 0, 0), Plane(0, 1, 0, 15), 15, -15, 1.0f);
    EXPECT_EQ(64u, cache.GetBucketCount());  // the 16th entry would reach half of 32

    // Each ten entries move up by 4, one full cell height, so every i here gets its own cell: 16
    // goes to (6, 4, 0). Direction -Z is class 5, which keeps these keys apart from the first 16,
    // stored under class 0.
    for (int i = 16; i < 1000; ++i)
        cache.Insert(Vector3f(float(i % 10), float(i / 10) * 4.0f, 0), Vector3f(0, 0, -1), Plane(0, 0, 1, float(i)), i,
                     -i, 1.0f);
    EXPECT_EQ(1000u, cache.GetEntryCount());
    EXPECT_EQ(2048u, cache.GetBucketCount());  // 1000 + 1 stays below half of 2048
    for (int i = 0; i < 1000; ++i)
    {
        Plane p;
        int a, b;
        Vector3f pos = i < 16 ? Vector3f(float(i), 0, 0) : Vector3f(float(i % 10), float(i / 10) * 4.0f, 0);
        Vector3f dir = i < 16 ? Vector3f(1, 0, 0) : Vector3f(0, 0, -1);
        // The results start out uninitialized, so the ASSERT stops the test on a miss before they
        // are read.
        ASSERT_TRUE(cache.Find(pos, dir, p, a, b, 1.0f)) << i;
        EXPECT_EQ(i, a);
        EXPECT_EQ(-i, b);
    }
}

TEST(CollisionPlaneCache, ExtremePositionsStayUsable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CollisionPlaneCache cache;
    cache.Insert(Vector3f(nan, 1e30f, -1e30f), Vector3f(0, 1, 0), Plane(0, 1, 0, 3), 1, 1, 0.5f);
    Plane p;
    int a, b;
    // NaN lands in cell 0 and huge values in the saturated cells.
    EXPECT_TRUE(cache.Find(Vector3f(0.1f, 3e30f, -5e30f), Vector3f(0, 1, 0), p, a, b, 0.5f));
}

TEST(MurmurHash64A, TailBytesMatter)
{
    // Twelve bytes make one 8-byte block and a 4-byte tail, so the loop below changes bytes in
    // both.
    const unsigned char bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const uint64_t full = MurmurHash64A(bytes, 12, 0xdeadbeef186726feULL);
    unsigned char changed[12];
    for (int i = 0; i < 12; ++i)
    {
        for (int k = 0; k < 12; ++k)
            changed[k] = bytes[k];
        changed[i] ^= 0x40;
        EXPECT_NE(full, MurmurHash64A(changed, 12, 0xdeadbeef186726feULL)) << i;
    }
    EXPECT_NE(full, MurmurHash64A(bytes, 12, 1));
    // With no data and seed 0 every step multiplies or shifts zero.
    EXPECT_EQ(0u, MurmurHash64A(bytes, 0, 0));
}
}  // namespace
