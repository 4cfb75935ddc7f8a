/*
 * Copies what has been drawn so far into a texture borrowed from the render buffer pool and makes
 * it visible to later draws through a global property. A grab asks the installed camera source for
 * its rectangles and projection, finds or borrows a texture, copies the pixels only when the
 * texture is newly borrowed, then writes the sampling matrix into the property's texture
 * environment. One shared list remembers what is borrowed, so ReleaseGrabTextures must run while
 * the pool still owns those textures, and ForgetGrabTextures once it no longer does.
 */
#include "Runtime/Shaders/Lumacrest/GrabTextures.h"

#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace Lumacrest
{
namespace
{
struct NamedGrab
{
    int nameID;
    RenderTexture* texture;
};

// The frame's grab textures (main thread only).
struct GrabList
{
    RenderTexture* unnamed = nullptr;
    dynamic_array<NamedGrab> named{kMemShader};
    GrabPassCameraSource source = nullptr;
};

// The function-local static is built at the first call, so nothing here runs during program
// start-up.
GrabList& Grabs()
{
    static GrabList list;
    return list;
}

int GrabTextureID()
{
    static const int id = []
    {
        ShaderPropertyName name;
        name.Init("_GrabTexture");
        return name.index;
    }();
    return id;
}

RenderTexture* TakeTexture(int width, int height, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    return pool->GetTempBuffer(width, height, 2, hdr ? 9 : 7, 0, 0, 1);
}

void GiveBack(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(texture);
}
} // namespace

void SetGrabPassCameraSource(GrabPassCameraSource source) { Grabs().source = source; }

void ApplyGrabPass(int nameID)
{
    GrabList& grabs = Grabs();
    GrabPassCamera camera;
    // Without an installed source, or when it reports no camera, the grab does nothing and the
    // textures already held are kept.
    if (grabs.source == nullptr || !grabs.source(camera))
        return;
    int width, height;
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        // Adding 0.5 before the cast rounds a non-negative size to the nearest whole pixel: 1279.6
        // becomes 1280.
        width = (int)(camera.screenViewportRect.width + 0.5f);
        height = (int)(camera.screenViewportRect.height + 0.5f);
    }

    RenderTexture* texture = nullptr;
    bool taken = false;
    if (nameID != -1)
    {
        for (const NamedGrab& grab : grabs.named)
            if (grab.nameID == nameID && grab.texture != nullptr)
            {
                texture = grab.texture;
                break;
            }
        if (texture == nullptr)
        {
            texture = TakeTexture(width, height, camera.usingHDR);
            if (texture != nullptr)
            {
                // Only a texture that was really obtained is listed, so a failed grab is tried
                // again the next time the name comes up.
                grabs.named.push_back(NamedGrab{nameID, texture});
                taken = true;
            }
        }
    }
    else
    {
        // The new texture is taken before the previous one goes back, so the second grab of a frame
        // copies into a texture of its own rather than over the first one.
        RenderTexture* previous = grabs.unnamed;
        grabs.unnamed = texture = TakeTexture(width, height, camera.usingHDR);
        GiveBack(previous);
        taken = texture != nullptr;
    }
    if (texture == nullptr)
        return;

    // A reused named grab skips the copy but still goes through the publishing below, so its
    // matrix follows the camera of this call.
    if (taken)
    {
        const RectInt rect = RoundRectToInt(camera.pixelRect);
        RenderTexture::GrabPixels(texture, rect.x, rect.y, rect.width, rect.height);
        RenderTexture::CorrectVerticalTexelSize(texture, true);
    }
    texture->SetFilterMode(1);
    const int propertyID = nameID != -1 ? nameID : GrabTextureID();
    RenderTexture::SetGlobalProperty(texture, propertyID);
    PropertySheet* sheet = GetGlobalProperties();
    TexEnv* environment = sheet ? sheet->FindTexEnv(propertyID) : nullptr;
    if (environment == nullptr)
        return;
    // Clip space to texture space: x and z halved and moved to 0..1, y by the device's orientation.
    Matrix4x4f toTexture;
    for (float& value : toTexture.m_Data)
        value = 0.0f;
    const GfxDevice& device = GetGfxDevice();
    const bool upward = GfxDevice::GetInvertProjectionMatrix() || device.GetFlipBackBuffer();
    toTexture.m_Data[0] = 0.5f;
    // Traced for x: clip -w gives -0.5w + 0.5w = 0 and clip w gives w, which the divide by w turns
    // into 0 and 1. With -0.5 on y the same ends come out as 1 and 0.
    toTexture.m_Data[5] = upward ? 0.5f : -0.5f;
    toTexture.m_Data[10] = 0.5f;
    toTexture.m_Data[12] = toTexture.m_Data[13] = toTexture.m_Data[14] = 0.5f;
    toTexture.m_Data[15] = 1.0f;
    Matrix4x4f matrix;
    MultiplyMatrices4x4(&toTexture, &camera.projection, &matrix);
    environment->SetMatrix(matrix.m_Data);
    environment->SetTexGen(3);
}

void ReleaseGrabTextures()
{
    GrabList& grabs = Grabs();
    GiveBack(grabs.unnamed);
    // Cleared so that a second release cannot hand the same texture to the pool twice.
    grabs.unnamed = nullptr;
    for (const NamedGrab& grab : grabs.named)
        GiveBack(grab.texture);
    grabs.named.clear();
}

void ForgetGrabTextures()
{
    GrabList& grabs = Grabs();
    grabs.unnamed = nullptr;
    grabs.named.clear();
}

RenderTexture* GetUnnamedGrabTexture() { return Grabs().unnamed; }

int GetNamedGrabTextureCount() { return (int)Grabs().named.size(); }

RenderTexture* GetNamedGrabTexture(int nameID)
{
    for (const NamedGrab& grab : Grabs().named)
        if (grab.nameID == nameID)
            return grab.texture;
    return nullptr;
}
} // namespace Lumacrest
