#pragma once
// The device side of GUI clipping: the 16 x 16 clip texture every GUI shader multiplies its alpha
// by, its texture matrix for a rectangle, the three GUI materials, and the projection a repaint
// sets for the clip stack's top entry.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

class GUIClipStack;
struct GUIClipEntry;
class Texture2D;
namespace Corva
{
class Material;
}

// Made on first use; opaque inside, transparent on its one-pixel border, point-sampled and clamped.
Texture2D* InitializeGUIClipTexture();
// The texture matrix that maps the rectangle onto 1/16 .. 15/16, the clip texture's opaque part.
// An empty rectangle clips everything: its matrix sends every point onto the transparent border.
Matrix4x4f MakeGUIClipRectMatrix(const Rectf& rect);
// Writes the matrix into "_GUIClipTextureMatrix" and keeps the rectangle as the current clip.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();

Corva::Material* GetGUIBlitMaterial();
Corva::Material* GetGUIClipMaterial();
Corva::Material* GetGUIClipTextMaterial();
// Destroys the clip texture and the three materials (the GUI's shut-down, and a device that goes
// away): the next use makes them again on the device then current.
void ReleaseGUIClipResources();

// The repaint step of the clip stack's Apply: whole viewport, the projection that puts the top
// entry's local coordinates on their pixels under the GUI matrix, identity view, the clip rect.
void ApplyGUIClipToDevice(const GUIClipStack& stack, const GUIClipEntry& top);
