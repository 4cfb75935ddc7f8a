/*
 * Lends out client-side vertex and index memory for one chunk at a time and draws it with GL ES
 * 2.0 calls. GetChunk sizes the memory and records the layout, ReleaseChunk takes the counts
 * really written and works out where each channel starts, and DrawChunk submits the result, so
 * they must run in that order. The two areas are reused from chunk to chunk, which means a new
 * GetChunk overwrites or replaces the previous data. Quads alone use a GL buffer, made at the
 * first quad draw and again after Recreate.
 */
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"

#include <GLES2/gl2.h>

#include <string>

#include "Platform/System/AbsoluteTime.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/VertexUtilities.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/DynamicDrawModeGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
// Six 16-bit indices, 12 bytes, for each quad: 16380 * 12 = 196560 bytes.
constexpr int kQuadPatternBytes = static_cast<int>(kMaxDynamicQuadsGLES2) * 12;

// Rounds up to a multiple of 1024: 1024 stays as it is, 1025 becomes 2048.
int RoundUp1024(int bytes) { return (bytes + 1023) & ~1023; }

// Never shrinks, and does not copy: the old block is freed before the new one is allocated.
// Pointers lent from it dangle afterwards, so it may run only when the old contents are no longer
// needed.
void Grow(uint8_t*& area, int& capacity, int bytes)
{
    if (capacity >= bytes)
        return;
    if (area != nullptr)
        FreeWithLabel(area, kMemGfxDevice);
    area = static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(bytes), 32, kMemGfxDevice, 0, __FILE__, __LINE__));
    capacity = bytes;
}
} // namespace

DynamicGLES2VBO::DynamicGLES2VBO(GfxDevice& device, GLES2DrawHost& host) : m_Device(device), m_Host(host)
{
    Grow(m_Vertices, m_VertexCapacity, 8096);
    // Grow takes a byte pointer by reference, so the index area goes through a local and is cast
    // back.
    uint8_t* indices = nullptr;
    Grow(indices, m_IndexCapacity, 4096);
    m_Indices = reinterpret_cast<uint16_t*>(indices);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    FreeWithLabel(m_Vertices, kMemGfxDevice);
    FreeWithLabel(m_Indices, kMemGfxDevice);
    if (m_QuadPattern != nullptr)
        FreeWithLabel(m_QuadPattern, kMemGfxDevice);
    if (m_QuadIndexBuffer != 0)
    {
        // The tracker is keyed by the buffer name with its top two bits set. The same key must be
        // built in CreateQuadIndexBuffer, here and in Recreate, or the record would not be found.
        UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(static_cast<uintptr_t>(m_QuadIndexBuffer | 0xC0000000u)));
        GL().DeleteBuffers(1, &m_QuadIndexBuffer);
    }
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                               void** outVertices, uint16_t** outIndices)
{
    // Refused before any member changes, so the previous chunk's state survives and the out
    // pointers are not written. The limit is 16380 * 4 = 65520 vertices, the reach of 16-bit
    // indices.
    if (renderMode == kDrawQuads && maxVertices / 4 > kMaxDynamicQuadsGLES2)
    {
        const std::string message = "Dynamic geometry: a quad chunk of " + std::to_string(maxVertices) +
                                    " vertices is more than the " + std::to_string(kMaxDynamicQuadsGLES2 * 4) +
                                    " one draw can index";
        LogEngineMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return false;
    }
    m_LendedChunk = true;
    m_RenderMode = renderMode;
    m_LastChunkChannels = channelMask;
    // Vertices are interleaved: the stride is the sum of the sizes of the channels present, packed
    // in channel order.
    uint32_t stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if ((channelMask & (1u << channel)) != 0)
            stride += static_cast<uint32_t>(GetDefaultChannelByteSize(channel));
    m_LastChunkStride = stride;
    // A request for zero vertices still reserves room for eight, so the caller gets usable memory.
    const int vertexBytes = RoundUp1024(static_cast<int>(stride * (maxVertices != 0 ? maxVertices : 8)));
    Grow(m_Vertices, m_VertexCapacity, vertexBytes);
    *outVertices = m_Vertices;
    // When no indices are wanted *outIndices is left as the caller set it.
    if (maxIndices > 0 && DynamicDrawModeTakesIndicesGLES(renderMode) && outIndices != nullptr)
    {
        uint8_t* indices = reinterpret_cast<uint8_t*>(m_Indices);
        Grow(indices, m_IndexCapacity, RoundUp1024(static_cast<int>(maxIndices * 2)));
        m_Indices = reinterpret_cast<uint16_t*>(indices);
        *outIndices = m_Indices;
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_LendedChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    // An empty chunk is marked by clearing its channel mask, which makes DrawChunk return at once.
    if (actualVertices == 0 || (DynamicDrawModeTakesIndicesGLES(m_RenderMode) && actualIndices == 0))
        m_LastChunkChannels = 0;
    // Walks the channels in the order GetChunk summed them; the offsets are right only while both
    // loops agree. Absent channels get null.
    uint32_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((m_LastChunkChannels & (1u << channel)) != 0)
        {
            m_ChannelStarts[channel] = m_Vertices + offset;
            offset += static_cast<uint32_t>(GetDefaultChannelByteSize(channel));
        }
        else
        {
            m_ChannelStarts[channel] = nullptr;
        }
    }
}

void DynamicGLES2VBO::CreateQuadIndexBuffer()
{
    // The pattern stays in client memory once filled, so making the buffer again after a context
    // loss only uploads it.
    if (m_QuadPattern == nullptr)
    {
        m_QuadPattern =
            static_cast<uint16_t*>(MallocWithLabel(kQuadPatternBytes, 32, kMemGfxDevice, 0, __FILE__, __LINE__));
        FillQuadIndexPatternGLES(m_QuadPattern, kMaxDynamicQuadsGLES2);
    }
    GL().GenBuffers(1, &m_QuadIndexBuffer);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    GL().BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadPatternBytes, m_QuadPattern, GL_STATIC_DRAW);
    RegisterGfxMemoryAllocation(reinterpret_cast<const void*>(static_cast<uintptr_t>(m_QuadIndexBuffer | 0xC0000000u)),
                                kQuadPatternBytes, this, __FILE__, __LINE__);
}

void DynamicGLES2VBO::DrawChunk(const ShaderChannelBindings& channels)
{
    if (m_LastChunkChannels == 0 || m_RenderMode > 6)
        return;
    // With no array buffer bound, GL reads the attribute pointers as client addresses, which is
    // what m_ChannelStarts holds. The element binding below follows the same rule: zero for
    // m_Indices, the shared buffer for quads.
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    if (m_RenderMode == kDrawQuads)
    {
        if (m_QuadIndexBuffer == 0)
            CreateQuadIndexBuffer();
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    }
    else
    {
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    const GfxPrimitiveType primitive = PrimitiveForDynamicDrawModeGLES(m_RenderMode);
    // The host has to know the primitive and whether colours come per vertex before BeforeDrawCall
    // prepares the state for this draw.
    m_Host.SetCurrentPrimitiveType(primitive);
    m_Host.SetVertexColorPresent((m_LastChunkChannels & (1u << kShaderChannelColor)) != 0);
    m_Device.BeforeDrawCall(false);

    static constexpr int kComponents[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
    static constexpr unsigned kTypes[kShaderChannelCount] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE,
                                                             GL_FLOAT, GL_FLOAT, GL_FLOAT};
    const void* pointers[kShaderChannelCount];
    int strides[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        pointers[channel] = m_ChannelStarts[channel];
        strides[channel] = static_cast<int>(m_LastChunkStride);
    }
    // The last argument is the set of channels the shader wants but the chunk lacks.
    SetupVertexAttributesGLES2(m_Device, channels, pointers, strides, kComponents, kTypes,
                               channels.GetSourceMap() & ~m_LastChunkChannels);

    const int vertices = static_cast<int>(m_LastChunkVertices);
    const int indices = static_cast<int>(m_LastChunkIndices);
    int primitives = 0;
    const uint64_t start = GetAbsoluteTimeTicks();
    switch (m_RenderMode)
    {
    case kDrawTriangleStrip:
        GL().DrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        // Each strip vertex after the second adds a triangle, so 6 vertices count as 4.
        primitives = vertices - 2;
        break;
    case kDrawQuads:
        // Indices past the last whole quad would name vertices that were never queued.
        GL().DrawElements(GL_TRIANGLES, vertices / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        // Ten vertices give two whole quads: 12 indices and 4 triangles, with the last two
        // vertices ignored.
        primitives = vertices / 4 * 2;
        break;
    case kDrawIndexedTriangleStrip:
        GL().DrawElements(GL_TRIANGLE_STRIP, indices, GL_UNSIGNED_SHORT, m_Indices);
        primitives = indices - 2;
        break;
    case kDrawIndexedLines:
        GL().DrawElements(GL_LINES, indices, GL_UNSIGNED_SHORT, m_Indices);
        primitives = indices / 2;
        break;
    case kDrawIndexedPoints:
        GL().DrawElements(GL_POINTS, indices, GL_UNSIGNED_SHORT, m_Indices);
        primitives = indices;
        break;
    default:
        GL().DrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, m_Indices);
        primitives = indices / 3;
        break;
    }
    m_Device.GetFrameStats().AddDrawCallPrimitives(primitives, vertices, GetAbsoluteTimeTicks() - start);
}

void DynamicGLES2VBO::Recreate()
{
    if (m_QuadIndexBuffer != 0)
        UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(static_cast<uintptr_t>(m_QuadIndexBuffer | 0xC0000000u)));
    // Zero makes the next quad draw build a new buffer, and keeps the destructor from deleting a
    // stale name.
    m_QuadIndexBuffer = 0;
}
