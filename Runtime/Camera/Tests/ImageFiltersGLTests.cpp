// Full-screen blits on the real GL ES device of the binary: a pattern drawn into a render texture
// copied through the engine's copy material into another one and read back pixel by pixel, a blit
// of one pass and of an index the material does not have, and the device matrices kept.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
using Bytes = std::vector<uint8_t>;

const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kGreen[4] = {0, 255, 0, 255};
const uint8_t kYellow[4] = {255, 255, 0, 255};
const float kBlue[4] = {0, 0, 1, 1};
const float kBlack[4] = {0, 0, 0, 1};

class BlitGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        static const bool registered = [] {
            RegisterRenderTextureClass();
            RegisterShaderClasses();
            RegisterMaterialClass();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        SetGfxDevice(device);
        BeginFrame();
    }
    void TearDown() override
    {
        if (device != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            for (Object* object : objects)
                DestroySingleObject(object);
            // Each test has its own context: the copy shader's programs must not outlive this one.
            if (Corva::Material* copy = GetBlitCopyMaterial())
            {
                Shader* shader = copy->GetShader();
                DestroySingleObject(copy);
                DestroySingleObject(shader);
            }
        }
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }
    RenderTexture* Make(int w, int h)
    {
        auto* texture = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        objects.push_back(texture);
        texture->ResetToDefaults();
        texture->SetWidth(w);
        texture->SetHeight(h);
        texture->SetColorFormat(0);
        texture->SetDepthFormat(0);
        texture->GetSettings().m_FilterMode = 0;
        texture->OnAfterLoad(4);
        return texture;
    }
    // Blue, red over the right half, green over the top left quarter, yellow in a 3 x 2 block at
    // the bottom left corner: a copy that is shifted, mirrored or filtered shows.
    void DrawPattern(RenderTexture* texture)
    {
        ASSERT_TRUE(RenderTexture::SetActive(texture));
        ResetSceneState(*device, kSize, kSize);
        device->Clear(kGfxClearAll, kBlue, 1.0f, 0);
        QuadMesh mesh(*device);
        mesh.AddQuad(0, -1, 1, 1, 0, kRed);
        mesh.AddQuad(-1, 0, 0, 1, 0, kGreen);
        mesh.AddQuad(-1, -1, -1 + 3.0f * 2 / kSize, -1 + 2.0f * 2 / kSize, 0, kYellow);
        mesh.Draw();
    }
    static std::vector<int> Expected(int x, int y)
    {
        if (x < 3 && y < 2)
            return {255, 255, 0, 255};
        if (x >= kSize / 2)
            return {255, 0, 0, 255};
        if (y >= kSize / 2)
            return {0, 255, 0, 255};
        return {0, 0, 255, 255};
    }
    Bytes Read(RenderTexture* texture)
    {
        // False when it is active already: the target does not change then.
        RenderTexture::SetActive(texture);
        device->Clear(0, kBlack, 1.0f, 0);
        Bytes pixels((size_t)kSize * kSize * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        return pixels;
    }
    static std::vector<int> At(const Bytes& pixels, int x, int y)
    {
        const size_t i = ((size_t)y * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    void ExpectPattern(RenderTexture* texture)
    {
        const Bytes pixels = Read(texture);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(Expected(x, y), At(pixels, x, y)) << "pixel " << x << ", " << y;
    }
    void FillBlue(RenderTexture* texture)
    {
        RenderTexture::SetActive(texture);
        ASSERT_EQ(texture, RenderTexture::GetActive());
        ResetSceneState(*device, kSize, kSize);
        device->Clear(kGfxClearAll, kBlue, 1.0f, 0);
    }

    static constexpr int kSize = 16;
    std::vector<Object*> objects;
};
} // namespace

TEST_F(BlitGL, CopyToTargetReproducesTheSourcePixelForPixel)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    RenderTexture* source = Make(kSize, kSize);
    RenderTexture* destination = Make(kSize, kSize);
    DrawPattern(source);
    FillBlue(destination);
    RenderTexture::SetActive(nullptr);

    // Matrices the caller had stay in place.
    Matrix4x4f projection;
    projection.SetOrtho(-3, 5, -2, 7, 0.5f, 40);
    device->SetProjectionMatrix(projection);
    BlitCopyToTarget(source, destination);
    EXPECT_EQ(destination, RenderTexture::GetActive());
    float after[16];
    device->GetProjectionMatrix(after);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection[i], after[i]) << i;
    ExpectPattern(destination);
}

TEST_F(BlitGL, OnePassBlitsAndAnIndexBeyondThePassesIsRefused)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    RenderTexture* source = Make(kSize, kSize);
    RenderTexture* destination = Make(kSize, kSize);
    DrawPattern(source);
    Corva::Material* copy = GetBlitCopyMaterial();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(1, copy->GetPassCount());

    FillBlue(destination);
    {
        CoreTesting::LogCapture log;
        Blit(source, destination, copy, 5, true);
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("Invalid pass number for Graphics.Blit"));
    }
    const Bytes untouched = Read(destination);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ((std::vector<int>{0, 0, 255, 255}), At(untouched, x, y)) << x << ", " << y;

    Blit(source, destination, copy, 0, true);
    ExpectPattern(destination);
}
