// CPU deformation of skinned vertices against a plain reference loop written here: random
// meshes and bone matrices for 1, 2 and 4 bones per vertex and each channel set, in the packed
// layout the vector kernels take and in a wider layout only the scalar kernels take; then the
// blend-shape frames and their weights.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/BlendShapeData.h"
#include "Runtime/Camera/Renderers/SkinningDeform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"

namespace
{
// One vertex format to test. The position takes the first 12 bytes of a record, and the fields say
// what follows it; MakeFixture turns them into offsets and a stride.
struct Layout
{
    const char* name;
    // A normal adds 12 bytes and a tangent 16, so a record with both and no padding is 40 bytes.
    bool normals, tangents;
    // Bytes between records beyond the channels; non-zero keeps the vector kernels out.
    int padding;
};

// Four weights, then four bone indices, 32 bytes in all. MakeFixture copies it byte for byte as
// the four-bone record, so the order and size of the fields are part of the input format.
struct Influence4
{
    // MakeFixture scales these to a sum of 1; weight[k] belongs to index[k].
    float weight[4];
    int index[4];
};

// Owns the buffers of one mesh. InfoFor hands out raw pointers into them, so a fixture must
// outlive its SkinMeshInfo and its vectors must not reallocate in between.
struct Fixture
{
    int stride = 0, normalOffset = 0, tangentOffset = 0;
    std::vector<unsigned char> input, output;
    std::vector<Matrix4x4f> bones;
    // The full four-bone form, read by ReferenceBlend whatever the bone count. The kernels read
    // packedInfluences instead, so a test that edits one must bring the other in line.
    std::vector<Influence4> influences;
    std::vector<unsigned char> packedInfluences;
};

// The generator comes by reference so that each draw advances it; a copy would repeat the same
// number.
float Uniform(std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Random affine bone matrices, random vertices and influences; influences in the form
// bonesPerVertex takes (the two-bone form renormalised as the mesh hands it out).
Fixture MakeFixture(const Layout& layout, int bonesPerVertex, int vertexCount, int boneCount, unsigned seed)
{
    // Everything random below comes from this one generator, so a failing mesh can be built again
    // from its seed. Adding or moving a draw changes all the values after it.
    std::mt19937 random(seed);
    Fixture f;
    f.normalOffset = 12;
    // Tangents follow the normals at byte 24, or the position at byte 12 when there are no
    // normals.
    f.tangentOffset = layout.normals ? 24 : 12;
    // With normals, tangents and 8 bytes of padding this gives 12 + 12 + 16 + 8 = 48.
    f.stride = 12 + (layout.normals ? 12 : 0) + (layout.tangents ? 16 : 0) + layout.padding;
    f.input.resize(size_t(f.stride) * vertexCount);
    // Fills whole records as floats, padding included, which needs a stride divisible by 4.
    for (float* p = reinterpret_cast<float*>(f.input.data()); p < reinterpret_cast<float*>(f.input.data() + f.input.size()); ++p)
        *p = Uniform(random, -2.0f, 2.0f);
    f.bones.resize(size_t(boneCount));
    for (Matrix4x4f& m : f.bones)
    {
        for (int i = 0; i < 16; ++i)
            m.m_Data[i] = Uniform(random, -1.5f, 1.5f);
        // The matrices are stored by column, so elements 3, 7, 11 and 15 form the bottom row.
        // Setting it to 0, 0, 0, 1 makes the matrix affine, and a blend whose weights sum to 1
        // stays affine.
        m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
        m.m_Data[15] = 1.0f;
    }
    f.influences.resize(size_t(vertexCount));
    for (Influence4& in : f.influences)
    {
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            // The lower bound of 0.05 keeps both the sum here and the two-weight sum below clear
            // of zero, so neither division can fail.
            in.weight[k] = Uniform(random, 0.05f, 1.0f);
            sum += in.weight[k];
            // Indices are drawn independently, so one vertex may name the same bone twice.
            in.index[k] = std::uniform_int_distribution<int>(0, boneCount - 1)(random);
        }
        for (float& w : in.weight)
            w /= sum;
    }
    // One bone is a bare int (4 bytes), two bones are two floats and two ints (16), four bones are
    // the whole Influence4 (32).
    const int recordSize = bonesPerVertex == 1 ? 4 : bonesPerVertex == 2 ? 16 : 32;
    f.packedInfluences.resize(size_t(recordSize) * vertexCount);
    for (int v = 0; v < vertexCount; ++v)
    {
        unsigned char* out = f.packedInfluences.data() + size_t(v) * recordSize;
        const Influence4& in = f.influences[size_t(v)];
        // This form holds no weight; ReferenceBlend uses 1 for it.
        if (bonesPerVertex == 1)
            std::memcpy(out, &in.index[0], 4);
        else if (bonesPerVertex == 2)
        {
            // The first two of four weights no longer sum to 1, so they are scaled again: 0.3 and
            // 0.1 become 0.75 and 0.25.
            const float sum = in.weight[0] + in.weight[1];
            const float w[2] = {in.weight[0] / sum, in.weight[1] / sum};
            std::memcpy(out, w, 8);
            std::memcpy(out + 8, in.index, 8);
        }
        else
            std::memcpy(out, &in, 32);
    }
    // Bytes the deformation must leave alone start as a pattern.
    f.output.assign(f.input.size(), 0xA5);
    return f;
}

// Describes the fixture to the deformation code without copying anything. Bones and output are
// written or read through f's own storage, and the blend-shape fields keep their defaults.
SkinMeshInfo InfoFor(Fixture& f, const Layout& layout, int bonesPerVertex, int vertexCount)
{
    SkinMeshInfo info;
    info.bonesPerVertex = bonesPerVertex;
    info.influences = f.packedInfluences.data();
    info.boneCount = int(f.bones.size());
    info.boneMatrices = f.bones.data();
    info.inVertices = f.input.data();
    info.outVertices = f.output.data();
    // Input and output share one layout, so the same offsets serve both buffers.
    info.inStride = info.outStride = f.stride;
    info.skinNormals = layout.normals;
    info.skinTangents = layout.tangents;
    info.normalOffset = f.normalOffset;
    info.tangentOffset = f.tangentOffset;
    info.vertexCount = vertexCount;
    return info;
}

// The blended matrix in double precision: weights as the influence form gives them.
void ReferenceBlend(const Fixture& f, int bonesPerVertex, int v, double out[16])
{
    const Influence4& in = f.influences[size_t(v)];
    // These starting values are the one-bone case: the first bone at full weight.
    double weights[4] = {1, 0, 0, 0};
    int count = 1;
    if (bonesPerVertex == 2)
    {
        // Repeats the scaling of the two-bone form from the unpacked weights, in double, so the
        // rounding of the packed floats counts towards the tolerance.
        const double sum = double(in.weight[0]) + double(in.weight[1]);
        weights[0] = in.weight[0] / sum;
        weights[1] = in.weight[1] / sum;
        count = 2;
    }
    else if (bonesPerVertex == 4)
    {
        for (int k = 0; k < 4; ++k)
            weights[k] = in.weight[k];
        count = 4;
    }
    for (int i = 0; i < 16; ++i)
        out[i] = 0;
    // Sums whole matrices first, and the caller then transforms once.
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 16; ++i)
            out[i] += weights[k] * double(f.bones[size_t(in.index[k])].m_Data[i]);
}

// The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 0.01 allows
// an error of 1e-5, an expected 4 allows 4e-5.
void ExpectNear(float actual, double expected, const std::string& what)
{
    const double tolerance = 1e-5 * std::max(1.0, std::fabs(expected));
    EXPECT_NEAR(double(actual), expected, tolerance) << what;
}

// Stride and offset are in bytes, while the result is indexed in floats. Both must be multiples of
// 4 for the read to be aligned.
const float* At(const std::vector<unsigned char>& bytes, int stride, int v, int offset)
{
    return reinterpret_cast<const float*>(bytes.data() + size_t(v) * stride + offset);
}

// Positions as points, normals and tangent xyz as directions, tangent w copied; other bytes
// untouched.
void CheckAgainstReference(const Fixture& f, const Layout& layout, int bonesPerVertex, int vertexCount,
                           const std::string& label)
{
    for (int v = 0; v < vertexCount; ++v)
    {
        double m[16];
        ReferenceBlend(f, bonesPerVertex, v, m);
        const float* p = At(f.input, f.stride, v, 0);
        const float* q = At(f.output, f.stride, v, 0);
        // Row r of a matrix stored by column is m[r], m[4 + r], m[8 + r], m[12 + r]. The last term
        // is the translation, which the normal and tangent checks leave out.
        for (int r = 0; r < 3; ++r)
            ExpectNear(q[r], m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r],
                       label + " position " + std::to_string(v));
        if (layout.normals)
        {
            const float* n = At(f.input, f.stride, v, f.normalOffset);
            const float* o = At(f.output, f.stride, v, f.normalOffset);
            // The expected normal is the plain product with the blended matrix, with no scaling
            // back to unit length.
            for (int r = 0; r < 3; ++r)
                ExpectNear(o[r], m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2], label + " normal " + std::to_string(v));
        }
        if (layout.tangents && layout.normals)
        {
            const float* t = At(f.input, f.stride, v, f.tangentOffset);
            const float* o = At(f.output, f.stride, v, f.tangentOffset);
            for (int r = 0; r < 3; ++r)
                ExpectNear(o[r], m[r] * t[0] + m[4 + r] * t[1] + m[8 + r] * t[2], label + " tangent " + std::to_string(v));
            // Compared exactly, because w is carried over and takes no part in any arithmetic.
            EXPECT_EQ(o[3], t[3]) << label << " tangent w " << v;
        }
        // The two sizes differ only for tangents without normals: written is 12 and channels 28,
        // so the loop passes over bytes 12 to 27. With 8 bytes of padding both are 40, and bytes
        // 40 to 47 must still hold the pattern.
        const int written = 12 + (layout.normals ? 12 : 0) + (layout.tangents && layout.normals ? 16 : 0);
        const int channels = 12 + (layout.normals ? 12 : 0) + (layout.tangents ? 16 : 0);
        for (int b = written; b < f.stride; ++b)
        {
            // Tangents without normals are not skinned: their bytes stay as they were.
            if (b >= written && b < channels)
                continue;
            // A failure here leaves this helper, not the test that called it, so one stray byte
            // does not flood the log and the remaining meshes still run.
            ASSERT_EQ(f.output[size_t(v) * f.stride + b], 0xA5) << label << " byte " << b << " of vertex " << v;
        }
    }
}

// The strides are 12, 24, 40, 48, 16 and 28 bytes. VectorKernelsGiveTheScalarKernelsVertices uses
// the first three rows and filters out the rest.
const Layout kLayouts[] = {
    {"positions", false, false, 0},
    {"positions and normals", true, false, 0},
    {"positions, normals and tangents", true, true, 0},
    {"positions, normals, tangents and 8 more bytes", true, true, 8},
    {"positions and 4 more bytes", false, false, 4},
    {"positions and tangents", false, true, 0},
};
} // namespace

TEST(SkinningDeform, RandomMeshesMatchTheReferenceForEveryBoneCountAndLayout)
{
    // 37 is odd, so a kernel that takes vertices in groups is left with a remainder to handle too.
    const int vertexCount = 37, boneCount = 9;
    unsigned seed = 1;
    for (const Layout& layout : kLayouts)
        for (int bones : {1, 2, 4})
        {
            const std::string label = std::string(layout.name) + ", " + std::to_string(bones) + " bones";
            // Each combination takes the next seed: 6 layouts by 3 bone counts make 18 different
            // meshes.
            Fixture f = MakeFixture(layout, bones, vertexCount, boneCount, seed++);
            SkinMeshInfo info = InfoFor(f, layout, bones, vertexCount);
            DeformSkinnedMesh(info);
            CheckAgainstReference(f, layout, bones, vertexCount, label);
        }
}

// Calls both kernels directly on the same input and compares their outputs, so a difference points
// at the kernels and not at the reference loop.
TEST(SkinningDeform, VectorKernelsGiveTheScalarKernelsVertices)
{
    const int vertexCount = 53, boneCount = 12;
    unsigned seed = 100;
    for (const Layout& layout : kLayouts)
    {
        // Leaves the layouts without padding and without tangents that lack normals, for which the
        // vector call below has to return true.
        if (layout.padding || (layout.tangents && !layout.normals))
            continue;
        for (int bones : {1, 2, 4})
        {
            Fixture f = MakeFixture(layout, bones, vertexCount, boneCount, seed++);
            SkinMeshInfo info = InfoFor(f, layout, bones, vertexCount);
            // The result must be checked before the output is used: a refused call would leave
            // nothing worth comparing.
            ASSERT_TRUE(SkinVerticesVector(info, f.input.data())) << layout.name << ", " << bones;
            // Copied because the scalar run writes to the same buffer.
            const std::vector<unsigned char> vector = f.output;
            // Assigning the same size keeps the storage, so info.outVertices stays valid. The
            // pattern stops the vector results from passing as scalar ones.
            f.output.assign(f.input.size(), 0xA5);
            SkinVerticesScalar(info, f.input.data());
            const float* a = reinterpret_cast<const float*>(vector.data());
            const float* b = reinterpret_cast<const float*>(f.output.data());
            // These records consist of skinned float channels alone, so the whole buffer can be
            // compared as floats.
            for (size_t i = 0; i < vector.size() / 4; ++i)
                ASSERT_NEAR(a[i], b[i], 1e-5f * std::max(1.0f, std::fabs(b[i])))
                    << layout.name << ", " << bones << " bones, float " << i;
        }
    }
}

TEST(SkinningDeform, InfluencesNamingNoBuiltMatrixAreSkipped)
{
    // Two bones built; vertex 0 names bone 7 alone, vertex 1 names bone -1 and bone 1.
    const Layout layout = {"positions", false, false, 0};
    // The arguments after the layout are 4 bones a vertex, 2 vertices, 2 bones and seed 5.
    Fixture f = MakeFixture(layout, 4, 2, 2, 5);
    f.influences[0] = {{1, 0, 0, 0}, {7, 7, 7, 7}};
    f.influences[1] = {{0.5f, 0.5f, 0, 0}, {-1, 1, 1, 1}};
    // The kernels read the packed form, so the edited influences must be copied over it: 2 records
    // of 32 bytes.
    std::memcpy(f.packedInfluences.data(), f.influences.data(), 64);
    SkinMeshInfo info = InfoFor(f, layout, 4, 2);
    DeformSkinnedMesh(info);
    const float* p0 = At(f.input, f.stride, 0, 0);
    const float* q0 = At(f.output, f.stride, 0, 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(q0[r], p0[r]) << "a vertex without a usable bone keeps its position";
    const float* p1 = At(f.input, f.stride, 1, 0);
    const float* q1 = At(f.output, f.stride, 1, 0);
    const Matrix4x4f& m = f.bones[1];
    // The weight of the skipped bone is not shared out among the others. If bone 1 alone would put
    // x at 4, the expected x is 2, with the translation halved as well.
    for (int r = 0; r < 3; ++r)
        ExpectNear(q1[r],
                   0.5 * (double(m.m_Data[r]) * p1[0] + double(m.m_Data[4 + r]) * p1[1] + double(m.m_Data[8 + r]) * p1[2] +
                          m.m_Data[12 + r]),
                   "the usable influence of vertex 1");

    // One bone a vertex: vertex 0 names bone 7, vertex 1 bone 1.
    const int single[2] = {7, 1};
    // Clears the first run's results, which would otherwise satisfy the vertex 0 check again. The
    // size is unchanged, so q0, q1 and info.outVertices still point into the buffer.
    f.output.assign(f.input.size(), 0xA5);
    info.bonesPerVertex = 1;
    info.influences = single;
    DeformSkinnedMesh(info);
    for (int r = 0; r < 3; ++r)
    {
        EXPECT_EQ(q0[r], p0[r]) << "one bone: a vertex without a usable bone keeps its position";
        // With one bone the whole matrix applies, so the factor 0.5 of the four-bone run is gone.
        ExpectNear(q1[r],
                   double(m.m_Data[r]) * p1[0] + double(m.m_Data[4 + r]) * p1[1] + double(m.m_Data[8 + r]) * p1[2] +
                       m.m_Data[12 + r],
                   "one bone: vertex 1");
    }
}

namespace
{
// Four vertices with position and normal; one channel of frames; frame f moves vertex 1 by
// (f + 1) along x and its normal by (f + 1) along y.
struct ShapeFixture
{
    // Six floats a vertex: position, then normal. Vertex v starts at float 6 * v.
    std::vector<float> input;
    std::vector<float> output;
    BlendShapeData shapes;
    // One weight per channel; an empty list makes Info() report no blend shapes at all.
    std::vector<float> weights;

    // fullWeights has one entry per frame and channelWeights one per channel.
    ShapeFixture(const std::vector<float>& fullWeights, const std::vector<float>& channelWeights)
        : input(4 * 6, 0.0f), output(4 * 6, 0.0f), weights(channelWeights)
    {
        // Vertex v sits at x = v and all normals start at zero, so an output normal is the applied
        // delta itself.
        for (int v = 0; v < 4; ++v)
            input[size_t(v) * 6] = float(v);
        MeshBlendShapeChannel channel;
        channel.name = "smile";
        channel.frameIndex = 0;
        channel.frameCount = int(fullWeights.size());
        for (size_t k = 0; k < fullWeights.size(); ++k)
        {
            // Frame k refers to the single delta at index k, so shapes, vertices and fullWeights
            // must grow in step.
            shapes.shapes.push_back(MeshBlendShape{UInt32(k), 1, true, false});
            shapes.vertices.push_back(
                BlendShapeVertex{Vector3f(float(k + 1), 0, 0), Vector3f(0, float(k + 1), 0), Vector3f(0, 0, 0), 1});
            shapes.fullWeights.push_back(fullWeights[k]);
        }
        shapes.channels.push_back(channel);
    }

    // Points into this object, which must outlive the result. Bone fields keep their defaults; a
    // test that wants bones sets them afterwards.
    SkinMeshInfo Info()
    {
        SkinMeshInfo info;
        info.inVertices = input.data();
        info.outVertices = output.data();
        info.inStride = info.outStride = 24;
        info.skinNormals = true;
        info.normalOffset = 12;
        info.vertexCount = 4;
        info.blendShapes = &shapes;
        info.blendWeights = weights.data();
        info.blendShapeCount = int(weights.size());
        return info;
    }
};
} // namespace

TEST(SkinningDeform, BlendShapeFramesAreMixedByTheirFullWeights)
{
    // Frame offsets are 1 (frame 0), 2 (frame 1) and 3 (frame 2); the expected shift of vertex 1
    // is the sum of each frame's share times its offset.
    struct Case
    {
        const char* name;
        std::vector<float> fullWeights;
        float weight;
        double shift;
    };
    // Between two frames the shares follow the distance. Weight 30 lies halfway from 20 to 40, so
    // frames 1 and 2 get 0.5 each and the shift is 0.5 * 2 + 0.5 * 3 = 2.5. Below the first full
    // weight the share is weight / full weight, so 25 of 50 gives 0.5.
    const Case cases[] = {
        {"one frame at half its full weight", {100}, 50, 0.5},
        {"one frame above its full weight is clamped to 1", {100}, 300, 1.0},
        {"below the first full weight: frame 0 alone", {50, 100}, 25, 0.5 * 1},
        {"weight 75 between 50 and 100: both frames at 0.5", {50, 100}, 75, 0.5 * 1 + 0.5 * 2},
        {"weight 150 beyond every full weight: the last frame at 1", {50, 100}, 150, 1.0 * 2},
        {"exactly on the second frame", {50, 100}, 100, 2.0},
        {"three frames, between the second and third", {10, 20, 40}, 30, 0.5 * 2 + 0.5 * 3},
        {"two frames at the same full weight: the later at 1", {50, 50, 100}, 50, 2.0},
        {"a weight at the skip threshold does nothing", {100}, 0.0001f, 0.0},
    };
    for (const Case& c : cases)
    {
        ShapeFixture f(c.fullWeights, {c.weight});
        SkinMeshInfo info = f.Info();
        DeformSkinnedMesh(info);
        // Two frames at the same full weight leave a gap of 0 between them, and dividing 0 by it
        // would give NaN.
        for (float value : f.output)
            ASSERT_FALSE(std::isnan(value)) << c.name;
        // Float 6 is the x of vertex 1, which starts at 1; float 6 + 4 is the y of its normal,
        // which starts at 0.
        EXPECT_NEAR(f.output[6], 1.0 + c.shift, 1e-6) << c.name << ": position";
        EXPECT_NEAR(f.output[6 + 4], c.shift, 1e-6) << c.name << ": normal";
        for (int v : {0, 2, 3})
            EXPECT_EQ(f.output[size_t(v) * 6], float(v)) << c.name << ": vertex " << v << " has no delta";
    }
}

TEST(SkinningDeform, BlendShapesApplyBeforeTheBones)
{
    // One bone that doubles x and moves by (0, 5, 0): a shape delta of +1 along x becomes +2.
    ShapeFixture f({100}, {100});
    Matrix4x4f bone;
    bone.SetIdentity();
    // Element 0 scales x, and element 13 is the y translation.
    bone.m_Data[0] = 2.0f;
    bone.m_Data[13] = 5.0f;
    // One bone index per vertex, the one-bone influence form.
    const int influences[4] = {0, 0, 0, 0};
    SkinMeshInfo info = f.Info();
    info.boneCount = 1;
    info.boneMatrices = &bone;
    info.bonesPerVertex = 1;
    info.influences = influences;
    DeformSkinnedMesh(info);
    // Shape first gives 2 * (1 + 1) = 4; bones first would give 2 * 1 + 1 = 3.
    EXPECT_FLOAT_EQ(f.output[6], 2.0f * (1.0f + 1.0f));
    EXPECT_FLOAT_EQ(f.output[7], 5.0f);
    // Vertex 2 has no delta, so its x of 2 is only doubled.
    EXPECT_FLOAT_EQ(f.output[12], 4.0f);
    // The normal is a direction: only the x scale applies, not the move.
    EXPECT_FLOAT_EQ(f.output[6 + 4], 1.0f);
}

TEST(SkinningDeform, NoBonesAndNoActiveShapesCopiesTheVertices)
{
    // The shapes are present but the weight list is empty, so the active count is 0.
    ShapeFixture f({100}, {});
    // A non-zero normal component shows that the copy covers the whole record and not just the
    // positions.
    f.input[3] = 7.5f;
    SkinMeshInfo info = f.Info();
    DeformSkinnedMesh(info);
    EXPECT_EQ(f.output, f.input);
}
