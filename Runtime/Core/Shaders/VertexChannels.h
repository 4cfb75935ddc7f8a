#pragma once
// The vertex channel numbering and channel formats shared by the device's vertex utilities and
// the mesh's vertex data. The bit of channel c in every channel mask is 1 << c.

enum VertexChannel
{
    kVertexChannelPosition = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTangent = 5,
    kVertexChannelCount = 6,
    // The mesh code's names for the same channels.
    kChannelPosition = kVertexChannelPosition,
    kChannelNormal = kVertexChannelNormal,
    kChannelColor = kVertexChannelColor,
    kChannelUV = kVertexChannelTexCoord0,
    kChannelUV2 = kVertexChannelTexCoord1,
    kChannelTangent = kVertexChannelTangent,
};

enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,  // IEEE half
    kChannelFormatColor = 2,    // four packed bytes
    kChannelFormatByte = 3,     // unsigned byte b standing for b / 255 * 2 - 1
    kChannelFormatCount = 4,
};

constexpr int kVertexStreamCount = 4;
