// Mesh renderers drawn through the real GL ES device, pixels read back: a renderer showing its
// filter's mesh, and the batch routine's runs checked through the device's frame statistics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

using namespace MeshRendererTesting;

namespace
{
const float kBlack[4] = {0, 0, 0, 1};
const ColorRGBA32 kRed(255, 0, 0, 255);
const ColorRGBA32 kGreen(0, 255, 0, 255);
const std::vector<int> kRedPixel = {255, 0, 0, 255};
const std::vector<int> kGreenPixel = {0, 255, 0, 255};
const std::vector<int> kBlackPixel = {0, 0, 0, 255};

ShaderChannelBindings PositionAndColor()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    return bindings;
}

class MeshRendererGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        EnsureEngineInitialized();
    }
    void TearDown() override
    {
        for (Corva::GameObject* gameObject : objects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }

    void StartScene()
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
    }

    MeshRenderer& MakeRenderer(Mesh& mesh, const char* name = "renderer")
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
        objects.push_back(&gameObject);
        AddFilter(gameObject, &mesh);
        return AddRenderer(gameObject);
    }

    std::vector<Corva::GameObject*> objects;
};
} // namespace

TEST_F(MeshRendererGLTest, ARendererAddedAfterItsFilterDrawsTheFiltersMesh)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = NewMesh("halves");
    AppendQuad(mesh, -1, -1, 0, 1, kRed);
    AppendQuad(mesh, 0, -1, 1, 1, kGreen);
    MeshRenderer& renderer = MakeRenderer(mesh);
    struct Case
    {
        int subset;
        std::vector<int> left, right;
    };
    const Case cases[] = {{0, kRedPixel, kBlackPixel}, {1, kBlackPixel, kGreenPixel}, {7, kBlackPixel, kGreenPixel}};
    for (const Case& c : cases)
    {
        StartScene();
        renderer.Render(c.subset, PositionAndColor());
        for (int y : {1, height / 2, height - 2})
        {
            EXPECT_EQ(Pixel(2, y), c.left) << "subset " << c.subset << ", row " << y;
            EXPECT_EQ(Pixel(width - 3, y), c.right) << "subset " << c.subset << ", row " << y;
        }
    }
}
