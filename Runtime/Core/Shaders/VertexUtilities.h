#pragma once
// Small vertex-layout helpers of the graphics device: the default channel table, channel
// copies, quad index conversion and uniform-name tests.

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Shaders/VertexChannels.h"

// 0 for a channel outside the table.
int GetDefaultChannelByteSize(int channel);
int GetDefaultChannelFormat(int channel);
int GetDefaultChannelDimension(int channel);

// What a channel copy needs of a mesh's vertex data: one buffer, each channel stored contiguously.
struct VertexDataView
{
    const UInt8* buffer = nullptr;
    UInt32 vertexCount = 0;
    UInt32 channelOffsets[kVertexChannelCount] = {};
};
void CopyVertexChannel(const VertexDataView& vertexData, void* destination, int channel);

// Quads a, b, c, d become triangles a, b, c and a, c, d; as many quads as fit the destination.
// Returns the number converted.
size_t ConvertQuadsToTriangles(UInt16* destination, size_t destinationBytes, const UInt16* quads, size_t quadCount);

// The four streams of a vertex buffer.
struct VertexStreamState
{
    UInt8 mode = 0;
    const void* buffer = nullptr;
};
bool HasStreamWithMode(const VertexStreamState (&streams)[kVertexStreamCount], int mode);

// outEndsWithIndexZero is set when the name ends with "[0]".
bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool& outEndsWithIndexZero);
