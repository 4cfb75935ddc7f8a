#pragma once
// The ES 2.0 device's streaming buffer: chunks live in client memory; quads draw through one shared
// index buffer of the quad pattern.

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VBO.h"

class GfxDevice;
class GLES2DrawHost;

// The most quads one chunk may hold: the quad pattern's 16-bit indices reach vertex 65519.
constexpr uint32_t kMaxDynamicQuadsGLES2 = 16380;

class DynamicGLES2VBO : public DynamicVBO
{
public:
    DynamicGLES2VBO(GfxDevice& device, GLES2DrawHost& host);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, uint16_t** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ShaderChannelBindings& channels) override;
    // After a context loss: the quad buffer's name belongs to the lost context; its memory record goes.
    void Recreate() override;

    int GetVertexCapacity() const { return m_VertexCapacity; }
    unsigned GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    void CreateQuadIndexBuffer();

    GfxDevice& m_Device;
    GLES2DrawHost& m_Host;
    const uint8_t* m_ChannelStarts[kShaderChannelCount] = {};
    int m_RenderMode = 0;
    uint8_t* m_Vertices = nullptr;
    int m_VertexCapacity = 0;
    uint16_t* m_Indices = nullptr;
    int m_IndexCapacity = 0;
    uint16_t* m_QuadPattern = nullptr;
    unsigned m_QuadIndexBuffer = 0;
};
