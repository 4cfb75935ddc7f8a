#pragma once
// What the vertex-lit loop keeps per list entry while it draws: the object record, and one 8-byte
// (object, pass) pair per pass to draw, sorted in place of the entries themselves.

#include <cstdint>

struct VertexLitObjectRecord
{
    float invScale = 1.0f;
    float lodFade = 0.0f;
    // Byte offset of the entry's vertex light list (a VertexLitLights record) in the loop's light
    // buffer; -1 when the entry has no usable subshader and draws nothing.
    int32_t lightListOffset = -1;
    int32_t subShaderIndex = -1;
};

// Pass word: bits 0-7 the pass index in the subshader, bit 16 set on the first drawn pass of the
// object, bit 17 when the object has more than one drawn pass.
struct VertexLitPassEntry
{
    int32_t objectIndex;
    uint32_t passWord;
};
static_assert(sizeof(VertexLitPassEntry) == 8, "the sort moves 8-byte pairs");

constexpr uint32_t kVertexLitPassIndexMask = 0xFFu;
constexpr uint32_t kVertexLitFirstPassBit = 1u << 16;
constexpr uint32_t kVertexLitManyPassesBit = 1u << 17;

inline uint32_t MakeVertexLitPassWord(int passIndex, bool firstPass, bool manyPasses)
{
    return ((uint32_t)passIndex & kVertexLitPassIndexMask) | (firstPass ? kVertexLitFirstPassBit : 0u) |
           (manyPasses ? kVertexLitManyPassesBit : 0u);
}
inline int GetVertexLitPassIndex(uint32_t word)
{
    return (int)(word & kVertexLitPassIndexMask);
}
