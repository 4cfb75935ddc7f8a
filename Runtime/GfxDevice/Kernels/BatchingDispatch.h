#pragma once
// Choice of the batching kernel for a mesh's or a sprite's vertices (the meshes subsystem's
// batching routines and the device's dynamic batching call these).

#include <cstdint>
#include <cstddef>

class Matrix4x4f;

// One vertex channel of the source: its first element and the byte step between vertices.
// data null: the channel is absent.
struct BatchChannelSource
{
    const void* data = nullptr;
    int stride = 0;
};

struct BatchVertexChannels
{
    BatchChannelSource position;
    BatchChannelSource normal;
    BatchChannelSource color;
    BatchChannelSource uv0;
    BatchChannelSource uv1;
    BatchChannelSource tangent;
};

// Writes vertexCount packed records: position', normal', colour (4 bytes), UV0 (8), UV1 (8),
// tangent' (16), each channel only when present. With every channel interleaved in stream 0 at
// one stride, the normal right after the position, the colour and UVs contiguous in that order
// and a tangent only with a normal, one of the batching kernels does it; otherwise a general
// per-channel routine. Answers vertexCount.
int TransformVerticesForBatching(const BatchVertexChannels& channels, const Matrix4x4f& world, void* destination,
                                 int vertexCount, bool channelInOtherStream);

// Sprite vertices (20-byte source records, sourceBytes of them): the full kernel with normal and
// tangent, the normal kernel with a normal only, else the colour kernel.
void TransformSpriteVerticesForBatching(void* destination, const Matrix4x4f& world, size_t sourceBytes,
                                        const void* source, uint32_t color, bool normal, bool tangent);
