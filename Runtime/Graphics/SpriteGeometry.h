#pragma once
// Geometry derived from a sprite for the sprite renderer, the UI and the 2D polygon collider:
// local bounds, the vertex channels of a sprite batch, and outlines (with an optional mesh)
// following the sprite's opaque pixels.

#include <vector>

#include "Runtime/Graphics/SpriteData.h"

struct AABB;

// Maps outline points back to texture pixels: x = point x * pixelsToUnitsX + offsetX, likewise y.
struct SpriteOutlineTransform
{
    float pixelsToUnitsX;
    float offsetX;
    float pixelsToUnitsY;
    float offsetY;
};

typedef std::vector<dynamic_array<Vector2f>> SpriteOutlinePaths;

// The sprite's rectangle in local units around (x, y), displaced by the pivot offset; z extent 0.1.
void CalculateSpriteBounds(AABB& bounds, const SpriteData& sprite, float x, float y);
// Position, colour and first texture coordinate always; normal and tangent when the mask has them.
UInt32 GetSpriteVertexChannels(UInt32 channelMask);
const SpriteRenderData& GetSpriteRenderData(const SpriteData& sprite);

// The sprite's outline paths in local units; a negative extrusion takes the sprite's default.
// mode: the tracer's simplification mode.
void GenerateSpriteOutlinePaths(const SpriteData& sprite, float detail, UInt8 alphaTolerance, int mode,
                                SpriteOutlinePaths& paths, int extrude);

// detail: 0 keeps the traced shape coarse, 1 keeps every point; negative for automatic.
// Every output but the indices is optional. Nothing is written without a texture; an unreadable
// texture logs an error and writes nothing.
void GenerateSpriteOutline(PPtr<Texture2D> texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float detail, UInt8 alphaTolerance, int mode, int extrude, bool holeDetection,
                           SpriteOutlinePaths* paths, dynamic_array<SpriteVertex>* vertices,
                           dynamic_array<UInt16>& indices, Rectf* bounds, SpriteOutlineTransform* transform);
