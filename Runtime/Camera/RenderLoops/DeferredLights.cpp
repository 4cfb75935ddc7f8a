#include "Runtime/Camera/RenderLoops/DeferredLights.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/RenderLoops/PrepassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrepassStencil.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace
{
constexpr int kNoLightBufferSize = 16;

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

GfxStencilStateDesc DisabledStencilDesc()
{
    GfxStencilStateDesc desc = {};
    desc.readMask = 255;
    desc.writeMask = 255;
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncAlways;
    return desc;
}
} // namespace

void RenderPrepassLights(PrepassContext& context, ActiveLights&, RenderTexture* cameraTarget,
                         RenderTexture* depthTexture, RenderTexture* normals, RenderTexture*& inOutLightBuffer,
                         const Vector4f& fade, const LightLayerStencilTable&, MinMaxAABB& bounds, RenderTexture*&)
{
    static const int depthID = PropertyID("_CameraDepthTexture");
    static const int normalsID = PropertyID("_CameraNormalsTexture");
    static const int lightmapFadeID = PropertyID("corva_LightmapFade");
    GfxDevice& device = GetGfxDevice();
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    bounds.m_Min = bounds.m_Min - grow;
    bounds.m_Max = bounds.m_Max + grow;

    Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties();
    if (GetGraphicsCaps().hasNativeDepthTexture && depthTexture != nullptr && normals != nullptr)
    {
        const float texelWidth = cameraTarget != nullptr ? 1.0f / cameraTarget->GetWidth() : 1.0f / normals->GetWidth();
        const float texelHeight =
            cameraTarget != nullptr ? 1.0f / cameraTarget->GetHeight() : 1.0f / normals->GetHeight();
        globals->SetTextureFromID(depthID, depthTexture->GetTextureID(), normals->GetWidth(), normals->GetHeight(),
                                  texelWidth, texelHeight, 1.0f, 1.0f);
    }
    if (normals != nullptr)
        globals->SetTexture(normalsID, normals);

    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const GfxStencilState* disabled = device.CreateStencilState(DisabledStencilDesc());
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity.m_Data);

    // The lights themselves are drawn by the light-volume pass, which this loop does not have yet:
    // the buffer stays as with no light.

    SetShadowsOffKeywords();
    if (dual)
        globals->SetVector(lightmapFadeID, fade.x, fade.y, fade.z, fade.w);
    else
        globals->SetVector(lightmapFadeID, fade.x, fade.y, 1.0f, 1.0f);
    device.SetStencilState(disabled, 0);

    if (inOutLightBuffer == nullptr)
    {
        const bool hdr = context.loop->camera->GetUsingHDR();
        RenderBufferManager* pool = GetRenderBufferManagerPtr();
        RenderTexture* buffer =
            pool != nullptr ? pool->GetTempBuffer(kNoLightBufferSize, kNoLightBufferSize, 0,
                                                  hdr ? device.GetDefaultHDRRTFormat() : 0, 0, 0, 1)
                            : nullptr;
        if (buffer != nullptr)
        {
            RenderTexture::SetActive(buffer);
            const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 0};
            device.Clear(kGfxClearColor | kGfxClearDepth, hdr ? black : white, 1.0f, 0);
            inOutLightBuffer = buffer;
        }
    }
    RestoreDeviceMatrices(device, saved);
    device.SetWireframe(wireframe);
}
