#pragma once
// A lens flare: textured quads strung along the line from a light's screen position through the
// screen centre. Flares are made from code; the class is not loaded from files, so a light's
// serialized flare reference ("PPtr<Flare>") never resolves.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"

class ShaderChannelBindings;
class Texture;

struct FlareElement
{
    int32_t imageIndex = 0;
    // 0 at the light, 1 at the screen centre.
    float position = 0.0f;
    float size = 1.0f;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    // Multiply by the light colour.
    bool useLightColor = false;
    // Align with the direction to the screen centre.
    bool rotate = false;
    // Size follows the brightness.
    bool zoom = false;
    // With the light colour, also multiply by the brightness.
    bool fade = false;
};

enum FlareTextureLayout
{
    // One large and four small images.
    kFlareLayoutLargeRestSmall = 0,
    // One large, two medium and eight small.
    kFlareLayoutMixed = 1,
    kFlareLayout1x1 = 2,
    kFlareLayout2x2 = 3,
    kFlareLayout3x3 = 4,
    kFlareLayout4x4 = 5,
};

struct FlareUVRect
{
    float uMin, uMax, vMin, vMax;
};

class Flare
{
public:
    // Not a loadable class: references to it keep their file form.
    static constexpr int ClassID = -1;
    static const char* GetClassStringStatic() { return "Flare"; }

    std::vector<FlareElement> elements;
    PPtr<Texture> texture;
    int textureLayout = kFlareLayoutLargeRestSmall;
    bool useFog = false;

    // The element quads for a flare at camera-space position p (view and world matrices identity).
    void Draw(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, const ShaderChannelBindings& channels);
    // Half a texel of the texture, computed on first use; (0, 0) without a texture.
    void GetHalfTexel(float& hx, float& hy);

private:
    // -1 in the first component: not computed yet.
    float m_HalfTexel[2] = {-1.0f, 0.0f};
};

// The image rectangle of image index k in the layout, inset by the half texel (hx, hy), before the
// vertical flip. Layout 1 insets only the upper edges of its first three images.
FlareUVRect GetFlareUVRect(int layout, int k, float hx, float hy);
