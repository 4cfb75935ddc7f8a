#pragma once
// The vertex side of dynamic batching: a mesh's channels found in its vertex data and transformed
// into the batch's packed records, and sprites written with their indices re-based.

#include <cstdint>

class Matrix4x4f;
struct VertexBufferData;

// Channel bit i set when vertex channel i is present (0 position, 1 normal, 2 colour, 3 first UV,
// 4 second UV, 5 tangent); the packed record is the sum of 12, 12, 4, 8, 8, 16 bytes.
uint32_t BatchVertexStride(uint32_t channelMask);

// Writes vertexCount records of the channels in channelMask, read from data from firstVertex on.
// Answers the vertex count; 0, writing nothing, when the mask names a channel data lacks.
int GatherVertexChannelsForBatching(void* destination, const Matrix4x4f& world, const VertexBufferData& data,
                                    uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask);

// Sprite vertices (position then UV, 20 bytes each) through the sprite kernels with colour, and
// the normal and tangent when the mask has them; indices copied plus verticesInBatch.
void BatchSpriteGeometry(void* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask,
                         const Matrix4x4f& world, const void* spriteVertices, uint32_t vertexCount,
                         const uint16_t* spriteIndices, uint32_t indexCount, uint32_t color,
                         uint32_t verticesInBatch);
