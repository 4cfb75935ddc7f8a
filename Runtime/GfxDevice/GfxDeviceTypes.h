#pragma once
// Small value types shared by every graphics device and its callers.

#include <cstdint>

// A texture's identifier on the device; 0 means none. IDs are never reused.
struct TextureID
{
    int32_t m_ID = 0;

    TextureID() = default;
    explicit constexpr TextureID(int32_t id) : m_ID(id) {}
    bool IsValid() const { return m_ID != 0; }
    bool operator==(const TextureID& other) const { return m_ID == other.m_ID; }
    bool operator!=(const TextureID& other) const { return m_ID != other.m_ID; }
};

// Every render surface of every device begins with this record.
struct RenderSurfaceBase
{
    TextureID textureID;
    int width = 0;
    int height = 0;
    int samples = 1;
    // Colour: bit 1 mip maps, bit 2 sRGB, bit 7 generate mips; depth: bit 3 shadow comparison.
    int flags = 0;
    uint8_t colorSurface = 0;
    uint8_t backBuffer = 0;
    uint8_t shouldDiscard = 0;
    uint8_t shouldClear = 0;
};

// The address of a surface's RenderSurfaceBase.
struct RenderSurfaceHandle
{
    RenderSurfaceBase* object = nullptr;

    RenderSurfaceHandle() = default;
    explicit RenderSurfaceHandle(RenderSurfaceBase* surface) : object(surface) {}
    bool IsValid() const { return object != nullptr; }
};

enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStripDeprecated = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Transform-type bits handed with a world matrix.
enum TransformType
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kTransformNormalizationMask = 3,
    kOddNegativeScaleTransform = 4,
};

enum GfxClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

enum ShaderType
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderTypeCount = 6,
};

// Fog handed to EnableFog: mode 0 off, 1 linear, 2 exponential, 3 exponential squared.
struct GfxFogParams
{
    int mode = 0;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// Primitives drawn from n indices of a topology; statistics count them.
int GetPrimitiveCount(int indexCount, GfxPrimitiveType topology);
