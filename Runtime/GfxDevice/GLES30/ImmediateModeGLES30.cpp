/*
 * Draws the vertices that the base class has queued, choosing for each batch between client memory
 * and a pooled vertex buffer. Draw describes the interleaved vertices in a layout, lets the device
 * prepare its state, then binds the default vertex array, the layout and, for quads, the index
 * buffer. Pooled buffers are marked as used after the draw and before release, so that the pool
 * can tell when they may be reused.
 */
#include "Runtime/GfxDevice/GLES30/ImmediateModeGLES30.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/ImmediateDrawGLES.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr int kStride = sizeof(ImmediateVertexGLES20);

// Fills one attribute slot and sets its mask bit. With buffer 0 the offset is a client memory
// address; otherwise it is a byte offset into that buffer.
void SetAttribute(VertexLayoutGLES3& layout, int index, unsigned buffer, int components, unsigned type,
                  bool normalized, uintptr_t offset)
{
    layout.mask |= 1u << index;
    layout.buffer[index] = buffer;
    layout.components[index] = components;
    layout.type[index] = type;
    layout.normalized[index] = normalized;
    layout.stride[index] = kStride;
    layout.offset[index] = offset;
}
} // namespace

ImmediateModeGLES30::ImmediateModeGLES30(GfxDevice& device, GLES2DrawHost& host, DataBufferPoolGLES30& pool)
    : ImmediateModeGLES20(device, host), m_Pool(pool)
{
}

// Both buffers return to the pool, so this must run while the pool still exists and before the
// device tells it to delete everything.
ImmediateModeGLES30::~ImmediateModeGLES30()
{
    ReleaseDataBuffer();
    if (m_QuadIndexBuffer != nullptr)
    {
        m_QuadIndexBuffer->Release();
        m_QuadIndexBuffer = nullptr;
    }
}

void ImmediateModeGLES30::ReleaseDataBuffer()
{
    if (m_DataBuffer != nullptr)
    {
        m_DataBuffer->Release();
        m_DataBuffer = nullptr;
    }
}

// Unlike ReleaseDataBuffer, this never calls Release, which could let a buffer with a dead name be
// handed out again. Null holders are skipped, so a second call does nothing.
void ImmediateModeGLES30::ForgetBuffers()
{
    for (DataBufferGLES30** held : {&m_DataBuffer, &m_QuadIndexBuffer})
    {
        if (*held == nullptr)
            continue;
        m_Pool.ForgetBuffer(*held);
        *held = nullptr;
    }
}

void ImmediateModeGLES30::CreateQuadIndexBuffer()
{
    auto* indices = static_cast<uint16_t*>(MallocWithLabel(kImmediateQuadIndexCountGLES30 * sizeof(uint16_t), 16,
                                                           kMemTempAlloc, 0, __FILE__, __LINE__));
    // Six indices make one quad of four vertices: 3072 / 6 = 512 quads, whose highest vertex is
    // 2047, well within 16 bits.
    FillQuadIndexPatternGLES(indices, kImmediateQuadIndexCountGLES30 / 6);
    const int bytes = kImmediateQuadIndexCountGLES30 * static_cast<int>(sizeof(uint16_t));
    m_QuadIndexBuffer = m_Pool.AcquireBuffer(bytes, kDataBufferStaticIndex);
    m_QuadIndexBuffer->Upload(bytes, indices);
    FreeWithLabel(indices, kMemTempAlloc);
}

void ImmediateModeGLES30::Draw()
{
    const int n = static_cast<int>(QueuedVertexCount());
    const GfxPrimitiveType type = PrimitiveType();
    const int bytes = n * kStride;
    // The previous batch's buffer may still be read by the GPU: the pool keeps it until it is not.
    ReleaseDataBuffer();
    uintptr_t base = reinterpret_cast<uintptr_t>(QueuedVertices());
    unsigned buffer = 0;
    if (bytes >= kImmediateBufferThresholdGLES30)
    {
        m_DataBuffer = m_Pool.AcquireBuffer(bytes, kDataBufferDynamicVertex);
        m_DataBuffer->UploadRange(0, bytes, QueuedVertices());
        buffer = m_DataBuffer->GetName();
        // Attribute positions become offsets from the start of the buffer instead of addresses in
        // the queue.
        base = 0;
    }
    if (type == kPrimitiveQuads && m_QuadIndexBuffer == nullptr)
        CreateQuadIndexBuffer();

    VertexLayoutGLES3 layout;
    SetAttribute(layout, 0, buffer, 3, GL_FLOAT, false, base + offsetof(ImmediateVertexGLES20, position));
    SetAttribute(layout, 1, buffer, 4, GL_UNSIGNED_BYTE, true, base + offsetof(ImmediateVertexGLES20, color));
    SetAttribute(layout, 2, buffer, 3, GL_FLOAT, false, base + offsetof(ImmediateVertexGLES20, normal));
    // The first three slots are position, colour and normal; the rest are texture coordinates of
    // three floats. With 11 attributes, i runs from 3 to 10 and the eight sets start 0, 12, up to
    // 84 bytes into texCoords.
    const int attributes = std::min(GetGraphicsCaps().maxVertexAttributes, kVertexAttributeCountGLES3);
    for (int i = 3; i < attributes; ++i)
        SetAttribute(layout, i, buffer, 3, GL_FLOAT, false,
                     base + offsetof(ImmediateVertexGLES20, texCoords) + 12 * static_cast<uintptr_t>(i - 3));

    // The primitive type and the colour flag are set before BeforeDrawCall so that the state it
    // prepares can take them into account.
    m_Host.SetCurrentPrimitiveType(type);
    m_Host.SetVertexColorPresent(true);
    m_Device.BeforeDrawCall(true);
    // Memory-sourced attributes need the default vertex array.
    GL3().BindVertexArray(0);
    ApplyVertexLayoutGLES3(layout);

    const bool quads = type == kPrimitiveQuads;
    // The element buffer binding belongs to the vertex array object, so it must follow the switch
    // to array 0 or it would alter another array.
    if (quads)
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer->GetName());
    DrawImmediateBatchGLES(m_Device, type, n);
    if (quads)
    {
        // Left bound, the index buffer would make a later draw with indices in client memory read
        // its pointer as an offset.
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_QuadIndexBuffer->MarkUsed();
    }
    if (m_DataBuffer != nullptr)
    {
        // Marking comes first: once released, the buffer belongs to the pool, which needs to know
        // that the GPU may still be reading it.
        m_DataBuffer->MarkUsed();
        ReleaseDataBuffer();
    }
}
