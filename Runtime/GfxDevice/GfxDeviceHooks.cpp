#include "Runtime/GfxDevice/GfxDeviceHooks.h"

namespace
{
RenderPluginEvents* g_RenderPluginEvents = nullptr;
GraphicsReloadSteps g_ReloadSteps;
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
