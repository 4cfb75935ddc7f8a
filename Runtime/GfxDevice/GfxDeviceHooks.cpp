#include "Runtime/GfxDevice/GfxDeviceHooks.h"

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
RenderPluginEvents* g_RenderPluginEvents = nullptr;
GraphicsReloadSteps g_ReloadSteps;
GfxDeviceResourceSteps g_ResourceSteps;
bool g_RebuildPending = false;
}

void SetRenderPluginEvents(RenderPluginEvents* events) { g_RenderPluginEvents = events; }
RenderPluginEvents* GetRenderPluginEvents() { return g_RenderPluginEvents; }

void SetGraphicsReloadSteps(const GraphicsReloadSteps& steps) { g_ReloadSteps = steps; }
const GraphicsReloadSteps& GetGraphicsReloadSteps() { return g_ReloadSteps; }

void ReloadGraphicsResources(int bits)
{
    if ((bits & 4) && g_ReloadSteps.reloadTextures)
        g_ReloadSteps.reloadTextures();
    if ((bits & 2) && g_ReloadSteps.reloadShadersAndMaterials)
        g_ReloadSteps.reloadShadersAndMaterials();
    if ((bits & 1) && g_ReloadSteps.releaseRenderTextures)
        g_ReloadSteps.releaseRenderTextures();
}

void SetGfxDeviceResourceSteps(const GfxDeviceResourceSteps& steps) { g_ResourceSteps = steps; }

void NotifyGfxDeviceDestroyed(GfxDevice& device)
{
    const bool current = IsGfxDeviceCreated() && &GetGfxDevice() == &device;
    // The terrains' patch buffers were made on this device: they go back to it, as the current
    // device for the while, before it goes. Patches make new ones when next drawn.
    if (ITerrainManager* terrains = GetITerrainManager())
    {
        GfxDevice* previous = IsGfxDeviceCreated() ? &GetGfxDevice() : nullptr;
        // No rebuild may run on the way in or out: the device is going.
        g_RebuildPending = false;
        SetGfxDevice(&device);
        terrains->UnloadTerrainsFromGfxDevice();
        SetGfxDevice(previous);
        // The terrains hear of the next device.
        g_RebuildPending = true;
    }
    // Whatever the release step reaches through the current device must not reach this one.
    if (current)
        SetGfxDevice(nullptr);
    if (g_ResourceSteps.releaseDeviceResources == nullptr)
        return;
    g_ResourceSteps.releaseDeviceResources();
    g_RebuildPending = true;
}

void RebuildGfxDeviceResourcesIfPending()
{
    if (!g_RebuildPending || !IsGfxDeviceCreated())
        return;
    g_RebuildPending = false;
    if (g_ResourceSteps.rebuildDeviceResources)
        g_ResourceSteps.rebuildDeviceResources();
    if (ITerrainManager* terrains = GetITerrainManager())
        terrains->ReloadTerrainsToGfxDevice();
}
