#pragma once
// What the texture layer reads of a sprite: its rectangle in the texture, the pivot offset, the
// scale to world units and the render data that starts with the texture. The 2D code's sprite
// class fills this record.

#include <cstdint>

#include "Runtime/Core/BaseTypes.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/PPtr.h"

class Texture2D;

// Five floats: position and first texture coordinate.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};
static_assert(sizeof(SpriteVertex) == 20, "outline meshes hand out five floats per vertex");

struct SpriteRenderData
{
    // First member: the texture the rectangle is cut from.
    PPtr<Texture2D> texture;
    dynamic_array<SpriteVertex> vertices{kMemSprites};
    dynamic_array<UInt16> indices{kMemSprites};
};

struct SpriteData
{
    // In pixels of the texture.
    Rectf rect{0.0f, 0.0f, 0.0f, 0.0f};
    // The pivot's displacement from the rectangle's centre, in pixels.
    Vector2f offset{0.0f, 0.0f};
    SpriteRenderData renderData;
    float pixelsToUnits = 100.0f;
    // Taken when an outline is asked for with a negative extrusion.
    int extrude = 0;
};
