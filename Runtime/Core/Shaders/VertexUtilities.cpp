/*
 * Stateless helpers for vertex layouts: the lookups and the channel copy share one table of
 * default channel layouts, and the rest work only on their arguments.
 */
#include "Runtime/Core/Shaders/VertexUtilities.h"

#include <algorithm>
#include <cstring>

namespace
{
struct ChannelInfo
{
    int dimension;
    int byteSize;
    int format;
};

// Indexed by channel number, so the rows must stay in the order of VertexChannel.
// CopyVertexChannel takes its byte counts from here.
const ChannelInfo kDefaultChannels[kVertexChannelCount] = {
    {3, 12, kChannelFormatFloat}, {3, 12, kChannelFormatFloat}, {1, 4, kChannelFormatColor},
    {2, 8, kChannelFormatFloat},  {2, 8, kChannelFormatFloat},  {4, 16, kChannelFormatFloat},
};

bool InTable(int channel)
{
    // The cast turns a negative channel into a very large number, so one comparison rejects both
    // ends.
    return (unsigned)channel < (unsigned)kVertexChannelCount;
}
} // namespace

int GetDefaultChannelByteSize(int channel)
{
    return InTable(channel) ? kDefaultChannels[channel].byteSize : 0;
}

int GetDefaultChannelFormat(int channel)
{
    return InTable(channel) ? kDefaultChannels[channel].format : 0;
}

int GetDefaultChannelDimension(int channel)
{
    return InTable(channel) ? kDefaultChannels[channel].dimension : 0;
}

void CopyVertexChannel(const VertexDataView& vertexData, void* destination, int channel)
{
    if (!vertexData.buffer || !InTable(channel))
        return;
    // Offsets are in bytes. The destination must hold vertexCount times the default size and must
    // not overlap the source.
    memcpy(destination, vertexData.buffer + vertexData.channelOffsets[channel],
           (size_t)vertexData.vertexCount * (size_t)GetDefaultChannelByteSize(channel));
}

size_t ConvertQuadsToTriangles(UInt16* destination, size_t destinationBytes, const UInt16* quads, size_t quadCount)
{
    // Six 16-bit indices take 12 bytes, and the division drops any partial quad. Since 6 indices
    // are written for every 4 read, converting in place would overwrite quads still to be read.
    const size_t count = std::min(destinationBytes / 12, quadCount);
    for (size_t q = 0; q < count; ++q)
    {
        const UInt16* quad = quads + q * 4;
        UInt16* out = destination + q * 6;
        out[0] = quad[0];
        out[1] = quad[1];
        out[2] = quad[2];
        out[3] = quad[0];
        out[4] = quad[2];
        out[5] = quad[3];
    }
    return count;
}

bool HasStreamWithMode(const VertexStreamState (&streams)[kVertexStreamCount], int mode)
{
    for (const VertexStreamState& stream : streams)
    {
        if (stream.buffer && stream.mode == mode)
            return true;
    }
    return false;
}

bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool& outEndsWithIndexZero)
{
    // The length test comes first so that the comparison never starts before the name. It also
    // demands at least one character ahead of "[0]".
    outEndsWithIndexZero = length >= 4 && memcmp(name + length - 3, "[0]", 3) == 0;
    return arraySize > 1 || outEndsWithIndexZero;
}
