/*
 * Collects vertices given one at a time and draws them in batches from client memory. Attribute
 * calls change a current vertex, Vertex appends a copy of it, and End draws what has gathered and
 * empties the list. A long run is split inside Vertex, which ends one batch and begins the next.
 * Quads are drawn through an index buffer made at the first quad draw from a table kept in client
 * memory. Drawing changes GL attribute and buffer bindings directly, so each draw clears them
 * again afterwards.
 */
#include "Runtime/GfxDevice/GLES20/ImmediateModeGLES20.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/ImmediateDrawGLES.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr uint32_t kQuadTableQuads = 2048;
// Holds 6144 indices of 16 bits, enough for 1024 quads or 4096 vertices. That is the first half of
// the client table, so the buffer has no indices for quads beyond it.
constexpr int kQuadBufferBytes = 12288;

// Makes a pointer-shaped key from a GL buffer name, for instance 5 becomes 0xC0000005. Registering
// and unregistering must both use it, or the accounting entry would not be found.
const void* AccountingKey(unsigned name) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(name | 0xC0000000u)); }

uint8_t ColorByte(float value)
{
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return 255;
    // The fraction is cut off, not rounded: 0.5 becomes 127, and 255 needs the full 1.0.
    return static_cast<uint8_t>(value * 255.0f);
}

void DisableAllVertexAttribArrays()
{
    const int count = GetGraphicsCaps().maxVertexAttributes;
    for (int attribute = 0; attribute < count; ++attribute)
        GL().DisableVertexAttribArray(attribute);
    // The loop changes GL directly, so the record of enabled attributes kept for buffer draws no
    // longer matches and has to be dropped.
    ForgetEnabledVertexAttributesGLES2();
}
} // namespace

ImmediateModeGLES20::ImmediateModeGLES20(GfxDevice& device, GLES2DrawHost& host) : m_Device(device), m_Host(host)
{
    m_QuadIndices = static_cast<uint16_t*>(
        MallocWithLabel(kQuadTableQuads * 6 * sizeof(uint16_t), 16, kMemGfxDevice, 0, __FILE__, __LINE__));
    FillQuadIndexPatternGLES(m_QuadIndices, kQuadTableQuads);
}

ImmediateModeGLES20::~ImmediateModeGLES20()
{
    // Deletes the GL buffer, so the context must still be current, unless ForgetGLObjects has run
    // and left no name to delete.
    Reset();
    FreeWithLabel(m_QuadIndices, kMemGfxDevice);
}

void ImmediateModeGLES20::Reset()
{
    if (m_QuadIndexBuffer != 0)
    {
        UnregisterGfxMemoryAllocation(AccountingKey(m_QuadIndexBuffer));
        GL().DeleteBuffers(1, &m_QuadIndexBuffer);
        m_QuadIndexBuffer = 0;
    }
    m_Vertices.clear();
    m_Current = ImmediateVertexGLES20{};
}

// For names that are no longer valid in GL: it removes the accounting and zeroes the name without
// a GL call. The client table survives, so the next quad draw can fill a new buffer.
void ImmediateModeGLES20::ForgetGLObjects()
{
    if (m_QuadIndexBuffer != 0)
        UnregisterGfxMemoryAllocation(AccountingKey(m_QuadIndexBuffer));
    m_QuadIndexBuffer = 0;
}

void ImmediateModeGLES20::Begin(GfxPrimitiveType type)
{
    m_Type = type;
    // The current normal, colour and texture coordinates are not reset, so they carry over from
    // one batch to the next.
    m_Vertices.clear();
}

void ImmediateModeGLES20::Vertex(float x, float y, float z)
{
    const size_t count = m_Vertices.size();
    // Splits fall only on a multiple of this number. Three keeps triangles whole; four keeps quads
    // whole and also suits line pairs and the even count that strips need.
    const size_t primitive = m_Type == kPrimitiveTriangles ? 3 : 4;
    if (count > static_cast<size_t>(kImmediateFlushVertexCount) && count % primitive == 0)
    {
        // A strip goes on from where the batch ended: its last vertices open the next batch, so the
        // primitives across the split are drawn too (the count is even, so the winding holds).
        const size_t carried = m_Type == kPrimitiveTriangleStripDeprecated ? 2 : m_Type == kPrimitiveLineStrip ? 1 : 0;
        // The tail must be copied before End, which empties the list.
        std::vector<ImmediateVertexGLES20> tail(m_Vertices.end() - static_cast<ptrdiff_t>(carried), m_Vertices.end());
        End();
        Begin(m_Type);
        m_Vertices.insert(m_Vertices.end(), tail.begin(), tail.end());
    }
    m_Current.position[0] = x;
    m_Current.position[1] = y;
    m_Current.position[2] = z;
    if (m_Vertices.size() == m_Vertices.capacity())
        m_Vertices.reserve(std::max<size_t>(1, m_Vertices.capacity() * 2));
    // The whole current vertex is copied, so attributes set after this call affect only later
    // vertices.
    m_Vertices.push_back(m_Current);
}

void ImmediateModeGLES20::Normal(float x, float y, float z)
{
    m_Current.normal[0] = x;
    m_Current.normal[1] = y;
    m_Current.normal[2] = z;
}

void ImmediateModeGLES20::Color(float r, float g, float b, float a)
{
    m_Current.color[0] = ColorByte(r);
    m_Current.color[1] = ColorByte(g);
    m_Current.color[2] = ColorByte(b);
    m_Current.color[3] = ColorByte(a);
}

void ImmediateModeGLES20::TexCoordAll(float x, float y, float z)
{
    const int sets = std::min(GetGraphicsCaps().maxTexCoords, 32);
    for (int unit = 0; unit < sets; ++unit)
    {
        m_Current.texCoords[unit][0] = x;
        m_Current.texCoords[unit][1] = y;
        m_Current.texCoords[unit][2] = z;
    }
}

void ImmediateModeGLES20::TexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 8)
    {
        LogEngineMessage("Invalid unit for texcoord", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return;
    }
    m_Current.texCoords[unit][0] = x;
    m_Current.texCoords[unit][1] = y;
    m_Current.texCoords[unit][2] = z;
}

void ImmediateModeGLES20::End()
{
    if (m_Vertices.empty())
        return;
    Draw();
    m_Vertices.clear();
}

void ImmediateModeGLES20::Draw()
{
    DisableAllVertexAttribArrays();
    const bool quads = m_Type == kPrimitiveQuads;
    // Created on first need, and again after Reset or ForgetGLObjects has zeroed the name.
    if (quads && m_QuadIndexBuffer == 0)
    {
        GL().GenBuffers(1, &m_QuadIndexBuffer);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        GL().BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadBufferBytes, m_QuadIndices, GL_STATIC_DRAW);
        RegisterGfxMemoryAllocation(AccountingKey(m_QuadIndexBuffer), kQuadBufferBytes, this, __FILE__, __LINE__);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Vertices stream from client memory on every GPU of this device.
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    // With no array buffer bound, GL reads the attribute pointers below as client addresses. For
    // quads the bound element buffer turns index pointers into offsets.
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? m_QuadIndexBuffer : 0);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(m_Vertices.data());
    constexpr GLsizei kStride = sizeof(ImmediateVertexGLES20);
    GL().EnableVertexAttribArray(0);
    GL().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, base + offsetof(ImmediateVertexGLES20, position));
    GL().EnableVertexAttribArray(2);
    GL().VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, kStride, base + offsetof(ImmediateVertexGLES20, normal));
    GL().EnableVertexAttribArray(1);
    // Normalised, so byte 255 reaches the shader as 1.0.
    GL().VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, base + offsetof(ImmediateVertexGLES20, color));
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Locations 0 to 2 are position, colour and normal, so unit 0 uses location 3. With 8
    // attributes the loop stops after unit 4. Each set is three floats, hence the step of 12
    // bytes.
    for (int unit = 0; unit < std::min(caps.maxTexImageUnits, 32) && unit + 3 < caps.maxVertexAttributes; ++unit)
    {
        GL().EnableVertexAttribArray(unit + 3);
        GL().VertexAttribPointer(unit + 3, 3, GL_FLOAT, GL_FALSE, kStride,
                                 base + offsetof(ImmediateVertexGLES20, texCoords) + 12 * unit);
    }
    // The host must know the primitive type and the presence of colour before BeforeDrawCall,
    // which chooses the program for the draw.
    m_Host.SetCurrentPrimitiveType(m_Type);
    m_Host.SetVertexColorPresent(true);
    m_Device.BeforeDrawCall(true);

    DrawImmediateBatchGLES(m_Device, m_Type, static_cast<int>(m_Vertices.size()));
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The arrays still point into the vertex list, whose memory is reused or reallocated by later
    // batches. Left enabled, they could make another draw read stale data.
    DisableAllVertexAttribArrays();
}
