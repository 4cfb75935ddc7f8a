#pragma once
// The vertex writers of the particle renderer: four view-space vertices per particle for the
// billboard modes (normals in world space), and one source mesh per particle for the mesh mode.
// Each writer runs over a whole range with the per-draw constants held in the build context.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

class ParticleSystemRenderer;
struct ParticleBuffer;
struct RenderArrays;

struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    // The next sprite frame's uv (x, y), the blend towards it (z), 0 (w).
    Vector4f tangent;
};
static_assert(sizeof(ParticleVertex) == 52, "the quads' vertex layout is 52 bytes");

// Per-draw constants the mesh builder fills once.
struct ParticleVertexBuildContext
{
    Vector3f cameraVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    int tilesX = 1;
    float maxSizeScale = 0.0f;
    float maxSizeBias = 1e30f;
    float tileCount = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    Vector3f axisA = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f axisB = Vector3f(0.0f, 1.0f, 0.0f);
    UInt8 useSheet = 0;
    float normalBend = 0.0f;
    Vector3f baseNormal = Vector3f(0.0f, 0.0f, 1.0f);
};

// Strided read access to one source mesh of the mesh mode; a missing channel points at one default
// value with stride 0.
struct MeshParticleSource
{
    int vertexCount = 0;
    const UInt8* positions = nullptr;
    int positionStride = 0;
    const UInt8* normals = nullptr;
    int normalStride = 0;
    const UInt8* tangents = nullptr;
    int tangentStride = 0;
    const UInt8* colors = nullptr;
    int colorStride = 0;
    const UInt8* uvs = nullptr;
    int uvStride = 0;
    int indexCount = 0;
    const UInt16* indices = nullptr;
};

// The uvs of one particle's corners for the current and the next sprite frame.
struct SpriteFrameUVs
{
    float u0, u1, vTop, vBottom;
    float nextU0, nextU1, nextVTop, nextVBottom;
    float blend;
};
// frame = value x tileCount truncated; the next frame wraps to 0 after the last one.
SpriteFrameUVs ComputeSpriteFrame(const ParticleVertexBuildContext& context, float frameValue);

typedef void (*ParticleQuadWriter)(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                                   const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                                   const RenderArrays& arrays, UInt32 first, UInt32 end,
                                   const Matrix4x4f& particleToView, const Matrix4x4f& viewToWorld);

// Render mode 0: camera-facing squares turned by the particle's rotation.
void WriteBillboardQuads(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                         const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                         const RenderArrays& arrays, UInt32 first, UInt32 end, const Matrix4x4f& particleToView,
                         const Matrix4x4f& viewToWorld);
// Render mode 1: quads stretched along the motion relative to the camera.
void WriteStretchedQuads(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                         const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                         const RenderArrays& arrays, UInt32 first, UInt32 end, const Matrix4x4f& particleToView,
                         const Matrix4x4f& viewToWorld);
// Render modes 2 and 3: quads in the plane of the context's two axes.
void WriteAxisQuads(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                    const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                    const RenderArrays& arrays, UInt32 first, UInt32 end, const Matrix4x4f& particleToView,
                    const Matrix4x4f& viewToWorld);

// The mesh mode: the source's vertices through transform (rotation and size with translation),
// normals and tangents through rotation. 52, 36 and 24 bytes a vertex; out is advanced.
void WriteMeshVerticesFull(const MeshParticleSource& source, const ColorRGBA32& color, const Matrix4x4f& transform,
                           const Matrix4x4f& rotation, UInt8*& out);
void WriteMeshVerticesNormals(const MeshParticleSource& source, const ColorRGBA32& color,
                              const Matrix4x4f& transform, const Matrix4x4f& rotation, UInt8*& out);
void WriteMeshVerticesPositions(const MeshParticleSource& source, const ColorRGBA32& color,
                                const Matrix4x4f& transform, const Matrix4x4f& rotation, UInt8*& out);
