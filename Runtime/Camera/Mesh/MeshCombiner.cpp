/*
 * Builds one mesh out of several mesh instances, each with its own submesh choice, transform and
 * lightmap scale and offset. CombineMeshes checks the whole input before it touches the target,
 * then has the vertices written, the indices written, and the bounds and vertex layout refreshed.
 * The vertex and index passes run separately but share one numbering: both walk the instances in
 * order, skip the ones IsValidCombineInstance refuses, and advance their base by the full vertex
 * count of each mesh. Vertices therefore go first and nothing may reorder the instances between
 * the passes.
 */
#include "Runtime/Camera/Mesh/MeshCombiner.h"

#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// With this many vertices the highest vertex number is 65534, which still fits a UInt16.
constexpr UInt32 kMaxCombinedVertices = 65535;
constexpr size_t kStackBlockLimit = 2000;

// A per-instance array on the stack while the block (with its alignment slack) stays under
// 2000 bytes, from the temporary allocator otherwise.
template <class T>
class InstanceArray
{
public:
    explicit InstanceArray(size_t count) : m_Heap(kMemTempAlloc)
    {
        const size_t bytes = count * sizeof(T);
        // For 64-byte elements, 31 stay on the stack (1984 + 15 = 1999) and 32 go to the heap. The
        // elements are left uninitialised either way, so the user must write an element before
        // reading it.
        if (bytes + 15 < kStackBlockLimit)
            m_Data = reinterpret_cast<T*>(m_Stack);
        else
        {
            // The 15 extra bytes leave room to round the start up to a multiple of 16 without
            // losing space at the end.
            m_Heap.resize_uninitialized(bytes + 15);
            m_Data = reinterpret_cast<T*>((reinterpret_cast<uintptr_t>(m_Heap.data()) + 15) & ~uintptr_t(15));
        }
    }
    T& operator[](size_t i) { return m_Data[i]; }

private:
    alignas(16) UInt8 m_Stack[kStackBlockLimit];
    dynamic_array<UInt8> m_Heap;
    // Points into this object's own m_Stack or m_Heap, so the array has to be used where it was
    // built and not copied.
    T* m_Data;
};

// Both parts are required: influences without bind poses have no bones to refer to, so such a mesh
// is combined as unskinned.
bool HasSkin(const Mesh& mesh)
{
    return !mesh.GetSkin().empty() && !mesh.GetBindposes().empty();
}

// Expands along the first row in double precision; the translation is not part of it. The caller
// needs just the sign: mirroring one axis, as in scale (-1, 1, 1), gives -1, while mirroring two
// gives +1 because the two flips cancel.
double Determinant3x3(const Matrix4x4f& m)
{
    return double(m.Get(0, 0)) * (double(m.Get(1, 1)) * m.Get(2, 2) - double(m.Get(1, 2)) * m.Get(2, 1)) -
           double(m.Get(0, 1)) * (double(m.Get(1, 0)) * m.Get(2, 2) - double(m.Get(1, 2)) * m.Get(2, 0)) +
           double(m.Get(0, 2)) * (double(m.Get(1, 0)) * m.Get(2, 1) - double(m.Get(1, 1)) * m.Get(2, 0));
}
}  // namespace

// The one test that decides whether an instance takes part. Counting, vertex copying and index
// writing all rely on it; if one of them used a different test, the vertex bases would drift apart
// and triangles would point into another mesh's vertices. The sign of the submesh index is tested
// before the cast, since a negative value would turn into a huge unsigned one.
bool IsValidCombineInstance(const CombineInstance& instance)
{
    return instance.mesh && instance.mesh->GetVertexData().GetDataPtr() && instance.subMeshIndex >= 0 &&
           UInt32(instance.subMeshIndex) < instance.mesh->GetSubMeshCount();
}

bool Mesh::CombineMeshes(const CombineInstance* instances, size_t count, Mesh& target, bool mergeSubMeshes,
                         bool useTransforms)
{
    if (!target.GetCanAccessFromScript())
    {
        ErrorString(FormatString("Cannot combine into mesh that does not allow access: %s", target.GetName()));
        return false;
    }
    // Summed in 64 bits so that the total cannot wrap and slip under the limit. A mesh used by two
    // instances counts twice, because its vertices are copied once per instance.
    UInt64 vertices = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!instance.mesh)
        {
            WarningString(FormatString("Combine mesh instance %zu is null.", i));
            continue;
        }
        // This warns without skipping: the readability and self-reference tests below still apply
        // to the mesh, but its vertices are not counted and it adds nothing to the result.
        if (instance.subMeshIndex < 0 || UInt32(instance.subMeshIndex) >= instance.mesh->GetSubMeshCount())
            WarningString(FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex,
                                       instance.mesh->GetName()));
        if (!instance.mesh->GetCanAccessFromScript())
        {
            ErrorString(FormatString("Cannot combine mesh that does not allow access: %s", instance.mesh->GetName()));
            return false;
        }
        // The target is cleared before the sources are read, so a source that is also the target
        // would lose its data first.
        if (instance.mesh == &target)
        {
            ErrorString(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                     target.GetName()));
            return false;
        }
        if (IsValidCombineInstance(instance))
            vertices += instance.mesh->GetVertexCount();
    }
    // The indices are 16-bit: more vertices would wrap their numbers and scramble the triangles.
    if (vertices > kMaxCombinedVertices)
    {
        ErrorString(FormatString("Cannot combine meshes into %s: the result would have %llu vertices, more than the "
                                 "%u that 16-bit indices can address.",
                                 target.GetName(), (unsigned long long)vertices, kMaxCombinedVertices));
        return false;
    }

    // A copy of the text, so that it does not depend on the target while the target is cleared and
    // named again.
    const std::string name = target.GetName();
    CombineMeshVertices(instances, count, name, target, useTransforms);
    CombineIndices(instances, count, target, mergeSubMeshes, false);
    target.RecalculateBounds();
    target.UpdateVertexLayout();
    return true;
}

// Works in two passes: the first sums vertices and bind poses and collects the channels, the
// second copies each mesh to its place in the resized target. Expects the checks of CombineMeshes
// to have been made, as it tests neither readability nor the vertex limit.
void CombineMeshVertices(const CombineInstance* instances, size_t count, const std::string& targetName, Mesh& target,
                         bool useTransforms)
{
    UInt32 vertexCount = 0, bindPoseCount = 0;
    UInt32 mask = 1u << kChannelPosition;
    bool skin = false;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!IsValidCombineInstance(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        const UInt32 channels = mesh.GetAvailableChannels();
        vertexCount += mesh.GetVertexCount();
        // The target gets a channel as soon as one source has it; meshes that lack it are filled
        // with a default in the second pass.
        mask |= channels & ((1u << kChannelNormal) | (1u << kChannelColor) | (1u << kChannelUV) | (1u << kChannelUV2) |
                            (1u << kChannelTangent));
        const Vector4f& so = instance.lightmapScaleOffset;
        // A scale and offset other than (1, 1, 0, 0) needs somewhere to be stored, so it brings in
        // the second UV channel even if no mesh has one. The values are then derived from the
        // first UV set.
        if (!(channels & (1u << kChannelUV2)) && !(so.x == 1 && so.y == 1 && so.z == 0 && so.w == 0))
            mask |= 1u << kChannelUV2;
        if (HasSkin(mesh))
        {
            skin = true;
            bindPoseCount += UInt32(mesh.GetBindposes().size());
        }
    }

    // The vertex layout is kept because the next line passes the target's own stream and channel
    // layouts to the resize.
    target.Clear(true);
    target.ResizeVertices(vertexCount, mask, target.GetStreamsLayout(), target.GetChannelsLayout());
    target.SetName(targetName.c_str());
    if (skin)
    {
        // Every vertex starts with zero weights, so vertices from unskinned meshes have a defined
        // influence in a partly skinned result.
        BoneInfluence zero;
        memset(&zero, 0, sizeof(zero));
        target.m_Skin.clear();
        target.m_Skin.resize_initialized(vertexCount, zero);
        target.m_BindPose.resize_uninitialized(bindPoseCount);
        target.m_BoneNameHashes.resize_initialized(bindPoseCount, 0);
    }

    // Normal matrices (as 4x4 records) and the renormalise flags, one per instance.
    InstanceArray<Matrix4x4f> normalMatrices(count);
    InstanceArray<UInt8> renormalise(count);
    // Without direction channels or transforms both arrays stay unwritten. That holds because the
    // direction lambda below is called for those channels alone and returns before reading the
    // arrays when transforms are off.
    const bool directions = (mask & ((1u << kChannelNormal) | (1u << kChannelTangent))) != 0;
    if (directions && useTransforms)
        for (size_t i = 0; i < count; ++i)
        {
            float scale = 1;
            const int kind = ClassifyMatrixScale(instances[i].transform, scale, 1e-5f);
            Matrix3x3f m;
            m.FromMatrix4x4(instances[i].transform);
            if (kind == kNonUniformScale)
            {
                // The inverse transpose keeps normals perpendicular under uneven scale. With scale
                // (2, 1, 1), the normal direction (1, 1, 0) becomes (0.5, 1, 0), whose length has
                // changed, hence the flag.
                m.InvertTranspose();
                renormalise[i] = 1;
            }
            else
            {
                // Dividing out a uniform scale keeps unit vectors at unit length, so the
                // per-vertex square root is avoided. A scale of 2 multiplies the nine elements by
                // 0.5.
                const float inverse = 1.0f / scale;
                for (int k = 0; k < 9; ++k)
                    m[k] *= inverse;
                renormalise[i] = 0;
            }
            normalMatrices[i].FromMatrix3x3(m);
        }

    const VertexData& to = target.GetVertexData();
    // Where the current mesh's vertices and bind poses start in the target. After meshes of 4 and
    // 3 vertices, base is 7.
    UInt32 base = 0, poseBase = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!IsValidCombineInstance(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        const VertexData& from = mesh.GetVertexData();
        const UInt32 n = mesh.GetVertexCount();
        const Matrix4x4f& normalMatrix = normalMatrices[i];
        auto direction = [&](const Vector3f& d) {
            if (!useTransforms)
                return d;
            const Vector3f r = normalMatrix.MultiplyVector3(d);
            return renormalise[i] ? Normalize(r) : r;
        };

        const StrideIterator<Vector3f> fromPositions = from.MakeStrideIterator<Vector3f>(kChannelPosition);
        const StrideIterator<Vector3f> toPositions = to.MakeStrideIterator<Vector3f>(kChannelPosition);
        for (UInt32 v = 0; v < n; ++v)
            toPositions[base + v] = useTransforms ? instance.transform.MultiplyPoint3(fromPositions[v]) : fromPositions[v];

        if (mask & (1u << kChannelNormal))
        {
            const StrideIterator<Vector3f> src = from.MakeStrideIterator<Vector3f>(kChannelNormal);
            const StrideIterator<Vector3f> dst = to.MakeStrideIterator<Vector3f>(kChannelNormal);
            for (UInt32 v = 0; v < n; ++v)
                dst[base + v] = src.pointer ? direction(src[v]) : Vector3f(0, 1, 0);
        }
        if (mask & (1u << kChannelTangent))
        {
            const StrideIterator<Vector4f> src = from.MakeStrideIterator<Vector4f>(kChannelTangent);
            const StrideIterator<Vector4f> dst = to.MakeStrideIterator<Vector4f>(kChannelTangent);
            for (UInt32 v = 0; v < n; ++v)
            {
                // The w component of an existing tangent is copied unchanged below; it is a sign
                // for the bitangent, not part of the direction.
                if (!src.pointer)
                {
                    dst[base + v] = Vector4f(1, 0, 0, 1);
                    continue;
                }
                const Vector3f d = direction(Vector3f(src[v].x, src[v].y, src[v].z));
                dst[base + v] = Vector4f(d.x, d.y, d.z, src[v].w);
            }
        }
        if (mask & (1u << kChannelColor))
        {
            const StrideIterator<ColorRGBA32> src = from.MakeStrideIterator<ColorRGBA32>(kChannelColor);
            const StrideIterator<ColorRGBA32> dst = to.MakeStrideIterator<ColorRGBA32>(kChannelColor);
            for (UInt32 v = 0; v < n; ++v)
                dst[base + v] = src.pointer ? src[v] : ColorRGBA32(255, 255, 255, 255);
        }
        if (mask & (1u << kChannelUV))
        {
            const StrideIterator<Vector2f> src = from.MakeStrideIterator<Vector2f>(kChannelUV);
            const StrideIterator<Vector2f> dst = to.MakeStrideIterator<Vector2f>(kChannelUV);
            for (UInt32 v = 0; v < n; ++v)
                dst[base + v] = src.pointer ? src[v] : Vector2f(0, 0);
        }
        if (mask & (1u << kChannelUV2))
        {
            StrideIterator<Vector2f> src = from.MakeStrideIterator<Vector2f>(kChannelUV2);
            // A mesh without a second UV set falls back to its first; if it has neither, the
            // channel is filled with zeros.
            if (!src.pointer)
                src = from.MakeStrideIterator<Vector2f>(kChannelUV);
            const StrideIterator<Vector2f> dst = to.MakeStrideIterator<Vector2f>(kChannelUV2);
            const Vector4f& so = instance.lightmapScaleOffset;
            // With scale and offset (0.5, 0.5, 0.25, 0), the coordinate (1, 1) becomes (0.75,
            // 0.5).
            const bool identity = so.x == 1 && so.y == 1 && so.z == 0 && so.w == 0;
            for (UInt32 v = 0; v < n; ++v)
            {
                if (!src.pointer)
                    dst[base + v] = Vector2f(0, 0);
                else if (identity)
                    dst[base + v] = src[v];
                else
                    dst[base + v] = Vector2f(src[v].x * so.x + so.z, src[v].y * so.y + so.w);
            }
        }

        if (skin && HasSkin(mesh))
        {
            // The second bound covers a skin array shorter than the vertex count; the remaining
            // vertices keep their zero influence.
            for (UInt32 v = 0; v < n && v < mesh.GetSkin().size(); ++v)
            {
                BoneInfluence influence = mesh.GetSkin()[v];
                // Bone numbers are local to each mesh and must follow its bind poses. If earlier
                // meshes brought 20 poses, bone 3 of this mesh becomes bone 23.
                for (int k = 0; k < 4; ++k)
                    influence.boneIndex[k] += SInt32(poseBase);
                target.m_Skin[base + v] = influence;
            }
            const UInt32 poses = UInt32(mesh.GetBindposes().size());
            memcpy(&target.m_BindPose[poseBase], mesh.GetBindposes().data(), poses * sizeof(Matrix4x4f));
            const dynamic_array<UInt32>& hashes = mesh.m_BoneNameHashes;
            // Hashes are taken over only when there is exactly one per bind pose; otherwise zeros
            // keep the two arrays parallel for the meshes that follow.
            if (hashes.size() == poses)
                memcpy(&target.m_BoneNameHashes[poseBase], hashes.data(), poses * sizeof(UInt32));
            else
                memset(&target.m_BoneNameHashes[poseBase], 0, poses * sizeof(UInt32));
            poseBase += poses;
        }
        base += n;
    }
    // Only the first instance is asked for the root bone, whichever instances carry the skin; a
    // null mesh there gives 0.
    if (skin)
        target.m_RootBoneNameHash = count && instances[0].mesh ? instances[0].mesh->m_RootBoneNameHash : 0;
}

// Fetches one submesh into scratch, shifts its indices by the vertex base and writes at most
// capacity of them to destination. Returns the number written, which the caller uses to advance
// its write position.
size_t AppendCombinedIndices(MeshIndexList& scratch, const CombineInstance& instance, bool usePrecomputedOffset,
                             UInt32& runningVertexOffset, UInt16* destination, size_t capacity)
{
    if (!IsValidCombineInstance(instance))
        return 0;
    const UInt32 base = usePrecomputedOffset ? UInt32(instance.vertexOffset) : runningVertexOffset;
    // Advances by the whole mesh, not just the vertices this submesh uses, because the vertex pass
    // copies them all.
    runningVertexOffset += instance.mesh->GetVertexCount();
    instance.mesh->GetIndicesForSubMesh(scratch, UInt32(instance.subMeshIndex));
    const size_t n = scratch.size() < capacity ? scratch.size() : capacity;
    // A mirroring transform turns every triangle around; writing the indices backwards turns it
    // back to front-facing.
    const bool reverse = Determinant3x3(instance.transform) < 0;
    // Reading 0 1 2 3 4 5 from the end gives 5 4 3 2 1 0: the triangles swap places and each one's
    // winding is flipped. The narrowing to 16 bits loses nothing as long as base plus index stays
    // within 65535, which the vertex limit in CombineMeshes ensures for running offsets.
    for (size_t i = 0; i < n; ++i)
        destination[i] = UInt16(base + scratch[reverse ? scratch.size() - 1 - i : i]);
    return n;
}

void CombineIndices(const CombineInstance* instances, size_t count, Mesh& target, bool mergeSubMeshes,
                    bool usePrecomputedOffsets)
{
    size_t total = 0, largest = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (!IsValidCombineInstance(instances[i]))
            continue;
        const SubMesh& sub = instances[i].mesh->GetSubMesh(UInt32(instances[i].subMeshIndex));
        // Room for the triangles, not the stored indices: quads and strips grow when turned into
        // triangles (a strip of n indices up to 3 (n - 2)).
        const size_t indices = size_t(sub.indexCount) * 3;
        // A strip of 5 indices yields at most 9 and gets room for 15; a single quad yields 6 and
        // gets 12.
        total += indices;
        largest = indices > largest ? indices : largest;
    }
    dynamic_array<UInt16> buffer(kMemTempAlloc);
    // Merged output needs room for all instances at once, while separate submeshes reuse the
    // buffer one after another and need only the largest. The extra element keeps the buffer from
    // being empty when no instance contributes.
    buffer.resize_uninitialized((mergeSubMeshes ? total : largest) + 1);
    MeshIndexList scratch(kMemTempAlloc);
    UInt32 running = 0;
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1);
        size_t written = 0;
        for (size_t i = 0; i < count; ++i)
            if (instances[i].mesh)
                written += AppendCombinedIndices(scratch, instances[i], usePrecomputedOffsets, running,
                                                 buffer.data() + written, buffer.size() - written);
        target.SetIndicesWithChecks(buffer.data(), UInt32(written), 0, kTopologyTriangles, kIndices16Bit);
        return;
    }
    // One submesh per instance, including skipped ones, which get zero indices. Submesh i of the
    // result thus always belongs to instance i.
    target.SetSubMeshCount(UInt32(count));
    for (size_t i = 0; i < count; ++i)
    {
        size_t written = 0;
        if (instances[i].mesh)
            written = AppendCombinedIndices(scratch, instances[i], usePrecomputedOffsets, running, buffer.data(),
                                            buffer.size());
        target.SetIndicesWithChecks(buffer.data(), UInt32(written), UInt32(i), kTopologyTriangles, kIndices16Bit);
    }
}
