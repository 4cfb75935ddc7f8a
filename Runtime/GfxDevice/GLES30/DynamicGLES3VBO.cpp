/*
 * Streams short-lived geometry to GL in three steps: GetChunk lends memory to write into,
 * ReleaseChunk takes the counts actually written, and DrawChunk issues one draw and gives the
 * buffers up. Vertices and indices choose their storage separately, either a mapped pool buffer or
 * client memory that is reused between chunks. A null buffer pointer after ReleaseChunk means that
 * the draw reads client memory directly. The channel mask, stride and render mode recorded by
 * GetChunk drive the later steps, so the order of calls matters.
 */
#include "Runtime/GfxDevice/GLES30/DynamicGLES3VBO.h"

#include <GLES3/gl3.h>

#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/VertexUtilities.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/DynamicDrawModeGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// The smallest size that Pad64 rounds up to 1,024: 961 becomes 1,024, while 960 stays 960.
constexpr uint32_t kPoolMinimumBytes = 961;
// Compared with the unpadded size in ReleaseChunk, so 1,000 bytes written to client memory are
// drawn from there without a copy.
constexpr uint32_t kCopyIntoPoolBytes = 1024;
// Invalidating drops the old contents of the whole buffer, and explicit flushing means that only
// ranges passed to FlushMappedRange are sure to reach GL.
constexpr GLbitfield kMapBits = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT;
// The shader target that each vertex attribute slot reads: slot 0 takes target 1 and slot 3 takes
// target 5. Targets 0 and 4 have no slot.
constexpr int kAttributeTargets[kVertexAttributeCountGLES3] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
// Indexed by the channel format number, so the order must match those numbers.
constexpr GLenum kFormatTypes[] = {GL_FLOAT, GL_HALF_FLOAT, GL_UNSIGNED_BYTE, GL_BYTE};

// Rounds up to a multiple of 64: 0 stays 0, 1 gives 64 and 65 gives 128. The result is cut to 32
// bits, so callers must bound the size themselves.
uint32_t Pad64(uint64_t bytes)
{
    return static_cast<uint32_t>((bytes + 63) & ~uint64_t(63));
}

// Channels are packed without gaps. BuildDynamicVertexLayoutGLES3 adds up the same sizes in the
// same order, and the two must agree.
uint32_t StrideOf(uint32_t mask)
{
    uint32_t stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (mask & (1u << c))
            stride += static_cast<uint32_t>(GetDefaultChannelByteSize(c));
    return stride;
}

// Clears the caller's pointer as well, so a repeated call does nothing and the buffer cannot go
// back twice.
void Release(DataBufferGLES30*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}
} // namespace

DynamicGLES3VBO::DynamicGLES3VBO(GfxDevice& device, GLES2DrawHost& host, DataBufferPoolGLES30& pool,
                                 bool usePoolBuffers)
    : m_Device(device), m_Host(host), m_Pool(pool), m_UsePoolBuffers(usePoolBuffers)
{
}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    // This leaves the quad index buffer alone, because it outlives single chunks; it is released
    // separately below.
    ReleaseChunkBuffers();
    Release(m_QuadBuffer);
    if (m_ClientVertices != nullptr)
        FreeWithLabel(m_ClientVertices, kMemGfxDevice);
    if (m_ClientIndices != nullptr)
        FreeWithLabel(m_ClientIndices, kMemGfxDevice);
}

// Old contents are not carried over, and growing invalidates any pointer lent earlier. The memory
// never shrinks; it is kept for later chunks.
void DynamicGLES3VBO::GrowClientVertices(uint32_t bytes)
{
    if (bytes <= m_ClientVertexCapacity)
        return;
    if (m_ClientVertices != nullptr)
        FreeWithLabel(m_ClientVertices, kMemGfxDevice);
    m_ClientVertices = static_cast<uint8_t*>(MallocWithLabel(bytes, 32, kMemGfxDevice, 0, __FILE__, __LINE__));
    m_ClientVertexCapacity = bytes;
}

void DynamicGLES3VBO::GrowClientIndices(uint32_t bytes)
{
    if (bytes <= m_ClientIndexCapacity)
        return;
    if (m_ClientIndices != nullptr)
        FreeWithLabel(m_ClientIndices, kMemGfxDevice);
    m_ClientIndices = static_cast<uint16_t*>(MallocWithLabel(bytes, 32, kMemGfxDevice, 0, __FILE__, __LINE__));
    m_ClientIndexCapacity = bytes;
}

bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                               void** outVertices, uint16_t** outIndices)
{
    const uint32_t stride = StrideOf(channelMask);
    // Widened before multiplying, so an oversized request is seen by the check below instead of
    // wrapping to a small number.
    const uint64_t vertexBytes = static_cast<uint64_t>(maxVertices) * stride;
    const uint64_t indexBytes = static_cast<uint64_t>(maxIndices) * 2;
    // Both vertex tests are needed. 2,147,483,640 bytes fit but pad to 2,147,483,648, which does
    // not, while 4,294,967,296 bytes pad to 0 once cut to 32 bits and are caught only by the
    // unpadded test.
    if (Pad64(vertexBytes) > INT32_MAX || vertexBytes > INT32_MAX || indexBytes > INT32_MAX)
    {
        ErrorString("A dynamic chunk of " + std::to_string(maxVertices) + " vertices of " + std::to_string(stride) +
                    " bytes and " + std::to_string(maxIndices) + " indices was refused: its size does not fit 32 bits");
        return false;
    }
    // Drops whatever an earlier chunk still holds, even one that was never drawn. A refusal above
    // returns before this and leaves that chunk untouched.
    ReleaseChunkBuffers();
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if (m_UsePoolBuffers && vertexBytes >= kPoolMinimumBytes)
    {
        // The size was checked above, so it cannot be negative and the pool does not return null.
        // The buffer may be larger than asked, and all of it is mapped.
        m_VertexBuffer = m_Pool.AcquireBuffer(static_cast<int>(vertexBytes), kDataBufferDynamicVertex);
        *outVertices = m_VertexBuffer->MapRange(0, m_VertexBuffer->GetSize(), kMapBits);
        m_VertexMapped = *outVertices != nullptr;
        if (!m_VertexMapped)
        {
            ReleaseChunkBuffers();
            return false;
        }
    }
    else if (Pad64(vertexBytes) != 0)
    {
        GrowClientVertices(Pad64(vertexBytes));
        *outVertices = m_ClientVertices;
    }
    // Decided apart from the vertices: 20 vertices of 24 bytes (480 bytes) use client memory while
    // 600 indices (1,200 bytes) are mapped.
    if (m_UsePoolBuffers && indexBytes != 0 && indexBytes >= kPoolMinimumBytes)
    {
        m_IndexBuffer = m_Pool.AcquireBuffer(static_cast<int>(indexBytes), kDataBufferDynamicIndex);
        void* mapped = m_IndexBuffer->MapRange(0, m_IndexBuffer->GetSize(), kMapBits);
        m_IndexMapped = mapped != nullptr;
        if (!m_IndexMapped)
        {
            // The vertex buffer may already be mapped at this point; this unmaps it and gives both
            // buffers back.
            ReleaseChunkBuffers();
            return false;
        }
        if (outIndices != nullptr)
            *outIndices = static_cast<uint16_t*>(mapped);
    }
    else if (Pad64(indexBytes) != 0)
    {
        GrowClientIndices(Pad64(indexBytes));
        if (outIndices != nullptr)
            *outIndices = m_ClientIndices;
    }
    m_RenderMode = renderMode;
    m_LastChunkChannels = channelMask;
    m_LastChunkStride = stride;
    m_LendedChunk = true;
    return true;
}

// The counts must not exceed those reserved by GetChunk. Afterwards the lent pointers must not be
// written, since a mapped buffer is unmapped here.
void DynamicGLES3VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_LendedChunk = false;
    const uint64_t vertexBytes = static_cast<uint64_t>(actualVertices) * m_LastChunkStride;
    const uint64_t indexBytes = static_cast<uint64_t>(actualIndices) * 2;
    if (m_VertexBuffer != nullptr && m_VertexMapped)
    {
        // Flushes the padded size but not past the mapping: 1,000 bytes written to a 1,000-byte
        // buffer pad to 1,024, and GL rejects a flush beyond the mapped range. The flush has to
        // come before the unmap.
        m_VertexBuffer->FlushMappedRange(0, static_cast<int>(Pad64(vertexBytes) < static_cast<uint32_t>(m_VertexBuffer->GetSize())
                                                                  ? Pad64(vertexBytes)
                                                                  : static_cast<uint32_t>(m_VertexBuffer->GetSize())));
        m_VertexBuffer->Unmap();
        m_VertexMapped = false;
    }
    else if (vertexBytes >= kCopyIntoPoolBytes)
    {
        // Reached when pool mapping is off, since with it on a chunk in client memory has at most
        // 960 bytes. The padded request, such as 1,536 for 1,500 bytes, lets chunks of similar
        // size share pool buffers; only the written bytes are uploaded.
        m_VertexBuffer = m_Pool.AcquireBuffer(static_cast<int>(Pad64(vertexBytes)), kDataBufferDynamicVertex);
        m_VertexBuffer->UploadRange(0, static_cast<int>(vertexBytes), m_ClientVertices);
    }
    if (m_IndexBuffer != nullptr && m_IndexMapped)
    {
        m_IndexBuffer->FlushMappedRange(0, static_cast<int>(Pad64(indexBytes) < static_cast<uint32_t>(m_IndexBuffer->GetSize())
                                                                 ? Pad64(indexBytes)
                                                                 : static_cast<uint32_t>(m_IndexBuffer->GetSize())));
        m_IndexBuffer->Unmap();
        m_IndexMapped = false;
    }
    else if (indexBytes >= kCopyIntoPoolBytes)
    {
        m_IndexBuffer = m_Pool.AcquireBuffer(static_cast<int>(Pad64(indexBytes)), kDataBufferDynamicIndex);
        m_IndexBuffer->UploadRange(0, static_cast<int>(indexBytes), m_ClientIndices);
    }
    m_ClientIndexBytes = static_cast<uint32_t>(indexBytes);
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
}

// Describes the current chunk to GL for the given bindings. An attribute whose source channel is
// missing from the chunk stays out of the mask.
void DynamicGLES3VBO::BuildDynamicVertexLayoutGLES3(const ShaderChannelBindings& bindings,
                                                   VertexLayoutGLES3& layout) const
{
    layout = VertexLayoutGLES3();
    uint32_t channelOffsets[kShaderChannelCount] = {};
    uint32_t running = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_LastChunkChannels & (1u << c))
        {
            // The offset is the sum of the present channels before this one: if channel 0 takes 12
            // bytes and channel 1 is absent, channel 2 starts at 12.
            channelOffsets[c] = running;
            running += static_cast<uint32_t>(GetDefaultChannelByteSize(c));
        }
    // GL reads an attribute pointer as an offset when a buffer is bound and as an address when
    // none is, so one sum serves both cases. Buffer name 0 below goes with the client address.
    const uintptr_t base = m_VertexBuffer != nullptr ? 0 : reinterpret_cast<uintptr_t>(m_ClientVertices);
    const uint32_t targets = bindings.GetTargetMap();
    for (int i = 0; i < kVertexAttributeCountGLES3; ++i)
    {
        const int target = kAttributeTargets[i];
        if ((targets & (1u << target)) == 0)
            continue;
        const int channel = bindings.GetSourceForTarget(target);
        if (channel < 0 || channel >= kShaderChannelCount || (m_LastChunkChannels & (1u << channel)) == 0)
            continue;
        const int format = GetDefaultChannelFormat(channel);
        layout.type[i] = format >= 0 && format < 4 ? kFormatTypes[format] : GL_FLOAT;
        // Format 2 always supplies four components, whatever dimension the channel reports.
        layout.components[i] = format == 2 ? 4 : GetDefaultChannelDimension(channel);
        // Byte formats are scaled to the unit range, except in slot 0, which is never normalized.
        layout.normalized[i] = i != 0 && (format == 2 || format == 3);
        layout.offset[i] = base + channelOffsets[channel];
        layout.stride[i] = static_cast<int>(m_LastChunkStride);
        layout.buffer[i] = m_VertexBuffer != nullptr ? m_VertexBuffer->GetName() : 0;
        layout.mask |= 1u << i;
    }
}

DataBufferGLES30* DynamicGLES3VBO::GetQuadIndexBufferGLES3(uint32_t vertexCount)
{
    const uint32_t quads = vertexCount / 4;
    // Six 16-bit indices per quad make 12 bytes; the 65,536 vertices DrawChunk allows need 196,608
    // bytes.
    const int bytes = static_cast<int>(quads * 12);
    // A buffer that is too small or still in flight is swapped for another. A larger idle one is
    // kept, which relies on the pattern for fewer quads being the start of the longer one.
    if (m_QuadBuffer != nullptr && (m_QuadBuffer->GetSize() < bytes || m_QuadBuffer->IsInFlight()))
        Release(m_QuadBuffer);
    if (m_QuadBuffer != nullptr)
        return m_QuadBuffer;
    // One to three vertices make no whole quad, so at least 2 bytes are requested to avoid an
    // empty allocation.
    auto* pattern = static_cast<uint16_t*>(MallocWithLabel(static_cast<size_t>(bytes > 0 ? bytes : 2), 16, kMemTempAlloc,
                                                           0, __FILE__, __LINE__));
    FillQuadIndexPatternGLES(pattern, quads);
    m_QuadBuffer = m_Pool.AcquireBuffer(bytes, kDataBufferStaticVertex);
    m_QuadBuffer->Upload(bytes, pattern);
    FreeWithLabel(pattern, kMemTempAlloc);
    return m_QuadBuffer;
}

// Every way out releases the chunk, so a chunk is drawn at most once: a second call finds the
// channel mask at 0 and returns.
void DynamicGLES3VBO::DrawChunk(const ShaderChannelBindings& bindings)
{
    const uint32_t vertices = m_LastChunkVertices;
    const uint32_t indices = m_LastChunkIndices;
    const bool indexed = DynamicDrawModeTakesIndicesGLES(m_RenderMode);
    if (m_LastChunkChannels == 0 || vertices == 0 || (indexed && indices == 0) || m_RenderMode > 6)
    {
        ReleaseChunkBuffers();
        return;
    }
    // A quad chunk beyond what 16-bit indices reach would draw other vertices than it wrote.
    if (m_RenderMode == kDrawQuads && vertices > 65536)
    {
        ErrorString("A dynamic quad chunk of " + std::to_string(vertices) +
                    " vertices was not drawn: 16-bit indices reach 16,384 quads");
        ReleaseChunkBuffers();
        return;
    }
    VertexLayoutGLES3 layout;
    BuildDynamicVertexLayoutGLES3(bindings, layout);
    m_Host.SetCurrentPrimitiveType(PrimitiveForDynamicDrawModeGLES(m_RenderMode));
    // True only when target 2 is fed by the color channel and this chunk really contains that
    // channel.
    m_Host.SetVertexColorPresent(bindings.GetSourceForTarget(2) == kShaderChannelColor &&
                                 (m_LastChunkChannels & (1u << kShaderChannelColor)) != 0);
    m_Device.BeforeDrawCall(false);
    ApplyVertexLayoutGLES3(layout);
    const void* indexPointer = m_ClientIndexBytes != 0 ? m_ClientIndices : nullptr;
    // With client indices the binding must be 0, or GL would read the client pointer as an offset
    // into the bound buffer.
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer != nullptr ? m_IndexBuffer->GetName() : 0);
    if (m_IndexBuffer != nullptr)
        indexPointer = nullptr;
    int primitives = 0;
    switch (m_RenderMode)
    {
    case kDrawTriangleStrip:
        GL().DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices));
        // The guard keeps the unsigned subtraction from wrapping for a single vertex.
        primitives = vertices >= 2 ? static_cast<int>(vertices - 2) : 0;
        break;
    case kDrawQuads:
    {
        DataBufferGLES30* quads = GetQuadIndexBufferGLES3(vertices);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads->GetName());
        // Eight vertices give 12 indices; ten give 12 as well, because an incomplete quad is left
        // out.
        GL().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // Marks the frame of use, by which GetQuadIndexBufferGLES3 can tell that the buffer is in
        // flight.
        quads->MarkUsed();
        primitives = static_cast<int>(vertices / 2);
        break;
    }
    case kDrawIndexedTriangleStrip:
        GL().DrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, indexPointer);
        primitives = indices >= 3 ? static_cast<int>(indices - 2) : 0;
        break;
    // One primitive per line and per point, as everywhere else the frame statistics are counted.
    case kDrawIndexedLines:
        GL().DrawElements(GL_LINES, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, indexPointer);
        primitives = static_cast<int>(indices / 2);
        break;
    case kDrawIndexedPoints:
        GL().DrawElements(GL_POINTS, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, indexPointer);
        primitives = static_cast<int>(indices);
        break;
    default:
        GL().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, indexPointer);
        primitives = static_cast<int>(indices / 3);
        break;
    }
    m_Device.GetFrameStats().AddDrawCallPrimitives(primitives, static_cast<int>(vertices));
    // Must come before the release below: the pool then sees the buffers as in flight and does not
    // hand them out while the GPU may read them.
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->MarkUsed();
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->MarkUsed();
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ReleaseChunkBuffers();
}

// The quad index buffer is dropped too, but client memory stays. With the pointers and mapped
// flags cleared first, the final call makes no GL call and only resets the chunk's state.
void DynamicGLES3VBO::ForgetBuffers()
{
    for (DataBufferGLES30** held : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadBuffer})
    {
        m_Pool.ForgetBuffer(*held);
        *held = nullptr;
    }
    m_VertexMapped = false;
    m_IndexMapped = false;
    ReleaseChunkBuffers();
}

// Unmaps before releasing, so that no buffer enters the pool while mapped. The quad index buffer
// and client memory are kept for the next chunk, and repeated calls change nothing more.
void DynamicGLES3VBO::ReleaseChunkBuffers()
{
    if (m_VertexBuffer != nullptr && m_VertexMapped)
        m_VertexBuffer->Unmap();
    if (m_IndexBuffer != nullptr && m_IndexMapped)
        m_IndexBuffer->Unmap();
    m_VertexMapped = false;
    m_IndexMapped = false;
    Release(m_VertexBuffer);
    Release(m_IndexBuffer);
    m_RenderMode = 0;
    m_LastChunkChannels = 0;
    m_LastChunkStride = 0;
    m_LastChunkVertices = 0;
    m_ClientIndexBytes = 0;
}
