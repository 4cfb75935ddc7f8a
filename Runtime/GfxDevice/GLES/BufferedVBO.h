#pragma once
// A vertex buffer that keeps a CPU copy of its vertices, streams laid out one after another in it.

#include "Runtime/GfxDevice/VBO.h"

class BufferedVBO : public VBO
{
public:
    BufferedVBO() = default;
    ~BufferedVBO() override;

    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    int GetRuntimeMemorySize() const override { return m_AllocatedSize; }
    void UnloadSourceVertices() override { FreeCPUCopy(); }

protected:
    void CopyVertexData(const VertexBufferData& buffer);
    void FreeCPUCopy();

    VertexChannelInfo m_Channels[kShaderChannelCount];
    uint8_t* m_VertexData = nullptr;
    int m_VertexDataSize = 0;
    int m_VertexCount = 0;
    int m_AllocatedSize = 0;
    // The streams as laid out in the copy.
    VertexStreamInfo m_StreamLayouts[kMaxVertexStreams];
};
