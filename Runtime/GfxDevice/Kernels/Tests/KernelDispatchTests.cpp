/*
 * Checks the functions that choose a kernel and hand it its data: vertex batching, sprite batching
 * and job-based skinning. The batching test builds random channel data, lays it out as each table
 * row says, and compares the packed output with a double-precision transform. The sprite and
 * skinning tests compare the dispatcher's output with the plain C++ kernel it is expected to
 * match. The refusal tests look at the return value, the untouched destination and the number of
 * captured log messages. The random generators have fixed seeds, so a run can be repeated.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/Kernels/BatchingDispatch.h"
#include "Runtime/GfxDevice/Kernels/SkinningDispatch.h"
#include "Runtime/GfxDevice/Kernels/SkinningKernels.h"
#include "Runtime/GfxDevice/Kernels/SpriteKernels.h"
#include "Runtime/GfxDevice/Kernels/Tests/KernelTestData.h"

using namespace KernelTesting;

namespace
{
// Channel order of the batched record and the channel sizes.
enum Channel
{
    // The order matters twice: the bit 1 << channel selects a channel in a layout's mask, and the
    // output record is read back in this order.
    kPosition,
    kNormal,
    kColor,
    kUV0,
    kUV1,
    kTangent,
    kChannelCount
};
// Indexed by Channel, in bytes; with all six channels one output record is 12 + 12 + 4 + 8 + 8 +
// 16 = 60 bytes.
constexpr int kChannelSize[kChannelCount] = {12, 12, 4, 8, 8, 16};

// Per-channel source data for a few vertices, laid out on request.
struct MeshData
{
    int count;
    std::vector<unsigned char> values[kChannelCount];  // count x size, unpacked
    explicit MeshData(int vertexCount, unsigned seed) : count(vertexCount)
    {
        std::mt19937 rng(seed);
        for (int c = 0; c < kChannelCount; ++c)
        {
            values[c].resize(size_t(count) * kChannelSize[c]);
            // Colour and UV are opaque bytes here: a bit pattern that is NaN as a float does no
            // harm, because the test compares them with memcmp.
            if (c == kColor || c == kUV0 || c == kUV1)
                for (unsigned char& b : values[c])
                    b = static_cast<unsigned char>(rng());
            else
                for (int v = 0; v < count; ++v)
                {
                    float f[4];
                    FillRandom(rng, f, 4, 10.0f);
                    // The fourth float reaches the mesh only for tangents: the copy below takes 12
                    // bytes for positions and normals and 16 for tangents. Its sign alternates
                    // from vertex to vertex, so a constant w would be noticed.
                    f[3] = (v % 2) ? -1.0f : 1.0f;
                    std::memcpy(&values[c][size_t(v) * kChannelSize[c]], f, kChannelSize[c]);
                }
        }
    }
};

// A layout case: which channels are present, the byte order inside one interleaved vertex
// (offsets, or -1 for a separate array per channel), and the other-stream flag.
struct LayoutCase
{
    const char* name;
    unsigned mask;
    int offsets[kChannelCount];
    int stride;  // 0: separate arrays
    bool otherStream;
};
constexpr unsigned kAll = 0x3F;
// The rows vary gaps and order: "interleaved all" uses 60 of its 64 bytes, the position and UV row
// leaves bytes 12 to 15 and 24 to 27 unused, and the last three rows move a channel or leave the
// normal out. The output record must stay packed in enum order in each case.
const LayoutCase kLayouts[] = {
    {"interleaved all", kAll, {0, 12, 24, 28, 36, 44}, 64, false},
    {"interleaved positions and UV", 1u << kPosition | 1u << kUV0, {0, -1, -1, 16, -1, -1}, 28, false},
    {"interleaved with normal and colour", 1u << kPosition | 1u << kNormal | 1u << kColor, {0, 12, 24, -1, -1, -1}, 28, false},
    {"separate arrays", kAll, {-1, -1, -1, -1, -1, -1}, 0, false},
    {"interleaved, flagged other stream", kAll, {0, 12, 24, 28, 36, 44}, 64, true},
    {"second UV before first", kAll, {0, 12, 24, 36, 28, 44}, 60, false},
    {"normal not after position", kAll, {16, 0, 28, 32, 40, 48}, 64, false},
    {"tangent without normal", 1u << kPosition | 1u << kColor | 1u << kTangent, {0, -1, 12, -1, -1, 16}, 32, false},
};

TEST(TransformVerticesForBatching, EveryLayoutGivesThePackedTransformedRecords)
{
    for (const LayoutCase& layout : kLayouts)
        for (int count : {1, 7})
        {
            MeshData mesh(count, 77 + count);
            std::mt19937 rng(9);
            Matrix4x4f world = RandomAffineMatrix(rng);

            // Separate arrays have stride 0, and the 1 keeps the vector from being empty although
            // nothing is then read from it. Padding between channels stays zero.
            std::vector<unsigned char> interleaved(size_t(count) * (layout.stride ? layout.stride : 1));
            BatchChannelSource* slots[kChannelCount];
            BatchVertexChannels channels;
            slots[kPosition] = &channels.position;
            slots[kNormal] = &channels.normal;
            slots[kColor] = &channels.color;
            slots[kUV0] = &channels.uv0;
            slots[kUV1] = &channels.uv1;
            slots[kTangent] = &channels.tangent;
            int outSize = 0;
            for (int c = 0; c < kChannelCount; ++c)
            {
                if (!(layout.mask & (1u << c)))
                    continue;
                outSize += kChannelSize[c];
                if (layout.stride == 0)
                    *slots[c] = {mesh.values[c].data(), kChannelSize[c]};
                else
                {
                    // Interleaved channels share one stride and differ only in the start pointer:
                    // vertex 2 of a channel at offset 28 with stride 64 begins at byte 156.
                    for (int v = 0; v < count; ++v)
                        std::memcpy(&interleaved[size_t(v) * layout.stride + layout.offsets[c]],
                                    &mesh.values[c][size_t(v) * kChannelSize[c]], kChannelSize[c]);
                    *slots[c] = {interleaved.data() + layout.offsets[c], layout.stride};
                }
            }

            // Sized to exactly count packed records, so a kernel that emitted an extra record
            // would run into the guard.
            GuardedBuffer out(size_t(count) * outSize, 0);
            EXPECT_EQ(count, TransformVerticesForBatching(channels, world, out.data(), count, layout.otherStream));
            EXPECT_TRUE(out.GuardIntact()) << layout.name;

            double m[16];
            for (int e = 0; e < 16; ++e)
                m[e] = world[e];
            // This pointer advances by the size of each present channel, so a missing or misplaced
            // channel also shifts the comparisons after it.
            const unsigned char* record = out.data();
            for (int v = 0; v < count; ++v)
                for (int c = 0; c < kChannelCount; ++c)
                {
                    if (!(layout.mask & (1u << c)))
                        continue;
                    const unsigned char* in = &mesh.values[c][size_t(v) * kChannelSize[c]];
                    if (c == kPosition || c == kNormal || c == kTangent)
                    {
                        float inFloats[4], got[4], want[3];
                        double r[3];
                        std::memcpy(inFloats, in, kChannelSize[c]);
                        std::memcpy(got, record, kChannelSize[c]);
                        // Only positions take the translation; normals and tangents go through the
                        // 3x3 part and are not renormalised.
                        TransformDouble(m, inFloats, c == kPosition, r);
                        for (int i = 0; i < 3; ++i)
                            want[i] = float(r[i]);
                        EXPECT_TRUE(FloatsNear(want, got, 3, 1e-4)) << layout.name << " channel " << c << " vertex " << v;
                        if (c == kTangent)
                        {
                            EXPECT_EQ(inFloats[3], got[3]) << layout.name << " tangent w";
                        }
                    }
                    else
                        EXPECT_EQ(0, std::memcmp(in, record, kChannelSize[c])) << layout.name << " channel " << c;
                    record += kChannelSize[c];
                }
        }
}

// Four flag pairs lead to three kernels: a tangent asked for without a normal falls back to the
// 24-byte colour record.
TEST(TransformSpriteVerticesForBatching, FlagsPickTheKernel)
{
    struct FlagCase
    {
        bool normal, tangent;
        SpriteKernel expected;
        int outputSize;
    };
    const FlagCase cases[] = {
        {true, true, TransformSpriteFullScalar, 52},
        {true, false, TransformSpriteNormalScalar, 32},
        {false, true, TransformSpriteColorScalar, 24},
        {false, false, TransformSpriteColorScalar, 24},
    };
    std::mt19937 rng(3);
    Matrix4x4f world = RandomAffineMatrix(rng);
    float source[15];
    FillRandom(rng, source, 15, 5.0f);
    for (const FlagCase& flags : cases)
    {
        std::vector<unsigned char> expected(3 * flags.outputSize);
        flags.expected(source, source + 15, &world, expected.data(), 0x11223344u);
        GuardedBuffer out(expected.size(), 0);
        TransformSpriteVerticesForBatching(out.data(), world, sizeof(source), source, 0x11223344u, flags.normal,
                                           flags.tangent);
        EXPECT_TRUE(out.GuardIntact()) << flags.normal << flags.tangent;
        EXPECT_TRUE(FloatsNear(reinterpret_cast<const float*>(expected.data()), out.floats(), expected.size() / 4))
            << flags.normal << flags.tangent;
    }
}

// A small two-bone job with positions and normals.
struct SkinJobData
{
    alignas(16) Matrix4x4f bones[4];
    float source[3 * 6];
    float destination[3 * 6];
    BoneInfluence2 influences[3];
    // The job points into this object's own arrays, so a copy would still refer to the original's;
    // the tests construct it in place.
    SkinVerticesJob job;
    SkinJobData()
    {
        std::mt19937 rng(8);
        for (Matrix4x4f& bone : bones)
            bone = RandomAffineMatrix(rng);
        FillRandom(rng, source, 18, 4.0f);
        // The indices are {0, 3}, {1, 2} and {2, 1}, all below the bone count of 4. The weights
        // add up to 0.9, so a kernel that normalised them would differ from the reference.
        for (int v = 0; v < 3; ++v)
            influences[v] = {{0.6f, 0.3f}, {v, 3 - v}};
        // A marker value for DestinationUntouched, which compares exactly: one changed float is
        // enough to report a write.
        std::fill(std::begin(destination), std::end(destination), 123.0f);
        job.bones = bones;
        job.boneCount = 4;
        job.source = source;
        job.destination = destination;
        job.vertexCount = 3;
        job.influences = influences;
        job.bonesPerVertex = 2;
        job.normals = true;
    }
    bool DestinationUntouched() const
    {
        for (float f : destination)
            if (f != 123.0f)
                return false;
        return true;
    }
};

TEST(SkinVerticesDispatch, RunsTheKernelOfTheJobsChannelsAndBones)
{
    SkinJobData data;
    ASSERT_TRUE(SkinVerticesDispatch(data.job));
    float expected[18];
    Skin2BonesNormalsScalar(data.bones, data.source, data.source + 18, data.influences, expected);
    EXPECT_TRUE(FloatsNear(expected, data.destination, 18));
}

TEST(SkinVerticesDispatch, RefusesTangentsWithoutNormals)
{
    CoreTesting::LogCapture log;
    SkinJobData data;
    data.job.normals = false;
    data.job.tangents = true;
    EXPECT_FALSE(SkinVerticesDispatch(data.job));
    EXPECT_TRUE(data.DestinationUntouched());
    EXPECT_EQ(1, log.Count("tangents are skinned only together with normals"));
}

TEST(SkinVerticesDispatch, BadBoneIndexRefusedAndLoggedOncePerChange)
{
    struct BadIndexCase
    {
        int vertex, slot, index;
        const char* text;
    };
    // Valid indices run from 0 to boneCount - 1. The rows take the first index past the end, a
    // negative one and a far one, in both influence slots and at the first, middle and last
    // vertex.
    const BadIndexCase cases[] = {
        {2, 1, 4, "vertex 2 uses bone index 4, but the mesh has 4 bones"},
        {0, 0, -1, "vertex 0 uses bone index -1, but the mesh has 4 bones"},
        {1, 0, 1000, "vertex 1 uses bone index 1000, but the mesh has 4 bones"},
    };
    for (const BadIndexCase& bad : cases)
    {
        CoreTesting::LogCapture log;
        SkinJobData data;
        data.influences[bad.vertex].index[bad.slot] = bad.index;
        EXPECT_FALSE(SkinVerticesDispatch(data.job)) << bad.text;
        EXPECT_FALSE(SkinVerticesDispatch(data.job)) << bad.text;
        EXPECT_TRUE(data.DestinationUntouched()) << bad.text;
        // Checked once for unchanged data: one message for the two calls.
        EXPECT_EQ(1, log.Count(bad.text)) << bad.text;
    }

    // Index 4 becomes valid when the skeleton grows to five bones: the check runs again.
    CoreTesting::LogCapture log;
    SkinJobData data;
    alignas(16) Matrix4x4f fiveBones[5];
    std::copy(std::begin(data.bones), std::end(data.bones), fiveBones);
    // The fifth bone repeats bone 0, so index 4 refers to an initialised matrix once the job is
    // extended.
    fiveBones[4] = fiveBones[0];
    data.influences[2].index[1] = 4;
    EXPECT_FALSE(SkinVerticesDispatch(data.job));
    data.job.bones = fiveBones;
    data.job.boneCount = 5;
    EXPECT_TRUE(SkinVerticesDispatch(data.job));

    // Data rewritten in place is checked again once the caller says so.
    data.influences[0].index[0] = 7;
    // The influence pointer and the counts are the same as in the call that just succeeded, so
    // nothing in the job's fields set here shows the edit. This call is what makes the dispatcher
    // look at the indices again.
    data.job.InfluencesChanged();
    EXPECT_FALSE(SkinVerticesDispatch(data.job));
    EXPECT_EQ(1, log.Count("vertex 0 uses bone index 7, but the mesh has 5 bones"));
}
}  // namespace
