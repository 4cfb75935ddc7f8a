#pragma once
// A shader pass's fixed-function texture units: what each unit samples and how it combines its colour
// and alpha with the stage before it. The record points at the shader's environments; it does not
// copy them.

#include <cstdint>

#include "Runtime/GfxDevice/VertexLightParams.h"

struct ShaderTexEnvDesc
{
    // The texture the unit samples, with its dimension, texture-coordinate generation and matrix.
    TexEnvBinding binding;
    // Combiner words of the fixed-function key: source, operand and operation of each channel.
    uint32_t combinerRGB = 0;
    uint32_t combinerAlpha = 0;
    float constantColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct TextureCombiners
{
    int count = 0;
    const ShaderTexEnvDesc* environments = nullptr;
};
