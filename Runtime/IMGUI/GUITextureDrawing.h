#pragma once
// Textured screen rectangles through the built-in GUI texture shader: the free functions the
// immediate-mode GUI and scripts' texture drawing use, and the pieces the GUI texture element
// shares with them (the shader's material, vertex layout, colour bytes, pixel snapping, the
// nine-slice index list and the binding of a texture as "_MainTex").

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"

class Shader;
class Texture;
namespace Corva
{
class Material;
}
namespace Lumacrest
{
class PropertySheet;
}

// 24 bytes: position, colour bytes, one uv; channel mask kGUIQuadChannels.
struct GUIQuadVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUIQuadVertex) == 24, "position, colour and uv, packed");

// Position, colour and the first uv set.
constexpr uint32_t kGUIQuadChannels = 13;
constexpr int kNineSliceVertexCount = 16;
constexpr int kNineSliceIndexCount = 54;

// Each channel clamped to [0, 1], times 255, plus one half, truncated (NaN gives 0).
ColorRGBA32 GUIColorToBytes(const ColorRGBAf& color);

// floor(v + 0.5): halves go up, also below zero.
float SnapGUICoordinate(float value);
struct GUISnappedRect
{
    float xMin, xMax, yMin, yMax;
};
GUISnappedRect SnapGUIRect(const Rectf& rect);

// For a 4 x 4 vertex grid (vertex k = 4 x row + column): two triangles per cell, cells row by row.
void WriteNineSliceIndices(uint16_t* indices);

// The "_MainTex" property ID.
int GUIMainTexPropertyID();

// The material made from "Internal-GUITexture.shader" (the built-in resource when the resource
// file has it, else the engine's own text), hide flags 13; made on first use, null when no shader
// can be had. The texture element class's shut-down forgets both without destroying them.
Corva::Material* GetGUITextureMaterial();
Shader* GetGUITextureShader();
void ForgetGUITextureMaterial();

// Binds the texture as "_MainTex" with its UV scale. When the device cannot sample a texture of
// width x height at that size (a 2D texture that is not power-of-two sized on both axes) the
// coordinates are scaled to the texture's part of its padded storage. Otherwise the scale-offset
// is plainScale, plainScale, 0, 0 when plainUsesUVScale is false, else the texture's UV scale.
void BindGUITextureToSheet(Lumacrest::PropertySheet& sheet, Texture& texture, int width, int height,
                           bool plainUsesUVScale);
// The same for any sheet, with the texture's current data size.
void SetGUITextureProperties(Lumacrest::PropertySheet& sheet, Texture& texture);

// Draws with the current matrices; screenRect's y grows downwards (its bottom edge yMax takes the
// source's bottom), sourceRect is in texture coordinates, borders are pixels of the texture kept
// unstretched. A null material means the GUI texture material. A null texture logs
// "DrawGUITexture: texture is null"; a zero-sized one draws nothing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA32 color, Corva::Material* material);
void DrawGUITextureWithDefaults(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Corva::Material* material);
void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                               int bottomBorder, ColorRGBA32 color, Corva::Material* material);
