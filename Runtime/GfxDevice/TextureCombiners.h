#pragma once
// A shader pass's fixed-function texture units: what each unit samples and how it combines its colour
// and alpha with the stage before it. The record points at the shader's environments; it does not
// copy them. A pass shared by many materials builds its record once: each environment names the
// properties it reads, and the values are taken from the drawing material's properties whenever the
// record is applied.

#include <cstdint>

#include "Runtime/GfxDevice/VertexLightParams.h"

struct ShaderTexEnvDesc
{
    // The texture property the unit samples (any dimension), -1 for the binding below.
    int texturePropertyID = -1;
    // A matrix property that replaces the texture's own matrix, -1 for none.
    int matrixPropertyID = -1;
    // The binding used when no texture property is named or no property values are given.
    TexEnvBinding binding;
    // Combiner words of the fixed-function key: source, operand and operation of each channel.
    uint32_t combinerRGB = 0;
    uint32_t combinerAlpha = 0;
    // The constant colour: a vector property for all four components, else per component a float
    // property (-1 for the literal in constantColor).
    int constantColorPropertyID = -1;
    int constantComponentPropertyIDs[4] = {-1, -1, -1, -1};
    float constantColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct TextureCombiners
{
    int count = 0;
    const ShaderTexEnvDesc* environments = nullptr;
};
