// The screen-space shadow blur on the real GL ES device of the binary: a collected texture with one
// dark texel blurs into the eight-tap pattern that the taps of the blur shader's formula give at the
// Poisson offsets (turned by a quarter turn per pixel parity, as the engine's turned shader does);
// a deep dark texel is kept out of its shallower neighbours; the parameters and offsets on the
// material with the screen-scale rule; the collected texture back in the pool.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Shadows/ScreenSpaceShadowBlur.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/DrawUtilServices.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr int kSize = 32;
constexpr int kDarkX = 16, kDarkY = 15;
Rectf s_Window(0.0f, 0.0f, 640.0f, 480.0f);

void TestWindow(Rectf& outRect)
{
    outRect = s_Window;
}
bool TestCameraViewport(Rectf& outRect)
{
    outRect = Rectf(0.0f, 0.0f, (float)kSize, (float)kSize);
    return true;
}

// The Poisson table as published with the kernel.
const double kPoisson[8][2] = {{-0.957152, -0.387798}, {-0.799006, 0.953368},  {0.940856, 0.726248},
                               {0.59923, -0.8810998},  {-0.288248, -0.8555254}, {0.038728, 0.890072},
                               {0.9541, -0.130284},    {-0.455428, 0.317178}};

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

Corva::Material* FindMaterialOf(const char* shaderName)
{
    std::vector<Object*> materials;
    FindAllDerivedObjects(Corva::Material::ClassID, &materials, 0);
    for (Object* object : materials)
    {
        auto* material = static_cast<Corva::Material*>(object);
        if (material->GetShader() != nullptr && material->GetShader()->GetShaderName() == shaderName)
            return material;
    }
    return nullptr;
}

class ShadowBlurGL : public GfxDeviceGLTest
{
protected:
    ShadowBlurGL()
    {
        width = kSize;
        height = kSize;
    }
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
        Lumacrest::InitShaderSystem();
        SetGfxDevice(device);
        BeginFrame();
        CreateRenderBufferManager();
        DrawUtilServices services = GetDrawUtilServices();
        services.getCurrentCameraScreenViewportRect = &TestCameraViewport;
        SetDrawUtilServices(services);
        SetRenderManagerWindowRectGetter(&TestWindow);
        s_Window = Rectf(0.0f, 0.0f, 640.0f, 480.0f);
    }
    void TearDown() override
    {
        if (device != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            DeleteRenderBufferManager();
            // Each test has its own context: the blur shaders' programs must not outlive it.
            for (const char* name : {"Hidden/Shadow-ScreenBlur", "Hidden/Shadow-ScreenBlurRotated"})
                if (Corva::Material* material = FindMaterialOf(name))
                {
                    Shader* shader = material->GetShader();
                    DestroySingleObject(material);
                    if (std::find(mapped.begin(), mapped.end(), shader) == mapped.end())
                        DestroySingleObject(shader);
                }
            for (Shader* shader : mapped)
                DestroySingleObject(shader);
            mapped.clear();
            if (mapper != nullptr)
            {
                SetGlobalManager(kScriptMapperSlot, nullptr);
                DestroySingleObject(mapper);
                mapper = nullptr;
            }
            SetRenderManagerWindowRectGetter(nullptr);
            DrawUtilServices services = GetDrawUtilServices();
            services.getCurrentCameraScreenViewportRect = nullptr;
            SetDrawUtilServices(services);
        }
        GfxDeviceGLTest::TearDown();
    }
    // Lit (r = 1) at depth 0 everywhere but one dark texel at the given depth byte (g).
    RenderTexture* Collected(int darkDepthByte)
    {
        RenderTexture* texture =
            GetRenderBufferManager().GetTempBuffer(kSize, kSize, 0, 0, 0, RenderBufferManager::kReadWriteLinear, 1);
        EXPECT_NE(texture, nullptr);
        RenderTexture::SetActive(texture);
        ResetSceneState(*device, kSize, kSize);
        const float lit[4] = {1, 0, 0, 1};
        device->Clear(kGfxClearColor, lit, 1.0f, 0);
        device->SetScissorRect(kDarkX, kDarkY, 1, 1);
        const float dark[4] = {0, darkDepthByte / 255.0f, 0, 1};
        device->Clear(kGfxClearColor, dark, 1.0f, 0);
        device->DisableScissor();
        return texture;
    }
    ScriptMapper* mapper = nullptr;
    std::vector<Shader*> mapped;
    // A shader of that name in the game's script mapper whose only program is for another platform.
    Shader* MapUnusableShader(const char* name)
    {
        if (mapper == nullptr)
        {
            mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::ClassID));
            SetGlobalManager(kScriptMapperSlot, mapper);
        }
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        mapped.push_back(shader);
        shader->SetScriptText(std::string("Shader \"") + name + R"(" { SubShader { Pass {
            Program "vp" { SubProgram "d3d9 " { "vs_2_0" } } } } Fallback Off })",
                              true);
        mapper->AddShader(shader, name);
        return shader;
    }
    std::vector<uint8_t> Read(RenderTexture* texture)
    {
        RenderTexture::SetActive(texture);
        std::vector<uint8_t> pixels((size_t)kSize * kSize * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        return pixels;
    }
};

// floor of a sample position in texels, asserting it is not within reach of rounding.
int TexelOf(double position)
{
    const double f = position - std::floor(position);
    EXPECT_GT(f, 0.01) << position;
    EXPECT_LT(f, 0.99) << position;
    return (int)std::floor(position);
}
} // namespace

// Each output pixel: (9 - k) / 9 of full red, k the taps (centre included) that land on the dark
// texel; the taps at uv + offset i x radius, turned by a quarter turn per pixel parity when asked.
void ExpectPoissonPattern(const std::vector<uint8_t>& pixels, double radius, bool turned, double signX,
                          double signY)
{
    // Quarter turns (cos, sin) by (x mod 2) + 2 (y mod 2).
    const int turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int darkened = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const int* cs = turned ? turns[(x & 1) + 2 * (y & 1)] : turns[0];
            int dark = (x == kDarkX && y == kDarkY) ? 1 : 0;
            for (const auto& o : kPoisson)
            {
                const double ox = o[0] * radius * signX, oy = o[1] * radius * signY;
                const double tx = ox * cs[0] - oy * cs[1], ty = ox * cs[1] + oy * cs[0];
                if (TexelOf(x + 0.5 + tx) == kDarkX && TexelOf(y + 0.5 + ty) == kDarkY)
                    ++dark;
            }
            darkened += dark > 0;
            const int expected = (int)std::lround(255.0 * (9 - dark) / 9.0);
            const uint8_t* p = &pixels[((size_t)y * kSize + x) * 4];
            ASSERT_NEAR(expected, p[0], 1) << "pixel " << x << ", " << y << " with " << dark << " dark taps";
            ASSERT_EQ(0, p[1]) << x << ", " << y;
        }
    // The dark texel itself and the pixels whose taps reach it: the pattern is really spread.
    EXPECT_GE(darkened, 9);
}

TEST_F(ShadowBlurGL, OneDarkTexelSpreadsOverTheTurnedPoissonTaps)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    RenderTexture* collected = Collected(0);
    const double signX = collected->GetTexelSizeX() * kSize, signY = collected->GetTexelSizeY() * kSize;
    // 640 x 480: screen scale 1; the turned kernel takes 0.8 of the softness: radius 4 texels.
    RenderTexture* blurred = BlurScreenSpaceShadows(collected, 100.0f, 5.0f, 1.0f);
    ASSERT_NE(blurred, nullptr);
    ASSERT_NE(blurred, collected);
    EXPECT_EQ(kSize, blurred->GetWidth());
    EXPECT_EQ(kSize, blurred->GetHeight());
    ExpectPoissonPattern(Read(blurred), 5.0 * 0.8, true, signX, signY);
    GetRenderBufferManager().ReleaseTempBuffer(blurred);
}

TEST_F(ShadowBlurGL, WithoutAUsableTurnedShaderThePlainOneBlursAtFullSoftness)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // The game's resources hold a turned blur this device cannot run.
    Shader* unusable = MapUnusableShader("Hidden/Shadow-ScreenBlurRotated");
    ASSERT_FALSE(unusable->IsSupported());
    RenderTexture* collected = Collected(0);
    const double signX = collected->GetTexelSizeX() * kSize, signY = collected->GetTexelSizeY() * kSize;
    RenderTexture* blurred = BlurScreenSpaceShadows(collected, 100.0f, 3.0f, 1.0f);
    ASSERT_NE(blurred, collected);
    ExpectPoissonPattern(Read(blurred), 3.0, false, signX, signY);
    Corva::Material* plain = FindMaterialOf("Hidden/Shadow-ScreenBlur");
    ASSERT_NE(plain, nullptr);
    const float* offset = plain->GetPropertySheet()->GetVectorValue(PropertyID("_BlurOffsets0"));
    ASSERT_NE(offset, nullptr);
    EXPECT_NEAR(kPoisson[0][0] * 3.0 * collected->GetTexelSizeX(), offset[0], 1e-6);
    GetRenderBufferManager().ReleaseTempBuffer(blurred);
}

TEST_F(ShadowBlurGL, WithoutAnyUsableShaderTheCollectedTextureComesBackWarnedOnce)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    MapUnusableShader("Hidden/Shadow-ScreenBlurRotated");
    MapUnusableShader("Hidden/Shadow-ScreenBlur");
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* collected = Collected(0);
    for (int call = 0; call < 2; ++call)
    {
        CoreTesting::LogCapture log;
        EXPECT_EQ(collected, BlurScreenSpaceShadows(collected, 100.0f, 3.0f, 1.0f));
        const std::vector<std::string> lines = log.Lines();
        if (call == 0)
        {
            ASSERT_EQ(1u, lines.size());
            EXPECT_NE(std::string::npos, lines[0].find("Hidden/Shadow-ScreenBlur")) << lines[0];
        }
        else
            EXPECT_TRUE(lines.empty()) << lines.front();
        // Still the caller's: nothing went back to the pool, nothing new was taken.
        EXPECT_EQ(1, pool.GetTakenCount());
    }
    // The collected term is untouched: lit everywhere but the dark texel.
    const std::vector<uint8_t> pixels = Read(collected);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ((x == kDarkX && y == kDarkY) ? 0 : 255, pixels[((size_t)y * kSize + x) * 4]) << x << ", " << y;
}

TEST_F(ShadowBlurGL, TapsAcrossADepthStepDoNotCount)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // The dark texel lies at the far plane (g = 1), everything else at the eye: with fade 1 the weight
    // 1 - |far - 0| x 4 / far is below 0, so neither side takes anything of the other.
    RenderTexture* blurred = BlurScreenSpaceShadows(Collected(255), 100.0f, 5.0f, 1.0f);
    const std::vector<uint8_t> pixels = Read(blurred);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool dark = x == kDarkX && y == kDarkY;
            const uint8_t* p = &pixels[((size_t)y * kSize + x) * 4];
            ASSERT_EQ(dark ? 0 : 255, p[0]) << x << ", " << y;
            ASSERT_EQ(dark ? 255 : 0, p[1]) << x << ", " << y;
        }
    GetRenderBufferManager().ReleaseTempBuffer(blurred);
}

TEST_F(ShadowBlurGL, ParametersAndOffsetsFollowTheFarPlaneSoftnessAndScreen)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    struct Case
    {
        float window[2];
        double scale;
    };
    // (W / 640) (H / 480): 2.56 clamps to 2, 0.5 rises to 1, 1.5625 stays.
    const Case cases[] = {{{1024, 768}, 2.0}, {{480, 320}, 1.0}, {{800, 600}, 1.5625}, {{1280, 960}, 2.0}};
    const int paramsID = PropertyID("corva_ShadowBlurParams");
    for (const Case& c : cases)
    {
        s_Window = Rectf(0.0f, 0.0f, c.window[0], c.window[1]);
        const float farClip = 250.0f, softness = 3.0f, fade = 0.5f;
        RenderTexture* collected = Collected(0);
        const float texelX = collected->GetTexelSizeX(), texelY = collected->GetTexelSizeY();
        RenderTexture* blurred = BlurScreenSpaceShadows(collected, farClip, softness, fade);

        const float* params = Lumacrest::GetGlobalProperties()->GetVectorValue(paramsID);
        ASSERT_NE(params, nullptr);
        EXPECT_FLOAT_EQ(0.2f / 250.0f, params[0]);
        EXPECT_FLOAT_EQ(4.0f / 250.0f * 0.5f, params[1]);
        EXPECT_EQ(0.0f, params[2]);
        EXPECT_EQ(0.0f, params[3]);

        Corva::Material* rotated = FindMaterialOf("Hidden/Shadow-ScreenBlurRotated");
        ASSERT_NE(rotated, nullptr);
        const double radius = softness * 0.8 * c.scale;
        for (int i = 0; i < 8; ++i)
        {
            const std::string name = "_BlurOffsets" + std::to_string(i);
            const float* offset = rotated->GetPropertySheet()->GetVectorValue(PropertyID(name.c_str()));
            ASSERT_NE(offset, nullptr) << name;
            EXPECT_NEAR(kPoisson[i][0] * radius * texelX, offset[0], 1e-6) << name << " at " << c.window[0];
            EXPECT_NEAR(kPoisson[i][1] * radius * texelY, offset[1], 1e-6) << name << " at " << c.window[0];
            EXPECT_EQ(0.0f, offset[2]);
            EXPECT_EQ(0.0f, offset[3]);
        }
        GetRenderBufferManager().ReleaseTempBuffer(blurred);
    }
}

TEST_F(ShadowBlurGL, CollectedTextureGoesBackToThePoolFilteredByPoint)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* collected = Collected(0);
    collected->SetFilterMode(1);
    ASSERT_EQ(1, pool.GetTakenCount());
    const int freeBefore = pool.GetFreeCount();
    device->SetWireframe(true);
    const bool wireframe = device->GetWireframe();
    RenderTexture* blurred = BlurScreenSpaceShadows(collected, 100.0f, 1.0f, 1.0f);
    EXPECT_EQ(0, collected->GetSettings().m_FilterMode);
    EXPECT_EQ(1, pool.GetTakenCount());
    EXPECT_EQ(freeBefore + 1, pool.GetFreeCount());
    // The same description now gets the collected texture back.
    EXPECT_EQ(collected, pool.GetTempBuffer(kSize, kSize, 0, 0, 0, RenderBufferManager::kReadWriteLinear, 1));
    EXPECT_EQ(blurred, RenderTexture::GetActive());
    EXPECT_EQ(wireframe, device->GetWireframe());
    device->SetWireframe(false);
}
