#pragma once
// GLSL text for a fixed-function key: the vertex shader (transforms, lighting, texture coordinates,
// fog factor) and the fragment shader (texture combiners, fog, alpha test). The same key and GLSL
// version always give the same text.

#include <cstdint>
#include <string>

struct FFShaderKey;

// glslVersion: 200 for ES 2.0, 300 for ES 3.0.
void GenerateFFVertexShader(std::string& out, const FFShaderKey& key, int glslVersion);
void GenerateFFFragmentShader(std::string& out, const FFShaderKey& key, int glslVersion);

enum FFCombinerChannel
{
    kFFChannelColor = 0, // the whole colour
    kFFChannelRGB = 1,
    kFFChannelAlpha = 2,
};

// One combiner assignment of unit `unit` for `channel`, or nothing (a dot3 alpha stage).
void EmitCombinerStage(std::string& out, int unit, uint32_t word, int channel);
// One operand: its source, modifier and swizzle.
void EmitCombinerSource(std::string& out, int unit, int channel, int modifier, int source);
