// Submeshes and the packed 16-bit index buffer: edits keep the submeshes back to back, refused
// edits change nothing.

#include <cstring>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/TriangleStrips.h"

// Gives null for a missing submesh, an empty buffer, or a start at or past the buffer's end, which
// is where SetSubMeshCount places a new submesh. Just the start is tested, so a caller reading the
// full range compares its end with the buffer size too, as AppendTriangles does. The pointer holds
// until the buffer is next resized.
const UInt16* Mesh::GetSubMeshIndexData(UInt32 submesh) const
{
    if (m_IndexBuffer.empty() || submesh >= m_SubMeshes.size() || m_SubMeshes[submesh].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + m_SubMeshes[submesh].firstByte);
}

void Mesh::SetSubMeshCount(UInt32 count)
{
    WaitForPendingUse();
    const UInt32 current = GetSubMeshCount();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    }
    else if (count < current)
    {
        // Submeshes lie back to back, so the first dropped one starts where the kept data ends:
        // with starts 0, 12 and 18, cutting to one submesh leaves 12 bytes. The start is read
        // before its entry goes.
        m_IndexBuffer.resize_uninitialized(m_SubMeshes[count].firstByte);
        m_SubMeshes.resize_uninitialized(count);
    }
    else if (count > current)
    {
        SubMesh added;
        // Added submeshes have no indices yet, so they share one start, the end of the buffer,
        // until SetIndexData moves them apart.
        added.firstByte = UInt32(m_IndexBuffer.size());
        m_SubMeshes.resize_initialized(count, added);
        RecalculateBounds();
    }
}

// Replaces one submesh's part of the buffer and slides the parts behind it. Nothing is tested
// here: the caller vouches that the submesh exists and that indices holds count entries.
void Mesh::SetIndexData(UInt32 submesh, UInt32 count, const void* indices, int topology, int flags)
{
    SubMesh& sub = m_SubMeshes[submesh];
    const size_t oldEnd = size_t(sub.firstByte) + size_t(sub.indexCount) * 2;
    const size_t newEnd = size_t(sub.firstByte) + size_t(count) * 2;
    const size_t oldSize = m_IndexBuffer.size();
    // Shrinking moves the tail down before the buffer is cut; growing enlarges the buffer before
    // the tail moves up. The other order would lose tail bytes or write past the end. Going from 6
    // to 3 indices at start 0 gives oldEnd 12 and newEnd 6, so the bytes from 12 on move to 6.
    if (newEnd <= oldEnd)
    {
        if (oldSize > oldEnd)
            memmove(m_IndexBuffer.data() + newEnd, m_IndexBuffer.data() + oldEnd, oldSize - oldEnd);
        m_IndexBuffer.resize_uninitialized(oldSize - (oldEnd - newEnd));
    }
    else
    {
        const size_t delta = newEnd - oldEnd;
        m_IndexBuffer.resize_uninitialized(oldSize + delta);
        if (oldSize > oldEnd)
            memmove(m_IndexBuffer.data() + oldEnd + delta, m_IndexBuffer.data() + oldEnd, oldSize - oldEnd);
        memset(m_IndexBuffer.data() + oldEnd, 0, delta);
    }
    sub.indexCount = count;
    sub.topology = topology;
    // Ascending order matters: each start is built from the one just corrected before it.
    for (size_t k = size_t(submesh) + 1; k < m_SubMeshes.size(); ++k)
        m_SubMeshes[k].firstByte = m_SubMeshes[k - 1].firstByte + 2 * m_SubMeshes[k - 1].indexCount;

    if ((flags & kIndicesNoCopy) || count == 0)
        return;
    UInt16* out = reinterpret_cast<UInt16*>(m_IndexBuffer.data() + sub.firstByte);
    if (flags & kIndices16Bit)
        memcpy(out, indices, size_t(count) * 2);
    else
    {
        const UInt32* in = static_cast<const UInt32*>(indices);
        for (UInt32 i = 0; i < count; ++i)
            out[i] = UInt16(in[i]);
    }
}

// Returns the place to write the new indices, or null for count 0. Old entries stay up to the old
// count, with zeros beyond. The vertex range is not derived here; SetSubMeshVertexRange records
// it.
UInt16* Mesh::ResizeSubMeshIndices(UInt32 submesh, UInt32 count, int topology)
{
    WaitForPendingUse();
    SetIndexData(submesh, count, nullptr, topology, kIndicesNoCopy);
    return count ? reinterpret_cast<UInt16*>(m_IndexBuffer.data() + m_SubMeshes[submesh].firstByte) : nullptr;
}

void Mesh::SetSubMeshVertexRange(UInt32 submesh, UInt32 firstVertex, UInt32 vertexCount)
{
    m_SubMeshes[submesh].firstVertex = firstVertex;
    m_SubMeshes[submesh].vertexCount = vertexCount;
}

// The tests run before SetIndexData, so a false return means the old indices still stand. With
// kIndicesNoCopy the list is not read, so its null and range tests are skipped.
bool Mesh::SetIndicesWithChecks(const void* indices, UInt32 count, UInt32 submesh, int topology, int flags)
{
    WaitForPendingUse();
    if (indices == nullptr && count != 0 && !(flags & kIndicesNoCopy))
    {
        ErrorString("failed setting triangles. triangles is NULL");
        return false;
    }
    if (submesh >= GetSubMeshCount())
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kTopologyTriangles && count % 3 != 0)
    {
        ErrorString("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    if (!(flags & kIndicesNoCopy))
    {
        const UInt32 vertexCount = GetVertexCount();
        for (UInt32 i = 0; i < count; ++i)
        {
            // A negative script index is read as unsigned here: -1 becomes 4294967295 and fails
            // the same comparison as an index that is too large.
            const UInt32 index = (flags & kIndices16Bit) ? static_cast<const UInt16*>(indices)[i]
                                                         : static_cast<const UInt32*>(indices)[i];
            if (index >= vertexCount)
            {
                ErrorString("Failed setting triangles. Some indices are referencing out of bounds vertices.");
                return false;
            }
        }
    }

    SetIndexData(submesh, count, indices, topology, flags);

    SubMesh& sub = m_SubMeshes[submesh];
    if (flags & kIndicesWholeMeshBounds)
    {
        m_SubMeshes[0].firstVertex = 0;
        m_SubMeshes[0].vertexCount = GetVertexCount();
        m_SubMeshes[0].localAABB = m_LocalAABB;
    }
    else
    {
        if (sub.indexCount == 0)
        {
            sub.firstVertex = 0;
            sub.vertexCount = 0;
        }
        else
        {
            const UInt16* data = GetSubMeshIndexData(submesh);
            // Starting from the opposite extremes lets the first index set both ends. Indices 4,
            // 7, 5 give firstVertex 4 and vertexCount 4, so the range also spans vertex 6, which
            // no index names.
            UInt16 lowest = 0xFFFF, highest = 0;
            for (UInt32 i = 0; i < sub.indexCount; ++i)
            {
                lowest = data[i] < lowest ? data[i] : lowest;
                highest = data[i] > highest ? data[i] : highest;
            }
            sub.firstVertex = lowest;
            sub.vertexCount = UInt32(highest) - lowest + 1;
        }
        ComputeSubMeshBounds(submesh);
        NotifyBoundsUsers();
    }
    if (flags & kIndicesMarkCollisionDirty)
        m_CollisionMesh.MarkDirty();
    SetChannelsDirty(0, true);
    return true;
}

// Adds behind what out already holds, which is how GetTriangles joins the submeshes into one list.
void Mesh::AppendTriangles(MeshIndexList& out, UInt32 submesh) const
{
    if (submesh >= GetSubMeshCount())
    {
        ErrorString("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& sub = m_SubMeshes[submesh];
    const UInt16* indices = GetSubMeshIndexData(submesh);
    // Ranges reaching past the buffer are read as empty.
    const bool inside = indices && UInt64(sub.firstByte) + UInt64(sub.indexCount) * 2 <= m_IndexBuffer.size();
    switch (sub.topology)
    {
        case kTopologyTriangles:
            if (inside)
                for (UInt32 i = 0; i < sub.indexCount; ++i)
                    out.push_back(indices[i]);
            break;
        case kTopologyQuads:
            if (inside)
            {
                const size_t old = out.size();
                // Indices that make no full quad are dropped: 10 indices give 2 quads and 12
                // entries. This size and the loop's q + 3 bound must agree, or uninitialised
                // entries would remain.
                out.resize_uninitialized(old + size_t(sub.indexCount / 4) * 6);
                UInt32* dst = out.data() + old;
                for (UInt32 q = 0; q + 3 < sub.indexCount; q += 4)
                {
                    const UInt16* s = indices + q;
                    *dst++ = s[0];
                    *dst++ = s[1];
                    *dst++ = s[2];
                    *dst++ = s[0];
                    *dst++ = s[2];
                    *dst++ = s[3];
                }
            }
            break;
        case kTopologyTriangleStrip:
            if (inside)
                AppendTrianglesFromStripUInt16(indices, int(sub.indexCount), out);
            break;
        default: ErrorString("Failed getting triangles. Submesh topology is lines or points."); break;
    }
}

void Mesh::GetTriangles(MeshIndexList& out) const
{
    out.clear();
    for (UInt32 s = 0; s < GetSubMeshCount(); ++s)
        AppendTriangles(out, s);
}

void Mesh::GetIndicesForSubMesh(MeshIndexList& out, UInt32 submesh) const
{
    out.clear();
    AppendTriangles(out, submesh);
}

bool Mesh::GetTriangle(UInt32 triangle, UInt32* outIndices) const
{
    MeshIndexList all(kMemTempAlloc);
    GetTriangles(all);
    // Triangles are numbered across the submeshes in order, in a list rebuilt on each call. The
    // 64-bit sum keeps a huge number from wrapping into range; triangle 2 needs 9 entries.
    if (UInt64(triangle) * 3 + 3 > all.size())
        return false;
    for (int k = 0; k < 3; ++k)
        outIndices[k] = all[size_t(triangle) * 3 + size_t(k)];
    return true;
}

UInt32 Mesh::GetPrimitiveCount() const
{
    UInt32 total = 0;
    for (const SubMesh& sub : m_SubMeshes)
    {
        const UInt32 n = sub.indexCount;
        switch (sub.topology)
        {
            case kTopologyTriangles: total += n / 3; break;
            // Unsigned n - 2 would wrap to 4294967295 for a single index. Quads below count as two
            // triangles: 10 indices give 4.
            case kTopologyTriangleStrip: total += n >= 2 ? n - 2 : 0; break;
            case kTopologyQuads: total += (n / 4) * 2; break;
            case kTopologyLines: total += n / 2; break;
            case kTopologyLineStrip: total += n >= 1 ? n - 1 : 0; break;
            case kTopologyPoints: total += n; break;
            default: break;
        }
    }
    return total;
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitForPendingUse();
    // Read before the vertex data goes, because the channels reported dirty at the end are those
    // the mesh had until now.
    const UInt32 mask = GetAvailableChannels();
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() > 0)
    {
        if (keepVertexLayout)
            SetVertexCountAndChannels(0, mask);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearSkinCaches();
    SetChannelsDirty(mask, true);
}
