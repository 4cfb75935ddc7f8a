/*
 * Copies a texture to a render target by drawing a full-screen quad through a material's passes.
 * The public blit functions all end in BlitTexture, which opens a device frame if none is open,
 * selects the target, binds the source, draws under its own matrices and then puts the caller's
 * matrices back. The copy variants supply a material that is made on first use and found again
 * through a cached instance ID.
 */
#include "Runtime/Camera/ImageFilters.h"

#include <cstddef>
#include <string>

#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

extern "C" const unsigned char corva_builtin_blit_copy_shader[];
extern "C" const size_t corva_builtin_blit_copy_shader_size;

namespace
{
// Instance IDs of the engine's copy shader and material; main thread only, like the objects.
int s_BlitCopyShader = 0;
int s_BlitCopyMaterial = 0;

Shader* GetBlitCopyShader()
{
    // Without the game's shader the engine's own copy stands in.
    return FindShaderOrEmbedded("Hidden/BlitCopy", s_BlitCopyShader, corva_builtin_blit_copy_shader,
                                corva_builtin_blit_copy_shader_size);
}

int MainTexID()
{
    // The name is looked up on the first call only; later blits reuse the index.
    static const int id = [] {
        ShaderPropertyName name;
        name.Init("_MainTex");
        return name.index;
    }();
    return id;
}
} // namespace

// Colour and texture coordinates apply to the vertex that follows, so each must be set before it.
// With flipY and v = 1, the corner at y = 0 gets 1 and the corner at y = 1 gets 0.
void DrawFullscreenQuad(GfxDevice& device, bool flipY, float u, float v)
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateTexCoordAll(0.0f, flipY ? v : 0.0f, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, flipY ? 0.0f : v, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(u, flipY ? 0.0f : v, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(u, flipY ? v : 0.0f, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

Corva::Material* GetBlitCopyMaterial()
{
    // The ID is resolved on each call, so a material destroyed in the meantime is made anew
    // instead of being used through a stale pointer.
    if (Corva::Material* existing = PPtr<Corva::Material>(s_BlitCopyMaterial).Resolve())
        return existing;
    Shader* shader = GetBlitCopyShader();
    if (shader == nullptr)
        return nullptr;
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, kHideFlagsInternal);
    s_BlitCopyMaterial = material ? material->GetInstanceID() : 0;
    return material;
}

namespace
{
// Without a material the pass count is 0: pass -1 then draws nothing and logs nothing, while pass
// 0 logs the error. A destination set here is still active on return.
void BlitTexture(Texture* source, RenderTexture* destination, Corva::Material* material, int pass,
                 bool setDestination)
{
    GfxDevice& device = GetGfxDevice();
    // Only a frame opened here is closed at the end; a caller's own frame stays open.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();

    RenderTexture* active = RenderTexture::GetActive();
    const bool activeMultisampled = active != nullptr && active->GetAntiAliasing() > 1;
    // When neither condition holds, the destination argument is ignored and the quad goes to the
    // target already active.
    if (activeMultisampled || setDestination)
    {
        RenderTexture::SetActive(destination, 0, -1, activeMultisampled ? 2u : 0u);
        RenderTexture::SetSRGBWriteState(destination);
    }

    bool flipY = false;
    // With a null source the material keeps the texture it already has.
    if (source != nullptr && material != nullptr)
    {
        if (material->HasProperty(MainTexID()))
            material->SetTexture(MainTexID(), source);
        // A negative vertical texel size marks an upside-down image, which the flipped coordinates
        // turn upright.
        flipY = source->GetTexelSizeY() < 0.0f;
    }

    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    SetupFullscreenOrtho(-1.0f, 100.0f, false, device);
    const int passCount = material != nullptr ? material->GetPassCount() : 0;
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    if (pass == -1)
    {
        // Each pass covers the whole quad, so later passes draw over or blend with earlier ones.
        for (int i = 0; i < passCount; ++i)
        {
            material->SetPass(i, subShader);
            DrawFullscreenQuad(device, flipY, 1.0f, 1.0f);
        }
    }
    else if (pass >= 0 && pass < passCount)
    {
        material->SetPass(pass, subShader);
        DrawFullscreenQuad(device, flipY, 1.0f, 1.0f);
    }
    else
    {
        // Execution continues below, so the matrices and the frame are restored after an invalid
        // pass too.
        ErrorString("Invalid pass number for Graphics.Blit");
    }
    RestoreDeviceMatrices(device, saved);
    if (beganFrame)
        device.EndFrame();
}
} // namespace

void Blit(RenderTexture* source, RenderTexture* destination, Corva::Material* material, int pass,
          bool setDestination)
{
    BlitTexture(source, destination, material, pass, setDestination);
}

// If no copy material can be made, the destination still becomes active but receives no image.
void BlitCopyToTarget(RenderTexture* source, RenderTexture* destination)
{
    Blit(source, destination, GetBlitCopyMaterial(), -1, true);
}

void BlitCopyToTarget(Texture* source, RenderTexture* destination)
{
    BlitTexture(source, destination, GetBlitCopyMaterial(), -1, true);
}
