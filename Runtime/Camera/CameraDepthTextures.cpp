// The camera's depth and depth-normals textures: pool textures of the viewport's size that the
// visible opaque objects are drawn into with the engine's depth shaders before the render, set as
// global textures for the render's shaders and given back after it.

#include <cstddef>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ClearActiveRenderTarget.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Shader.h"

extern "C" const unsigned char corva_builtin_camera_depth_texture_shader[];
extern "C" const size_t corva_builtin_camera_depth_texture_shader_size;
extern "C" const unsigned char corva_builtin_camera_depth_normal_texture_shader[];
extern "C" const size_t corva_builtin_camera_depth_normal_texture_shader_size;

namespace
{
// Renderer kinds of the OpenGL ES devices: they lose the current target when another is drawn into.
bool RendererLosesTargetAfterDepthTexture(int renderer)
{
    return renderer == 8 || renderer == 10 || renderer == 11;
}

// Instance IDs of the engine's own depth shaders; main thread only, like the objects.
int s_DepthShader = 0;
int s_DepthNormalsShader = 0;

// The game's shader of that name, else the engine's embedded text of it; null when unsupported.
Shader* FindDepthShader(const char* name, int& cachedID, const unsigned char* text, size_t size)
{
    Shader* shader = FindShaderOrEmbedded(name, cachedID, text, size);
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// Draws every material of every visible node with the replacement sub-shader that carries the
// material's own value of the tag. The replacement renderer only reads the nodes; its entries keep
// plain node pointers, hence the cast.
void RenderVisibleNodesWithReplacement(const CullResults& results, Shader* shader, const char* tagName)
{
    if (shader)
        RenderNodesWithReplacementShader(const_cast<dynamic_array<VisibleNode>&>(results.nodes), *shader, tagName);
}
} // namespace

Shader* GetCameraDepthTextureShader()
{
    return FindDepthShader("Hidden/Camera-DepthTexture", s_DepthShader, corva_builtin_camera_depth_texture_shader,
                           corva_builtin_camera_depth_texture_shader_size);
}

Shader* GetCameraDepthNormalsTextureShader()
{
    return FindDepthShader("Hidden/Camera-DepthNormalTexture", s_DepthNormalsShader,
                           corva_builtin_camera_depth_normal_texture_shader,
                           corva_builtin_camera_depth_normal_texture_shader_size);
}

void Camera::UpdateDepthTextures(const CullResults& results)
{
    static const int softParticlesKeyword = ShaderKeywordMap::Create("SOFTPARTICLES_ON");
    static const int depthTextureID = PropertyID("_CameraDepthTexture");
    static const int depthNormalsTextureID = PropertyID("_CameraDepthNormalsTexture");

    g_ShaderKeywords.Disable(softParticlesKeyword);
    QualitySettings* quality = GetQualitySettingsPtr();
    const bool softParticles = quality != nullptr && quality->GetCurrent().softParticles;
    const int path = GetRenderingPath();
    if (softParticles && path == 2)
        g_ShaderKeywords.Enable(softParticlesKeyword);

    const GraphicsCaps& caps = GetGraphicsCaps();
    UInt32 mode = m_DepthTextureMode;
    if (path == 2)
    {
        // No device here lets the deferred loop draw the depth texture itself: the camera does.
        mode |= kDepthTexDepthBit;
        mode &= ~(UInt32)kDepthTexDepthNormalsBit;
    }
    if (mode == 0 || !RenderTexture::IsEnabled() || caps.shaderCapsLevel < 20 ||
        !caps.IsRenderTextureFormatSupported(kRTFormatDepth))
        return;
    if (softParticles && (mode & kDepthTexDepthBit))
        g_ShaderKeywords.Enable(softParticlesKeyword);
    if (!IsValidForRendering())
        return;

    bool rendered = false;
    if (mode & kDepthTexDepthBit)
    {
        RenderDepthTexture(results, m_DepthTexture, kRTFormatDepth, GetCameraDepthTextureShader(),
                           ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), depthTextureID);
        rendered = true;
    }
    if (mode & kDepthTexDepthNormalsBit)
    {
        RenderDepthTexture(results, m_DepthNormalsTexture, kRTFormatDefault, GetCameraDepthNormalsTextureShader(),
                           ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), depthNormalsTextureID);
        rendered = true;
    }
    if (rendered && RendererLosesTargetAfterDepthTexture(GetGfxDevice().GetRenderer()))
        RenderTexture::SetActive(m_CurrentTarget, 0, -1);
}

void Camera::RenderDepthTexture(const CullResults& results, RenderTexture*& slot, int colorFormat, Shader* shader,
                                const ColorRGBAf& clearColor, int propertyID)
{
    if (shader == nullptr)
        return;
    RenderBufferManager& pool = GetRenderBufferManager();
    if (slot != nullptr)
    {
        pool.ReleaseTempBuffer(slot);
        slot = nullptr;
    }
    slot = pool.GetTempBuffer(-1, -1, kDepthFormat16, colorFormat, 0, RenderBufferManager::kReadWriteLinear, 1);
    if (slot == nullptr)
        return;
    slot->SetFilterMode(0);
    RenderTexture::SetActive(slot);
    ClearActiveRenderTarget(7, clearColor, 1.0f, 0);
    SetupRender(0);
    RenderVisibleNodesWithReplacement(results, shader, "RenderType");
    GetGfxDevice().SetNormalizationBackface(0, false);
    RenderTexture::SetGlobalProperty(slot, propertyID);
}
