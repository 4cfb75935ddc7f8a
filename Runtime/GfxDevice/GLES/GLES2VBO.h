/*
 * Declares a vertex buffer object whose storage can change with each upload, so callers ask it for
 * its state instead of assuming one. A buffer name of 0 means that no GL object exists, and the
 * lost and source queries are built on that. ReleaseBuffers gives GL objects back, while
 * ResetBuffers only forgets them and Recreate then uploads again.
 */
#pragma once
// The ES 2.0 vertex buffer: GL buffers for its vertices (three in rotation for dynamic streams) and
// indices, or the CPU copy and the mesh's indices where small dynamic data is cheaper from client memory.

#include "Runtime/GfxDevice/GLES/BufferedVBO.h"

class GfxDevice;
class GLES2DrawHost;

class GLES2VBO : public BufferedVBO
{
public:
    GLES2VBO(GfxDevice& device, GLES2DrawHost& host);
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ShaderChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ShaderChannelBindings& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t vertexCount) override;
    void Recreate() override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    // Data drawn from client memory never counts as lost.
    bool IsVertexBufferLost() const override { return m_UsesVertexBuffer && m_VertexBuffers[m_CurrentBuffer] == 0; }
    bool IsIndexBufferLost() const override { return m_UsesIndexBuffer && m_IndexBuffer == 0; }
    bool IsUsingSourceVertices() const override { return m_VertexBuffers[0] == 0; }
    bool IsUsingSourceIndices() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override { return 0; }
    void ResetBuffers() override;
    // The destructor calls this too, and there an override in a derived class is not reached.
    virtual void ReleaseBuffers();

    unsigned GetVertexUsage() const { return m_VertexUsage; }
    unsigned GetIndexUsage() const { return m_IndexUsage; }
    unsigned GetVertexBufferName(int index) const { return m_VertexBuffers[index]; }
    unsigned GetIndexBufferName() const { return m_IndexBuffer; }
    bool HasCPUCopy() const { return m_VertexData != nullptr; }

private:
    bool HasDynamicStream() const;
    bool ShouldUseVertexBuffer() const;
    bool ShouldUseIndexBuffer() const;
    void UploadVertexBuffers(bool respecify);
    void UploadIndexBuffer();
    void Draw(const ShaderChannelBindings& channels, unsigned indexBuffer, const void* indices, int indexCount,
              GfxPrimitiveType type, int vertexCount);

    GfxDevice& m_Device;
    GLES2DrawHost& m_Host;
    // Channel layout as of the last accepted vertex update, used by the draws.
    VertexChannelInfo m_DrawChannels[kShaderChannelCount];
    // Borrowed from the caller of UpdateIndexData, never copied or freed here.
    const uint16_t* m_Indices = nullptr;
    int m_IndexCount = 0;
    // Slots 1 and 2 are filled only for dynamic streams.
    unsigned m_VertexBuffers[3] = {};
    int m_CurrentBuffer = 0;
    unsigned m_IndexBuffer = 0;
    // Bytes in the last index buffer upload, 0 once the indices move to client memory.
    int m_IndexBufferSize = 0;
    unsigned m_VertexUsage;
    unsigned m_IndexUsage;
    bool m_UsesVertexBuffer = true;
    bool m_UsesIndexBuffer = true;
    // Set while a stream is mapped through the plain, whole-buffer call, so that unmapping works
    // without range support.
    bool m_WholeBufferMapped = false;
};
