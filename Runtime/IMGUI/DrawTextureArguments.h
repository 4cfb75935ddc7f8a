#pragma once
// The record scripts hand to Graphics.DrawTexture, read in place from the managed value: the
// screen rectangle, the texture, the part of it to draw, four unstretched borders in pixels, the
// tint and the material. The two references are managed objects, each on its own pointer
// alignment, which is where the managed record puts them on 64-bit.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"

typedef struct _MonoObject MonoObject;

struct DrawTextureArguments
{
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    MonoObject* material;
};

static_assert(sizeof(Rectf) == 16 && sizeof(ColorRGBA32) == 4);
static_assert(offsetof(DrawTextureArguments, texture) == 16 && offsetof(DrawTextureArguments, sourceRect) == 24 &&
              offsetof(DrawTextureArguments, leftBorder) == 40 && offsetof(DrawTextureArguments, color) == 56 &&
              offsetof(DrawTextureArguments, material) == 64 && sizeof(DrawTextureArguments) == 72);

// Test seam: told of every record Graphics.DrawTexture receives, as it arrives, before any check;
// null (the default) tells nobody.
using DrawTextureObserver = void (*)(const DrawTextureArguments& arguments);
void SetDrawTextureObserver(DrawTextureObserver observer);
