/*
 * Checks the three sprite kernels, which turn 5-float source vertices of position and UV into
 * records for batching. The parameterised test sends the output of both kernels of a table entry
 * through the same checks against values worked out from the matrix, so each is tested on its own.
 * The last test calls the full kernels with an identity matrix, where normal and tangent are known
 * constants.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Kernels/SpriteKernels.h"
#include "Runtime/GfxDevice/Kernels/Tests/KernelTestData.h"

using namespace KernelTesting;

namespace
{
// Four different bytes, so a changed byte order would fail the memcmp.
constexpr uint32_t kColor = 0xC0804020u;

class SpriteKernels : public ::testing::TestWithParam<int>
{
};

// Offsets in the output record: normal and colour, UV and tangent (-1: absent).
struct SpriteLayout
{
    int normal, color, uv, tangent;
};
// Indexed like kSpriteKernels, so the rows must keep that table's order. UV is the last field of
// the first two records, which end at 24 and 32 bytes; the full record ends at 36 + 16 = 52.
constexpr SpriteLayout kLayouts[3] = {{-1, 12, 16, -1}, {12, -1, 24, -1}, {12, 24, 28, 36}};

TEST_P(SpriteKernels, KernelsWriteTheLayoutAndMatchTheReference)
{
    const SpriteKernelEntry& entry = kSpriteKernels[GetParam()];
    const SpriteLayout& layout = kLayouts[GetParam()];
    for (int count : kVertexCounts)
        for (int misalignment : {0, 4})
        {
            std::mt19937 rng(40 + count + GetParam());
            Matrix4x4f world = RandomAffineMatrix(rng);
            GuardedBuffer source(size_t(count) * kSpriteSourceVertexSize, misalignment);
            FillRandom(rng, source.floats(), size_t(count) * 5, 40.0f);
            const unsigned char* end = source.data() + source.size();

            std::vector<unsigned char> expected(size_t(count) * entry.outputSize);
            entry.reference(source.data(), end, &world, expected.data(), kColor);
            GuardedBuffer out(expected.size(), misalignment);
            entry.kernel(source.data(), end, &world, out.data(), kColor);
            EXPECT_TRUE(out.GuardIntact()) << entry.name << " wrote past " << count << " records";

            double m[16];
            for (int e = 0; e < 16; ++e)
                m[e] = world[e];
            for (int v = 0; v < count; ++v)
                for (const unsigned char* record : {expected.data() + size_t(v) * entry.outputSize,
                                                    out.data() + size_t(v) * entry.outputSize})
                {
                    const float* in = source.floats() + v * 5;
                    double r[3];
                    TransformDouble(m, in, true, r);
                    float got[4], want[4] = {float(r[0]), float(r[1]), float(r[2]), 0.0f};
                    std::memcpy(got, record, 12);
                    ASSERT_TRUE(FloatsNear(want, got, 3, 1e-4)) << entry.name << " position of vertex " << v;
                    ASSERT_EQ(0, std::memcmp(record + layout.uv, in + 3, 8)) << entry.name << " UV";
                    if (layout.color >= 0)
                    {
                        ASSERT_EQ(0, std::memcmp(record + layout.color, &kColor, 4)) << entry.name << " colour";
                    }
                    if (layout.normal >= 0)
                    {
                        std::memcpy(got, record + layout.normal, 12);
                        // The normal is the negated third column of the matrix, that is the
                        // object's -Z axis carried to world space, without normalising. Negation
                        // and copying do not round, so the comparison can be exact.
                        ASSERT_EQ(-world[8], got[0]);
                        ASSERT_EQ(-world[9], got[1]);
                        ASSERT_EQ(-world[10], got[2]);
                    }
                    if (layout.tangent >= 0)
                    {
                        std::memcpy(got, record + layout.tangent, 16);
                        // The tangent is the first column, the object's X axis, copied with its
                        // scale, and w is fixed at -1.
                        ASSERT_EQ(world[0], got[0]);
                        ASSERT_EQ(world[1], got[1]);
                        ASSERT_EQ(world[2], got[2]);
                        ASSERT_EQ(-1.0f, got[3]);
                    }
                }
        }
}

INSTANTIATE_TEST_SUITE_P(AllThree, SpriteKernels, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kSpriteKernels[info.param].name); });

TEST(SpriteKernels, FullKernelWithIdentityWritesTheFixedNormalAndTangent)
{
    const float source[10] = {1, 2, 3, 0.5f, 0.25f, -4, 5, 6, 1, 0};
    Matrix4x4f identity;
    identity.SetIdentity();
    for (SpriteKernel kernel : {TransformSpriteFullNEON, TransformSpriteFullScalar})
    {
        // Two records of 13 floats: position 0 to 2, normal 3 to 5, colour 6, UV 7 and 8, tangent
        // 9 to 12. The second vertex starts at out[13] with x = -4.
        float out[26];
        kernel(source, source + 10, &identity, out, kColor);
        for (int v = 0; v < 2; ++v)
        {
            const float* record = out + v * 13;
            EXPECT_EQ(source[v * 5], record[0]);
            // Negating a zero gives -0, which compares equal to 0.0f, so the sign of the zero does
            // not matter here.
            EXPECT_EQ(0.0f, record[3]);
            EXPECT_EQ(0.0f, record[4]);
            EXPECT_EQ(-1.0f, record[5]);
            EXPECT_EQ(1.0f, record[9]);
            EXPECT_EQ(0.0f, record[10]);
            EXPECT_EQ(0.0f, record[11]);
            EXPECT_EQ(-1.0f, record[12]);
        }
    }
}
}  // namespace
