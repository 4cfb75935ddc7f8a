/*
 * Holds a mesh's streams and 16-bit indices in pooled GL buffers, next to CPU copies that serve
 * quad conversion, unmapped writes and refilling after a lost context. UpdateVertexData fills ring
 * slot 0 of each stream, and MapVertexStream moves to the next slot when the current one is still
 * in flight. Draws read the current slot of each stream and mark it used, which is why the ring
 * position is part of the vertex array key. Whatever replaces the stream buffers also has to clear
 * the cached vertex arrays, since those captured the old buffer names.
 */
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/System/AbsoluteTime.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/VertexUtilities.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
uint8_t* CopyBytes(const uint8_t* source, int size)
{
    // At least one byte is asked for, so an empty source still gets a real block. With a null
    // source the bytes are left unwritten.
    auto* copy = static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(size > 0 ? size : 1), 16, kMemVertexData, 0,
                                                       __FILE__, __LINE__));
    if (source != nullptr && size > 0)
        memcpy(copy, source, static_cast<size_t>(size));
    return copy;
}

// Taking the pointer by reference lets the caller's own field become null, so a second call on it
// does nothing.
void ReleaseBuffer(DataBufferGLES30*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}
} // namespace

GLES3VBO::GLES3VBO(GfxDevice& device, GLES2DrawHost& host, DataBufferPoolGLES30& pool, bool mappedStreams)
    : m_Device(device), m_Host(host), m_Pool(pool), m_MappedStreams(mappedStreams)
{
}

GLES3VBO::~GLES3VBO()
{
    // Inside a destructor the virtual call resolves to this class's ReleaseBuffers, not to an
    // override in a derived class.
    ReleaseBuffers();
}

void GLES3VBO::ReleaseStreams()
{
    for (StreamGLES3& stream : m_Streams3)
    {
        for (DataBufferGLES30*& buffer : stream.buffers)
            ReleaseBuffer(buffer);
        if (stream.copy != nullptr)
            FreeWithLabel(stream.copy, kMemVertexData);
        // The reset also puts the ring back to slot 0, the one slot UpdateVertexData fills.
        stream = StreamGLES3();
    }
}

void GLES3VBO::ReleaseBuffers()
{
    ReleaseStreams();
    ReleaseBuffer(m_IndexBuffer);
    if (m_IndexCopy != nullptr)
        FreeWithLabel(m_IndexCopy, kMemVertexData);
    m_IndexCopy = nullptr;
    m_IndexCount = 0;
    ClearVertexArrays(true);
}

// Buffer records, sizes and CPU copies stay, because Recreate needs them to build the new buffers.
void GLES3VBO::ForgetNames()
{
    for (StreamGLES3& stream : m_Streams3)
        for (DataBufferGLES30* buffer : stream.buffers)
            if (buffer != nullptr)
                buffer->ForgetName();
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->ForgetName();
    ClearVertexArrays(false);
}

// Pass false when the context that owned the objects is gone: its names may mean something else in
// a new context, so they are dropped without a GL call. Starting again at slot 0 matters because
// GetVertexArrayGLES3 gives up on an occupied slot.
void GLES3VBO::ClearVertexArrays(bool deleteObjects)
{
    for (VertexArrayEntry& entry : m_VertexArrays)
    {
        if (entry.object != 0 && deleteObjects)
            GL3().DeleteVertexArrays(1, &entry.object);
        entry = VertexArrayEntry();
    }
    m_NextVertexArray = 0;
}

// Reads the stream's size, so that has to be set before the call. The result can be null, and
// callers test for it.
DataBufferGLES30* GLES3VBO::AcquireStreamBuffer(unsigned stream) const
{
    const int kind = m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertex : kDataBufferStaticVertex;
    return m_Pool.AcquireBuffer(m_Streams3[stream].size, kind);
}

void GLES3VBO::UpdateVertexData(const VertexBufferData& data)
{
    // Refused before anything is released or uploaded: a size that does not fit 32 bits would wrap.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        // The product is taken in 64 bits: 100,000,000 vertices of 32 bytes make 3,200,000,000,
        // which is above INT32_MAX (2,147,483,647), and the old data stays in place.
        const int64_t bytes = static_cast<int64_t>(data.vertexCount) * data.streams[s].stride;
        if (data.vertexCount < 0 || bytes > INT32_MAX)
        {
            ErrorString("GLES3VBO vertex data refused: " + std::to_string(data.vertexCount) + " vertices of " +
                        std::to_string(data.streams[s].stride) + " bytes in stream " + std::to_string(s) +
                        " do not fit in 32 bits");
            return;
        }
    }
    ReleaseStreams();
    ClearVertexArrays(true);
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        const VertexStreamInfo& info = data.streams[s];
        // Stored even for an unused stream, so that the layout code and the colour test in
        // DrawBuffers do not see the channel mask of the previous mesh.
        m_Streams[s] = info;
        if (info.channelMask == 0)
            continue;
        StreamGLES3& stream = m_Streams3[s];
        stream.size = data.vertexCount * info.stride;
        stream.offset = info.offset;
        stream.stride = info.stride;
        // The stream's offset is applied here, so both the GL buffer and the CPU copy start at the
        // stream's first vertex.
        const uint8_t* source = data.buffer != nullptr ? data.buffer + info.offset : nullptr;
        // The other ring slots stay null until MapVertexStream needs them, so a mesh that is never
        // mapped costs one buffer per stream.
        stream.buffers[0] = AcquireStreamBuffer(s);
        if (stream.buffers[0] == nullptr)
            continue;
        if (source != nullptr)
            stream.buffers[0]->Upload(stream.size, source);
        else
            stream.buffers[0]->EnsureCapacity(stream.size);
        stream.copy = CopyBytes(source, stream.size);
    }
    memcpy(m_Channels, data.channels, sizeof(m_Channels));
    m_VertexCount = data.vertexCount;
}

void GLES3VBO::UpdateIndexData(const IndexBufferData& data)
{
    // Indices are 16 bits wide, so 6 of them take 12 bytes. Null indices count as none, whatever
    // count says.
    const int bytes = data.indices != nullptr ? data.count * 2 : 0;
    // A buffer the GPU may still read is given back and another one acquired, rather than
    // overwritten. The cached vertex arrays can stay, as DrawBuffers binds the index buffer anew
    // for each draw.
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsInFlight())
        ReleaseBuffer(m_IndexBuffer);
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = m_Pool.AcquireBuffer(bytes, m_IndicesDynamic ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Upload(bytes, data.indices);
    if (m_IndexCopy != nullptr)
        FreeWithLabel(m_IndexCopy, kMemVertexData);
    m_IndexCopy = reinterpret_cast<uint16_t*>(CopyBytes(reinterpret_cast<const uint8_t*>(data.indices), bytes));
    m_IndexCount = data.indices != nullptr ? data.count : 0;
}

// A stream without a buffer passes name 0. The texture-generation feeds are added last, on top of
// the layout built from the bindings.
void GLES3VBO::BuildLayout(const ShaderChannelBindings& bindings, VertexLayoutGLES3& layout) const
{
    unsigned names[kMaxVertexStreams] = {};
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        if (DataBufferGLES30* buffer = StreamBuffer(s))
            names[s] = buffer->GetName();
    BuildVertexLayoutGLES3(bindings, m_Channels, m_Streams, names, layout);
    AddTexGenFeedsGLES3(m_Device, bindings, m_Channels, m_Streams, names, layout);
}

// Returns 0 when no cached object can serve, and DrawBuffers then sets the attributes directly.
// That is the case during texture generation, whose extra feeds depend on device state that the
// key does not hold.
unsigned GLES3VBO::GetVertexArrayGLES3(const ShaderChannelBindings& bindings)
{
    if (m_Device.IsPositionRequiredForTexGen() || m_Device.IsNormalRequiredForTexGen())
        return 0;
    // One byte per stream holds its ring slot, which is at most 2. Slots 1, 0, 2 and 0 give
    // 0x01000200.
    const uint32_t key = (static_cast<uint32_t>(m_Streams3[0].ring) << 24) |
                         (static_cast<uint32_t>(m_Streams3[1].ring) << 16) |
                         (static_cast<uint32_t>(m_Streams3[2].ring) << 8) | static_cast<uint32_t>(m_Streams3[3].ring);
    for (const VertexArrayEntry& entry : m_VertexArrays)
        if (entry.object != 0 && entry.key == key && entry.bindings.Equals(bindings))
            return entry.object;
    // Nothing is evicted: after eight objects the index is back at slot 0, which is occupied, so a
    // ninth combination gets 0 until ClearVertexArrays empties the cache.
    VertexArrayEntry& slot = m_VertexArrays[m_NextVertexArray];
    if (slot.object != 0)
        return 0;
    VertexLayoutGLES3 layout;
    BuildLayout(bindings, layout);
    GL3().GenVertexArrays(1, &slot.object);
    GL3().BindVertexArray(slot.object);
    // A new vertex array has no attribute enabled, so the mask starts at 0 here instead of
    // following the state of earlier draws.
    uint32_t enabled = 0;
    ApplyVertexLayoutGLES3(layout, enabled);
    // Unbinding keeps later attribute calls from changing the cached object. The GL_ARRAY_BUFFER
    // binding is not part of that object and is reset separately.
    GL3().BindVertexArray(0);
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    slot.key = key;
    slot.bindings = bindings;
    m_NextVertexArray = (m_NextVertexArray + 1) % kVertexArrayCacheSizeGLES3;
    return slot.object;
}

int GLES3VBO::VertexArrayCount() const
{
    int count = 0;
    for (const VertexArrayEntry& entry : m_VertexArrays)
        count += entry.object != 0 ? 1 : 0;
    return count;
}

DataBufferGLES30* GLES3VBO::StreamBuffer(unsigned stream) const
{
    return stream < kMaxVertexStreams ? m_Streams3[stream].buffers[m_Streams3[stream].ring] : nullptr;
}

void GLES3VBO::DrawBuffers(const ShaderChannelBindings& bindings, DataBufferGLES30* indexBuffer,
                           uintptr_t indexOffset, int indexCount, GfxPrimitiveType type, int vertexCount)
{
    // This comes before the device's draw setup because building a new object changes the vertex
    // array and array buffer bindings.
    const unsigned vertexArray = GetVertexArrayGLES3(bindings);
    const int colorStream = m_Channels[kShaderChannelColor].stream;
    // Colour counts as present when target 2 is fed by the colour channel and the mesh really
    // holds that channel. The stream number is checked before it indexes m_Streams.
    const bool colorPresent = bindings.GetSourceForTarget(2) == kShaderChannelColor &&
                              m_Channels[kShaderChannelColor].dimension != 0 && colorStream < kMaxVertexStreams &&
                              (m_Streams[colorStream].channelMask & (1u << kShaderChannelColor)) != 0;
    m_Host.SetVertexColorPresent(colorPresent);
    m_Host.SetCurrentPrimitiveType(type);
    m_Device.BeforeDrawCall(false);
    if (vertexArray != 0)
        GL3().BindVertexArray(vertexArray);
    else
    {
        VertexLayoutGLES3 layout;
        BuildLayout(bindings, layout);
        ApplyVertexLayoutGLES3(layout);
    }
    // The element array binding is stored in the bound vertex array, so it has to follow that
    // bind. A cached object still remembers the index buffer of its last draw, which this
    // replaces.
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer != nullptr ? indexBuffer->GetName() : 0);
    const uint64_t start = GetAbsoluteTimeTicks();
    GL().DrawElements(GLPrimitiveModeGLES2(type), indexCount, GL_UNSIGNED_SHORT,
                      reinterpret_cast<const void*>(indexOffset));
    // Quads arrive here already converted, with six indices each, so they are counted as
    // triangles.
    m_Device.GetFrameStats().AddDrawCall(indexCount, vertexCount, type == kPrimitiveQuads ? kPrimitiveTriangles : type,
                                         GetAbsoluteTimeTicks() - start);
    // The vertex array is unbound before the index buffer, so the zero binding below goes to the
    // default object.
    if (vertexArray != 0)
        GL3().BindVertexArray(0);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The marks come after the draw call, for the IsInFlight tests that decide whether a later
    // write needs another buffer.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        if (DataBufferGLES30* buffer = StreamBuffer(s))
            buffer->MarkUsed();
    if (indexBuffer != nullptr)
        indexBuffer->MarkUsed();
}

// The caller owns the result, which can be null, and gives it back with ReleaseBuffer after the
// draw.
DataBufferGLES30* GLES3VBO::UploadTemporaryIndices(const uint16_t* indices, int count)
{
    DataBufferGLES30* buffer = m_Pool.AcquireBuffer(count * 2, kDataBufferDynamicIndex);
    if (buffer != nullptr)
        buffer->Upload(count * 2, indices);
    return buffer;
}

void GLES3VBO::DrawVBO(const ShaderChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    if (topology != kPrimitiveQuads)
    {
        DrawBuffers(channels, m_IndexBuffer, firstIndexByte, static_cast<int>(indexCount), topology,
                    static_cast<int>(vertexCount));
        return;
    }
    // Quads are drawn as two triangles each, from the CPU copy of the indices.
    const uint32_t first = firstIndexByte / 2;
    if (m_IndexCopy == nullptr || first + indexCount > static_cast<uint32_t>(m_IndexCount))
        return;
    // A trailing partial quad is dropped. With firstIndexByte 24 and indexCount 10, first is 12,
    // quads is 2, and the 24 bytes allocated hold 12 triangle indices.
    const size_t quads = indexCount / 4;
    auto* triangles = static_cast<uint16_t*>(
        MallocWithLabel(quads * 12 > 0 ? quads * 12 : 2, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    ConvertQuadsToTriangles(triangles, quads * 12, m_IndexCopy + first, quads);
    DataBufferGLES30* temporary = UploadTemporaryIndices(triangles, static_cast<int>(quads * 6));
    FreeWithLabel(triangles, kMemTempAlloc);
    DrawBuffers(channels, temporary, 0, static_cast<int>(quads * 6), kPrimitiveQuads, static_cast<int>(vertexCount));
    ReleaseBuffer(temporary);
}

// The vertices come from this object's own streams; just the indices are the caller's. The vertex
// range serves the draw statistics: 10 to 34 counts as 24 vertices.
void GLES3VBO::DrawCustomIndexed(const ShaderChannelBindings& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                 uint32_t)
{
    DataBufferGLES30* temporary = UploadTemporaryIndices(indices, static_cast<int>(indexCount));
    DrawBuffers(channels, temporary, 0, static_cast<int>(indexCount), topology,
                static_cast<int>(vertexRangeEnd - vertexRangeBegin));
    ReleaseBuffer(temporary);
}

bool GLES3VBO::MapVertexStream(VertexStreamData& out, unsigned s)
{
    if (s >= kMaxVertexStreams || m_Streams3[s].buffers[0] == nullptr)
        return false;
    StreamGLES3& stream = m_Streams3[s];
    // Moving on avoids writing to memory a pending draw may read. The ring goes 0, 1, 2, 0, and a
    // slot gets its buffer the first time it is reached.
    if (StreamBuffer(s)->IsInFlight())
    {
        stream.ring = (stream.ring + 1) % kStreamRingSizeGLES3;
        if (stream.buffers[stream.ring] == nullptr)
            stream.buffers[stream.ring] = AcquireStreamBuffer(s);
        if (stream.buffers[stream.ring] == nullptr)
            return false;
    }
    // Without mapping, the caller writes into the CPU copy, which still holds the stream's earlier
    // contents, so a partial write is enough.
    uint8_t* pointer = stream.copy;
    if (m_MappedStreams)
    {
        // Invalidating drops the buffer's old contents, so the caller has to write the whole
        // stream and must not read through the pointer.
        pointer = static_cast<uint8_t*>(
            StreamBuffer(s)->MapRange(0, stream.size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
        if (pointer == nullptr)
            return false;
    }
    out.buffer = pointer;
    out.channelMask = m_Streams[s].channelMask;
    out.stride = stream.stride;
    out.vertexCount = m_VertexCount;
    m_IsStreamMapped[s] = 1;
    return true;
}

// Works on the slot MapVertexStream chose, so the ring must not move in between. The unmapped path
// uploads the whole stream, because a newly chosen slot may hold older data or none.
void GLES3VBO::UnmapVertexStream(unsigned s)
{
    if (s >= kMaxVertexStreams || !m_IsStreamMapped[s])
        return;
    if (m_MappedStreams)
        StreamBuffer(s)->Unmap();
    else
        StreamBuffer(s)->UploadRange(0, m_Streams3[s].size, m_Streams3[s].copy);
    m_IsStreamMapped[s] = 0;
}

void GLES3VBO::Recreate()
{
    // The objects went with the old context, so they are dropped without a GL delete.
    ClearVertexArrays(false);
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamGLES3& stream = m_Streams3[s];
        if (stream.buffers[0] == nullptr)
            continue;
        // The old names belonged to the lost context: dropped, not deleted.
        // A record given back to the pool without its name could be handed out again nameless.
        for (DataBufferGLES30*& buffer : stream.buffers)
        {
            m_Pool.ForgetBuffer(buffer);
            buffer = nullptr;
        }
        // The ring has to return to the slot refilled below, since the other slots are null now.
        stream.ring = 0;
        stream.buffers[0] = AcquireStreamBuffer(s);
        if (stream.buffers[0] != nullptr)
            stream.buffers[0]->Upload(stream.size, stream.copy);
    }
    if (m_IndexBuffer != nullptr)
    {
        m_Pool.ForgetBuffer(m_IndexBuffer);
        m_IndexBuffer = nullptr;
        m_IndexBuffer = m_Pool.AcquireBuffer(m_IndexCount * 2,
                                             m_IndicesDynamic ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
        if (m_IndexBuffer != nullptr)
            m_IndexBuffer->Upload(m_IndexCount * 2, m_IndexCopy);
    }
}

// Counts each ring slot that has a buffer, so a stream that has used all three counts three times.
// The CPU copies are not included.
int GLES3VBO::GetRuntimeMemorySize() const
{
    int total = 0;
    for (const StreamGLES3& stream : m_Streams3)
        for (const DataBufferGLES30* buffer : stream.buffers)
            total += buffer != nullptr ? buffer->GetSize() : 0;
    return total + (m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0);
}
