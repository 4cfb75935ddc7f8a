/*
 * Records which mesh channel feeds which vertex input while a shader text is parsed. Pairs enter
 * one at a time through an add that can check them first, and a merge lays one whole record over
 * another; both set the mask bits alongside the source table.
 */
#include "Runtime/Shaders/Lumacrest/ParserChannelBindings.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderText.h"

namespace Lumacrest
{
ParserChannelBindings::ParserChannelBindings() : targetMask(0), sourceMask(0)
{
    // Source 0 is a real channel (VERTEX), so an unbound target needs -1.
    for (int& source : sourceOf)
        source = -1;
}

namespace
{
// Bits of the masks: sources are 0..5 and targets 0..28, so anything else sets no bit.
UInt32 Bit(int n)
{
    // The range test keeps the shift defined, as a negative count or one of 32 and more is not.
    // Source 3 gives 8.
    return n >= 0 && n < 32 ? 1u << n : 0u;
}
} // namespace

bool ValidateChannelBinding(int source, int target, ShaderErrors* errors)
{
    if (target == 0 || (target >= 13 && target <= 28))
        return true;
    if ((source == 0 && target == 1) || (source == 1 && target == 3) || (source == 2 && target == 2))
        return true;
    // Sources 3 to 5 may feed any of these inputs, so 3 to 4 passes while 3 to 2 is refused.
    if (source >= 3 && source <= 5 && target >= 4 && target <= 12)
        return true;
    if (errors)
    {
        char message[64];
        snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", source, target);
        errors->Add(message, 0, false);
    }
    return false;
}

void AddChannelBinding(ParserChannelBindings& record, int source, int target, bool validate, ShaderErrors* errors)
{
    if (validate && !ValidateChannelBinding(source, target, errors))
        return;
    // The program items bind without validation: a target outside the record is not stored.
    if (target > 0 && target < kParserChannelTargetCount)
    {
        record.sourceOf[target] = source;
        record.targetMask |= Bit(target);
    }
    // Runs even when the target was not stored: source 3 to target 0 leaves the table alone but
    // still sets the value 8 in the source mask.
    record.sourceMask |= Bit(source);
}

// Where both records bind a target, src wins; targets unbound in src keep what dest has.
void MergeChannelBindings(ParserChannelBindings& dest, const ParserChannelBindings& src)
{
    for (int target = 0; target < kParserChannelTargetCount; ++target)
    {
        const int source = src.sourceOf[target];
        if (source == -1)
            continue;
        if (target != 0)
        {
            dest.sourceOf[target] = source;
            dest.targetMask |= Bit(target);
        }
        dest.sourceMask |= Bit(source);
    }
}

int GetShaderChannelFromName(const char* name)
{
    static const char* const kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    const std::string upper = ToUpperASCII(name);
    for (int i = 0; i < (int)(sizeof(kNames) / sizeof(kNames[0])); ++i)
        if (upper == kNames[i])
            return i;
    return -1;
}
} // namespace Lumacrest
