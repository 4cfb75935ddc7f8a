#pragma once
// Geometry given vertex by vertex between ImmediateBegin and ImmediateEnd: collected as fat vertex
// records, drawn in batches from client memory, quads through a static index buffer.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GLES20/GfxDeviceAllocator.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class GLES2DrawHost;

struct ImmediateVertexGLES20
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[32][3];
};
static_assert(sizeof(ImmediateVertexGLES20) == 412, "the GL vertex layout has a stride of 412");

// Batches end once more than this many vertices are queued and the count ends a whole primitive.
constexpr int kImmediateFlushVertexCount = 2043;

class ImmediateModeGLES20
{
public:
    ImmediateModeGLES20(GfxDevice& device, GLES2DrawHost& host);
    virtual ~ImmediateModeGLES20();
    ImmediateModeGLES20(const ImmediateModeGLES20&) = delete;
    ImmediateModeGLES20& operator=(const ImmediateModeGLES20&) = delete;

    void Begin(GfxPrimitiveType type);
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoordAll(float x, float y, float z);
    void TexCoord(int unit, float x, float y, float z);
    void End();
    // The reset of InvalidateState: the quad index buffer is dropped, the list and current vertex emptied.
    void Reset();
    // After a context loss the quad buffer's name belongs to the lost context; its memory record goes.
    void ForgetGLObjects();

    const ImmediateVertexGLES20& Current() const { return m_Current; }
    size_t QueuedVertexCount() const { return m_Vertices.size(); }

protected:
    // Draws the queued vertices (never called with none); the ES 3.0 device draws them its own way.
    virtual void Draw();
    const ImmediateVertexGLES20* QueuedVertices() const { return m_Vertices.data(); }
    GfxPrimitiveType PrimitiveType() const { return m_Type; }

    GfxDevice& m_Device;
    GLES2DrawHost& m_Host;

private:
    std::vector<ImmediateVertexGLES20, GfxDeviceAllocator<ImmediateVertexGLES20>> m_Vertices;
    ImmediateVertexGLES20 m_Current{};
    GfxPrimitiveType m_Type = kPrimitiveTriangles;
    uint16_t* m_QuadIndices = nullptr;
    unsigned m_QuadIndexBuffer = 0;
};
