#pragma once
// Which vertex components feed which shader inputs of a program or pass.

#include <cstdint>

enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelTotal = 6,
};

constexpr int kVertexCompCount = 29;

class ShaderChannelBindings
{
public:
    ShaderChannelBindings();

    void Bind(int sourceChannel, int targetInput);
    void Unbind(int targetInput);
    // Masks and map only; the default flag is derived from them.
    bool Equals(const ShaderChannelBindings& other) const;

    uint32_t GetTargetMap() const { return m_TargetMask; }
    uint32_t GetSourceMap() const { return m_SourceMask; }
    // 255 when the input is not fed.
    uint8_t GetSourceForTarget(int targetInput) const { return m_SourceForTarget[targetInput]; }
    bool IsDirectlyWired() const { return m_DirectlyWired; }

    // The input each vertex component feeds by default, -1 outside 0-5.
    static int GetDefaultTarget(int sourceChannel);

private:
    void RecalculateIsDirectlyWired();

    uint32_t m_TargetMask;
    uint32_t m_SourceMask;
    uint8_t m_SourceForTarget[kVertexCompCount];
    bool m_DirectlyWired;
};

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" (any ASCII case) -> 0-5; else -1.
int ParseShaderChannelName(const char* text);
