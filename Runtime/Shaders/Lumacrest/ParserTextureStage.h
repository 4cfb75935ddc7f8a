#pragma once
// One SetTexture stage of a pass, held by value, with its combiners encoded as
// scale << 24 | first source << 16 | operation << 8 | second source.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Shaders/Lumacrest/ParserValue.h"

namespace Lumacrest
{
// `combine texture`, and texture alpha for the alpha channel.
constexpr UInt32 kDefaultRGBCombiner = 0x01010000;
constexpr UInt32 kDefaultAlphaCombiner = 0x01050004;
// ORed into a separately written alpha combiner: both its sources read their alpha channel.
constexpr UInt32 kAlphaCombinerSources = 0x00040004;

struct ParserTextureStage
{
    int texturePropertyID = -1;
    int matrixPropertyID = -1;
    UInt32 rgbCombiner = kDefaultRGBCombiner;
    UInt32 alphaCombiner = kDefaultAlphaCombiner;
    ParserValue constantColor[4] = {{0, -1}, {0, -1}, {0, -1}, {0, -1}};
    int constantColorPropertyID = -1;
    bool hasConstantColor = false;
};
} // namespace Lumacrest
