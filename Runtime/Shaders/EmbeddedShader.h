#pragma once
// Shaders made from text built into the engine, for the engine's own passes when the game's data
// brings none.

#include <cstddef>

class Shader;

// A new hidden shader (hide flags 13) parsed from the embedded text; null when the shader classes
// cannot produce one.
Shader* CreateEmbeddedShader(const unsigned char* text, size_t size);

// The game's shader of that name when the script mapper has it, else the engine's own copy kept
// under cachedID (made from the text on first use and again once destroyed). Main thread only, like
// the shaders themselves. The shader may still be unsupported on the device: callers decide.
Shader* FindShaderOrEmbedded(const char* name, int& cachedID, const unsigned char* text, size_t size);
