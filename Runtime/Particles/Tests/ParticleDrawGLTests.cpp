// Particles drawn on the binary's real GL ES device for a real camera with the engine's own particle
// shaders, pixels read back: each quad covers the square the camera projects from its position and
// size, in start colour x colour over lifetime x texture; two overlapping alpha-blended particles
// blend in the order the sort mode gives; a texture-sheet particle shows the tile its frame names.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Camera/Effects/EffectMaterial.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Particles/ParticleColor.h"
#include "Runtime/Particles/ParticleShaders.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
constexpr int kSize = 32;
constexpr double kPi = 3.14159265358979323846;

class ParticleDrawGL : public GfxDeviceGLTest
{
protected:
    ParticleDrawGL()
    {
        width = kSize;
        height = kSize;
    }

    void Prepare()
    {
        static const bool registered = [] {
            RegisterCameraClass();
            RegisterTextureClasses();
            RegisterMaterialClass();
            RegisterShaderClasses();
            ParticleTesting::EnsureParticleClasses();
            ShaderTesting::EnsureShaderClassesRegistered();
            Lumacrest::InitShaderSystem();
            return true;
        }();
        (void)registered;
        SetGfxDevice(device);
        BeginFrame();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kSize, (float)kSize));
        cameraObject = &GameObjectTesting::MakeGameObject("camera", false);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject->AddComponentInternal(*camera);
        GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    }
    void TearDown() override
    {
        if (camera != nullptr)
        {
            for (Corva::GameObject* object : systems)
                ParticleTesting::DestroyParticleObject(*object);
            for (Object* object : assets)
                DestroySingleObject(object);
            GetRenderManager().SetCurrentCameraID(0);
            GameObjectTesting::DestroyHierarchy(*cameraObject);
            DestroyRenderManager();
        }
        GfxDeviceGLTest::TearDown();
    }

    // A w x h texture filled by colour(x, y).
    template <class Fill>
    Texture2D* MakeTexture(int w, int h, Fill colour)
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
        texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texture->SetPixel(0, x, y, colour(x, y));
        texture->Apply(false, false);
        assets.push_back(texture);
        return texture;
    }

    Corva::Material* MakeMaterial(ParticleShaderKind kind, Texture* texture)
    {
        Corva::Material* material = CreateParticleMaterial(kind);
        EXPECT_NE(material, nullptr) << GetParticleShaderName(kind);
        if (!material)
            return nullptr;
        ShaderPropertyName property;
        property.Init("_MainTex");
        material->SetTexture(property.index, texture);
        return material;
    }

    // A system of n particles, all of size `size`, white, at rest; the caller places them.
    ParticleSystem& MakeSystem(int n, float size)
    {
        Corva::GameObject& object = ParticleTesting::MakeParticleObject("particles", true);
        systems.push_back(&object);
        ParticleSystem& system = ParticleTesting::SystemOf(object);
        ParticleBuffer& p = system.particles;
        p.Resize(n);
        for (int i = 0; i < n; ++i)
        {
            const size_t k = (size_t)i;
            p.position[k] = Vector3f(0.0f, 0.0f, 10.0f);
            p.velocity[k] = p.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
            p.rotation[k] = 0.0f;
            p.size[k] = size;
            p.color[k] = ColorRGBA32(255, 255, 255, 255);
            p.randomSeed[k] = (UInt32)i;
            p.lifetime[k] = 1.0f;
            p.startLifetime[k] = 2.0f;
        }
        return system;
    }

    // The camera's view and projection on the device, black cleared, then the system drawn with
    // the material's pass 0 as a lone renderer is.
    void Draw(ParticleSystem& system, Corva::Material& material)
    {
        BeginFrame();
        ResetSceneState(*device, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
        device->SetViewMatrix(camera->GetWorldToCameraMatrix().m_Data);
        const ShaderChannelBindings* channels = SetEffectPass(material);
        ASSERT_NE(channels, nullptr);
        system.GetRenderer()->Render(0, *channels);
    }

    // The pixel column or row that covers a camera-space coordinate at depth z (z < 0) of this
    // 60-degree square camera: ndc = c / (-z tan 30), pixel = (ndc + 1) x size / 2.
    static double ToPixel(double c, double z) { return (c / (-z * std::tan(kPi / 6.0)) + 1.0) * kSize / 2.0; }
    // Lit when the pixel's centre lies inside [from, to) of pixel coordinates; pixels within one
    // of an edge are not judged.
    static int Coverage(int pixel, double from, double to)
    {
        const double centre = pixel + 0.5;
        if (centre > from + 1.0 && centre < to - 1.0)
            return 1;
        if (centre < from - 1.0 || centre > to + 1.0)
            return 0;
        return -1;
    }
    void ExpectPixel(int x, int y, const std::vector<double>& expected, const char* what)
    {
        const std::vector<int> pixel = Pixel(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[(size_t)c], expected[(size_t)c], 2.0) << what << ": pixel " << x << ", " << y
                                                                    << " channel " << c;
    }

    Corva::GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    std::vector<Corva::GameObject*> systems;
    std::vector<Object*> assets;
};

// A lowp product as the shader and an 8-bit target give it.
double Product(double a, double b)
{
    return a * b / 255.0;
}
} // namespace

TEST_F(ParticleDrawGL, AQuadCoversItsProjectedSquareInStartTimesLifetimeColourTimesTexture)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Texture2D* texture = MakeTexture(4, 4, [](int, int) { return ColorRGBAf(0.5f, 1.0f, 0.25f, 1.0f); });
    Corva::Material* material = MakeMaterial(kParticleShaderAlphaBlended, texture);
    ASSERT_NE(material, nullptr);
    // One particle of size 4 at (1, -1, 10): camera space (1, -1, -10), the square 2 units wide.
    ParticleSystem& system = MakeSystem(1, 4.0f);
    system.particles.position[0] = Vector3f(1.0f, -1.0f, 10.0f);
    system.particles.color[0] = ColorRGBA32(200, 160, 120, 255);
    system.colorOverLifetime.enabled = 1;
    system.colorOverLifetime.color.mode = 0;
    system.colorOverLifetime.color.colorMax = ColorRGBA32(255, 128, 255, 255);
    Draw(system, *material);

    const ColorRGBA32 vertex = TintColor(ColorRGBA32(200, 160, 120, 255), ColorRGBA32(255, 128, 255, 255));
    const std::vector<double> lit = {Product(vertex.r, 127.5), Product(vertex.g, 255.0), Product(vertex.b, 63.75)};
    const double x0 = ToPixel(-1.0, -10.0), x1 = ToPixel(3.0, -10.0);
    const double y0 = ToPixel(-3.0, -10.0), y1 = ToPixel(1.0, -10.0);
    ASSERT_GT(x1 - x0, 6.0) << "the square covers several pixels";
    int judged = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const int cx = Coverage(x, x0, x1), cy = Coverage(y, y0, y1);
            if (cx < 0 || cy < 0)
                continue;
            ++judged;
            ExpectPixel(x, y, cx && cy ? lit : std::vector<double>{0, 0, 0}, "square");
        }
    EXPECT_GT(judged, kSize * kSize / 2);
}

TEST_F(ParticleDrawGL, TwoOverlappingAlphaBlendedParticlesBlendInTheSortModesOrder)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Texture2D* texture = MakeTexture(4, 4, [](int, int) { return ColorRGBAf(1, 1, 1, 1); });
    Corva::Material* material = MakeMaterial(kParticleShaderAlphaBlended, texture);
    ASSERT_NE(material, nullptr);
    // Near red first in the buffer, far green second; both cover the centre of the screen.
    ParticleSystem& system = MakeSystem(2, 2.0f);
    system.particles.position[0] = Vector3f(0.0f, 0.0f, 10.0f);
    system.particles.color[0] = ColorRGBA32(255, 0, 0, 128);
    system.particles.position[1] = Vector3f(0.0f, 0.0f, 20.0f);
    system.particles.size[1] = 8.0f;
    system.particles.color[1] = ColorRGBA32(0, 255, 0, 128);
    const double a = 128.0 / 255.0;
    // Over black: the first drawn keeps (1 - a) of its a-weighted colour under the second.
    const double under = 255.0 * a * (1.0 - a), over = 255.0 * a;
    struct Case
    {
        int sortMode;
        const char* name;
        std::vector<double> centre;
    };
    const Case cases[] = {
        {ParticleSystem::kParticleSortNone, "buffer order: green over red", {under, over, 0}},
        {ParticleSystem::kParticleSortByDistance, "far first: red over green", {over, under, 0}},
    };
    for (const Case& c : cases)
    {
        system.GetRenderer()->sortMode = c.sortMode;
        Draw(system, *material);
        for (int y = kSize / 2 - 1; y <= kSize / 2; ++y)
            for (int x = kSize / 2 - 1; x <= kSize / 2; ++x)
                ExpectPixel(x, y, c.centre, c.name);
        // Beyond the red square only the green one shows.
        const int outside = (int)ToPixel(3.0, -20.0);
        ExpectPixel(outside, kSize / 2, {0, over, 0}, c.name);
    }
}

TEST_F(ParticleDrawGL, ATextureSheetParticleShowsTheTileItsFrameNames)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // A 2 x 2 sheet of 2 x 2 texels a tile: v grows with the texel row.
    const ColorRGBAf tiles[2][2] = {{ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1)},
                                    {ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 0, 1)}};
    Texture2D* texture = MakeTexture(4, 4, [&tiles](int x, int y) { return tiles[y / 2][x / 2]; });
    Corva::Material* material = MakeMaterial(kParticleShaderAlphaBlended, texture);
    ASSERT_NE(material, nullptr);
    ParticleSystem& system = MakeSystem(1, 8.0f);
    system.textureSheet.enabled = 1;
    system.textureSheet.tilesX = 2;
    system.textureSheet.tilesY = 2;
    struct Case
    {
        float frame;
        std::vector<double> colour;
    };
    // Frame = value x 4 truncated; frame f is column f % 2 of row f / 2, row 0 at the top (v 1).
    const Case cases[] = {
        {0.0f, {0, 0, 255}},   // row 0 (top: texel rows 2, 3), column 0
        {0.25f, {255, 255, 0}}, // row 0, column 1
        {0.5f, {255, 0, 0}},   // row 1 (bottom: texel rows 0, 1), column 0
        {0.75f, {0, 255, 0}},  // row 1, column 1
    };
    for (const Case& c : cases)
    {
        system.textureSheet.frameOverTime.scalar = c.frame;
        Draw(system, *material);
        for (int y = kSize / 2 - 2; y <= kSize / 2 + 1; ++y)
            for (int x = kSize / 2 - 2; x <= kSize / 2 + 1; ++x)
                ExpectPixel(x, y, c.colour, "tile");
    }
}

TEST_F(ParticleDrawGL, APerspectiveCameraLimitsAParticleToItsShareOfTheViewWidthAtItsDepth)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Texture2D* texture = MakeTexture(4, 4, [](int, int) { return ColorRGBAf(1, 1, 1, 1); });
    Corva::Material* material = MakeMaterial(kParticleShaderAdditive, texture);
    ASSERT_NE(material, nullptr);
    // Size 100 at depth 20 with maxParticleSize 0.5: drawn half as wide as the view there, so
    // it spans the middle half of the screen (ndc -0.5 to 0.5) whatever its own size.
    ParticleSystem& system = MakeSystem(1, 100.0f);
    system.particles.position[0] = Vector3f(0.0f, 0.0f, 20.0f);
    system.particles.color[0] = ColorRGBA32(100, 200, 50, 255);
    system.GetRenderer()->maxParticleSize = 0.5f;
    Draw(system, *material);
    const double halfWidth = 0.25 * 2.0 * 20.0 * std::tan(kPi / 6.0);
    const double from = ToPixel(-halfWidth, -20.0), to = ToPixel(halfWidth, -20.0);
    EXPECT_NEAR(from, kSize / 4.0, 1e-6);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const int cx = Coverage(x, from, to), cy = Coverage(y, from, to);
            if (cx < 0 || cy < 0)
                continue;
            // Additive over black: the colour itself.
            ExpectPixel(x, y, cx && cy ? std::vector<double>{100, 200, 50} : std::vector<double>{0, 0, 0}, "limited");
        }
    EXPECT_EQ(system.particles.size[0], 100.0f) << "the particle keeps its own size";
}
