/*
 * Deforms mesh vertices on the CPU: blend shape deltas are added to a temporary copy first, then
 * each vertex is moved by a weighted blend of bone matrices. DeformSkinnedMesh drives both steps
 * and skips the one a record does not need. Bone skinning tries the vector kernels and falls back
 * to the scalar templates, which are compiled per bone count and channel set. The functions keep
 * no state between calls; they work on the record, the buffers it points to and the one temporary
 * block.
 */
#include "Runtime/Camera/Renderers/SkinningDeform.h"

#include <cstring>

#include "Runtime/Camera/Mesh/BlendShapeData.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/Kernels/SkinningDispatch.h"

namespace
{
// Weights at or below this have no effect. The preparation code uses the same value to find the
// last active weight, so the two should change together.
constexpr float kMinimumBlendWeight = 0.0001f;

// The blended 3x4 part of the bone matrices, column-major like the matrices.
struct Blend
{
    float m[12];

    // Starts the blend by overwriting, since m is not initialised. The fourth row of each column
    // is dropped, so the translation in m_Data[12..14] lands in m[9..11].
    void Set(const Matrix4x4f& bone, float weight)
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                m[c * 3 + r] = bone.m_Data[c * 4 + r] * weight;
    }
    void Add(const Matrix4x4f& bone, float weight)
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                m[c * 3 + r] += bone.m_Data[c * 4 + r] * weight;
    }
    // Applies the full transform including the translation in m[9..11]. in and out must not
    // overlap, because out is written while x, y and z are the only values saved.
    void Point(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m[0] * x + m[3] * y + m[6] * z + m[9];
        out[1] = m[1] * x + m[4] * y + m[7] * z + m[10];
        out[2] = m[2] * x + m[5] * y + m[8] * z + m[11];
    }
    // Leaves the translation out, because directions must not move with the bone. The result is
    // not normalised.
    void Vector(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m[0] * x + m[3] * y + m[6] * z;
        out[1] = m[1] * x + m[4] * y + m[7] * z;
        out[2] = m[2] * x + m[5] * y + m[8] * z;
    }
};

// Blends the influences of one vertex; false when none names a built matrix (the vertex is
// then copied unchanged).
template <int Bones>
bool BlendInfluences(const SkinMeshInfo& info, const unsigned char* influence, Blend& blend)
{
    const unsigned count = unsigned(info.boneCount);
    const Matrix4x4f* bones = info.boneMatrices;
    if constexpr (Bones == 1)
    {
        int index;
        std::memcpy(&index, influence, 4);
        // The unsigned cast lets one comparison reject negative indices too: -1 becomes a huge
        // value that is never below count.
        if (unsigned(index) >= count)
            return false;
        blend.Set(bones[index], 1.0f);
        return true;
    }
    else
    {
        float weights[Bones];
        int indices[Bones];
        // A record stores all weights first, then all indices: 8 + 8 bytes for two bones, 16 + 16
        // for four.
        std::memcpy(weights, influence, sizeof(weights));
        std::memcpy(indices, influence + sizeof(weights), sizeof(indices));
        bool any = false;
        for (int k = 0; k < Bones; ++k)
        {
            if (unsigned(indices[k]) >= count)
                continue;
            // The first usable influence sets the matrix and later ones add to it, so skipping the
            // first slot still leaves nothing uninitialised.
            if (any)
                blend.Add(bones[indices[k]], weights[k]);
            else
                blend.Set(bones[indices[k]], weights[k]);
            any = true;
        }
        return any;
    }
}

// Channels are template parameters so the loop carries no per-vertex test for them. Input and
// output strides may differ, and bytes outside the handled channels are not written.
template <int Bones, bool Normals, bool Tangents>
void SkinScalar(const SkinMeshInfo& info, const unsigned char* in, unsigned char* out)
{
    // Must match what BlendInfluences reads: a lone int for one bone, otherwise 8 bytes per bone.
    constexpr int influenceSize = Bones == 1 ? 4 : Bones == 2 ? 16 : 32;
    const unsigned char* influence = static_cast<const unsigned char*>(info.influences);
    const int inStride = info.inStride, outStride = info.outStride;
    // The pointers advance in the loop header, so the continue for an unblended vertex keeps
    // vertices and influences in step.
    for (int v = 0; v < info.vertexCount; ++v, in += inStride, out += outStride, influence += influenceSize)
    {
        Blend blend;
        const float* source = reinterpret_cast<const float*>(in);
        float* destination = reinterpret_cast<float*>(out);
        if (!BlendInfluences<Bones>(info, influence, blend))
        {
            std::memcpy(destination, source, 12);
            if constexpr (Normals)
                std::memcpy(out + info.normalOffset, in + info.normalOffset, 12);
            if constexpr (Tangents)
                std::memcpy(out + info.tangentOffset, in + info.tangentOffset, 16);
            continue;
        }
        float position[3];
        blend.Point(source, position);
        std::memcpy(destination, position, 12);
        if constexpr (Normals)
        {
            float normal[3], result[3];
            std::memcpy(normal, in + info.normalOffset, 12);
            blend.Vector(normal, result);
            std::memcpy(out + info.normalOffset, result, 12);
        }
        if constexpr (Tangents)
        {
            float tangent[4], result[4];
            std::memcpy(tangent, in + info.tangentOffset, 16);
            blend.Vector(tangent, result);
            // Vector fills only three components. The fourth holds the sign for the bitangent,
            // which a bone transform must carry over unchanged.
            result[3] = tangent[3];
            std::memcpy(out + info.tangentOffset, result, 16);
        }
    }
}

template <int Bones>
void SkinScalarForChannels(const SkinMeshInfo& info, const unsigned char* in, unsigned char* out)
{
    // Tangents without normals are skinned as positions only.
    if (info.skinNormals && info.skinTangents)
        SkinScalar<Bones, true, true>(info, in, out);
    else if (info.skinNormals)
        SkinScalar<Bones, true, false>(info, in, out);
    else
        SkinScalar<Bones, false, false>(info, in, out);
}

// Adds frame `shape` of the mesh's blend shapes at weight x to the vertices in destination.
void ApplyFrame(const SkinMeshInfo& info, const BlendShapeData& data, unsigned shape, float x, unsigned char* destination)
{
    // Written as a negated comparison so that NaN is rejected along with small and negative
    // weights.
    if (!(x > kMinimumBlendWeight) || shape >= data.shapes.size())
        return;
    // A frame is never applied beyond its full strength, which is also how ApplyChannel holds the
    // last frame for weights above its range.
    if (x > 1.0f)
        x = 1.0f;
    const MeshBlendShape& frame = data.shapes[shape];
    // Widened before the addition so that a large start plus count cannot wrap and pass the range
    // test.
    const size_t end = size_t(frame.firstVertex) + frame.vertexCount;
    if (end > data.vertices.size())
        return;
    const bool normals = info.skinNormals && frame.hasNormals;
    // Tangents are changed only together with normals, matching the channel sets the scalar
    // skinning offers.
    const bool tangents = normals && info.skinTangents && frame.hasTangents;
    const unsigned vertexCount = unsigned(info.vertexCount);
    for (size_t i = frame.firstVertex; i < end; ++i)
    {
        const BlendShapeVertex& delta = data.vertices[i];
        // Deltas are sparse and name their vertex by index; one that names a vertex outside the
        // mesh is skipped and the rest still apply.
        if (delta.index >= vertexCount)
            continue;
        // The destination is a byte copy of the input, so it is walked with the input stride.
        unsigned char* vertex = destination + size_t(delta.index) * size_t(info.inStride);
        float value[3];
        std::memcpy(value, vertex, 12);
        value[0] += x * delta.vertex.x;
        value[1] += x * delta.vertex.y;
        value[2] += x * delta.vertex.z;
        std::memcpy(vertex, value, 12);
        if (normals)
        {
            std::memcpy(value, vertex + info.normalOffset, 12);
            value[0] += x * delta.normal.x;
            value[1] += x * delta.normal.y;
            value[2] += x * delta.normal.z;
            std::memcpy(vertex + info.normalOffset, value, 12);
        }
        if (tangents)
        {
            // Only x, y and z are read and written back, so the tangent's fourth component stays
            // as it was.
            std::memcpy(value, vertex + info.tangentOffset, 12);
            value[0] += x * delta.tangent.x;
            value[1] += x * delta.tangent.y;
            value[2] += x * delta.tangent.z;
            std::memcpy(vertex + info.tangentOffset, value, 12);
        }
    }
}

// Turns a channel weight into one or two frame weights. Full weights are expected in ascending
// order. With frames at 50 and 100, w = 25 applies the first at 0.5, and w = 75 applies both at
// 0.5.
void ApplyChannel(const SkinMeshInfo& info, const BlendShapeData& data, const MeshBlendShapeChannel& channel, float w,
                  unsigned char* destination)
{
    if (channel.frameIndex < 0 || channel.frameCount < 1)
        return;
    const size_t first = size_t(channel.frameIndex), count = size_t(channel.frameCount);
    // Full weights and shapes are indexed by the same frame number, so the range has to fit both
    // arrays.
    if (first + count > data.fullWeights.size() || first + count > data.shapes.size())
        return;
    const float* fw = data.fullWeights.data() + first;
    // Below the first frame the shape fades in from the undeformed mesh. A single frame takes this
    // route for larger weights too: 150 against 100 gives 1.5, which ApplyFrame limits to 1.
    if (w < fw[0] || count == 1)
    {
        ApplyFrame(info, data, unsigned(first), w / fw[0], destination);
        return;
    }
    size_t k = 1;
    // Stops at the last frame at the latest, so fw[k] and fw[k - 1] both exist for any weight.
    while (k < count - 1 && fw[k] < w)
        ++k;
    const float band = fw[k] - fw[k - 1];
    // Two frames at the same full weight leave no band to interpolate in: the later one holds.
    if (!(band != 0.0f))
    {
        ApplyFrame(info, data, unsigned(first + k), 1.0f, destination);
        return;
    }
    // Above the last frame t passes 1: with frames at 50 and 100, w = 120 gives t = 1.4. The
    // earlier frame then gets -0.4 and is ignored, and the later one is limited to 1.
    const float t = (w - fw[k - 1]) / band;
    ApplyFrame(info, data, unsigned(first + k - 1), 1.0f - t, destination);
    ApplyFrame(info, data, unsigned(first + k), t, destination);
}

// A negative vertex count gives 0 instead of converting to a huge size.
size_t VertexBytes(const SkinMeshInfo& info)
{
    return size_t(info.inStride) * size_t(info.vertexCount > 0 ? info.vertexCount : 0);
}
} // namespace

void ApplyBlendShapes(const SkinMeshInfo& info, const void* input, void* destination)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    std::memcpy(out, input, VertexBytes(info));
    if (!info.blendShapes)
        return;
    const BlendShapeData& data = *info.blendShapes;
    // Weight i drives channel i; surplus weights without a channel are ignored. Shapes add up on
    // the same copy, so several can move one vertex.
    for (int i = 0; i < info.blendShapeCount && size_t(i) < data.channels.size(); ++i)
        if (info.blendWeights[i] > kMinimumBlendWeight)
            ApplyChannel(info, data, data.channels[size_t(i)], info.blendWeights[i], out);
}

bool SkinVerticesVector(const SkinMeshInfo& info, const void* input)
{
    // The vector kernels take packed records: position, then normal, then tangent.
    const int record = 12 + (info.skinNormals ? 12 : 0) + (info.skinTangents ? 16 : 0);
    // Possible strides are 12, 24 and 40 bytes. Tangents without normals would sit at offset 12 in
    // a packed record, not at 24, so that layout is refused here and goes to the scalar code.
    if (info.inStride != record || info.outStride != record || (info.skinNormals && info.normalOffset != 12) ||
        (info.skinTangents && info.tangentOffset != 24) || info.vertexCount < 1)
        return false;
    SkinVerticesJob job;
    job.bones = info.boneMatrices;
    job.boneCount = info.boneCount;
    job.source = input;
    job.destination = info.outVertices;
    job.vertexCount = info.vertexCount;
    job.influences = info.influences;
    job.bonesPerVertex = info.bonesPerVertex;
    job.normals = info.skinNormals;
    job.tangents = info.skinTangents;
    return SkinVerticesDispatch(job);
}

// Any bone count other than 1 or 2 is read as four influences per vertex, so info.influences must
// be laid out for the count in the record.
void SkinVerticesScalar(const SkinMeshInfo& info, const void* input)
{
    const unsigned char* in = static_cast<const unsigned char*>(input);
    unsigned char* out = static_cast<unsigned char*>(info.outVertices);
    if (info.bonesPerVertex == 1)
        SkinScalarForChannels<1>(info, in, out);
    else if (info.bonesPerVertex == 2)
        SkinScalarForChannels<2>(info, in, out);
    else
        SkinScalarForChannels<4>(info, in, out);
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    const bool bones = info.boneCount > 0 && info.influences != nullptr;
    const bool shapes = info.blendShapeCount > 0 && info.blendShapes != nullptr;
    // Nothing deforms the mesh, so the vertices pass through unchanged. This copy and the one for
    // shapes alone use the input stride for both sides.
    if (!bones && !shapes)
    {
        std::memcpy(info.outVertices, info.inVertices, VertexBytes(info));
        return;
    }
    const void* input = info.inVertices;
    void* blended = nullptr;
    if (shapes)
    {
        // Shapes go into a temporary block so the mesh's own vertices stay untouched. An empty
        // mesh still asks for 16 bytes, which avoids a zero-sized request.
        blended = MallocWithLabel(VertexBytes(info) ? VertexBytes(info) : 16, 16, kMemSkinning, 0, __FILE__, __LINE__);
        ApplyBlendShapes(info, info.inVertices, blended);
        if (!bones)
        {
            std::memcpy(info.outVertices, blended, VertexBytes(info));
            FreeWithLabel(blended, kMemSkinning);
            return;
        }
        // Deltas are stored relative to the undeformed mesh, so they have to be in place before
        // the bones move the vertices.
        input = blended;
    }
    if (!SkinVerticesVector(info, input))
        SkinVerticesScalar(info, input);
    if (blended)
        FreeWithLabel(blended, kMemSkinning);
}
