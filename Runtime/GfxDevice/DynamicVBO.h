#pragma once
// The device's one streaming buffer for geometry rebuilt every frame: reserve a chunk, write it,
// release it with the real counts, draw it with its channel bindings.

#include <cstdint>

class ShaderChannelBindings;

// 0 triangles (indexed), 1 triangle strip, 2 quads (4 vertices each; neither takes indices),
// 3 indexed triangle strip, 4 lines, 5 points.
enum DynamicVBORenderMode
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
};

class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    // Write areas valid until ReleaseChunk; false when none can be given.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                          void** outVertices, uint16_t** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    virtual void DrawChunk(const ShaderChannelBindings& channels) = 0;
    // After the device's GL objects were lost.
    virtual void Recreate() {}

    bool IsLocked() const { return m_LendedChunk; }

protected:
    uint32_t m_LastChunkChannels = 0;
    uint32_t m_LastChunkStride = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    bool m_LendedChunk = false;
};
