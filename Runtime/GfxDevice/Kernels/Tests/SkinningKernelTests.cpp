/*
 * Checks the skinning kernels of the kSkinKernels table, which blend one, two or four bones per
 * vertex. SkinCase builds random bones, source records and influences that fit one table entry.
 * One parameterised test holds the plain C++ kernel against a double-precision blend, and a second
 * holds the vector kernel against the plain one while varying alignment and watching for writes
 * past the end. The last test uses small numbers that can be followed by hand.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Kernels/SkinningKernels.h"
#include "Runtime/GfxDevice/Kernels/Tests/KernelTestData.h"

using namespace KernelTesting;

namespace
{
constexpr int kBoneCount = 32;

// Bones, source records and influences for one kernel and vertex count.
struct SkinCase
{
    const SkinKernelEntry& entry;
    int count;
    // Record length in floats: position 0 to 2, normal 3 to 5, tangent 6 to 9. It is declared
    // before source because members are initialised in declaration order and the size of source
    // depends on it.
    int recordFloats;
    // One matrix more than needed, which gives room to move the start up by at most 15 bytes to a
    // 16-byte boundary.
    std::vector<Matrix4x4f> boneStorage;
    Matrix4x4f* bones;
    GuardedBuffer source;
    std::vector<BoneInfluence4> influenceStorage;  // 32-byte records keep every layout aligned
    void* influences;

    SkinCase(const SkinKernelEntry& e, int vertexCount, int sourceMisalignment, unsigned seed)
        : entry(e), count(vertexCount), recordFloats(SkinVertexRecordSize(e.normals, e.tangents) / 4),
          boneStorage(kBoneCount + 1), source(size_t(vertexCount) * recordFloats * 4, sourceMisalignment),
          influenceStorage(vertexCount)
    {
        std::mt19937 rng(seed);
        // Matrices in the table are 16-byte aligned.
        uintptr_t base = reinterpret_cast<uintptr_t>(boneStorage.data());
        // A base with remainder 8 moves up by 8; the outer % 16 turns the 16 of an already aligned
        // base into 0.
        bones = reinterpret_cast<Matrix4x4f*>(base + (16 - base % 16) % 16);
        for (int b = 0; b < kBoneCount; ++b)
            bones[b] = RandomAffineMatrix(rng);

        float* src = source.floats();
        for (int v = 0; v < count; ++v)
        {
            float* record = src + v * recordFloats;
            FillRandom(rng, record, 3, 50.0f);
            if (e.normals)
                FillRandom(rng, record + 3, 3, 3.0f);  // random length, not unit
            if (e.tangents)
            {
                FillRandom(rng, record + 6, 3, 3.0f);
                record[9] = (v % 2) ? -1.0f : 1.0f;
            }
        }

        // The same storage is viewed as int32_t, BoneInfluence2 or BoneInfluence4, packed from its
        // start; one-bone influences for 7 vertices fill only the first 28 bytes.
        influences = influenceStorage.data();
        std::uniform_int_distribution<int> boneIndex(0, kBoneCount - 1);
        for (int v = 0; v < count; ++v)
        {
            if (e.bonesPerVertex == 1)
                static_cast<int32_t*>(influences)[v] = boneIndex(rng);
            else if (e.bonesPerVertex == 2)
            {
                BoneInfluence2& influence = static_cast<BoneInfluence2*>(influences)[v];
                for (int k = 0; k < 2; ++k)
                {
                    influence.weight[k] = Uniform(rng, 0.0f, 1.0f);  // sums need not be 1
                    influence.index[k] = boneIndex(rng);
                }
            }
            else
                for (int k = 0; k < 4; ++k)
                {
                    influenceStorage[v].weight[k] = Uniform(rng, 0.0f, 1.0f);
                    influenceStorage[v].index[k] = boneIndex(rng);
                }
        }
    }

    // Kernels are given this end pointer instead of a vertex count, so it has to lie a whole
    // number of records after the start.
    const void* SourceEnd() { return source.floats() + size_t(count) * recordFloats; }

    // The blended matrix of vertex v in double.
    void Blend(int v, double* m) const
    {
        for (int e = 0; e < 16; ++e)
            m[e] = 0.0;
        // Weights are applied as they are, without dividing by their sum. With weights 0.5 and
        // 0.25 on equal bones, the result is 0.75 times that bone, translation included.
        auto add = [&](int index, double w) {
            for (int e = 0; e < 16; ++e)
                m[e] += w * bones[index].m_Data[e];
        };
        if (entry.bonesPerVertex == 1)
            add(static_cast<const int32_t*>(influences)[v], 1.0);
        else if (entry.bonesPerVertex == 2)
        {
            const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(influences)[v];
            add(influence.index[0], influence.weight[0]);
            add(influence.index[1], influence.weight[1]);
        }
        else
            for (int k = 0; k < 4; ++k)
                add(influenceStorage[v].index[k], influenceStorage[v].weight[k]);
    }
};

class SkinKernels : public ::testing::TestWithParam<int>
{
};

TEST_P(SkinKernels, ReferenceFollowsTheBlendedMatrix)
{
    const SkinKernelEntry& entry = kSkinKernels[GetParam()];
    SkinCase data(entry, 7, 0, 5 + GetParam());
    std::vector<float> out(size_t(7) * data.recordFloats);
    entry.reference(data.bones, data.source.floats(), data.SourceEnd(), data.influences, out.data());
    for (int v = 0; v < 7; ++v)
    {
        double m[16], r[3];
        data.Blend(v, m);
        const float* in = data.source.floats() + v * data.recordFloats;
        const float* got = out.data() + v * data.recordFloats;
        std::vector<float> expected(data.recordFloats);
        TransformDouble(m, in, true, r);
        for (int i = 0; i < 3; ++i)
            expected[i] = float(r[i]);
        if (entry.normals)
        {
            // Normals go through the blended matrix itself, not its inverse transpose, and keep
            // whatever length comes out.
            TransformDouble(m, in + 3, false, r);
            for (int i = 0; i < 3; ++i)
                expected[3 + i] = float(r[i]);
        }
        if (entry.tangents)
        {
            TransformDouble(m, in + 6, false, r);
            for (int i = 0; i < 3; ++i)
                expected[6 + i] = float(r[i]);
            // The w component does not pass through the blend, so it must come back exactly even
            // when the weights do not sum to 1.
            expected[9] = in[9];
            EXPECT_EQ(in[9], got[9]) << "tangent w is copied";
        }
        EXPECT_TRUE(FloatsNear(expected.data(), got, data.recordFloats, 1e-4)) << entry.name << " vertex " << v;
    }
}

TEST_P(SkinKernels, VectorKernelMatchesReferenceExactlyCountRecords)
{
    const SkinKernelEntry& entry = kSkinKernels[GetParam()];
    for (int count : kVertexCounts)
        for (int misalignment : {0, 4})
        {
            SkinCase data(entry, count, misalignment, 1000 + count + GetParam());
            const size_t bytes = size_t(count) * data.recordFloats * 4;
            std::vector<float> expected(bytes / 4);
            entry.reference(data.bones, data.source.floats(), data.SourceEnd(), data.influences, expected.data());

            GuardedBuffer out(bytes, misalignment);
            entry.kernel(data.bones, data.source.floats(), data.SourceEnd(), data.influences, out.data());
            EXPECT_TRUE(FloatsNear(expected.data(), out.floats(), bytes / 4))
                << entry.name << " count " << count << " misaligned by " << misalignment;
            EXPECT_TRUE(out.GuardIntact()) << entry.name << " wrote past " << count << " records";
            // The tangent flag in the loop condition skips the loop for records without float 9.
            // The sign is compared exactly because the tolerance above would accept a small error.
            for (int v = 0; entry.tangents && v < count; ++v)
            {
                ASSERT_EQ(data.source.floats()[v * data.recordFloats + 9], out.floats()[v * data.recordFloats + 9])
                    << entry.name << " tangent w of vertex " << v;
            }
        }
}

// The range excludes 9, so the parameters are table rows 0 to 8. GoogleTest needs the generated
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllNine, SkinKernels, ::testing::Range(0, 9),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kSkinKernels[info.param].name); });

TEST(SkinKernels, EqualWeightsOfOneMatrixMatchOneBoneAndUnitWeightsDoubleTheTranslation)
{
    alignas(16) Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(10.0f, -4.0f, 2.0f));
    bones[0].Get(0, 0) = 2.0f;
    bones[0].Get(1, 2) = 0.5f;
    // With equal bones, weights that sum to 1 have to give the one-bone result. The weights 0.5
    // and 0.25 used below are exact in binary, so they bring no rounding of their own.
    bones[1] = bones[0];
    const float source[10] = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    const int32_t oneIndex = 1;
    const BoneInfluence2 half = {{0.5f, 0.5f}, {0, 1}};
    const BoneInfluence2 unit = {{1.0f, 1.0f}, {0, 1}};
    alignas(16) BoneInfluence4 quarter = {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 0, 1}};

    for (bool useReference : {false, true})
    {
        auto pick = [&](int bones, bool n, bool t) {
            const SkinKernelEntry& e = GetSkinKernelEntry(bones, n, t);
            return useReference ? e.reference : e.kernel;
        };
        float one[10], two[10], four[10], doubled[10];
        pick(1, true, true)(bones, source, source + 10, &oneIndex, one);
        pick(2, true, true)(bones, source, source + 10, &half, two);
        pick(4, true, true)(bones, source, source + 10, &quarter, four);
        // (2*1 + 10, 2 + 0.5*3 - 4, 3 + 2) worked out by hand.
        EXPECT_FLOAT_EQ(12.0f, one[0]);
        EXPECT_FLOAT_EQ(-0.5f, one[1]);
        EXPECT_FLOAT_EQ(5.0f, one[2]);
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_FLOAT_EQ(one[i], two[i]) << i;
            EXPECT_FLOAT_EQ(one[i], four[i]) << i;
        }
        EXPECT_EQ(-1.0f, one[9]);

        // Without normals and tangents a record is 3 floats, so the end pointer is source + 3 and
        // only the first three floats of doubled are compared.
        pick(2, false, false)(bones, source, source + 3, &unit, doubled);
        // Both matrices summed: the linear part and the translation both double.
        EXPECT_FLOAT_EQ(2.0f * 12.0f, doubled[0]);
        EXPECT_FLOAT_EQ(2.0f * -0.5f, doubled[1]);
        EXPECT_FLOAT_EQ(2.0f * 5.0f, doubled[2]);
    }
}
}  // namespace
