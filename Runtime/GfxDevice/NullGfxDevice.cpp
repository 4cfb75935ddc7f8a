/*
 * Remembers the matrices, viewport and scissor so that getters answer with what the setters last
 * stored, while the vertex buffers it creates swallow their data. State is copied in and out, so
 * no caller's array is kept. A buffer is allocated, constructed and then linked to the device, and
 * DeleteVBO undoes those steps in reverse.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <cstring>
#include <new>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Accepts data and draws nothing; mapping hands out no memory.
class NullVBO final : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ShaderChannelBindings&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const ShaderChannelBindings&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
};
}

NullGfxDevice::NullGfxDevice()
{
    m_World.SetIdentity();
    m_View.SetIdentity();
    m_Projection.SetIdentity();
}

// The size comes from the member array: the parameter is really a pointer despite its [16], so its
// own sizeof would give a pointer's size.
void NullGfxDevice::SetWorldMatrix(const float matrix[16]) { std::memcpy(m_World.m_Data, matrix, sizeof(m_World.m_Data)); }
void NullGfxDevice::SetViewMatrix(const float matrix[16]) { std::memcpy(m_View.m_Data, matrix, sizeof(m_View.m_Data)); }
void NullGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix) { m_Projection = matrix; }
// View goes in first and world second; matrix products depend on that order.
void NullGfxDevice::GetWorldViewMatrix(Matrix4x4f& matrix) const { MultiplyMatrices4x4(&m_View, &m_World, &matrix); }
void NullGfxDevice::GetWorldMatrix(float matrix[16]) const { std::memcpy(matrix, m_World.m_Data, sizeof(m_World.m_Data)); }
void NullGfxDevice::GetViewMatrix(float matrix[16]) const { std::memcpy(matrix, m_View.m_Data, sizeof(m_View.m_Data)); }
void NullGfxDevice::GetProjectionMatrix(float matrix[16]) const
{
    std::memcpy(matrix, m_Projection.m_Data, sizeof(m_Projection.m_Data));
}

void NullGfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}
void NullGfxDevice::GetViewport(int* values) const { std::memcpy(values, m_Viewport, sizeof(m_Viewport)); }

void NullGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    // Setting a rectangle also turns the scissor on; there is no separate enable call.
    m_ScissorEnabled = true;
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
}
void NullGfxDevice::GetScissorRect(int values[4]) const { std::memcpy(values, m_Scissor, sizeof(m_Scissor)); }

VBO* NullGfxDevice::CreateVBO()
{
    void* memory = NewWithLabel(sizeof(NullVBO), kMemGfxDevice, 0, alignof(NullVBO), __FILE__, __LINE__);
    // Constructed in place inside the labelled block, so a plain delete would not match this
    // allocation.
    VBO* vbo = new (memory) NullVBO();
    LinkVBO(*vbo);
    return vbo;
}

void NullGfxDevice::DeleteVBO(VBO* vbo)
{
    if (!vbo)
        return;
    // Unlinking uses the object, so it must come before the destructor. The memory goes back last,
    // under the label it was allocated with.
    UnlinkVBO(*vbo);
    vbo->~VBO();
    FreeWithLabel(vbo, kMemGfxDevice);
}

NullGfxDevice& GetNullGfxDevice()
{
    // Built on the first call and shared by all later ones.
    static NullGfxDevice device;
    return device;
}
