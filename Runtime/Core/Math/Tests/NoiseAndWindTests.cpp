/*
 * Pins the noise function against reference values, symmetry, periodicity and extreme inputs, then
 * holds the eight-point version to the single-point one bit for bit. The wind tests link local
 * sources into the shared list from GetWindSourceList() and read their sum through
 * ComputeWindAtBounds. That list and the time function outlive a test, so the test that changes
 * them empties the one and clears the other before it returns; the empty-list test relies on this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Math/WindSources.h"

namespace
{
TEST(PerlinNoise2D, PermutationIsTheReferenceTableTwice)
{
    const int start[6] = {151, 160, 137, 91, 90, 15};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(start[i], kPerlinPermutation[i]);
    // 256 entries that all lie in 0..255 and never repeat must hold each value exactly once, which
    // makes the first half a permutation.
    bool seen[256] = {};
    for (int i = 0; i < 256; ++i)
    {
        // The range checks are ASSERTs because the entry indexes seen next; a value outside 0..255
        // would touch memory beyond the array.
        ASSERT_GE(kPerlinPermutation[i], 0);
        ASSERT_LT(kPerlinPermutation[i], 256);
        EXPECT_FALSE(seen[kPerlinPermutation[i]]) << i;
        seen[kPerlinPermutation[i]] = true;
        EXPECT_EQ(kPerlinPermutation[i], kPerlinPermutation[i + 256]);
    }
}

TEST(PerlinNoise2D, ReferenceValues)
{
    // Values of the reference improved noise at z = 0, computed independently in double precision.
    struct Case
    {
        float x, y;
        // The tolerance follows the rounding of the inputs: 1.25f and 3.5f are exact and get 1e-7,
        // while floats near 200.6 are 2^-16 (about 1.5e-5) apart, so that row gets 5e-5.
        double expected, tolerance;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0, 0.0},
        {0.5f, 0.5f, -0.25, 1e-7},
        {1.25f, 3.5f, -0.336181640625, 1e-7},
        {3.7f, 0.2f, 0.04907823744, 2e-6},
        {10.1f, 7.9f, -0.00600665472, 5e-6},
        {100.3f, 200.6f, 0.1495200576, 5e-5},
        {255.5f, 1.5f, 0.0, 1e-7},
        {256.5f, 1.5f, 0.25, 1e-7},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, PerlinNoise2D(c.x, c.y), c.tolerance) << c.x << ", " << c.y;
}

TEST(PerlinNoise2D, MirroredZeroOnTheGridAndPeriodic)
{
    EXPECT_EQ(PerlinNoise2D(1.25f, 3.5f), PerlinNoise2D(-1.25f, 3.5f));
    EXPECT_EQ(PerlinNoise2D(1.25f, 3.5f), PerlinNoise2D(1.25f, -3.5f));
    EXPECT_EQ(PerlinNoise2D(0.7f, 0.3f), PerlinNoise2D(-0.7f, -0.3f));
    // On a lattice point the offset to that corner is zero and so is its gradient product, hence
    // the exact comparison with 0.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(0.0f, PerlinNoise2D(float(x), float(y)));
    EXPECT_EQ(PerlinNoise2D(0.5f, 1.5f), PerlinNoise2D(256.5f, 1.5f));
    for (float x = 0.0f; x < 4.0f; x += 0.37f)
        for (float y = 0.0f; y < 4.0f; y += 0.29f)
        {
            float n = PerlinNoise2D(x, y);
            EXPECT_LE(std::fabs(n), 1.0f);
        }
}

TEST(PerlinNoise2D, ExtremeInputsStayInTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 3e9 = 2^9 * 5859375 is a float exactly and a multiple of 256: the same cell as 0 with no
    // fraction, so the noise there equals the noise at 0.
    EXPECT_EQ(PerlinNoise2D(3e9f, 0.5f), PerlinNoise2D(0.0f, 0.5f));
    EXPECT_EQ(PerlinNoise2D(0.25f, -3e9f), PerlinNoise2D(0.25f, 0.0f));
    EXPECT_EQ(PerlinNoise2D(3e9f, -3e9f), 0.0f) << "a lattice point";
    // NaN and infinity are taken as that lattice point too: finite, never NaN.
    EXPECT_EQ(PerlinNoise2D(nan, 0.5f), PerlinNoise2D(0.0f, 0.5f));
    EXPECT_EQ(PerlinNoise2D(inf, 0.5f), PerlinNoise2D(0.0f, 0.5f));
    EXPECT_EQ(PerlinNoise2D(-inf, 0.5f), PerlinNoise2D(0.0f, 0.5f));
    EXPECT_EQ(PerlinNoise2D(0.75f, nan), PerlinNoise2D(0.75f, 0.0f));
    EXPECT_EQ(PerlinNoise2D(nan, inf), 0.0f);
    EXPECT_NE(PerlinNoise2D(0.0f, 0.5f), 0.0f) << "the comparisons above would be empty";
    // 16777217 is 2^24 + 1, which a float rounds to 2^24, and 2147483520 is 2^31 - 128, the
    // largest float that still fits a signed 32-bit integer.
    for (float x : {nan, inf, 3e9f, 1e38f, 16777217.0f, 2147483520.0f})
    {
        const float value = PerlinNoise2D(x, 0.37f);
        EXPECT_TRUE(std::isfinite(value)) << x;
        EXPECT_LE(std::fabs(value), 1.0f) << x;
    }
}

// Eight points at once give each point's noise to the bit, in lanes and one at a time: a sweep of
// every cell's corners and insides over both signs, integer points, the largest fractions below
// one, values from 2^31 up, infinities, NaN and both zeros, eight at a time in every order.
TEST(PerlinNoise2D, EightPointsAtOnceGiveEachPointsBits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 255.0f, 256.0f, 0.99999994f, 255.99998f, 2147483520.0f,
                                 2147483648.0f, -2147483648.0f, 3e9f, inf, -inf, nan, 1e-40f, -1e-40f, 511.5f};
    for (float x = -300.0f; x < 300.0f; x += 7.37f)
        values.push_back(x);
    for (float x = 0.0f; x < 2.0f; x += 0.0613f)
        values.push_back(x);
    std::vector<std::pair<float, float>> points;
    // Each value is paired with itself and with every third one after it, wrapping at the end: 133
    // values give 133 * 45 = 5985 points.
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = 0; j < values.size(); j += 3)
            points.emplace_back(values[i], values[(i + j) % values.size()]);
    // The loop below reads full groups of eight, so 5985 points get 7 fillers; without them the
    // last group would run past the vector.
    while (points.size() % 8)
        points.emplace_back(0.5f, 0.25f);
    for (bool lanes : {true, false})
        for (size_t first = 0; first < points.size(); first += 8)
        {
            float x[8], y[8], got[8];
            for (int i = 0; i < 8; ++i)
            {
                x[i] = points[first + (size_t)i].first;
                y[i] = points[first + (size_t)i].second;
            }
            PerlinNoise2DEight(x, y, got, lanes);
            for (int i = 0; i < 8; ++i)
            {
                const float expected = PerlinNoise2D(x[i], y[i]);
                // Comparing bytes tells -0 from +0, which == treats as equal.
                ASSERT_EQ(0, std::memcmp(&expected, &got[i], sizeof expected))
                    << "noise at (" << x[i] << ", " << y[i] << ") " << (lanes ? "in lanes" : "one at a time") << ": "
                    << got[i] << " against " << expected;
            }
        }
}

// Returns a fixed force whatever the bounds and notes the time it was given, so a test can see
// which time reached the source.
struct ConstantWind : IWindSource
{
    Vector4f force;
    mutable float lastTime = -1.0f;
    Vector4f ComputeWindForce(const AABB&, float time) const override
    {
        lastTime = time;
        return force;
    }
};

TEST(WindSources, EmptyListGivesNoWind)
{
    EXPECT_TRUE(GetWindSourceList().IsEmpty());
    const AABB boxes[] = {AABB::zero, AABB(Vector3f(100, -5, 3), Vector3f(2, 2, 2))};
    for (const AABB& b : boxes)
        EXPECT_EQ(Vector4f(0, 0, 0, 0), ComputeWindAtBounds(b));
}

double FixedWindTime()
{
    return 12.5;
}

TEST(WindSources, SourcesSumInListOrder)
{
    ConstantWind a, b;
    a.force = Vector4f(1, 0, 0, 0.5f);
    b.force = Vector4f(0, 2, -1, 0.25f);
    WindSourceNode na, nb;
    na.source = &a;
    nb.source = &b;
    WindSourceList& list = GetWindSourceList();
    list.PushBack(na);
    list.PushBack(nb);
    SetWindTimeFunction(&FixedWindTime);
    // With no time argument the time comes from FixedWindTime. The components add up separately:
    // (1 + 0, 0 + 2, 0 - 1, 0.5 + 0.25).
    EXPECT_EQ(Vector4f(1, 2, -1, 0.75f), ComputeWindAtBounds(AABB::zero));
    EXPECT_EQ(12.5f, a.lastTime);
    list.Remove(na);
    EXPECT_FALSE(na.IsInList());
    EXPECT_EQ(Vector4f(0, 2, -1, 0.25f), ComputeWindAtBounds(AABB::zero, 3.0f));
    EXPECT_EQ(3.0f, b.lastTime);
    // The nodes are locals, so both must be unlinked before the test ends, or the shared list
    // would still refer to dead nodes.
    list.Clear();
    EXPECT_FALSE(nb.IsInList());
    EXPECT_TRUE(list.IsEmpty());
    SetWindTimeFunction(nullptr);
}
}  // namespace
