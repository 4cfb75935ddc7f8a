/*
 * Turns a flare's elements into camera-space quads and locates each element's image in the shared
 * texture. Draw fetches the cached half texel, works out direction and fog once for the whole
 * flare, then writes four vertices per element into the device's dynamic buffer, with texture
 * coordinates from GetFlareUVRect. The pass must already be set, with identity view and world
 * matrices.
 */
#include "Runtime/Camera/Effects/Flare.h"

#include <cmath>
#include <cstdint>

#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Graphics/Texture.h"

namespace
{
// Written straight into the buffer's memory, so its fields must match the channel mask that Draw
// requests.
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(FlareVertex) == 24, "position, colour and uv, packed");

FlareUVRect Inset(float uMin, float uMax, float vMin, float vMax, float hx, float hy)
{
    return FlareUVRect{uMin + hx, uMax - hx, vMin + hy, vMax - hy};
}
} // namespace

FlareUVRect GetFlareUVRect(int layout, int k, float hx, float hy)
{
    if (layout == kFlareLayoutMixed)
    {
        // The large and the two medium images keep their lower edges on the texture's edges.
        if (k == 0)
            return FlareUVRect{0.0f, 1.0f - hx, 0.0f, 0.5f - hy};
        if (k == 1)
            return FlareUVRect{0.0f, 0.5f - hx, 0.5f, 0.75f - hy};
        if (k == 2)
            return FlareUVRect{0.0f, 0.5f - hx, 0.75f, 1.0f - hy};
        // The small images fill the right half in two columns and four rows: k = 6 gives j = 3,
        // column 1, row 1, so u runs from 0.75 to 1 and v from 0.625 to 0.75 before the inset.
        const int j = k - 3, column = j & 1, row = j >> 1;
        return Inset(0.5f + column / 4.0f, 0.5f + (column + 1) / 4.0f, 0.5f + row / 8.0f, 0.5f + (row + 1) / 8.0f,
                     hx, hy);
    }
    if (layout >= kFlareLayout1x1)
    {
        // g is the number of images per side. In the 3x3 layout (4), k = 5 lands in column 2, row
        // 1: u from 2/3 to 1, v from 1/3 to 2/3.
        const int g = layout - 1, column = k % g, row = k / g;
        return Inset((float)column / g, (float)(column + 1) / g, (float)row / g, (float)(row + 1) / g, hx, hy);
    }
    if (k == 0)
        return Inset(0.0f, 1.0f, 0.0f, 0.5f, hx, hy);
    const int j = k - 1, column = j & 1, row = j >> 1;
    return Inset(column / 2.0f, (column + 1) / 2.0f, 0.5f + row / 4.0f, 0.5f + (row + 1) / 4.0f, hx, hy);
}

void Flare::GetHalfTexel(float& hx, float& hy)
{
    if (m_HalfTexel[0] == -1.0f)
    {
        const Texture* image = texture.Resolve();
        m_HalfTexel[0] = image != nullptr ? 0.5f * image->GetTexelSizeX() : 0.0f;
        m_HalfTexel[1] = image != nullptr ? 0.5f * image->GetTexelSizeY() : 0.0f;
    }
    hx = m_HalfTexel[0];
    hy = m_HalfTexel[1];
}

void Flare::Draw(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, const ShaderChannelBindings& channels)
{
    float hx, hy;
    GetHalfTexel(hx, hy);
    // Four vertices per element must be countable in the buffer's 32-bit request; more elements
    // than that are a request the buffer refuses, and nothing is drawn.
    if (elements.empty() || elements.size() > UINT32_MAX / 4u)
        return;
    // A light almost at the screen centre has no usable direction; the x axis stands in, which
    // avoids dividing by a length near zero.
    float dx = 1.0f, dy = 0.0f;
    const float lengthSqr = p.x * p.x + p.y * p.y;
    if (lengthSqr > 1e-5f)
    {
        const float length = std::sqrt(lengthSqr);
        dx = p.x / length;
        dy = p.y / length;
    }
    if (useFog)
    {
        const RenderSettings* settings = GetRenderSettings();
        float fog = 0.0f;
        if (settings != nullptr && settings->GetUseFog())
        {
            // Squared exponential fog; squaring drops the sign of the negative depth. Density 0.01
            // at p.z = -100 gives fog of about 0.63, leaving 0.37 of the brightness.
            const float x = settings->GetFogDensity() * p.z;
            fog = 1.0f - std::exp(-(x * x));
        }
        brightness *= 1.0f - fog;
    }

    DynamicVBO& buffer = GetGfxDevice().GetDynamicVBO();
    const uint32_t channelMask =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    const uint32_t vertexCount = 4u * (uint32_t)elements.size();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (!buffer.GetChunk(channelMask, vertexCount, 0, kDrawQuads, &vertices, &indices) || vertices == nullptr)
        return;
    FlareVertex* out = static_cast<FlareVertex*>(vertices);
    for (const FlareElement& element : elements)
    {
        const FlareUVRect uv = GetFlareUVRect(textureLayout, element.imageIndex, hx, hy);
        // Scaling by depth keeps the size on screen constant under perspective. p.z is negative
        // ahead of the camera, so s is too: size 10 at p.z = -50 without zoom gives s = -5, which
        // makes out[0] the upper right corner and explains its uMax.
        float s = element.size * p.z * (element.zoom ? brightness * 0.01f : 0.01f);
        float a = s, b = s;
        if (element.rotate)
        {
            // Here a corner points along the direction, 1.4 times s from the centre. That is close
            // to the square root of 2 of an upright quad, so turning barely changes the size.
            s *= 1.4f;
            a = dx * s;
            b = dy * s;
        }
        // Position 0 keeps the light's place, 1 lands on the view axis and larger values cross it:
        // p.x = 4 with position 1.5 gives -2.
        const float cx = (1.0f - element.position) * p.x;
        const float cy = (1.0f - element.position) * p.y;
        ColorRGBAf color = element.color;
        if (element.useLightColor)
        {
            color = ColorRGBAf(color.r * lightColor.r, color.g * lightColor.g, color.b * lightColor.b,
                               color.a * lightColor.a);
            // Brightness dims a light-coloured element only when fade is set; the other branch
            // applies it unconditionally.
            if (element.fade)
                color = ColorRGBAf(color.r * brightness, color.g * brightness, color.b * brightness,
                                   color.a * brightness);
        }
        else
            color = ColorRGBAf(color.r * brightness, color.g * brightness, color.b * brightness, color.a * brightness);
        const ColorRGBA32 packed = ColorRGBAfToRGBA32(color);
        out[0] = FlareVertex{Vector3f(cx - a, cy - b, p.z), packed, uv.uMax, 1.0f - uv.vMin};
        out[1] = FlareVertex{Vector3f(cx + b, cy - a, p.z), packed, uv.uMin, 1.0f - uv.vMin};
        out[2] = FlareVertex{Vector3f(cx + a, cy + b, p.z), packed, uv.uMin, 1.0f - uv.vMax};
        out[3] = FlareVertex{Vector3f(cx - b, cy + a, p.z), packed, uv.uMax, 1.0f - uv.vMax};
        out += 4;
    }
    buffer.ReleaseChunk(vertexCount, 0);
    buffer.DrawChunk(channels);
}
