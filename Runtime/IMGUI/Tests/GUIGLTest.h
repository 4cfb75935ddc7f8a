#pragma once
// The fixture of the GUI's GL tests on the binary's real GL ES device: the GUI world, the device with
// a frame begun, a culling scene and a render manager over a window of the back buffer's size (with
// the render buffers when a test asks), and point-filtered textures made from code, which go with
// the test's other assets.

#include <functional>
#include <vector>

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace GUIElementTesting
{
class GUIGLTest : public GfxDeviceGLTest
{
protected:
    explicit GUIGLTest(int size)
    {
        width = size;
        height = size;
    }
    void PrepareGUI(bool renderBuffers = false)
    {
        EnsureGUIWorld();
        Lumacrest::InitShaderSystem();
        SetGfxDevice(device);
        BeginFrame();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        if (renderBuffers)
            CreateRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)width, (float)height));
        withRenderBuffers = renderBuffers;
        prepared = true;
    }
    void DestroyAssets()
    {
        for (Object* asset : assets)
            DestroySingleObject(asset);
        assets.clear();
    }
    // After the test's own objects: the render buffers, the render manager and the culling scene.
    void EndGUI()
    {
        if (withRenderBuffers)
            DeleteRenderBufferManager();
        DestroyRenderManager();
        DestroyCullingScene();
    }
    // Texel (x, y), y from the bottom, as the function gives it; point filtering, no mipmaps.
    Texture2D& MakeTexture(int w, int h, const std::function<ColorRGBAf(int, int)>& texel)
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
        texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texture->SetPixel(0, x, y, texel(x, y));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        assets.push_back(texture);
        return *texture;
    }

    std::vector<Object*> assets;
    bool prepared = false;

private:
    bool withRenderBuffers = false;
};
} // namespace GUIElementTesting
