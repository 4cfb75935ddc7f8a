/*
 * Maps each shader input to the vertex component that feeds it, with bit masks of the inputs and
 * components in use. Bind and Unbind also maintain a flag telling whether the wiring follows the
 * default table. ParseShaderChannelName turns shader text into the component numbers that Bind
 * takes.
 */
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

#include <cstring>
#include <string>

namespace
{
// Position -> 1, normal -> 3, colour -> 2, first UV -> 5, second UV -> 6, tangent -> 7.
const int kDefaultTargets[kShaderChannelTotal] = {1, 3, 2, 5, 6, 7};
const char* const kChannelNames[kShaderChannelTotal] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
}

int ShaderChannelBindings::GetDefaultTarget(int sourceChannel)
{
    // The range check keeps the table lookup in bounds, including for kShaderChannelNone.
    return sourceChannel >= 0 && sourceChannel < kShaderChannelTotal ? kDefaultTargets[sourceChannel] : -1;
}

ShaderChannelBindings::ShaderChannelBindings() : m_TargetMask(0), m_SourceMask(0), m_DirectlyWired(true)
{
    // Filling bytes with 255 marks every input as unfed.
    std::memset(m_SourceForTarget, 255, sizeof(m_SourceForTarget));
}

void ShaderChannelBindings::Bind(int sourceChannel, int targetInput)
{
    if (targetInput < 0 || targetInput >= kVertexCompCount)
        return;
    // Input 0 gets no map entry or mask bit; binding to it records the source and clears the flag.
    if (targetInput != 0)
    {
        m_SourceForTarget[targetInput] = (uint8_t)sourceChannel;
        m_TargetMask |= 1u << targetInput;
    }
    if (sourceChannel >= 0 && sourceChannel < 32)
        m_SourceMask |= 1u << sourceChannel;
    // Bind(3, 5) keeps the flag, since component 3 defaults to input 5; Bind(0, 5) clears it, and
    // later binds never raise it again.
    if (m_DirectlyWired)
        m_DirectlyWired = targetInput != 0 && GetDefaultTarget(sourceChannel) == targetInput;
}

void ShaderChannelBindings::Unbind(int targetInput)
{
    if (targetInput < 0 || targetInput >= kVertexCompCount)
        return;
    m_TargetMask &= ~(1u << targetInput);
    m_SourceForTarget[targetInput] = 255;
    RecalculateIsDirectlyWired();
}

void ShaderChannelBindings::RecalculateIsDirectlyWired()
{
    m_DirectlyWired = true;
    for (int target = 0; target < kVertexCompCount; ++target)
    {
        const uint8_t source = m_SourceForTarget[target];
        // Unfed inputs are skipped, so an empty map counts as directly wired.
        if (source != 255 && GetDefaultTarget(source) != target)
        {
            m_DirectlyWired = false;
            return;
        }
    }
}

bool ShaderChannelBindings::Equals(const ShaderChannelBindings& other) const
{
    return m_TargetMask == other.m_TargetMask && m_SourceMask == other.m_SourceMask &&
           std::memcmp(m_SourceForTarget, other.m_SourceForTarget, sizeof(m_SourceForTarget)) == 0;
}

int ParseShaderChannelName(const char* text)
{
    if (!text)
        return -1;
    // A growable copy: shader text may hold names of any length and any bytes.
    std::string upper(text);
    // Only a to z change, independent of locale; other bytes must match exactly.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    for (int channel = 0; channel < kShaderChannelTotal; ++channel)
        if (upper == kChannelNames[channel])
            return channel;
    return -1;
}
