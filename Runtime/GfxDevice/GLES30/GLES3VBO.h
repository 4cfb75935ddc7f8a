#pragma once
// A mesh's vertex and index data on the ES 3.0 device: each stream in a ring of three pooled buffers
// (a write moves on while the GPU may still read the last one), indices in a pooled buffer, and a
// vertex-array object per combination of ring slots and channel bindings, eight at most.

#include <cstdint>

#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"

class DataBufferGLES30;
class DataBufferPoolGLES30;
class GfxDevice;
class GLES2DrawHost;

constexpr int kVertexArrayCacheSizeGLES3 = 8;
constexpr int kStreamRingSizeGLES3 = 3;

class GLES3VBO : public VBO
{
public:
    // `mappedStreams`: the caps flag useMappedStreamsGLES3 (map the buffer rather than hand out the copy).
    GLES3VBO(GfxDevice& device, GLES2DrawHost& host, DataBufferPoolGLES30& pool, bool mappedStreams);
    ~GLES3VBO() override;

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
    bool IsVertexBufferLost() const override { return false; }
    bool IsUsingSourceIndices() const override { return true; }
    int GetRuntimeMemorySize() const override;
    virtual void ReleaseBuffers();

    // For the device's lost-context path: every GL name is dropped without a GL call.
    void ForgetNames();
    DataBufferGLES30* StreamBuffer(unsigned stream) const;
    int RingIndex(unsigned stream) const { return m_Streams3[stream].ring; }
    int VertexArrayCount() const;

private:
    struct StreamGLES3
    {
        DataBufferGLES30* buffers[kStreamRingSizeGLES3] = {};
        int ring = 0;
        uint32_t offset = 0;
        int stride = 0;
        uint8_t* copy = nullptr;
        int size = 0;
    };
    struct VertexArrayEntry
    {
        uint32_t key = 0;
        ShaderChannelBindings bindings;
        unsigned object = 0;
    };

    void DrawBuffers(const ShaderChannelBindings& bindings, DataBufferGLES30* indexBuffer, uintptr_t indexOffset,
                     int indexCount, GfxPrimitiveType type, int vertexCount);
    unsigned GetVertexArrayGLES3(const ShaderChannelBindings& bindings);
    void BuildLayout(const ShaderChannelBindings& bindings, struct VertexLayoutGLES3& layout) const;
    void ClearVertexArrays(bool deleteObjects);
    void ReleaseStreams();
    DataBufferGLES30* AcquireStreamBuffer(unsigned stream) const;
    DataBufferGLES30* UploadTemporaryIndices(const uint16_t* indices, int count);

    GfxDevice& m_Device;
    GLES2DrawHost& m_Host;
    DataBufferPoolGLES30& m_Pool;
    bool m_MappedStreams;
    StreamGLES3 m_Streams3[kMaxVertexStreams];
    DataBufferGLES30* m_IndexBuffer = nullptr;
    uint16_t* m_IndexCopy = nullptr;
    int m_IndexCount = 0;
    VertexArrayEntry m_VertexArrays[kVertexArrayCacheSizeGLES3];
    int m_NextVertexArray = 0;
    int m_VertexCount = 0;
    VertexChannelInfo m_Channels[kShaderChannelCount];
};
