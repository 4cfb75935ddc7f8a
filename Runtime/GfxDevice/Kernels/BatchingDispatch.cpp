/*
 * Turns mesh and sprite vertices into packed, transformed records by picking a routine that fits
 * their layout. For meshes, KernelCanRun checks strides and channel positions and yields the start
 * and size of the extra bytes; with the family, that size selects an entry of the kernel table.
 * Layouts it refuses go through TransformGeneral, which writes the same record order one channel
 * at a time, so the caller gets the same format either way. Sprites have a fixed source layout and
 * are chosen by flags alone.
 */
#include "Runtime/GfxDevice/Kernels/BatchingDispatch.h"

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Kernels/BatchingKernels.h"
#include "Runtime/GfxDevice/Kernels/SpriteKernels.h"

namespace
{
const char* At(const BatchChannelSource& channel, int vertex)
{
    // Widening the stride first makes the multiplication pointer-sized, so a large vertex index
    // does not overflow int.
    return static_cast<const char*>(channel.data) + static_cast<ptrdiff_t>(channel.stride) * vertex;
}

// The kernels' preconditions: one stream, one stride, normal after position, extras in a row.
bool KernelCanRun(const BatchVertexChannels& c, bool channelInOtherStream, const char*& extras, int& extraBytes)
{
    if (channelInOtherStream)
        return false;
    const int stride = c.position.stride;
    const BatchChannelSource* all[] = {&c.normal, &c.color, &c.uv0, &c.uv1, &c.tangent};
    for (const BatchChannelSource* channel : all)
        if (channel->data && channel->stride != stride)
            return false;
    // No kernel family has a tangent without a normal: family 2 would read the 12 bytes after the
    // position as a normal and emit them.
    if (c.tangent.data && !c.normal.data)
        return false;
    const char* position = static_cast<const char*>(c.position.data);
    // The kernels take no normal pointer and read it at position + 12.
    if (c.normal.data && static_cast<const char*>(c.normal.data) != position + 12)
        return false;

    struct Extra
    {
        const BatchChannelSource* channel;
        int size;
    };
    // The order here is the record order. With colour at byte 24, UV0 at 28 and UV1 at 36, extras
    // points at byte 24 and extraBytes ends at 20; UV0 stored ahead of the colour is refused,
    // since one block copy would swap them.
    const Extra extraChannels[] = {{&c.color, 4}, {&c.uv0, 8}, {&c.uv1, 8}};
    extras = nullptr;
    extraBytes = 0;
    for (const Extra& extra : extraChannels)
    {
        if (!extra.channel->data)
            continue;
        const char* data = static_cast<const char*>(extra.channel->data);
        if (!extras)
            extras = data;
        else if (data != extras + extraBytes)
            return false;
        extraBytes += extra.size;
    }
    return true;
}

// The matrix is column-major: x' = m[0]x + m[4]y + m[8]z, plus m[12] for a point. Directions leave
// the translation out. Copying through local arrays lets source and destination have any
// alignment.
void TransformChannel(const float* m, const char* source, char* destination, bool point)
{
    float v[3], r[3];
    std::memcpy(v, source, sizeof(v));
    for (int i = 0; i < 3; ++i)
    {
        float s = m[i] * v[0] + m[i + 4] * v[1];
        s += m[i + 8] * v[2];
        r[i] = point ? s + m[i + 12] : s;
    }
    std::memcpy(destination, r, sizeof(r));
}

// Each channel is addressed through its own pointer and stride, so separate streams work. A record
// with every channel takes 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes, as BatchOutputRecordSize(2, 20)
// gives.
void TransformGeneral(const BatchVertexChannels& c, const Matrix4x4f& world, char* dst, int vertexCount)
{
    const float* m = world.m_Data;
    for (int v = 0; v < vertexCount; ++v)
    {
        TransformChannel(m, At(c.position, v), dst, true);
        dst += 12;
        if (c.normal.data)
        {
            TransformChannel(m, At(c.normal, v), dst, false);
            dst += 12;
        }
        if (c.color.data)
        {
            std::memcpy(dst, At(c.color, v), 4);
            dst += 4;
        }
        if (c.uv0.data)
        {
            std::memcpy(dst, At(c.uv0, v), 8);
            dst += 8;
        }
        if (c.uv1.data)
        {
            std::memcpy(dst, At(c.uv1, v), 8);
            dst += 8;
        }
        if (c.tangent.data)
        {
            TransformChannel(m, At(c.tangent, v), dst, false);
            std::memcpy(dst + 12, At(c.tangent, v) + 12, 4);
            dst += 16;
        }
    }
}
}  // namespace

int TransformVerticesForBatching(const BatchVertexChannels& channels, const Matrix4x4f& world, void* destination,
                                 int vertexCount, bool channelInOtherStream)
{
    // A negative count would put end before begin, where the kernels' pos != end test would not
    // stop them.
    if (vertexCount <= 0)
        return 0;
    const char* extras = nullptr;
    int extraBytes = 0;
    if (!KernelCanRun(channels, channelInOtherStream, extras, extraBytes))
    {
        TransformGeneral(channels, world, static_cast<char*>(destination), vertexCount);
        return vertexCount;
    }
    const int stride = channels.position.stride;
    const char* begin = static_cast<const char*>(channels.position.data);
    const char* end = begin + static_cast<ptrdiff_t>(stride) * vertexCount;
    if (!extras)
        extras = begin;  // not read with no extra bytes; advancing it stays inside the source
    const int family = channels.tangent.data ? 2 : channels.normal.data ? 1 : 0;
    const BatchKernelEntry& entry = GetBatchKernelEntry(family, extraBytes);
    if (family == 2)
        entry.tangentKernel(begin, end, extras, &world, destination, stride, channels.tangent.data);
    else
        entry.kernel(begin, end, extras, &world, destination, stride);
    return vertexCount;
}

void TransformSpriteVerticesForBatching(void* destination, const Matrix4x4f& world, size_t sourceBytes,
                                        const void* source, uint32_t color, bool normal, bool tangent)
{
    // A partial record at the end is dropped, and end is rebuilt from the whole count so that the
    // kernel's range covers whole records only.
    const size_t vertexCount = sourceBytes / kSpriteSourceVertexSize;
    if (vertexCount == 0)
        return;
    const char* begin = static_cast<const char*>(source);
    const char* end = begin + vertexCount * kSpriteSourceVertexSize;
    SpriteKernel kernel = normal && tangent ? TransformSpriteFullNEON
                          : normal          ? TransformSpriteNormalNEON
                                            : TransformSpriteColorNEON;
    kernel(begin, end, &world, destination, color);
}
