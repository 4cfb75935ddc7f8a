#pragma once
// What the forward loop keeps per list entry while it draws: the object record, and one 8-byte
// (object, pass) pair per pass to draw, sorted in place of the entries themselves.

#include <cstdint>

struct ForwardObjectRecord
{
    float invScale = 1.0f;
    float lodFade = 0.0f;
    // Byte offset of the entry's light block in the loop's block buffer; -1 when the entry has
    // no usable subshader and draws nothing.
    int32_t lightBlockOffset = -1;
    int32_t subShaderIndex = -1;
};

// Pass word: bits 0-7 the pass index in the subshader, bits 8-15 its light mode, bit 24 set on the
// first drawn pass of the object, bit 25 when the object has more than one drawn pass.
struct ForwardPassEntry
{
    int32_t objectIndex;
    uint32_t passWord;
};
static_assert(sizeof(ForwardPassEntry) == 8, "the sort moves 8-byte pairs");

constexpr uint32_t kForwardPassIndexMask = 0xFFu;
constexpr int kForwardLightModeShift = 8;
constexpr uint32_t kForwardFirstPassBit = 1u << 24;
constexpr uint32_t kForwardManyPassesBit = 1u << 25;

inline uint32_t MakeForwardPassWord(int passIndex, int lightMode, bool firstPass, bool manyPasses)
{
    return ((uint32_t)passIndex & kForwardPassIndexMask) | (((uint32_t)lightMode & 0xFFu) << kForwardLightModeShift) |
           (firstPass ? kForwardFirstPassBit : 0u) | (manyPasses ? kForwardManyPassesBit : 0u);
}
inline int GetForwardPassIndex(uint32_t word)
{
    return (int)(word & kForwardPassIndexMask);
}
inline int GetForwardLightMode(uint32_t word)
{
    return (int)((word >> kForwardLightModeShift) & 0xFFu);
}
