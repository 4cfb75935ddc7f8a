#pragma once
// A mesh's vertex and index data on the GPU. Each device derives its own buffer class; the
// device keeps every live buffer in a circular list so that a lost context can rebuild them.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ShaderChannelBindings;

constexpr int kMaxVertexStreams = 4;
constexpr int kShaderChannelCount = 6;

struct VertexChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    // 0 = the channel is absent.
    uint8_t dimension = 0;
};

struct VertexStreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;
};

struct VertexBufferData
{
    VertexChannelInfo channels[kShaderChannelCount];
    VertexStreamInfo streams[kMaxVertexStreams];
    // May be null: only the size is given.
    uint8_t* buffer = nullptr;
    int vertexCount = 0;
};

struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    int count = 0;
};

// What MapVertexStream hands out: where to write the stream's vertices.
struct VertexStreamData
{
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

enum VertexStreamMode
{
    kStreamModeNoAccess = 0,
    kStreamModeWritePersist = 1,
    kStreamModeDynamic = 2,
};

class VBO;

// A link of the device's circular list of buffers; the list's head links to itself when empty.
struct VBOListNode
{
    VBOListNode* prev = this;
    VBOListNode* next = this;
    VBO* owner = nullptr;

    VBOListNode() = default;
    VBOListNode(const VBOListNode&) = delete;
    VBOListNode& operator=(const VBOListNode&) = delete;
    void InsertBefore(VBOListNode& node);
    void Remove();
    bool IsLinked() const { return next != this; }
};

class VBO
{
public:
    VBO();
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexBufferData& buffer) = 0;
    virtual void UpdateIndexData(const IndexBufferData& buffer) = 0;
    virtual void DrawVBO(const ShaderChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                         GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    virtual void DrawCustomIndexed(const ShaderChannelBindings& channels, const uint16_t* indices,
                                   uint32_t indexCount, GfxPrimitiveType topology, uint32_t vertexRangeBegin,
                                   uint32_t vertexRangeEnd, uint32_t vertexCount) = 0;
    virtual void Recreate() {}
    virtual bool MapVertexStream(VertexStreamData& outData, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsVertexStreamMapped(unsigned stream) const { return stream < kMaxVertexStreams && m_IsStreamMapped[stream]; }
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool IsUsingSourceVertices() const { return false; }
    virtual bool IsUsingSourceIndices() const { return false; }
    virtual void UnloadSourceVertices() {}
    virtual void SetUpdateHint(bool) {}
    virtual void SetVertexStreamMode(unsigned stream, VertexStreamMode mode)
    {
        if (stream < kMaxVertexStreams)
            m_StreamModes[stream] = (uint8_t)mode;
    }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetRuntimeMemorySize() const = 0;
    virtual void ResetBuffers() {}
    virtual void UseAsStreamOutput(bool) {}

    VertexStreamMode GetVertexStreamMode(unsigned stream) const { return (VertexStreamMode)m_StreamModes[stream]; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }

    VBOListNode& GetListNode() { return m_ListNode; }

protected:
    VertexStreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {};
    uint8_t m_IsStreamMapped[kMaxVertexStreams] = {};

public:
    uint8_t m_OwnerFlag = 0;

protected:
    bool m_IndicesDynamic = false;

private:
    VBOListNode m_ListNode;
};
