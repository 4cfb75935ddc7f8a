/*
 * Validates mesh data, places it in GL buffers or leaves it in client memory, and draws from
 * wherever it ended up. UpdateVertexData and UpdateIndexData check their input and pass it to the
 * two upload methods, which choose the storage and record the choice in m_UsesVertexBuffer and
 * m_UsesIndexBuffer. The draw calls read those flags and meet in Draw. Mapping a dynamic stream
 * moves m_CurrentBuffer on to the next of three buffers, and later draws use that one. Indices are
 * checked against the current vertex count, so vertices have to be updated first.
 */
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/VertexUtilities.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// In bytes and inclusive: dynamic data of exactly 1024 bytes still stays in client memory.
constexpr int kClientMemoryLimit = 1024;
using MapBufferRange = void*(GL_APIENTRY*)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
using MapBuffer = void*(GL_APIENTRY*)(GLenum, GLenum);
using UnmapBuffer = GLboolean(GL_APIENTRY*)(GLenum);

// Null when no entry point table is active, so callers test the result before they cast and call
// it.
GLProc Row(int row) { return g_ActiveGLExtensionEntryPoints != nullptr ? g_ActiveGLExtensionEntryPoints->rows[row] : nullptr; }

// Turns a GL buffer name into a pointer-like key for the memory tracker: name 5 becomes
// 0xC0000005. Registering and unregistering must both go through here, or the records will not
// match.
const void* AccountingKey(unsigned name) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(name | 0xC0000000u)); }

// Format 2 takes 4 bytes whatever its dimension; the others scale with it, so format 0 with
// dimension 3 takes 12.
int ChannelBytes(const VertexChannelInfo& channel)
{
    switch (channel.format)
    {
    case 0: return 4 * channel.dimension;
    case 1: return 2 * channel.dimension;
    case 2: return 4;
    default: return channel.dimension;
    }
}

void LogBufferError(const void* buffer, const std::string& what)
{
    const std::string message = "Vertex buffer " + std::to_string(reinterpret_cast<uintptr_t>(buffer)) + ": " + what;
    LogEngineMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
}
} // namespace

GLES2VBO::GLES2VBO(GfxDevice& device, GLES2DrawHost& host)
    : m_Device(device), m_Host(host), m_VertexUsage(GL_STATIC_DRAW), m_IndexUsage(GL_STATIC_DRAW)
{
}

GLES2VBO::~GLES2VBO() { ReleaseBuffers(); }

// One dynamic stream is enough, because all streams lie in the same block of vertex data and are
// uploaded together.
bool GLES2VBO::HasDynamicStream() const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_StreamModes[s] == kStreamModeDynamic)
            return true;
    return false;
}

bool GLES2VBO::ShouldUseVertexBuffer() const
{
    return !(HasDynamicStream() && m_VertexDataSize <= kClientMemoryLimit);
}

// Indices take 2 bytes: 512 dynamic ones make 1024 bytes and stay in client memory, 513 go to a GL
// buffer. Static indices get a buffer at any size.
bool GLES2VBO::ShouldUseIndexBuffer() const
{
    return !(m_IndicesDynamic && m_IndexCount * 2 <= kClientMemoryLimit);
}

// All checks come before the first change, so a refused layout leaves the previous vertices and
// buffers in use.
void GLES2VBO::UpdateVertexData(const VertexBufferData& buffer)
{
    // Mesh layouts come from asset files: a channel must lie inside its stream's vertex.
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const VertexChannelInfo& channel = buffer.channels[c];
        if (channel.dimension == 0)
            continue;
        // The stream number is tested first because it indexes buffer.streams in the second test.
        // A 12-byte channel at offset 12 ends at 24 and is refused for a stride of 20.
        if (channel.stream >= kMaxVertexStreams ||
            channel.offset + ChannelBytes(channel) > buffer.streams[channel.stream].stride)
        {
            LogBufferError(this, "channel " + std::to_string(c) + " at offset " + std::to_string(channel.offset) +
                                     " with " + std::to_string(ChannelBytes(channel)) +
                                     " bytes reaches past its stream's stride");
            return;
        }
        if ((buffer.streams[channel.stream].channelMask & (1u << c)) == 0)
        {
            LogBufferError(this, "channel " + std::to_string(c) + " names stream " + std::to_string(channel.stream) +
                                     ", which does not hold it");
            return;
        }
    }
    if (buffer.vertexCount < 0)
    {
        LogBufferError(this, "vertex count " + std::to_string(buffer.vertexCount));
        return;
    }
    // Read before the copy so that growth can be detected below: glBufferSubData cannot enlarge a
    // buffer, so larger data needs new storage.
    const int oldSize = m_VertexDataSize;
    CopyVertexData(buffer);
    // Draw and MapVertexStream work from these snapshots of the layout, which must match the data
    // just copied.
    std::memcpy(m_Streams, m_StreamLayouts, sizeof(m_Streams));
    std::memcpy(m_DrawChannels, m_Channels, sizeof(m_DrawChannels));
    UploadVertexBuffers(m_VertexDataSize > oldSize);
}

// Names are generated even if the data then stays in client memory, so m_UsesVertexBuffer, not a
// nonzero name, tells where draws read from.
void GLES2VBO::UploadVertexBuffers(bool respecify)
{
    const bool dynamic = HasDynamicStream();
    const int count = dynamic ? 3 : 1;
    // A new name has no storage yet, so its first upload must go through BufferData.
    if (m_VertexBuffers[0] == 0)
    {
        GL().GenBuffers(count, m_VertexBuffers);
        respecify = true;
    }
    else if (dynamic && m_VertexBuffers[1] == 0)
    {
        // Slot 0 keeps its name; only the two further buffers of the rotation are added.
        GL().GenBuffers(2, m_VertexBuffers + 1);
        respecify = true;
    }
    else if (!dynamic && m_VertexBuffers[1] != 0)
    {
        // The tracker key is derived from the name, so the records go before the names are
        // cleared.
        for (int i = 1; i < 3; ++i)
            UnregisterGfxMemoryAllocation(AccountingKey(m_VertexBuffers[i]));
        GL().DeleteBuffers(2, m_VertexBuffers + 1);
        m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    }
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_UsesVertexBuffer = ShouldUseVertexBuffer();
    if (m_UsesVertexBuffer)
    {
        // Each buffer of the rotation gets the full data, so any of them can be drawn from before
        // it is first mapped.
        for (int i = 0; i < count; ++i)
        {
            GL().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
            if (respecify)
            {
                GL().BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_VertexData, m_VertexUsage);
                // The new storage replaces the old under the same key, so the old record is
                // removed before the new size is entered.
                UnregisterGfxMemoryAllocation(AccountingKey(m_VertexBuffers[i]));
                RegisterGfxMemoryAllocation(AccountingKey(m_VertexBuffers[i]), m_VertexDataSize, this, __FILE__,
                                            __LINE__);
            }
            else
            {
                GL().BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexDataSize, m_VertexData);
            }
            // Counted per buffer: 2000 bytes of dynamic data add 3 uploads and 6000 bytes.
            GfxDeviceStats::DrawStats& stats = m_Device.GetFrameStats().GetWritableDrawStats();
            ++stats.vboUploads;
            stats.vboUploadBytes += m_VertexDataSize;
        }
        // The CPU copy is dropped only once GL holds the vertices and no stream is persistent or
        // dynamic. Client memory draws read the copy itself, so that path never gets here.
        bool kept = false;
        for (int s = 0; s < kMaxVertexStreams; ++s)
            kept |= m_StreamModes[s] == kStreamModeWritePersist || m_StreamModes[s] == kStreamModeDynamic;
        if (!kept)
            FreeCPUCopy();
    }
    // With a buffer still bound, GL would take client memory vertex pointers as offsets into it.
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentBuffer = 0;
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& buffer)
{
    // This device may draw from client memory, where an index past the vertices reads outside the copy.
    if (buffer.indices != nullptr)
        for (int i = 0; i < buffer.count; ++i)
            if (buffer.indices[i] >= m_VertexCount)
            {
                LogBufferError(this, "index " + std::to_string(buffer.indices[i]) + " at position " +
                                         std::to_string(i) + " names a vertex at or beyond the vertex count " +
                                         std::to_string(m_VertexCount));
                // With 4 vertices, indices 0 to 3 pass. A refusal keeps the previous indices.
                return;
            }
    // Only the pointer is kept. Client memory draws, quad conversion and Recreate read through it
    // later, so the caller's array must stay alive and in place.
    m_Indices = buffer.indices;
    m_IndexCount = buffer.count < 0 ? 0 : buffer.count;
    UploadIndexBuffer();
}

// Replaces the whole index storage on each call, so growth needs no separate case. Null indices
// give a buffer of 0 bytes.
void GLES2VBO::UploadIndexBuffer()
{
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_UsesIndexBuffer = ShouldUseIndexBuffer();
    if (m_UsesIndexBuffer)
    {
        if (m_IndexBuffer == 0)
            GL().GenBuffers(1, &m_IndexBuffer);
        const int bytes = m_Indices != nullptr ? m_IndexCount * 2 : 0;
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        GL().BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_Indices, m_IndexUsage);
        UnregisterGfxMemoryAllocation(AccountingKey(m_IndexBuffer));
        RegisterGfxMemoryAllocation(AccountingKey(m_IndexBuffer), bytes, this, __FILE__, __LINE__);
        GfxDeviceStats::DrawStats& stats = m_Device.GetFrameStats().GetWritableDrawStats();
        ++stats.ibUploads;
        stats.ibUploadBytes += bytes;
        m_IndexBufferSize = bytes;
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    else if (m_IndexBuffer != 0)
    {
        UnregisterGfxMemoryAllocation(AccountingKey(m_IndexBuffer));
        GL().DeleteBuffers(1, &m_IndexBuffer);
        m_IndexBuffer = 0;
        m_IndexBufferSize = 0;
    }
}

// Common end of all draws. A nonzero indexBuffer makes indices a byte offset into that buffer;
// with 0 it is a real address. The vertex source follows the same pattern, with name 0 selecting
// m_VertexData.
void GLES2VBO::Draw(const ShaderChannelBindings& channels, unsigned indexBuffer, const void* indices, int indexCount,
                    GfxPrimitiveType type, int vertexCount)
{
    GLES2VertexSource source{m_DrawChannels, m_Streams, m_VertexData,
                             m_UsesVertexBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0u};
    DrawGLES2Buffers(m_Device, m_Host, channels, source, indexBuffer, indices, indexCount, type, vertexCount);
}

void GLES2VBO::DrawVBO(const ShaderChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount)
{
    if (indexCount == 0)
        return;
    if (!m_UsesVertexBuffer && m_VertexData == nullptr)
        return;
    const bool fromBuffer = m_UsesIndexBuffer && m_IndexBuffer != 0;
    if (!fromBuffer && m_Indices == nullptr)
        return;
    // ES has no quad primitive, so 4 indices become 6, or 12 bytes per quad. Ten indices make 2
    // quads and 24 bytes, and the last two are ignored.
    if (topology == kPrimitiveQuads)
    {
        const size_t quads = indexCount / 4;
        if (quads == 0)
            return;
        // The quad indices are read from the mesh's memory: the GL buffer cannot be read back on ES 2.0.
        if (m_Indices == nullptr)
            return;
        // The offset is in bytes and the pointer steps in 16-bit indices: byte 24 is index 12.
        const uint16_t* source = m_Indices + firstIndexByte / 2;
        uint16_t* triangles =
            static_cast<uint16_t*>(MallocWithLabel(quads * 12, 16, kMemTempOverflow, 0, __FILE__, __LINE__));
        ConvertQuadsToTriangles(triangles, quads * 12, source, quads);
        // The converted indices are client memory, hence index buffer 0, and they live until Draw
        // returns.
        Draw(channels, 0, triangles, static_cast<int>(quads * 6), kPrimitiveTriangles, static_cast<int>(vertexCount));
        FreeWithLabel(triangles, kMemTempOverflow);
        return;
    }
    const void* indices = fromBuffer ? reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndexByte))
                                     : static_cast<const void*>(reinterpret_cast<const uint8_t*>(m_Indices) + firstIndexByte);
    Draw(channels, fromBuffer ? m_IndexBuffer : 0, indices, static_cast<int>(indexCount), topology,
         static_cast<int>(vertexCount));
}

// The caller's indices are always used from client memory, while the vertices still come from this
// object's own storage.
void GLES2VBO::DrawCustomIndexed(const ShaderChannelBindings& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t vertexCount)
{
    if (indexCount == 0 || indices == nullptr)
        return;
    Draw(channels, 0, indices, static_cast<int>(indexCount), topology, static_cast<int>(vertexCount));
}

bool GLES2VBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    // Moves on 0, 1, 2, 0 so that new vertices go to a different buffer from the one last drawn,
    // which the GPU may still be reading.
    m_CurrentBuffer = HasDynamicStream() ? (m_CurrentBuffer + 1) % 3 : 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int size = m_VertexCount * m_Streams[stream].stride;
    // True if this stream fills the whole block: 100 vertices with a stride of 32 at offset 0, in
    // 3200 bytes of data.
    const bool whole = m_Streams[stream].offset == 0 && size == m_VertexDataSize;
    GLProc mapRange = Row(kGLMapBufferRange);
    GLProc mapWhole = Row(kGLMapBuffer);
    // Range mapping is preferred because it can map a single stream. The plain mapping call
    // exposes the whole buffer, so it is used only when the stream covers all of it.
    const bool useRange = caps.hasMapBufferRange && mapRange != nullptr;
    const bool useWhole = whole && caps.hasMapBuffer && mapWhole != nullptr;
    if (m_UsesVertexBuffer && m_VertexBuffers[m_CurrentBuffer] != 0 && (useRange || useWhole))
    {
        GL().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
        uint8_t* mapped = nullptr;
        if (useRange)
            mapped = static_cast<uint8_t*>(reinterpret_cast<MapBufferRange>(mapRange)(
                GL_ARRAY_BUFFER, m_Streams[stream].offset, size, whole ? 0x0A : 0x06));
        else if (uint8_t* base = static_cast<uint8_t*>(reinterpret_cast<MapBuffer>(mapWhole)(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES)))
            mapped = base + m_Streams[stream].offset;
        if (mapped == nullptr)
            return false;
        outData.buffer = mapped;
        outData.channelMask = m_Streams[stream].channelMask;
        outData.stride = m_Streams[stream].stride;
        outData.vertexCount = m_VertexCount;
        // The copy no longer matches what the caller is about to write. Its absence also tells
        // UnmapVertexStream that GL memory was mapped.
        FreeCPUCopy();
        m_IsStreamMapped[stream] = 1;
        m_WholeBufferMapped = !useRange && whole;
        return true;
    }
    // Without a usable GL mapping the base class serves the request; a CPU copy still present then
    // reaches GL in UnmapVertexStream.
    return BufferedVBO::MapVertexStream(outData, stream);
}

void GLES2VBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return;
    m_IsStreamMapped[stream] = 0;
    // Client memory draws read the copy directly, so there is nothing to upload.
    if (!m_UsesVertexBuffer)
        return;
    // Still the buffer MapVertexStream chose, since m_CurrentBuffer moves on only when a stream is
    // mapped.
    GL().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    GLProc unmap = Row(kGLUnmapBuffer);
    if ((GetGraphicsCaps().hasMapBufferRange || m_WholeBufferMapped) && unmap != nullptr && m_VertexData == nullptr)
        reinterpret_cast<UnmapBuffer>(unmap)(GL_ARRAY_BUFFER);
    else if (m_VertexData != nullptr)
        GL().BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexDataSize, m_VertexData);
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    m_WholeBufferMapped = false;
}

// Forgets the names without deleting them, as needed after a lost context, where an old name could
// belong to a new buffer. Zero names with both use flags set make IsVertexBufferLost and
// IsIndexBufferLost answer true.
void GLES2VBO::ResetBuffers()
{
    std::memset(m_VertexBuffers, 0, sizeof(m_VertexBuffers));
    m_IndexBuffer = 0;
    if (!m_UsesVertexBuffer)
    {
        FreeCPUCopy();
        m_UsesVertexBuffer = true;
    }
    m_UsesIndexBuffer = true;
}

void GLES2VBO::Recreate()
{
    ResetBuffers();
    if (m_VertexDataSize > 0)
        UploadVertexBuffers(true);
    // ResetBuffers leaves this size alone, so it still tells whether the indices were in a GL
    // buffer.
    if (m_IndexBufferSize > 0)
        UploadIndexBuffer();
}

// Deletes the GL objects, so unlike ResetBuffers it needs the context that made them. Names are
// zeroed as they go, and a second call finds nothing to delete.
void GLES2VBO::ReleaseBuffers()
{
    for (unsigned& name : m_VertexBuffers)
        if (name != 0)
        {
            UnregisterGfxMemoryAllocation(AccountingKey(name));
            GL().DeleteBuffers(1, &name);
            name = 0;
        }
    if (m_IndexBuffer != 0)
    {
        UnregisterGfxMemoryAllocation(AccountingKey(m_IndexBuffer));
        GL().DeleteBuffers(1, &m_IndexBuffer);
        m_IndexBuffer = 0;
    }
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
