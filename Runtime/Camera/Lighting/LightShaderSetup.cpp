/*
 * Feeds lights to the forward base pass, to single additive passes and to the fixed-function
 * vertex-lit path. SetupForwardBaseLights writes ambient harmonics, up to four per-vertex lights
 * and the main light, while SetupForwardAddLight writes one light; both end in
 * SetupLightMatrixAndParams, which sets the texture matrix, keyword, colour and texture.
 * SetupVertexLitLights fills device light slots instead. The built-in parameters and
 * g_ShaderKeywords are global and keep their values between draws, so the code overwrites or
 * neutralises what an earlier object may have left. The last two functions narrow and later
 * restore the scissor rectangle.
 */
#include "Runtime/Camera/Lighting/LightShaderSetup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace
{
// Built-in parameter and keyword indices, looked up once.
struct LightShaderNames
{
    int lightColor0, worldSpaceLightPos0, lightMatrix0;
    int vertexLightColor[4];
    int lightPosX, lightPosY, lightPosZ, lightAtten;
    int shA[3], shB[3], shC;
    int lightTexture0;
    int vertexLightOn;

    // The property index carries kind bits on top of its number. Clearing them leaves the plain
    // slot number that SetVectorParam and SetMatrixParam are called with.
    static int Builtin(const char* name)
    {
        ShaderPropertyName property;
        property.Init(name);
        return (int)((UInt32)property.index & ~(UInt32)kShaderPropertyKindMask);
    }

    LightShaderNames()
    {
        lightColor0 = Builtin("_LightColor0");
        worldSpaceLightPos0 = Builtin("_WorldSpaceLightPos0");
        lightMatrix0 = Builtin("_LightMatrix0");
        const char* colors[4] = {"corva_LightColor0", "corva_LightColor1", "corva_LightColor2", "corva_LightColor3"};
        for (int i = 0; i < 4; ++i)
            vertexLightColor[i] = Builtin(colors[i]);
        lightPosX = Builtin("corva_4LightPosX0");
        lightPosY = Builtin("corva_4LightPosY0");
        lightPosZ = Builtin("corva_4LightPosZ0");
        lightAtten = Builtin("corva_4LightAtten0");
        shA[0] = Builtin("corva_SHAr");
        shA[1] = Builtin("corva_SHAg");
        shA[2] = Builtin("corva_SHAb");
        shB[0] = Builtin("corva_SHBr");
        shB[1] = Builtin("corva_SHBg");
        shB[2] = Builtin("corva_SHBb");
        shC = Builtin("corva_SHC");
        ShaderPropertyName texture;
        texture.Init("_LightTexture0");
        // Kept whole, kind bits included, because this index goes to the property sheet and not to
        // the built-in parameter arrays.
        lightTexture0 = texture.index;
        vertexLightOn = ShaderKeywordMap::Create("VERTEXLIGHT_ON");
    }
};

// A function-local static, so names are registered on the first light setup and not during static
// initialisation, when the registries might not be constructed yet.
const LightShaderNames& Names()
{
    static const LightShaderNames names;
    return names;
}

BuiltinShaderParamValues& Builtins()
{
    return GetGfxDevice().GetBuiltinParamValues();
}

// Lights shine along their local +Z, so the negated axis points back at the source. A light aimed
// straight down, with Z axis (0, -1, 0), gives (0, 1, 0, 0). The zero w marks a direction;
// positions carry w = 1.
Vector4f DirectionTowards(const Light& light)
{
    const Vector3f back = -light.GetLocalToWorldMatrix().GetAxisZ();
    return Vector4f(back.x, back.y, back.z, 0.0f);
}

void SetupLightMatrixAndParams(const Light& light, float multiplier)
{
    Matrix4x4f matrix;
    // GetLightTextureMatrix writes nothing for texture kinds it has no case for, so the identity
    // set here is what those lights upload.
    matrix.SetIdentity();
    light.GetLightTextureMatrix(light.GetWorldToLocalMatrix(), matrix);
    Builtins().SetMatrixParam(Names().lightMatrix0, matrix);
    light.SetLightKeyword();
    light.SetLightShaderParams(multiplier);
}
}  // namespace

// The multiplier scales alpha along with the colour, which lets a caller fade the whole light. If
// the light's texture does not resolve, the global sheet keeps its previous entry.
void Light::SetLightShaderParams(float multiplier) const
{
    const ColorRGBAf& c = m_FinalColor;
    Builtins().SetVectorParam(Names().lightColor0,
                              Vector4f(c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier));
    if (Texture* texture = PPtr<Texture>(m_LightTextureID).Resolve())
        if (Lumacrest::PropertySheet* sheet = Lumacrest::GetGlobalProperties())
            sheet->SetTexture(Names().lightTexture0, texture);
}

void Light::SetLightKeyword() const
{
    // Light keywords occupy the indices from 0 up to kLightKeywordCount, and one is meant to be on
    // at a time. Clearing must come before enabling, or the loop would switch the chosen keyword
    // off again.
    for (int i = 0; i < kLightKeywordCount; ++i)
        g_ShaderKeywords.Disable(i);
    g_ShaderKeywords.Enable(m_KeywordIndex);
}

// Builds the world-to-texture-space transform. The products apply worldToLight first, then the
// scale, then any projection or shift. For a kind without a case outMatrix stays untouched, so the
// caller has to initialise it.
void Light::GetLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& outMatrix) const
{
    Matrix4x4f scale;
    switch (m_LightTextureKind)
    {
        case kLightTexturePoint:
        {
            // Dividing by the range turns distance into a fraction of it: with range 10, a point 5
            // units away ends up at length 0.5 and the edge of the light at 1. The range must not
            // be zero.
            const float s = 1.0f / m_Range;
            scale.SetScale(Vector3f(s, s, s));
            MultiplyMatrices4x4(&scale, &worldToLight, &outMatrix);
            break;
        }
        case kLightTextureDirectionalCookie:
        {
            // One cookie tile spans m_CookieSize units centred on the light's axis. With size 10,
            // a light-space x of -5 maps to 0 and 5 maps to 1. Depth is flattened to 0 because a
            // directional cookie does not change along the beam.
            const float s = 1.0f / m_CookieSize;
            Matrix4x4f translate, scaled;
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            scale.SetScale(Vector3f(s, s, 0.0f));
            MultiplyMatrices4x4(&translate, &scale, &scaled);
            MultiplyMatrices4x4(&scaled, &worldToLight, &outMatrix);
            break;
        }
        case kLightTextureSpotCookie:
        {
            const float s = 1.0f / m_Range;
            Matrix4x4f projection, scaled;
            projection.SetIdentity();
            // Elements 11 and 15 belong to the bottom row, so w becomes 2z / cotangent and
            // dividing by w projects the cone. With a cotangent of 1 the cone's edge lies at x =
            // z, giving x / w = 0.5, so the cone spans -0.5 to 0.5. The range scale cancels in
            // that division but remains in z as the fraction of the range.
            projection.m_Data[11] = 2.0f / m_CotanHalfSpotAngle;
            projection.m_Data[15] = 0.0f;
            scale.SetScale(Vector3f(s, s, s));
            MultiplyMatrices4x4(&projection, &scale, &scaled);
            MultiplyMatrices4x4(&scaled, &worldToLight, &outMatrix);
            break;
        }
        default:
            break;
    }
}

// Packs nine coefficients per channel into seven vectors. The factors are the harmonic basis
// constants already multiplied by the cosine-lobe weights 1, 2/3 and 1/4 of the three bands, so
// evaluating the vectors for a normal needs no further constants.
void SetSHConstants(const float sh[9][3])
{
    static const float sp = std::sqrt(3.14159265358979323846f);
    const float c1 = std::sqrt(3.0f) / (3.0f * sp);
    const float c2 = std::sqrt(5.0f) / (16.0f * sp);
    const float c3 = std::sqrt(15.0f) / (8.0f * sp);
    const LightShaderNames& names = Names();
    BuiltinShaderParamValues& builtins = Builtins();
    for (int c = 0; c < 3; ++c)
    {
        const float L[9] = {sh[0][c], sh[1][c], sh[2][c], sh[3][c], sh[4][c], sh[5][c], sh[6][c], sh[7][c], sh[8][c]};
        // The fourth component also takes the constant half of the 3z² - 1 term. Its z² half is 3
        // * c2 * L[6] in shB, so the two lines must change together.
        builtins.SetVectorParam(names.shA[c], Vector4f(-c1 * L[3], -c1 * L[1], c1 * L[2], L[0] / (2.0f * sp) - c2 * L[6]));
        builtins.SetVectorParam(names.shB[c], Vector4f(c3 * L[4], -c3 * L[5], 3.0f * c2 * L[6], -c3 * L[7]));
    }
    builtins.SetVectorParam(names.shC, Vector4f(c3 * 0.5f * sh[8][0], c3 * 0.5f * sh[8][1], c3 * 0.5f * sh[8][2], 1.0f));
}

void SetupForwardBaseLights(const ForwardLightsBlock& block)
{
    SetSHConstants(block.sh);
    const LightShaderNames& names = Names();
    BuiltinShaderParamValues& builtins = Builtins();
    // The block lists its additive lights first, and the vertex lights follow directly behind
    // them.
    const ActiveLight* const* vertexLights = block.GetLights() + block.numAddLights;
    const int count = std::min(block.numVertexLights, 4);
    if (count > 0)
    {
        // Unused or skipped slots keep a black colour and an attenuation of 1, so a shader that
        // sums all four gets nothing from them.
        float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0}, atten[4] = {1, 1, 1, 1};
        Vector4f colors[4] = {Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0)};
        for (int i = 0; i < count; ++i)
        {
            // A light a script destroyed after the selection adds nothing.
            if (vertexLights[i]->light == nullptr)
                continue;
            const Light& light = *vertexLights[i]->light;
            float scale = 2.0f * light.GetIntensity();
            // The first vertex light takes the complement of lastAddLightBlend: at intensity 1 and
            // a blend of 0.25 its scale is 2 * 0.75 = 1.5. The branches exclude each other, so a
            // single vertex light that gets this factor does not also get lastVertexLightBlend.
            if (i == 0 && block.lastAddLightBlend != 1.0f)
                scale *= 1.0f - block.lastAddLightBlend;
            else if (i == block.numVertexLights - 1)
                scale *= block.lastVertexLightBlend;
            ColorRGBAf color = light.GetColor();
            // Converted before scaling, because the gamma curve is not linear and would distort
            // intensity and blend factors applied ahead of it.
            if (GetActiveColorSpace() == kLinearColorSpace)
                color = GammaToLinearSpace(color);
            colors[i] = Vector4f(color.r * scale, color.g * scale, color.b * scale, color.a * scale);
            const Vector3f& p = light.GetWorldPosition();
            x[i] = p.x;
            y[i] = p.y;
            z[i] = p.z;
            atten[i] = LightQuadraticAttenuation(light.GetRange());
        }
        // Positions are stored by axis, one vector for all x and so on, so component i of these
        // four vectors and vertexLightColor[i] describe the same light.
        builtins.SetVectorParam(names.lightPosX, Vector4f(x[0], x[1], x[2], x[3]));
        builtins.SetVectorParam(names.lightPosY, Vector4f(y[0], y[1], y[2], y[3]));
        builtins.SetVectorParam(names.lightPosZ, Vector4f(z[0], z[1], z[2], z[3]));
        builtins.SetVectorParam(names.lightAtten, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int i = 0; i < 4; ++i)
            builtins.SetVectorParam(names.vertexLightColor[i], colors[i]);
        g_ShaderKeywords.Enable(names.vertexLightOn);
    }
    else
        g_ShaderKeywords.Disable(names.vertexLightOn);

    // Without a main light only the colour is cleared. Direction, matrix and keyword may still be
    // those of an earlier draw, but a black colour cancels them.
    if (block.mainLight && block.mainLight->light)
    {
        const Light& light = *block.mainLight->light;
        builtins.SetVectorParam(names.worldSpaceLightPos0, DirectionTowards(light));
        SetupLightMatrixAndParams(light, 1.0f);
    }
    else
        builtins.SetVectorParam(names.lightColor0, Vector4f(0, 0, 0, 0));
}

// The light must still exist, since it is dereferenced without a test. Positional lights send
// their position with w = 1; directional ones send the direction with w = 0.
void SetupForwardAddLight(const ActiveLight& active, float multiplier)
{
    const Light& light = *active.light;
    Vector4f position = DirectionTowards(light);
    if (light.GetType() != kLightDirectional)
    {
        const Vector3f& p = light.GetWorldPosition();
        position = Vector4f(p.x, p.y, p.z, 1.0f);
    }
    Builtins().SetVectorParam(Names().worldSpaceLightPos0, position);
    SetupLightMatrixAndParams(light, multiplier);
}

void SetupVertexLitLights(int count, const ActiveLight* const* lights)
{
    const int limit = std::min(GetGraphicsCaps().maxLights, count);
    int n = 0;
    // A light a script destroyed after the selection takes no slot.
    for (int i = 0; i < limit; ++i)
        if (lights[i]->light != nullptr)
            lights[i]->light->SetupVertexLight(n++, lights[i]->fade);
    // Survivors were packed into slots 0 to n - 1, so n is the first slot this draw does not use.
    GetGfxDevice().DisableLights(n);
}

void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool viewportRelative, GfxDevice& device)
{
    // The light rect is in fractions of the viewport. In an 800 by 600 viewport, (0.25, 0.5, 0.5,
    // 0.25) becomes x 200, y 300, width 400, height 150.
    Rectf rect(lightRect.x * viewport.width, lightRect.y * viewport.height, lightRect.width * viewport.width,
               lightRect.height * viewport.height);
    if (!viewportRelative)
    {
        rect.x += viewport.x;
        rect.y += viewport.y;
    }
    // Rounded like RoundRectToInt, but saturating: a light rect far off screen must not wrap.
    RectInt pixels;
    pixels.x = FloorfToIntSaturated(rect.x + 0.5f);
    pixels.y = FloorfToIntSaturated(rect.y + 0.5f);
    // The far edges are rounded and the size is derived from them, so rounding does not shift an
    // edge. The subtraction runs in 64 bits because saturated edges at opposite ends of the int
    // range differ by more than an int holds; the clamp also turns a negative size into 0.
    const int64_t right = FloatToIntSaturated(rect.x + rect.width + 0.5f);
    const int64_t top = FloatToIntSaturated(rect.y + rect.height + 0.5f);
    pixels.width = (int)std::clamp<int64_t>(right - pixels.x, 0, INT32_MAX);
    pixels.height = (int)std::clamp<int64_t>(top - pixels.y, 0, INT32_MAX);
    SetViewportFromRect(device, pixels);
    device.SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
}

// savedRect holds x, y, width and height, and is read only when the scissor was enabled before.
void RestoreScissor(bool wasEnabled, const int savedRect[4], GfxDevice& device)
{
    if (wasEnabled)
        device.SetScissorRect(savedRect[0], savedRect[1], savedRect[2], savedRect[3]);
    else
        device.DisableScissor();
}
