/*
 * Prepares mesh and sprite vertices for the kernels that write a dynamic batch's packed records.
 * For a mesh, each requested channel is resolved to a start address and a stride, and one missing
 * channel ends the call before the kernel runs. Sprites have a fixed layout, so they skip that
 * search and get their indices re-based here too.
 */
#include "Runtime/GfxDevice/Batching/BatchVertices.h"

#include <cstring>

#include "Runtime/GfxDevice/Kernels/BatchingDispatch.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
constexpr uint32_t kChannelBytes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
}

uint32_t BatchVertexStride(uint32_t channelMask)
{
    uint32_t stride = 0;
    // Mask 13 has bits 0, 2 and 3 set and gives 12 + 4 + 8 = 24 bytes.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if ((channelMask & (1u << channel)) != 0)
            stride += kChannelBytes[channel];
    return stride;
}

int GatherVertexChannelsForBatching(void* destination, const Matrix4x4f& world, const VertexBufferData& data,
                                    uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask)
{
    BatchChannelSource sources[kShaderChannelCount];
    bool otherStream = false;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const VertexChannelInfo& info = data.channels[channel];
        if (info.dimension == 0 || data.buffer == nullptr)
            return 0;
        const VertexStreamInfo& stream = data.streams[info.stream];
        // With stream offset 64, stride 16, firstVertex 10 and channel offset 12, reading starts
        // at byte 64 + 160 + 12 = 236.
        sources[channel].data = data.buffer + stream.offset + stream.stride * firstVertex + info.offset;
        sources[channel].stride = stream.stride;
        otherStream = otherStream || info.stream != 0;
    }
    BatchVertexChannels channels;
    channels.position = sources[0];
    channels.normal = sources[1];
    channels.color = sources[2];
    channels.uv0 = sources[3];
    channels.uv1 = sources[4];
    channels.tangent = sources[5];
    return TransformVerticesForBatching(channels, world, destination, static_cast<int>(vertexCount), otherStream);
}

void BatchSpriteGeometry(void* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask,
                         const Matrix4x4f& world, const void* spriteVertices, uint32_t vertexCount,
                         const uint16_t* spriteIndices, uint32_t indexCount, uint32_t color,
                         uint32_t verticesInBatch)
{
    TransformSpriteVerticesForBatching(destinationVertices, world, static_cast<size_t>(vertexCount) * 20u,
                                       spriteVertices, color, (channelMask & 2u) != 0, (channelMask & 32u) != 0);
    // In an empty batch the sprite's indices are right as they are; after 8 vertices, index 2 has
    // to become 10.
    if (verticesInBatch == 0)
    {
        std::memcpy(destinationIndices, spriteIndices, indexCount * sizeof(uint16_t));
        return;
    }
    for (uint32_t i = 0; i < indexCount; ++i)
        destinationIndices[i] = static_cast<uint16_t>(spriteIndices[i] + verticesInBatch);
}
