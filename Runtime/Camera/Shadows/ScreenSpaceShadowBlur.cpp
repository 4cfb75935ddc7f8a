/*
 * Filters the collected shadow term by drawing one full-screen quad into a temporary texture with
 * an eight-tap blur material. BlurScreenSpaceShadows picks the rotated-kernel material if it is
 * usable and the plain one otherwise, scales the tap offsets by softness and window area, and
 * draws. Materials and property name indices are made on first use and kept between calls. Device
 * matrices and the wireframe flag are put back afterwards, and the source texture returns to the
 * pool only once the quad is drawn.
 */
#include "Runtime/Camera/Shadows/ScreenSpaceShadowBlur.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

extern "C" const unsigned char corva_builtin_shadow_screen_blur_shader[];
extern "C" const size_t corva_builtin_shadow_screen_blur_shader_size;
extern "C" const unsigned char corva_builtin_shadow_screen_blur_rotated_shader[];
extern "C" const size_t corva_builtin_shadow_screen_blur_rotated_shader_size;

// Coordinates stay within -1 to 1, but the points fill a square and not a circle: the second is
// about 1.24 long, so some taps reach beyond the nominal radius.
const float kShadowBlurPoissonOffsets[kShadowBlurTapCount][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f},  {0.940856f, 0.726248f}, {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f}, {0.9541f, -0.130284f},  {-0.455428f, 0.317178f},
};

namespace
{
// A blur material and the engine's own shader behind it, by instance ID: made on first use and
// kept; main thread only, like the objects.
struct BlurMaterial
{
    const char* shaderName;
    const unsigned char* builtinText;
    size_t builtinSize;
    int shaderID;
    int materialID;
};

// Zero IDs mean that nothing has been made yet.
BlurMaterial s_Plain = {"Hidden/Shadow-ScreenBlur", corva_builtin_shadow_screen_blur_shader,
                        corva_builtin_shadow_screen_blur_shader_size, 0, 0};
BlurMaterial s_Rotated = {"Hidden/Shadow-ScreenBlurRotated", corva_builtin_shadow_screen_blur_rotated_shader,
                          corva_builtin_shadow_screen_blur_rotated_shader_size, 0, 0};
// Set at the first failure and not cleared again, so a missing shader does not log every frame.
bool s_WarnedMissing = false;

Shader* FindBlurShader(BlurMaterial& blur)
{
    // The game's resources may lack them: the engine's own text stands in.
    return FindShaderOrEmbedded(blur.shaderName, blur.shaderID, blur.builtinText, blur.builtinSize);
}

Corva::Material* GetBlurMaterial(BlurMaterial& blur)
{
    // The material is kept as an instance ID and not as a pointer, so if it has been destroyed the
    // lookup gives null and a new one is made.
    if (Corva::Material* existing = PPtr<Corva::Material>(blur.materialID).Resolve())
        return existing;
    Shader* shader = FindBlurShader(blur);
    if (shader == nullptr)
        return nullptr;
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, kHideFlagsInternal);
    // A failed creation stores 0, so the next call tries again.
    blur.materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Accepts null. The pass count matters because the blur sets pass 0 without a further check.
bool Usable(Corva::Material* material)
{
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    return shader != nullptr && shader->IsSupported() && material->GetPassCount() > 0;
}

// Looks up the property names once, so that a blur works with indices and builds no strings. The
// offsets are named _BlurOffsets0 to _BlurOffsets7, one per tap.
struct BlurNames
{
    int params;
    int mainTex;
    int offsets[kShadowBlurTapCount];

    BlurNames()
    {
        ShaderPropertyName name;
        name.Init("corva_ShadowBlurParams");
        params = name.index;
        name.Init("_MainTex");
        mainTex = name.index;
        for (int i = 0; i < kShadowBlurTapCount; ++i)
        {
            const std::string offset = "_BlurOffsets" + std::to_string(i);
            name.Init(offset.c_str());
            offsets[i] = name.index;
        }
    }
};

const BlurNames& Names()
{
    // Built at the first call, not at program start, when the name table might not be ready.
    static const BlurNames names;
    return names;
}

// Twice the 640 x 480 area at most; never narrower than at that size.
float ScreenScale(float width, float height)
{
    // The factors are 1/640 and 1/480, so s is a ratio of areas. 800 x 600 gives 1.5625, 1280 x
    // 720 gives 3 and is cut to 2, and 320 x 240 gives 0.25 and is raised to 1.
    const float s = width * 0.0015625f * height * 0.0020833334f;
    return s < 1.0f ? 1.0f : std::min(2.0f, s);
}

// Position and texture coordinate both run from 0 to 1, so the source maps onto the quad
// unchanged. Each coordinate is set before the vertex it belongs to.
void DrawQuad(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateTexCoordAll(0.0f, 0.0f, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.0f);
    device.ImmediateTexCoordAll(1.0f, 0.0f, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.0f);
    device.ImmediateTexCoordAll(1.0f, 1.0f, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.0f);
    device.ImmediateTexCoordAll(0.0f, 1.0f, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.0f);
    device.ImmediateEnd();
}
} // namespace

// The caller ends up with one texture to release: the blurred one, after which collected must not
// be touched, or collected itself if no blur took place. Null in gives null out.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* collected, float farClip, float softness, float softnessFade)
{
    if (collected == nullptr)
        return nullptr;
    Corva::Material* rotated = GetBlurMaterial(s_Rotated);
    Corva::Material* plain = GetBlurMaterial(s_Plain);
    Corva::Material* material = nullptr;
    if (Usable(rotated))
    {
        material = rotated;
        // The rotated kernel gets a smaller radius: softness 1 at scale 2 gives 1.6 texels here
        // and 2 with the plain shader.
        softness *= 0.8f;
    }
    else if (Usable(plain))
        material = plain;
    if (material == nullptr)
    {
        if (!s_WarnedMissing)
        {
            s_WarnedMissing = true;
            WarningString("Screen-space shadow blur: neither \"Hidden/Shadow-ScreenBlur\" nor "
                          "\"Hidden/Shadow-ScreenBlurRotated\" can be used; soft shadows stay unblurred");
        }
        return collected;
    }

    const BlurNames& names = Names();
    // Both values shrink as the far plane moves out, and farClip must not be zero. With farClip
    // 200 and softnessFade 1 they are 0.001 and 0.02.
    if (Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties())
        globals->SetVector(names.params, 0.2f / farClip, 4.0f / farClip * softnessFade, 0.0f, 0.0f);
    collected->SetFilterMode(0);

    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* blurred = pool.GetTempBuffer(-1, -1, 0, 0, 0, RenderBufferManager::kReadWriteLinear, 1);
    if (blurred == nullptr)
        return collected;
    // The previous target is not put back: blurred is still active on return.
    RenderTexture::SetActive(blurred, 0, -1);

    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    // In wireframe mode the quad would draw only its edges and leave the rest at the clear colour.
    device.SetWireframe(false);

    const Rectf window = GetRenderManagerWindowRect();
    const float scale = ScreenScale(window.width, window.height);

    // Saved before the orthographic setup and the identity world matrix replace them.
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
    SetupFullscreenOrtho(-1.0f, 100.0f, true, device);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(&identity[0]);

    const float radius = softness * scale;
    // Turns kernel units into texture coordinates: tap 0 with radius 2 and a texel size of 1/1280
    // gives an x offset of about -0.0015.
    for (int i = 0; i < kShadowBlurTapCount; ++i)
        material->SetColor(names.offsets[i],
                           ColorRGBAf(kShadowBlurPoissonOffsets[i][0] * radius * collected->GetTexelSizeX(),
                                      kShadowBlurPoissonOffsets[i][1] * radius * collected->GetTexelSizeY(), 0.0f,
                                      0.0f));
    material->SetTexture(names.mainTex, collected);
    Shader* shader = material->GetShader();
    // Comes after the offsets and the texture are set, so that the pass is applied with their new
    // values.
    material->SetPass(0, shader->GetActiveSubShaderIndex());
    DrawQuad(device);

    // Only now, after the draw that samples it, may the pool hand this texture to someone else.
    pool.ReleaseTempBuffer(collected);
    RestoreDeviceMatrices(device, saved);
    device.SetWireframe(wireframe);
    return blurred;
}
