/*
 * Holds vertices in one CPU block with the used streams packed one after another. CopyVertexData
 * lays out and fills the block, and mapping hands out pointers straight into it, so those pointers
 * die when the block is freed or reallocated.
 */
#include "Runtime/GfxDevice/GLES/BufferedVBO.h"

#include <cstring>

#include "Runtime/Core/Memory/LabelledNew.h"

BufferedVBO::~BufferedVBO() { FreeCPUCopy(); }

void BufferedVBO::FreeCPUCopy()
{
    if (m_VertexData != nullptr)
        FreeWithLabel(m_VertexData, kMemVertexData);
    m_VertexData = nullptr;
    // A size of 0 never equals total + 16, so the next CopyVertexData is bound to allocate again.
    m_AllocatedSize = 0;
}

void BufferedVBO::CopyVertexData(const VertexBufferData& buffer)
{
    std::memcpy(m_Channels, buffer.channels, sizeof(m_Channels));
    int total = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        m_StreamLayouts[s] = VertexStreamInfo();
        if (buffer.streams[s].channelMask == 0)
            continue;
        m_StreamLayouts[s] = buffer.streams[s];
        // Offsets are rebuilt for the packed copy and the source's are not kept. Each stream
        // starts on a 16-byte boundary: 3 vertices of stride 12 take 36 bytes, rounded up to 48,
        // where the next stream begins.
        m_StreamLayouts[s].offset = static_cast<uint32_t>(total);
        total += buffer.streams[s].stride * buffer.vertexCount;
        total = (total + 15) & ~15;
    }
    // A block of the same size is reused, so its address stays the same.
    if (total + 16 != m_AllocatedSize)
    {
        FreeCPUCopy();
        m_VertexData = static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(total) + 16, 32, kMemVertexData, 0,
                                                             __FILE__, __LINE__));
        m_AllocatedSize = total + 16;
    }
    m_VertexDataSize = total;
    m_VertexCount = buffer.vertexCount;
    // Without source data the layout and counts are still set, and the block is left for the
    // caller to fill through mapping.
    if (buffer.buffer == nullptr)
        return;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (buffer.streams[s].channelMask != 0)
            std::memcpy(m_VertexData + m_StreamLayouts[s].offset, buffer.buffer + buffer.streams[s].offset,
                        static_cast<size_t>(buffer.streams[s].stride) * buffer.vertexCount);
}

bool BufferedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == kStreamModeNoAccess || m_VertexData == nullptr)
        return false;
    outData.buffer = m_VertexData + m_StreamLayouts[stream].offset;
    outData.channelMask = m_StreamLayouts[stream].channelMask;
    outData.stride = m_StreamLayouts[stream].stride;
    outData.vertexCount = m_VertexCount;
    m_IsStreamMapped[stream] = 1;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream)
{
    if (stream < kMaxVertexStreams)
        m_IsStreamMapped[stream] = 0;
}
