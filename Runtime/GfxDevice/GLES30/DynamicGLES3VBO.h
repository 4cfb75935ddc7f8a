#pragma once
// The ES 3.0 device's streaming buffer: small chunks in client memory, large ones written straight
// into mapped pool buffers; every buffer goes back to the pool after the chunk's one draw.

#include "Runtime/GfxDevice/DynamicVBO.h"

#include <cstdint>

class DataBufferGLES30;
class DataBufferPoolGLES30;
class GfxDevice;
class GLES2DrawHost;
class ShaderChannelBindings;
struct VertexLayoutGLES3;

class DynamicGLES3VBO : public DynamicVBO
{
public:
    // `usePoolBuffers`: useMappedStreamsGLES3 set and isAdrenoGLES3 clear.
    DynamicGLES3VBO(GfxDevice& device, GLES2DrawHost& host, DataBufferPoolGLES30& pool, bool usePoolBuffers);
    ~DynamicGLES3VBO() override;

    // Refused (false, logged with the counts) when the reserved bytes do not fit 32 bits.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, uint16_t** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ShaderChannelBindings& channels) override;
    void Recreate() override { ReleaseChunkBuffers(); }
    void ReleaseChunkBuffers();
    // After a context loss: every buffer held is dropped without a GL call.
    void ForgetBuffers();

    DataBufferGLES30* ChunkVertexBuffer() const { return m_VertexBuffer; }
    DataBufferGLES30* ChunkIndexBuffer() const { return m_IndexBuffer; }

private:
    void BuildDynamicVertexLayoutGLES3(const ShaderChannelBindings& bindings, VertexLayoutGLES3& layout) const;
    DataBufferGLES30* GetQuadIndexBufferGLES3(uint32_t vertexCount);
    void GrowClientVertices(uint32_t bytes);
    void GrowClientIndices(uint32_t bytes);

    GfxDevice& m_Device;
    GLES2DrawHost& m_Host;
    DataBufferPoolGLES30& m_Pool;
    bool m_UsePoolBuffers;
    uint8_t* m_ClientVertices = nullptr;
    uint32_t m_ClientVertexCapacity = 0;
    uint16_t* m_ClientIndices = nullptr;
    uint32_t m_ClientIndexCapacity = 0;
    uint32_t m_ClientIndexBytes = 0;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    DataBufferGLES30* m_QuadBuffer = nullptr;
    bool m_VertexMapped = false;
    bool m_IndexMapped = false;
    int m_RenderMode = 0;
};
