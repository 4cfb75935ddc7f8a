// The engine's half of presenting a target smaller than the screen: the screen manager's stand-in
// texture takes the target's size and GL name, and the copy material draws it onto the system
// surface.
#include "Classes/EnginePlatform/EngineSurfaceEntries.h"

#include "Classes/EnginePlatform/LowerResBlitTexture.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/RenderTexture.h"

void EngineBlitTargetToSystem(unsigned texture, int targetWidth, int targetHeight, int systemWidth,
                              int systemHeight)
{
    // Making the back buffer active takes its viewport from the window rectangle, which is the
    // rendering size the rest of the frame ran at.
    const Rectf kept = GetRenderManagerWindowRect();
    SetRenderManagerWindowRect(Rectf(0.0f, 0.0f, float(systemWidth), float(systemHeight)));

    LowerResBlitTexture* source = GetScreenManager().GetLowerResBlitTexture();
    source->SetTargetSize(targetWidth, targetHeight);
    TextureIdMap::Update(source->GetTextureID(), intptr_t(texture));

    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(nullptr);
    // Whatever the frame left in the scissor would cut the copy short.
    device.DisableScissor();
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device.Clear(kGfxClearColor, transparent, 1.0f, 0);
    GfxDepthStateDesc noDepth = {};
    device.SetDepthState(device.CreateDepthState(noDepth));
    BlitCopyToTarget(source, nullptr);

    SetRenderManagerWindowRect(kept);
}
