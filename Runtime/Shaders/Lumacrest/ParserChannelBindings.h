#pragma once
// Which mesh channel (source) feeds which vertex input (target) of a pass or a program
// variant: 31 int32 words, the source of targets 0..28 (-1 unbound), then the target mask and
// the source mask.

#include "Runtime/Core/BaseTypes.h"

namespace Lumacrest
{
class ShaderErrors;

constexpr int kParserChannelTargetCount = 29;

struct ParserChannelBindings
{
    int sourceOf[kParserChannelTargetCount];
    UInt32 targetMask;
    UInt32 sourceMask;

    ParserChannelBindings();
};
static_assert(sizeof(ParserChannelBindings) == 31 * 4, "the record is 31 words");

// False (and "Invalid channel binding (%d to %d)" at line 0 in errors, when given) for a
// pair the vertex inputs cannot take.
bool ValidateChannelBinding(int source, int target, ShaderErrors* errors);
void AddChannelBinding(ParserChannelBindings& record, int source, int target, bool validate, ShaderErrors* errors);
void MergeChannelBindings(ParserChannelBindings& dest, const ParserChannelBindings& src);

// Mesh channel of a BindChannels source name: the upper-cased name VERTEX 0, NORMAL 1,
// COLOR 2, TEXCOORD 3, TEXCOORD1 4, TANGENT 5; -1 for any other name.
int GetShaderChannelFromName(const char* name);
} // namespace Lumacrest
