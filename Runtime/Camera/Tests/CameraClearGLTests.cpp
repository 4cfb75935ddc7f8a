// A camera's clear on the real GL ES device of the binary: solid-colour clears fill exactly the
// camera's rectangle of its target texture and leave the rest untouched; "nothing" clears nothing.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace
{
// The starting colour of the target. Neither test uses it as a background, so a pixel that is
// still red was not touched by the camera's clear.
const float kRed[4] = {1, 0, 0, 1};
const float kBlack[4] = {0, 0, 0, 1};
constexpr int kSize = 32;

class CameraClearGL : public GfxDeviceGLTest
{
protected:
    // Called by each test after the device check instead of from SetUp, because it needs a working
    // device. The classes are registered before the engine initialises them, and the render
    // manager exists before the camera is made.
    void Prepare()
    {
        RegisterRenderTextureClass();
        RegisterCameraClass();
        GameObjectTesting::EnsureEngineInitialized();
        Object::InitializeAllClasses();
        SetGfxDevice(device);
        BeginFrame();
        CreateRenderManager();
        gameObject = &GameObjectTesting::MakeGameObject("camera", false);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        gameObject->AddComponentInternal(*camera);
        // Activated only once the camera is attached, so that the camera takes part in the
        // activation.
        gameObject->Activate();
        target = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        target->ResetToDefaults();
        target->SetWidth(kSize);
        target->SetHeight(kSize);
        target->SetColorFormat(0);
        target->SetDepthFormat(2);
        // Comes after the size and formats, so that loading sees the final values.
        target->OnAfterLoad(4);
        camera->SetTargetTexture(target);
    }
    void TearDown() override
    {
        // The camera is null if the test ended before Prepare; then only the base class has
        // anything to take down.
        if (device != nullptr && camera != nullptr)
        {
            // The target is unbound before it is destroyed, and the camera that refers to it goes
            // first. The render manager outlives both.
            RenderTexture::SetActive(nullptr);
            GameObjectTesting::DestroyHierarchy(*gameObject);
            DestroySingleObject(target);
            DestroyRenderManager();
        }
        GfxDeviceGLTest::TearDown();
    }
    // Paints the whole target red through the device itself, not through the camera. The viewport
    // is reset first so that no earlier rectangle limits the fill.
    void FillRed()
    {
        RenderTexture::SetActive(target);
        ASSERT_EQ(target, RenderTexture::GetActive());
        ResetSceneState(*device, kSize, kSize);
        device->Clear(kGfxClearAll, kRed, 1.0f, 0);
    }
    // Binds the target again and widens the viewport to all of it, since the camera's clear may
    // have left other state. The Clear has no flags set, so its black does not reach the pixels.
    std::vector<uint8_t> Read()
    {
        RenderTexture::SetActive(target);
        device->SetViewport(0, 0, kSize, kSize);
        device->Clear(0, kBlack, 1.0f, 0);
        std::vector<uint8_t> pixels((size_t)kSize * kSize * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        return pixels;
    }
    // Four bytes per pixel, rows packed without padding: pixel (8, 16) starts at (16 * 32 + 8) * 4
    // = 2080.
    static std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t i = ((size_t)y * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    Corva::GameObject* gameObject = nullptr;
    Camera* camera = nullptr;
    RenderTexture* target = nullptr;
};
} // namespace

TEST_F(CameraClearGL, SolidColourFillsExactlyTheCameraRectangle)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    EXPECT_TRUE(camera->HasRenderTextureTarget());
    // (0.25, 0.5, 0.5, 0.3) of 32 x 32: x 8..23, y 16..25 (9.6 rounds to 10 at both corners).
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.3f));
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 1, 0, 1));
    FillRed();
    camera->ClearCamera(false);
    const std::vector<uint8_t> pixels = Read();
    const Rectf r(0.25f * kSize, 0.5f * kSize, 0.5f * kSize, 0.3f * kSize);
    // The corners are rounded, not the size. Here x runs from 8 to (int)24.5 = 24 and y from 16 to
    // (int)26.1 = 26. The far edges are exclusive, so the last filled row is 25.
    const int x0 = (int)std::floor(r.x + 0.5f), y0 = (int)std::floor(r.y + 0.5f);
    const int x1 = (int)(r.x + r.width + 0.5f), y1 = (int)(r.y + r.height + 0.5f);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const std::vector<int> expected = inside ? std::vector<int>{0, 255, 0, 255} : std::vector<int>{255, 0, 0, 255};
            ASSERT_EQ(expected, At(pixels, x, y)) << "pixel " << x << ", " << y;
        }
    // A scissor left on would confine later clears and draws to this camera's rectangle.
    EXPECT_FALSE(device->IsScissorEnabled());
}

TEST_F(CameraClearGL, NothingAndDepthOnlyLeaveTheColour)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Blue must not show up in either case; any of it in the result means the colour was cleared
    // after all.
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    for (UInt32 flags : {(UInt32)kCameraClearNothing, (UInt32)kCameraClearDepthOnly})
    {
        camera->SetClearFlags(flags);
        // Refilled for each flag value, so the second case does not depend on what the first left
        // behind.
        FillRed();
        camera->ClearCamera(false);
        const std::vector<uint8_t> pixels = Read();
        // Every fifth pixel in both directions, 7 x 7 = 49 samples, is enough to notice a clear of
        // the full target.
        for (int y = 0; y < kSize; y += 5)
            for (int x = 0; x < kSize; x += 5)
                ASSERT_EQ((std::vector<int>{255, 0, 0, 255}), At(pixels, x, y)) << flags << ": " << x << ", " << y;
    }
}
