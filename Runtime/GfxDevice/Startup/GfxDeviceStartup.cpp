/*
 * Runs graphics start-up through a table of replaceable steps. CreateGLESGfxDevice asks for the
 * context, announces its size and builds the device its API picks; InitializeGfxDevice stores that
 * result, updates the capabilities and may run the created hook. A failure travels as a null
 * device, which still passes through the store and the update. The hook and its ran flag are
 * process-wide state.
 */
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Startup/MainDisplayContext.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

namespace
{
GfxDevice* Call(GfxDevice* (*factory)())
{
    return factory != nullptr ? factory() : nullptr;
}

void (*g_DeviceCreatedHook)() = nullptr;
bool g_DeviceCreatedHookRan = false;
} // namespace

void SetGfxDeviceCreatedHook(void (*hook)())
{
    g_DeviceCreatedHook = hook;
    // A newly set hook gets a run of its own, even if an earlier one has already run.
    g_DeviceCreatedHookRan = false;
}

GfxDevice* CreateGLESGfxDevice(const GfxDeviceStartupSteps& steps)
{
    MainDisplayContextInfo info;
    if (steps.createMainDisplayContext == nullptr || !steps.createMainDisplayContext(info))
        return nullptr;
    // The device constructors read the final screen size.
    SetRenderManagerWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(info.width), static_cast<float>(info.height)));
    switch (info.api)
    {
    case 3:
        return Call(steps.createGLES30);
    case 2:
        return Call(steps.createGLES20);
    default:
        return nullptr;
    }
}

bool InitializeGfxDevice(const GfxDeviceStartupSteps& steps)
{
    GfxDevice* device = CreateGLESGfxDevice(steps);
    if (steps.setGfxDevice != nullptr)
        steps.setGfxDevice(device);
    UpdateDeferredLightingSupport(GetGraphicsCaps(), GetPhysicalMemoryMB());
    if (device != nullptr && g_DeviceCreatedHook != nullptr && !g_DeviceCreatedHookRan)
    {
        // Marked before the call, so a hook that starts graphics again does not run itself a
        // second time.
        g_DeviceCreatedHookRan = true;
        g_DeviceCreatedHook();
    }
    return device != nullptr;
}
