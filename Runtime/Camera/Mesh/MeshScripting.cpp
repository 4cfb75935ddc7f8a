// The mesh operations behind the managed Mesh members: whole-channel setters, index lists per
// submesh, strips, normals and colours. A refused call logs and leaves the mesh unchanged.

#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Clamps to 0..1, scales to 0..255 and adds a half before converting: 0.5 becomes 127.5, then 128.
// NaN fails both comparisons and ends as 0.
inline UInt8 ColorComponentToByte(float c)
{
    const float clamped = c > 1.0f ? 255.0f : (c > 0.0f ? c : 0.0f) * 255.0f;
    return UInt8(FloatToUInt32Saturated(clamped + 0.5f));
}

// A channel alone in its stream is one run of bytes; interleaved, it is walked vertex by vertex
// through locals, so that the compiler need not reload the iterator after every store.
template <class T>
void CopyIntoChannel(const VertexData& data, int channel, const T* values, UInt32 count)
{
    // The caller makes sure that the channel exists and has room for count elements;
    // PrepareChannelFromScript does so for the setters below.
    const StrideIterator<T> it = data.MakeStrideIterator<T>(channel);
    if (it.stride == sizeof(T))
    {
        std::memcpy(it.pointer, values, size_t(count) * sizeof(T));
        return;
    }
    UInt8* out = reinterpret_cast<UInt8*>(it.pointer);
    const size_t stride = it.stride;
    for (UInt32 v = 0; v < count; ++v, out += stride)
        std::memcpy(out, values + v, sizeof(T));
}

inline __m128i LoadFourBytes(const UInt8* at)
{
    int value;
    std::memcpy(&value, at, 4);
    return _mm_cvtsi32_si128(value);
}

// Four-byte elements at a stride (colours between the positions of one interleaved stream): four
// loads joined in a register and one 16-byte store, instead of four loads and four stores; the last
// count % 4 one at a time. The bytes are moved unchanged.
void GatherFourByteElements(const UInt8* in, size_t stride, UInt8* out, UInt32 count)
{
    UInt32 v = 0;
    for (; v + 4 <= count; v += 4, in += 4 * stride, out += 16)
    {
        // Each load fills the lowest 4 bytes of a register. Elements A, B, C, D give A B in low
        // and C D in high, and the last unpack joins them as A B C D. With 10 elements this loop
        // runs twice and the next one takes the remaining 2.
        const __m128i low = _mm_unpacklo_epi32(LoadFourBytes(in), LoadFourBytes(in + stride));
        const __m128i high = _mm_unpacklo_epi32(LoadFourBytes(in + 2 * stride), LoadFourBytes(in + 3 * stride));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(low, high));
    }
    for (; v < count; ++v, in += stride, out += 4)
        std::memcpy(out, in, 4);
}

template <class T>
void CopyFromChannel(const VertexData& data, int channel, T* values, UInt32 count)
{
    const StrideIterator<T> it = data.MakeStrideIterator<T>(channel);
    if (it.stride == sizeof(T))
    {
        std::memcpy(values, it.pointer, size_t(count) * sizeof(T));
        return;
    }
    const UInt8* in = reinterpret_cast<const UInt8*>(it.pointer);
    const size_t stride = it.stride;
    // Settled at compile time by the element size, so vectors take the plain loop below.
    if constexpr (sizeof(T) == 4)
    {
        GatherFourByteElements(in, stride, reinterpret_cast<UInt8*>(values), count);
        return;
    }
    for (UInt32 v = 0; v < count; ++v, in += stride)
        std::memcpy(values + v, in, sizeof(T));
}
}  // namespace

// Positions decide the vertex count, so a new count lays out the other channels again as well. A
// mesh with compressed streams is left as it is, without a log entry. The size and index tests
// come before the first change.
void Mesh::SetVertices(const Vector3f* positions, UInt32 count)
{
    if (m_StreamCompression != 0)
        return;
    if (count >= 65536)
    {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    const UInt32 oldCount = GetVertexCount();
    if (count < oldCount)
    {
        // The whole buffer is scanned, whichever submesh an index belongs to: going from 100 to 80
        // vertices is refused if an index is 80 or more.
        const UInt16* indices = reinterpret_cast<const UInt16*>(m_IndexBuffer.data());
        for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i)
            if (indices[i] >= count)
            {
                ErrorString("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                            "referenced by the triangles array.");
                return;
            }
    }
    WaitForPendingUse();
    if (count != oldCount)
    {
        const UInt32 mask = GetAvailableChannels() | (1u << kChannelPosition);
        SetVertexCountAndChannels(count, mask);
        // Positions are left out because the copy below fills them. Growing from 100 to 120
        // vertices gives the other channels defaults for 20 vertices from 100 on; the first 100
        // are not reset.
        const UInt32 others = mask & ~(1u << kChannelPosition);
        if (oldCount != 0 && oldCount < count && others)
            InitChannelsToDefault(oldCount, count - oldCount, others);
    }
    if (count)
        CopyIntoChannel(m_VertexData, kChannelPosition, positions, count);
    SetChannelsDirty(1u << kChannelPosition, false);
    if (count != oldCount)
        RecalculateBounds();
}

// Returns true when the caller should copy its values into the channel, which is added first if
// missing. False has two meanings: with values given, the call was refused; with a null or empty
// list, the channel was removed, which is a successful edit. The setters tell these apart by
// testing their own pointer and count again, and return early just for a refusal.
bool Mesh::PrepareChannelFromScript(int channel, const void* values, UInt32 count, const char* name)
{
    if (m_StreamCompression != 0)
        return false;
    WaitForPendingUse();
    if (values && count)
    {
        if (count != GetVertexCount())
        {
            ErrorString(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                                     "Mesh.vertices array.",
                                     name));
            return false;
        }
        if (!m_VertexData.HasChannel(channel))
            SetVertexCountAndChannels(count, GetAvailableChannels() | (1u << channel));
        return true;
    }
    SetVertexCountAndChannels(GetVertexCount(), GetAvailableChannels() & ~(1u << channel));
    return false;
}

void Mesh::SetNormals(const Vector3f* normals, UInt32 count)
{
    // Tested here as well as in PrepareChannelFromScript: for a null list, its false would read as
    // a removed channel, and users would be notified of a change that never happened.
    if (m_StreamCompression != 0)
        return;
    if (PrepareChannelFromScript(kChannelNormal, normals, count, "normals"))
        CopyIntoChannel(m_VertexData, kChannelNormal, normals, count);
    else if (normals && count)
        return;
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::SetTangents(const Vector4f* tangents, UInt32 count)
{
    if (m_StreamCompression != 0)
        return;
    if (PrepareChannelFromScript(kChannelTangent, tangents, count, "tangents"))
        CopyIntoChannel(m_VertexData, kChannelTangent, tangents, count);
    else if (tangents && count)
        return;
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::SetUVChannel(int set, const Vector2f* uvs, UInt32 count)
{
    if (m_StreamCompression != 0)
        return;
    // Set 0 is uv; any other number goes to uv2.
    const int channel = set == 0 ? kChannelUV : kChannelUV2;
    if (PrepareChannelFromScript(channel, uvs, count, set == 0 ? "uv" : "uv2"))
        CopyIntoChannel(m_VertexData, channel, uvs, count);
    else if (uvs && count)
        return;
    SetChannelsDirty(1u << channel, false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, UInt32 count)
{
    if (m_StreamCompression != 0)
        return;
    if (PrepareChannelFromScript(kChannelColor, colors, count, "colors"))
        CopyIntoChannel(m_VertexData, kChannelColor, colors, count);
    else if (colors && count)
        return;
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::SetColors(const ColorRGBAf* colors, UInt32 count)
{
    if (m_StreamCompression != 0)
        return;
    if (PrepareChannelFromScript(kChannelColor, colors, count, "colors"))
    {
        // Taken after PrepareChannelFromScript, since adding the channel can lay the vertex data
        // out anew. Storage is 8 bits per component, so 0.5 comes back from GetColors as 128 /
        // 255, about 0.502.
        const StrideIterator<ColorRGBA32> it = m_VertexData.MakeStrideIterator<ColorRGBA32>(kChannelColor);
        for (UInt32 v = 0; v < count; ++v)
            it[v] = ColorRGBA32(ColorComponentToByte(colors[v].r), ColorComponentToByte(colors[v].g),
                                ColorComponentToByte(colors[v].b), ColorComponentToByte(colors[v].a));
    }
    else if (colors && count)
        return;
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

// out needs room for GetVertexCount() entries. Without a colour channel it is left untouched.
void Mesh::GetColors32(ColorRGBA32* out) const
{
    if (!m_VertexData.MakeStrideIterator<ColorRGBA32>(kChannelColor).pointer)
        return;
    CopyFromChannel(m_VertexData, kChannelColor, out, GetVertexCount());
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    const StrideIterator<ColorRGBA32> it = m_VertexData.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    if (!it.pointer)
        return;
    for (UInt32 v = 0; v < GetVertexCount(); ++v)
    {
        const ColorRGBA32 c = it[v];
        out[v] = ColorRGBAf{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
}

bool Mesh::SetIndicesFromScript(const SInt32* indices, UInt32 count, UInt32 submesh, int topology)
{
    return SetIndicesWithChecks(indices, count, submesh, topology, kIndicesMarkCollisionDirty);
}

bool Mesh::SetTrianglesFromScript(const SInt32* indices, UInt32 count)
{
    // This also creates submesh 0 on a mesh that has none; without it the submesh test would
    // refuse the list.
    SetSubMeshCount(1);
    return SetIndicesFromScript(indices, count, 0, kTopologyTriangles);
}

bool Mesh::SetTriangleStrip(const SInt32* strip, UInt32 count, UInt32 submesh)
{
    // The strip is expanded and stored as a triangle list, so GetIndicesChecked later returns
    // triangle corners, not the strip given here. Vertex numbers are tested after the expansion.
    dynamic_array<UInt32> triangles(kMemTempAlloc);
    AppendTrianglesFromStripUInt32(reinterpret_cast<const UInt32*>(strip), int(count), triangles);
    return SetIndicesFromScript(reinterpret_cast<const SInt32*>(triangles.data()), UInt32(triangles.size()), submesh,
                                kTopologyTriangles);
}

void Mesh::GetTriangleStrip(MeshIndexList& out, UInt32 submesh) const
{
    MeshIndexList triangles(kMemTempAlloc);
    GetIndicesForSubMesh(triangles, submesh);
    if (!Stripify(triangles.data(), int(triangles.size()), out))
        out.clear();
}

// Returns the indices as stored, in the submesh's own topology: a single quad gives 4 entries
// here, but 6 through GetIndicesForSubMesh. A range past the buffer gives an empty list without a
// log entry.
void Mesh::GetIndicesChecked(MeshIndexList& out, UInt32 submesh) const
{
    out.clear();
    if (submesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting indices. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& sub = m_SubMeshes[submesh];
    const UInt16* indices = GetSubMeshIndexData(submesh);
    if (!indices || UInt64(sub.firstByte) + UInt64(sub.indexCount) * 2 > m_IndexBuffer.size())
        return;
    out.resize_uninitialized(sub.indexCount);
    for (UInt32 i = 0; i < sub.indexCount; ++i)
        out[i] = indices[i];
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    WaitForPendingUse();
    const UInt32 count = GetVertexCount();
    if (count)
    {
        // The channel is added before the iterators below are made, because they point into the
        // vertex data that this call may lay out again.
        if (!m_VertexData.HasChannel(kChannelNormal))
            SetVertexCountAndChannels(count, GetAvailableChannels() | (1u << kChannelNormal));
        MeshIndexList triangles(kMemTempAlloc);
        GetTriangles(triangles);
        const StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kChannelPosition);
        const StrideIterator<Vector3f> normals = m_VertexData.MakeStrideIterator<Vector3f>(kChannelNormal);
        for (UInt32 v = 0; v < count; ++v)
            normals[v] = Vector3f(0, 0, 0);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const UInt32 a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            // The cross product is left at its own length, twice the triangle's area, so larger
            // triangles weigh more in the sum. Corners (0,0,0), (1,0,0), (0,1,0) add (0,0,1);
            // doubling both legs adds (0,0,4).
            const Vector3f n = Cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] = normals[a] + n;
            normals[b] = normals[b] + n;
            normals[c] = normals[c] + n;
        }
        for (UInt32 v = 0; v < count; ++v)
        {
            const float length = Magnitude(normals[v]);
            // Vertices without a triangle, or with contributions that cancel out, keep a zero
            // normal; the test avoids dividing by zero.
            if (length > 0)
                normals[v] = normals[v] * (1.0f / length);
        }
    }
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}
