/*
 * Tests the kernels of kBatchKernels in two stages: the plain reference is compared with a
 * double-precision transform, then the vector kernel with the reference. BatchCase builds random
 * interleaved input and hides the two call signatures, so both tests need little more than an
 * entry. In these two, transformed fields get a tolerance while copied ones must match exactly. A
 * last test runs one fixed vertex whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Kernels/BatchingKernels.h"
#include "Runtime/GfxDevice/Kernels/Tests/KernelTestData.h"

using namespace KernelTesting;

namespace
{
// An interleaved source: position, [normal], extras, [tangent], then 8 bytes of another channel
// the kernels must step over.
struct BatchCase
{
    // Held by reference, so the entry must outlive the case. Its family decides the channels: 0
    // has the position only, 1 adds a normal, 2 adds a normal and a tangent.
    const BatchKernelEntry& entry;
    int count;
    int stride;
    // Members are initialised in the order of declaration, so this must stay above tangentOffset,
    // which is computed from it. Family 2 with 20 extra bytes gives 24 and 44.
    int extrasOffset;
    int tangentOffset;
    GuardedBuffer source;
    Matrix4x4f world;

    BatchCase(const BatchKernelEntry& e, int vertexCount, int misalignment, unsigned seed)
        : entry(e), count(vertexCount), stride(Stride(e)), extrasOffset(e.family >= 1 ? 24 : 12),
          tangentOffset(extrasOffset + e.extraBytes), source(size_t(vertexCount) * Stride(e), misalignment)
    {
        std::mt19937 rng(seed);
        world = RandomAffineMatrix(rng);
        unsigned char* base = source.data();
        for (int v = 0; v < count; ++v)
        {
            unsigned char* vertex = base + size_t(v) * stride;
            float f[4];
            FillRandom(rng, f, 3, 30.0f);
            std::memcpy(vertex, f, 12);
            // Drawn for each family, but stored only where the vertex has a normal.
            FillRandom(rng, f, 3, 2.0f);
            if (e.family >= 1)
                std::memcpy(vertex + 12, f, 12);
            // Random bytes rather than sensible floats: a kernel that ran the extras through
            // arithmetic instead of copying them would be likely to change some.
            for (int b = 0; b < e.extraBytes; ++b)
                vertex[extrasOffset + b] = static_cast<unsigned char>(rng());
            if (e.family == 2)
            {
                FillRandom(rng, f, 3, 2.0f);
                // Vertices 0, 3, 6 and so on get -1 and the others 1, so a kernel that wrote a
                // constant w would fail as soon as there are two vertices.
                f[3] = (v % 3 == 0) ? -1.0f : 1.0f;
                std::memcpy(vertex + tangentOffset, f, 16);
            }
            // These bytes make the stride larger than the fields the kernels use. A kernel
            // stepping by the packed size would read the wrong place from the second vertex on.
            std::memset(vertex + stride - 8, 0x77, 8);
        }
    }
    // Family 2 with 20 extra bytes gives 12 + 12 + 20 + 16 + 8 = 68. It is static because the
    // constructor needs it while members are still being initialised.
    static int Stride(const BatchKernelEntry& e) { return 12 + (e.family >= 1 ? 12 : 0) + e.extraBytes + (e.family == 2 ? 16 : 0) + 8; }

    void Run(bool reference, void* destination)
    {
        const unsigned char* begin = source.data();
        const unsigned char* end = begin + size_t(count) * stride;
        // Family 2 kernels take one more argument, the tangent pointer, and sit in their own entry
        // fields. Extras and tangent are passed as addresses within the first vertex; the one
        // stride leads from there to the later vertices.
        if (entry.family == 2)
            (reference ? entry.tangentReference : entry.tangentKernel)(begin, end, begin + extrasOffset, &world,
                                                                       destination, stride, begin + tangentOffset);
        else
            (reference ? entry.reference : entry.kernel)(begin, end, begin + extrasOffset, &world, destination,
                                                         stride);
    }
};

class BatchKernels : public ::testing::TestWithParam<int>
{
};

TEST_P(BatchKernels, ReferenceTransformsAndCopiesExtrasUnchanged)
{
    const BatchKernelEntry& entry = kBatchKernels[GetParam()];
    BatchCase data(entry, 7, 0, 20 + GetParam());
    const int outSize = BatchOutputRecordSize(entry.family, entry.extraBytes);
    std::vector<unsigned char> out(size_t(7) * outSize);
    data.Run(true, out.data());
    // Working in double keeps the rounding of the expected values far below the 1e-4 tolerance, so
    // a failure points to the kernel's result.
    double m[16];
    for (int e = 0; e < 16; ++e)
        m[e] = data.world[e];
    for (int v = 0; v < 7; ++v)
    {
        const unsigned char* in = data.source.data() + size_t(v) * data.stride;
        const unsigned char* got = out.data() + size_t(v) * outSize;
        float inFloats[4], gotFloats[4], expected[3];
        double r[3];
        // Compares one transformed xyz triple, given its offsets in the source and output records.
        // point is true for the position alone, since normal and tangent must ignore the
        // translation.
        auto check = [&](int inOffset, int outOffset, bool point, const char* what) {
            std::memcpy(inFloats, in + inOffset, 12);
            std::memcpy(gotFloats, got + outOffset, 12);
            TransformDouble(m, inFloats, point, r);
            for (int i = 0; i < 3; ++i)
                expected[i] = float(r[i]);
            EXPECT_TRUE(FloatsNear(expected, gotFloats, 3, 1e-4)) << entry.name << " " << what << " of vertex " << v;
        };
        check(0, 0, true, "position");
        // Running offset in the packed output record. With a normal and 20 extra bytes it goes 12,
        // 24, 44, and the tangent is checked at 44.
        int at = 12;
        if (entry.family >= 1)
        {
            check(12, 12, false, "normal");
            at = 24;
        }
        EXPECT_EQ(0, std::memcmp(in + data.extrasOffset, got + at, entry.extraBytes)) << entry.name << " extras";
        at += entry.extraBytes;
        if (entry.family == 2)
        {
            check(data.tangentOffset, at, false, "tangent");
            // The tangent's w is compared as raw bytes, because it is copied and not computed.
            EXPECT_EQ(0, std::memcmp(in + data.tangentOffset + 12, got + at + 12, 4)) << entry.name << " tangent w";
        }
    }
}

TEST_P(BatchKernels, VectorKernelMatchesReferenceExactlyCountRecords)
{
    const BatchKernelEntry& entry = kBatchKernels[GetParam()];
    const int outSize = BatchOutputRecordSize(entry.family, entry.extraBytes);
    for (int count : kVertexCounts)
        for (int misalignment : {0, 4})
        {
            // The seed changes with count and entry, so the cases do not all share one data set,
            // yet a failing case can be repeated.
            BatchCase data(entry, count, misalignment, 300 + count + GetParam());
            std::vector<unsigned char> expected(size_t(count) * outSize);
            data.Run(true, expected.data());
            // Sized for exactly count records, so a store running past the last one lands beyond
            // the buffer's data, where GuardIntact is asked to look.
            GuardedBuffer out(expected.size(), misalignment);
            data.Run(false, out.data());
            // EXPECT lets the record comparison go on after an overrun, while the ASSERTs below
            // end the test at the first bad vertex.
            EXPECT_TRUE(out.GuardIntact()) << entry.name << " wrote past " << count << " records";
            for (int v = 0; v < count; ++v)
            {
                const unsigned char* e = expected.data() + size_t(v) * outSize;
                const unsigned char* g = out.data() + size_t(v) * outSize;
                // Bytes of position and normal at the front of a record, compared as 6 floats with
                // a normal and 3 without.
                const int transformedFront = entry.family >= 1 ? 24 : 12;
                ASSERT_TRUE(FloatsNear(reinterpret_cast<const float*>(e), reinterpret_cast<const float*>(g),
                                       transformedFront / 4))
                    << entry.name << " vertex " << v << " of " << count;
                ASSERT_EQ(0, std::memcmp(e + transformedFront, g + transformedFront, entry.extraBytes))
                    << entry.name << " extras of vertex " << v;
                if (entry.family == 2)
                {
                    float et[4], gt[4];
                    std::memcpy(et, e + transformedFront + entry.extraBytes, 16);
                    std::memcpy(gt, g + transformedFront + entry.extraBytes, 16);
                    ASSERT_TRUE(FloatsNear(et, gt, 3)) << entry.name << " tangent of vertex " << v;
                    // No tolerance for w, unlike the three transformed components above.
                    ASSERT_EQ(et[3], gt[3]) << entry.name << " tangent w of vertex " << v;
                }
            }
        }
}

// Range leaves out its end, so the indices run from 0 to 17. Each case is named after its kernel,
// which requires the names to be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(AllEighteen, BatchKernels, ::testing::Range(0, 18),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kBatchKernels[info.param].name); });

TEST(BatchKernels, TwentyExtraBytesAreColourAndBothUVsCopiedUnchanged)
{
    // One vertex: position, normal, colour, UV0, UV1, tangent.
    struct Vertex
    {
        float position[3], normal[3];
        uint32_t color;
        float uv0[2], uv1[2];
        float tangent[4];
    };
    // With a pure translation by (5, 6, 7) the position becomes (6, 8, 10), the tangent direction
    // stays (1, 0, 0), and small whole numbers like these are exact in float.
    const Vertex source = {{1, 2, 3}, {0, 0, 1}, 0x80FF4020u, {0.25f, 0.75f}, {-1.5f, 2.5f}, {1, 0, 0, -1}};
    Matrix4x4f world;
    world.SetTranslate(Vector3f(5, 6, 7));
    for (const BatchKernelEntry* entry : {&GetBatchKernelEntry(1, 20), &GetBatchKernelEntry(2, 20)})
    {
        unsigned char out[68];
        if (entry->family == 2)
            entry->tangentKernel(&source, &source + 1, &source.color, &world, out, sizeof(Vertex), source.tangent);
        else
            entry->kernel(&source, &source + 1, &source.color, &world, out, sizeof(Vertex));
        float position[3];
        std::memcpy(position, out, 12);
        EXPECT_EQ(6.0f, position[0]);
        EXPECT_EQ(8.0f, position[1]);
        EXPECT_EQ(10.0f, position[2]);
        // The 20 bytes from color on cover colour (4), uv0 (8) and uv1 (8), which lie next to each
        // other in Vertex. In the output they follow position and normal, at byte 24.
        EXPECT_EQ(0, std::memcmp(out + 24, &source.color, 20)) << entry->name;
        if (entry->family == 2)
        {
            float tangent[4];
            // The tangent follows the extras, at 24 + 20 = 44.
            std::memcpy(tangent, out + 44, 16);
            EXPECT_EQ(1.0f, tangent[0]);
            EXPECT_EQ(-1.0f, tangent[3]) << entry->name;
        }
    }
}
}  // namespace
