// The mesh's side of its GPU buffer: filled lazily with the channels renderers ask for, and only
// when a dirty flag or a missing channel needs it; non-readable meshes drop their CPU copy.

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// Copies only the layout; the buffer field points straight into the mesh's own storage. The
// description therefore has to be used before that storage is reallocated or freed.
void FillVertexBufferData(const VertexData& data, VertexBufferData& out)
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& in = data.GetChannel(c);
        out.channels[c].stream = in.stream;
        out.channels[c].offset = in.offset;
        out.channels[c].format = in.format;
        out.channels[c].dimension = in.dimension;
    }
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        out.streams[s].channelMask = data.GetStream(s).channelMask;
        out.streams[s].offset = data.GetStream(s).offset;
        out.streams[s].stride = data.GetStream(s).stride;
    }
    // Without a second set the device reads the first texture coordinates for both.
    if (!data.HasChannel(kChannelUV2) && data.HasChannel(kChannelUV))
    {
        // Only the description is aliased, so no vertex data is added. The stream that holds the
        // first set must list the second one in its mask too.
        out.channels[kChannelUV2] = out.channels[kChannelUV];
        out.streams[out.channels[kChannelUV].stream].channelMask |= 1u << kChannelUV2;
    }
    out.buffer = data.GetDataPtr();
    out.vertexCount = int(data.GetVertexCount());
}
}  // namespace

void Mesh::GetVertexBufferData(VertexBufferData& out) const
{
    FillVertexBufferData(m_VertexData, out);
}

const SubMesh* Mesh::GetSubMeshClamped(UInt32 index) const
{
    // With no submeshes the result is an empty vector's data pointer, which must not be
    // dereferenced. Otherwise an index past the end gives the last submesh: index 7 of 3 returns
    // number 2.
    if (m_SubMeshes.empty())
        return m_SubMeshes.data();
    return &m_SubMeshes[index < m_SubMeshes.size() ? index : m_SubMeshes.size() - 1];
}

VBO* Mesh::GetOrCreateVBO(UInt32 requiredChannels)
{
    // An empty mask would never count as missing, so at least the position is asked for.
    if (requiredChannels == 0)
        requiredChannels = 1u << kChannelPosition;
    // The CPU vertices may already be released here, so the existing buffer is returned even if it
    // lacks a requested channel.
    if (!m_IsReadable && !m_KeepVertices && m_VBO)
        return m_VBO;
    if (m_IsDynamic && m_VBO && m_VBO->IsVertexBufferLost())
        m_VerticesDirty = true;
    UpdateVertexBuffer(requiredChannels);
    return m_VBO;
}

void Mesh::UpdateVertexBuffer(UInt32 required)
{
    // Asking for 1011 when the buffer holds 0011 leaves 1000, which forces a refill.
    const bool missing = (required & ~m_ChannelsInVBO) != 0;
    if (!missing && !m_VerticesDirty && !m_IndicesDirty)
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_IndexBuffer.empty())
    {
        if (m_VBO)
        {
            device.DeleteVBO(m_VBO);
            m_VBO = nullptr;
            // Forgetting the channels makes the next buffer count all of them as missing, so it
            // gets filled.
            m_ChannelsInVBO = 0;
        }
        return;
    }
    if (!m_VBO)
    {
        m_VBO = device.CreateVBO();
        // Returning before the dirty flags are cleared lets a later call try again.
        if (!m_VBO)
            return;
        m_VBO->m_OwnerFlag = m_InternalVBOFlag ? 1 : 0;
    }
    if (m_VerticesDirty || missing)
    {
        if (m_IsDynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        // Must come before the description is taken, which has to match the final layout and
        // storage.
        EnsureColorChannel(required | m_ChannelsInVBO);
        VertexBufferData vertices;
        FillVertexBufferData(m_VertexData, vertices);
        m_VBO->UpdateVertexData(vertices);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData indices;
        indices.indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
        // The index buffer is an array of bytes holding 16-bit indices, so 6 bytes are 3 indices.
        indices.count = int(m_IndexBuffer.size() / 2);
        m_VBO->UpdateIndexData(indices);
    }
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_ChannelsInVBO |= required;
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCaches();
    UpdateVertexLayout();
    const UInt32 mask = GetAvailableChannels();
    if (m_IsReadable)
    {
        if (m_Skin.empty())
            UpdateVertexBuffer(mask);
        return;
    }
    if (!m_Skin.empty())
        return;  // skinned meshes keep their CPU data for deformation
    // Colour is requested while the CPU vertices still exist, because it could not be added from
    // them afterwards.
    UpdateVertexBuffer(mask | (m_KeepVertices ? 0u : (1u << kChannelColor)));
    // A buffer that still reads the mesh's own vertices would be left with a dangling pointer, so
    // they are freed only when it does not.
    if (!m_KeepVertices && m_VBO && !m_VBO->IsUsingSourceVertices())
    {
        m_VertexData.Deallocate();
        m_VBO->UnloadSourceVertices();
    }
    if (m_KeepIndices)
        return;
    if (m_VBO && !m_VBO->IsUsingSourceIndices())
        m_IndexBuffer.clear();
}

// Fills a buffer supplied by the caller and leaves the mesh's own buffer, dirty flags and channel
// mask alone. Without indices it returns false before touching the target.
bool Mesh::CopyToVBO(UInt32 channelMask, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    EnsureColorChannel(channelMask);
    VertexBufferData vertices;
    FillVertexBufferData(m_VertexData, vertices);
    vbo.UpdateVertexData(vertices);
    IndexBufferData indices;
    indices.indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    indices.count = int(m_IndexBuffer.size() / 2);
    vbo.UpdateIndexData(indices);
    return true;
}
