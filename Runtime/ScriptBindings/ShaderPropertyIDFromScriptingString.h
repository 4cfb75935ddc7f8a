#pragma once
// Shader property IDs for names that scripts pass as managed strings.

#include "Runtime/Mono/ScriptingTypes.h"

constexpr int kShaderPropertyLocalNameBufferSize = 256;

// -1 for a null string; otherwise the ID of the name (-1 when it gives none).
int ShaderPropertyIDFromScriptingString(MonoString* name);
// Short ASCII names (fewer than 256 code units, none above 0x7F) are copied into the buffer,
// zero-terminated, without touching the heap; false for every other string.
bool CopyShaderPropertyNameToLocalBuffer(MonoString* name, char (&buffer)[kShaderPropertyLocalNameBufferSize]);
