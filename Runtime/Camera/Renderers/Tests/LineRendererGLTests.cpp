// Line renderers drawn through the real GL ES device for the camera being rendered, pixels read
// back: a band from red to blue across the target, the same picture whether its points are
// copied on the stack (165) or in a heap block (166), and nothing without a camera or points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Camera/Tests/TestCamera.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

namespace
{
const float kBlack[4] = {0, 0, 0, 1};
const std::vector<int> kBlackPixel = {0, 0, 0, 255};

ShaderChannelBindings PositionAndColor()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    return bindings;
}

// The test camera's class goes in before any fixture of the binary initialises the engine's classes.
struct RegisterTestCamera
{
    RegisterTestCamera()
    {
        Object::RegisterClassCallbacks(RenderManagerTesting::TestCamera::ClassID,
                                       &RenderManagerTesting::TestCamera::RegisterClass, nullptr, nullptr, nullptr);
    }
} g_RegisterTestCamera;

class LineRendererGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        MeshRendererTesting::EnsureEngineInitialized();
        if (GetRenderManagerPtr() == nullptr)
            CreateRenderManager();
        camera = &RenderManagerTesting::MakeCamera("line camera", 0.0f, false);
        MakeBackBuffer(64, 32);
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCameraID(0);
        for (Corva::GameObject* gameObject : objects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        objects.clear();
        DestroySingleObject(camera);
        GfxDeviceGLTest::TearDown();
    }

    // A band along x from -0.9 to 0.9 in clip space (identity view and projection) at depth -0.5
    // (the side comes from the cross product with the point seen from the eye), 0.5 wide,
    // red at the start and blue at the end, through count evenly spaced points.
    LineRenderer& MakeLine(int count)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("line");
        objects.push_back(&gameObject);
        auto* line = static_cast<LineRenderer*>(Object::Produce(LineRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
        gameObject.AddComponentInternal(*line);
        line->ResetWithContext();
        std::vector<Vector3f> points;
        for (int i = 0; i < count; ++i)
            points.push_back(Vector3f(-0.9f + 1.8f * (float)i / (float)(count - 1), 0.0f, -0.5f));
        line->SetPositions(points.data(), points.size());
        line->GetParameters().startWidth = line->GetParameters().endWidth = 0.5f;
        line->GetParameters().startColor = ColorRGBA32(255, 0, 0, 255);
        line->GetParameters().endColor = ColorRGBA32(0, 0, 255, 255);
        return *line;
    }

    std::vector<uint8_t> Draw(LineRenderer& line, bool withCamera = true)
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
        GetRenderManager().SetCurrentCameraID(withCamera ? camera->GetInstanceID() : 0);
        line.Render(0, PositionAndColor());
        return ReadBackBuffer();
    }

    RenderManagerTesting::TestCamera* camera = nullptr;
    std::vector<Corva::GameObject*> objects;
};
} // namespace

TEST_F(LineRendererGLTest, TheBandRunsFromRedToBlueAndIsTheSameFromStackOrHeap)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<uint8_t> stack = Draw(MakeLine(165));
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 1);
    // Band rows: y in clip space within +-0.25, so pixel rows 12..19 of 32; columns 3.2..60.8.
    for (int x : {8, 20, 32, 44, 56})
    {
        // The colour at pixel centre x: t = (clip x + 0.9) / 1.8.
        const float clipX = (x + 0.5f) / 32.0f - 1.0f;
        const float t = (clipX + 0.9f) / 1.8f;
        const std::vector<int> p = Pixel(x, 16);
        EXPECT_NEAR(p[0], 255.0f * (1 - t), 2.0f) << "red at column " << x;
        EXPECT_EQ(p[1], 0);
        EXPECT_NEAR(p[2], 255.0f * t, 2.0f) << "blue at column " << x;
        EXPECT_EQ(Pixel(x, 4), kBlackPixel) << "below the band";
        EXPECT_EQ(Pixel(x, 27), kBlackPixel) << "above the band";
    }
    EXPECT_EQ(Pixel(1, 16), kBlackPixel) << "before the start";
    EXPECT_EQ(Pixel(62, 16), kBlackPixel) << "past the end";
    // One colour, so that the points' own colour steps do not enter: the same band either way.
    LineRenderer& onStack = MakeLine(165);
    LineRenderer& onHeap = MakeLine(166);
    for (LineRenderer* line : {&onStack, &onHeap})
        line->GetParameters().startColor = line->GetParameters().endColor = ColorRGBA32(0, 255, 0, 255);
    const std::vector<uint8_t> green = Draw(onStack);
    EXPECT_EQ(Pixel(32, 16), (std::vector<int>{0, 255, 0, 255}));
    const std::vector<uint8_t> heap = Draw(onHeap);
    EXPECT_TRUE(heap == green) << "166 points through a heap block draw the same band";
}

TEST_F(LineRendererGLTest, NothingIsDrawnWithoutACameraOrWithOnePoint)
{
    CORVA_DEVICE_TEST_READY();
    LineRenderer& line = MakeLine(3);
    Draw(line, false);
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 0) << "no camera being rendered";
    const Vector3f one(0, 0, 0);
    line.SetPositions(&one, 1);
    Draw(line);
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 0) << "one point";
    EXPECT_EQ(Pixel(32, 16), kBlackPixel);
}
