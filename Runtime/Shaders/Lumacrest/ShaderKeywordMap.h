#pragma once
// Shader keywords by index: the 19 built-in keywords hold 0-18, other names the next free
// index in order of first use, up to 63. The process-wide keyword set has one bit per index.

#include "Runtime/Core/BaseTypes.h"

namespace ShaderKeywordMap
{
constexpr int kMaxKeywords = 64;
// The name's index; 64 (no bit of the keyword set) once the map holds 64 names.
int Create(const char* name);
// Frees the map; the next Create builds it again with the built-in keywords first.
void Destroy();
} // namespace ShaderKeywordMap

// Two 32-bit words, low word first: bit i of the low word is keyword i (0-31), bit i - 32 of
// the high word keyword i (32-63). Indices of 64 and more select nothing.
struct ShaderKeywordSet
{
    UInt32 words[2] = {0, 0};

    void Enable(int index)
    {
        if (index >= 0 && index < 64)
            words[index >> 5] |= 1u << (index & 31);
    }
    void Disable(int index)
    {
        if (index >= 0 && index < 64)
            words[index >> 5] &= ~(1u << (index & 31));
    }
    bool IsEnabled(int index) const { return index >= 0 && index < 64 && (words[index >> 5] >> (index & 31)) & 1; }
    UInt64 GetMask() const { return (UInt64)words[1] << 32 | words[0]; }
    void SetMask(UInt64 mask)
    {
        words[0] = (UInt32)mask;
        words[1] = (UInt32)(mask >> 32);
    }
};

// The keyword set that program variant selection reads; zero at start.
extern ShaderKeywordSet g_ShaderKeywords;
