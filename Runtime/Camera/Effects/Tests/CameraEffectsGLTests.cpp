// Halos and lens flares drawn on the binary's real GL ES device for a real camera, pixels read back:
// the halo strip as the dynamic buffer received it (a pass-through buffer copies each released
// chunk), the culling mask and the 3120 cap, the lit square on screen; the flare visibility fade
// with a test raycast module, and the element quads at the screen positions the camera gives; a
// flare hidden by a box collider through the physics raycast module.
#include <gtest/gtest.h>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModuleRegistration.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/Effects/FlareLayer.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
// Draws halos and flares through their managers for one real camera, then checks the vertices
// handed over, the brightness kept per camera and the pixels left on a 16 x 16 target. Prepare
// builds the camera, the render manager and a white texture. A drawing test then fills a manager,
// clears the target with StartScene or lets the camera do so, draws, and reads back with Pixel.
// Expected pixels are computed from camera-space extents through ToPixel and Inside, so a changed
// camera or extent changes the expectation with it. The raycast module, the flare manager and the
// shader globals are shared between tests, so a test sets what it depends on and takes its flares
// and cameras out again.
constexpr int kSize = 16;
constexpr double kPi = 3.14159265358979323846;

// Forwards every call to the device's buffer and keeps a copy of each released chunk.
class RecordingVBO : public DynamicVBO
{
public:
    explicit RecordingVBO(DynamicVBO& target) : real(target) {}
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  uint16_t** outIndices) override
    {
        // Noted before the call is forwarded, so the requested size is known even when the device
        // gives no chunk.
        requestedVertices = maxVertices;
        const bool got = real.GetChunk(channelMask, maxVertices, maxIndices, renderMode, outVertices, outIndices);
        // Null after a failed request, which keeps ReleaseChunk from copying out of a chunk left
        // over from an earlier call.
        chunk = got ? *outVertices : nullptr;
        return got;
    }
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override
    {
        releasedVertices = actualVertices;
        vertices.resize(actualVertices);
        // The copy assumes the chunk holds HaloVertex records of 24 bytes, so 21 vertices are 504
        // bytes. A strip with another vertex layout would need its own recorder.
        if (chunk != nullptr && actualVertices != 0)
            std::memcpy(vertices.data(), chunk, actualVertices * sizeof(HaloVertex));
        // Comes after the copy: from here on the chunk belongs to the device's buffer again and
        // must not be read.
        real.ReleaseChunk(actualVertices, actualIndices);
    }
    void DrawChunk(const ShaderChannelBindings& channels) override
    {
        ++draws;
        real.DrawChunk(channels);
    }

    // Not owned; the wrapped buffer has to outlive the recorder. The tests keep the recorder as a
    // local for one draw.
    DynamicVBO& real;
    void* chunk = nullptr;
    uint32_t requestedVertices = 0;
    uint32_t releasedVertices = 0;
    std::vector<HaloVertex> vertices;
    int draws = 0;
};

// Filled by the first Prepare and not owned. It keeps the physics module reachable after TearDown
// has cleared the installed one.
IRaycast* g_PhysicsRaycast = nullptr;

// Answers every ray with the configured result and remembers the rays.
class TestRaycast : public IRaycast
{
public:
    // The hit record is written only when the answer is a hit. It then lies half way along the
    // ray: for a light 10 units straight ahead that is (0, 0, 5), with the reversed ray direction
    // as the second vector.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                 HitInfo& hit) override
    {
        rays.push_back({origin, direction, maxDistance, layerMask});
        if (hits)
            hit = HitInfo{origin + direction * (maxDistance * 0.5f), -direction, 1, 1};
        return hits;
    }
    struct RayCall
    {
        Vector3f origin, direction;
        float distance;
        int layerMask;
    };
    // The answer to all rays until a test changes it, so occlusion can be switched in the middle
    // of a test.
    bool hits = false;
    std::vector<RayCall> rays;
};

class CameraEffectsGL : public GfxDeviceGLTest
{
protected:
    // The size is set here because gtest constructs the fixture before it calls SetUp.
    CameraEffectsGL()
    {
        width = kSize;
        height = kSize;
    }

    // Called by the tests after their device check, not from SetUp. TearDown takes a null camera
    // as the sign that it never ran.
    void Prepare()
    {
        // The static's initializer runs once per process, on the first call, so the classes are
        // registered a single time however many tests run. Everything after this block is made
        // anew for each test.
        static const bool registered = [] {
            RegisterCameraClass();
            RegisterTextureClasses();
            RegisterMaterialClass();
            RegisterShaderClasses();
            RegisterHaloManagerClass();
            RegisterFlareLayerClass();
            RegisterLightClass();
            RegisterPhysicsClasses();
            GameObjectTesting::EnsureEngineInitialized();
            // The physics classes' start installed the real raycast module; each test chooses.
            g_PhysicsRaycast = GetIRaycast();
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
        // The camera is not put in assets, because it belongs to cameraObject, which TearDown
        // destroys as a hierarchy.
        cameraObject->AddComponentInternal(*camera);
        white = MakeWhiteTexture();
    }
    void TearDown() override
    {
        // The installed module may be a TestRaycast that was a local of the test body and is gone
        // by now, so the global pointer is cleared first, whether or not Prepare ran.
        SetIRaycast(nullptr);
        if (camera != nullptr)
        {
            // The assets go before the render manager, because a loaded halo manager takes its
            // entry out of the render manager when it is destroyed.
            for (Object* object : assets)
                DestroySingleObject(object);
            GameObjectTesting::DestroyHierarchy(*cameraObject);
            DestroyRenderManager();
        }
        // The base comes last, once the objects made for the device are gone.
        GfxDeviceGLTest::TearDown();
    }

    // One red element of size 20 (half extent 2 units at depth 10) on the light itself.
    Flare RedQuadAtTheLight() const
    {
        Flare flare;
        flare.texture = white;
        flare.textureLayout = kFlareLayout1x1;
        FlareElement atLight;
        atLight.position = 0.0f;
        atLight.size = 20.0f;
        atLight.color = ColorRGBAf(1, 0, 0, 1);
        flare.elements = {atLight};
        return flare;
    }

    // With each texel at 1, neither the texture coordinates nor the filtering can change a result,
    // so the pixels show the halo or element colour alone. TearDown frees the texture through
    // assets.
    Texture2D* MakeWhiteTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture->SetPixel(0, x, y, ColorRGBAf(1, 1, 1, 1));
        texture->Apply(false, false);
        assets.push_back(texture);
        return texture;
    }

    // Sets the texture for all materials by way of the global property sheet. The white texture is
    // made anew for each test, so each test that draws halos has to call this again.
    void SetGlobalTexture(const char* name, Texture* texture)
    {
        ShaderPropertyName property;
        property.Init(name);
        Lumacrest::GetGlobalProperties()->SetTexture(property.index, texture);
    }

    // For tests that call a manager's draw method directly. Tests that go through the camera's own
    // render only begin a frame, since that render clears the target itself.
    void StartScene()
    {
        BeginFrame();
        ResetSceneState(*device, kSize, kSize);
        // On black, a pixel that nothing touched reads 0 and a drawn one reads the colour that was
        // added.
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        // Set after ResetSceneState, so that the camera's projection is the one in force for the
        // draw. ToPixel relies on it.
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
    }

    // The pixel column or row (0-15) that covers a camera-space coordinate at depth z (z < 0) of
    // this 60-degree square camera: ndc = c / (-z tan 30), pixel = (ndc + 1) x 8.
    static double ToPixel(double c, double z)
    {
        // At depth -10 the half width of the view is 10 x tan 30 = 5.77 units. So c = 2 gives
        // (0.346 + 1) x 8 = 10.77 and c = -2 gives 5.23.
        return (c / (-z * std::tan(kPi / 6.0)) + 1.0) * kSize / 2.0;
    }
    // Lit when the pixel's centre lies inside [from, to) of pixel coordinates.
    static bool Inside(int pixel, double from, double to)
    {
        // The range 5.23 to 10.77 takes pixels 5 to 10, whose centres run from 5.5 to 10.5. The
        // half-open end gives a centre on a shared edge to one range only.
        return pixel + 0.5 >= from && pixel + 0.5 < to;
    }

    Corva::GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    Texture2D* white = nullptr;
    // Objects TearDown destroys, in this order. A test that destroys one of them itself has to
    // take it out first, or it would be destroyed twice.
    std::vector<Object*> assets;
};

// The manager is left unloaded, so neither the lights nor the render manager know of it until the
// test calls OnAfterLoad. It becomes the last entry of assets.
HaloManager& MakeHaloManager(std::vector<Object*>& assets)
{
    auto* manager = static_cast<HaloManager*>(Object::Produce(HaloManager::ClassID, 0, kMemManager, kCreateAndRegister));
    assets.push_back(manager);
    return *manager;
}
} // namespace

// The halo sits on the view axis, five radii away. At that distance its colour is not faded, and
// the raised centre does not change the outline, which comes from the rim alone.
TEST_F(CameraEffectsGL, AHaloBrightensTheSquareItsStripCoversAndOnlyThat)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // A white falloff makes the strip's whole square show the halo colour.
    SetGlobalTexture("_HaloFalloff", white);
    HaloManager& halos = MakeHaloManager(assets);
    const int handle = halos.AddHalo();
    // 10 units in front of the camera (which looks along +z in the world), radius 2.
    halos.UpdateHalo(handle, Vector3f(0, 0, 10), ColorRGBA32(200, 120, 40, 255), 2.0f, 1u);
    StartScene();
    RecordingVBO buffer(device->GetDynamicVBO());
    halos.RenderHalosForCamera(*camera, buffer);
    ASSERT_EQ(buffer.draws, 1);
    // An assert rather than an expect, because the loop below indexes 21 recorded vertices.
    ASSERT_EQ(buffer.releasedVertices, 21u);
    // Camera space: (0, 0, -10); the rim square spans x and y from -2 to 2 at that depth.
    for (int i = 0; i < 21; ++i)
    {
        // The centre is raised by 0.333 x radius 2 = 0.666, from -10 to -9.334.
        EXPECT_FLOAT_EQ(buffer.vertices[i].position.z, (i % 2 == 1 || i == 0 || i == 20) ? -10.0f + 0.666f : -10.0f)
            << "vertex " << i << ": the odd ones and both ends' doubles are the raised centre";
        EXPECT_LE(std::fabs(buffer.vertices[i].position.x), 2.0f);
    }
    const double from = ToPixel(-2.0, -10.0), to = ToPixel(2.0, -10.0);
    // Guards the pixel loop against passing with hardly a lit pixel to look at. Here the width is
    // 10.77 - 5.23 = 5.54.
    ASSERT_GT(to - from, 4.0) << "the square covers several pixels";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool lit = Inside(x, from, to) && Inside(y, from, to);
            const std::vector<int> expected = lit ? std::vector<int>{200, 120, 40} : std::vector<int>{0, 0, 0};
            const std::vector<int> pixel = Pixel(x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixel[c], expected[c], 1) << "pixel " << x << ", " << y << " channel " << c;
        }
}

// Follows a halo from the light's settings through the manager interface to the screen, so the
// order matters: the manager is loaded first, and only then does the light ask for a halo.
TEST_F(CameraEffectsGL, ALightsHaloReachesTheLoadedManagerAndIsDrawn)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetGlobalTexture("_HaloFalloff", white);
    HaloManager& halos = MakeHaloManager(assets);
    // Makes this manager the one the lights find; SetDrawHalo below gets its handle from it.
    halos.OnAfterLoad(0);
    Corva::GameObject& lightObject = GameObjectTesting::MakeGameObject("light");
    GameObjectTesting::TransformOf(lightObject).SetLocalPosition(Vector3f(0, 0, 10));
    auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    light->ResetToDefaults();
    light->SetType(kLightPoint);
    light->SetRange(4.0f);
    light->SetIntensity(1.0f);
    light->SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    lightObject.AddComponentInternal(*light);
    light->OnAfterLoad(0);
    light->SetDrawHalo(true);
    ASSERT_EQ(halos.GetHalos().size(), 1u) << "the light took a handle";
    // Without render settings the halo strength is 0.5: size 0.5 x range, colour x 0.5.
    const Halo& halo = halos.GetHalos()[0];
    EXPECT_FLOAT_EQ(halo.size, 2.0f);
    // Red is 1.0 x 0.5 x 255 = 127.5, rounded to 128. Green is 0.5 x 0.5 x 255 = 63.75, which
    // gives the 64 expected on screen.
    EXPECT_EQ(halo.color.r, 128);
    StartScene();
    RecordingVBO buffer(device->GetDynamicVBO());
    halos.RenderHalosForCamera(*camera, buffer);
    EXPECT_EQ(buffer.releasedVertices, 21u);
    const double from = ToPixel(-2.0, -10.0), to = ToPixel(2.0, -10.0);
    for (int x = 0; x < kSize; ++x)
    {
        // Row 8 has its centre at 8.5, inside 5.23 to 10.77, so the column alone decides whether a
        // pixel is lit.
        const std::vector<int> pixel = Pixel(x, kSize / 2);
        EXPECT_NEAR(pixel[0], Inside(x, from, to) ? 128 : 0, 1) << "pixel " << x;
        EXPECT_NEAR(pixel[1], Inside(x, from, to) ? 64 : 0, 1) << "pixel " << x;
    }
    light->SetDrawHalo(false);
    EXPECT_TRUE(halos.GetHalos().empty()) << "the light gave its handle back";
    // The light's object is not in assets, so the test destroys it here, while the halo manager is
    // still alive.
    GameObjectTesting::DestroyHierarchy(lightObject);
}

// The strip is judged by what was written, not by pixels. Halos far outside the view are still
// expected in it: in these cases only the layer and the cap leave one out.
TEST_F(CameraEffectsGL, TheStripLeavesOutHalosOfCulledLayersAndBeyondTheCap)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetGlobalTexture("_HaloFalloff", white);
    // All layers but layer 3. A halo with the mask 1 << 3 shares no bit with it and is skipped.
    camera->SetCullingMask(~(1u << 3));
    struct Case
    {
        const char* what;
        int count;
        // Every halo in layer 0, but the one at this index in layer 3 (-1 none).
        int culledIndex;
        uint32_t expectedVertices;
    };
    const Case cases[] = {
        {"one in a culled layer of three", 3, 1, 2 * 21},
        {"all visible", 3, -1, 3 * 21},
        {"3121 halos: the last never drawn", 3121, -1, 3120 * 21},
    };
    for (const Case& c : cases)
    {
        // A fresh manager per case, so the handles and records start empty. The earlier ones stay
        // until TearDown but are never loaded or drawn again.
        HaloManager& halos = MakeHaloManager(assets);
        for (int i = 0; i < c.count; ++i)
        {
            const int handle = halos.AddHalo();
            // Each halo at its own x, so that the strip shows which ones were written.
            halos.UpdateHalo(handle, Vector3f((float)i, 0, 10), ColorRGBA32(1, 1, 1, 255), 0.5f,
                             i == c.culledIndex ? 1u << 3 : 1u);
        }
        StartScene();
        RecordingVBO buffer(device->GetDynamicVBO());
        halos.RenderHalosForCamera(*camera, buffer);
        // Room is requested before the layers are looked at, but after the cap. The first case
        // asks for 3 x 21 = 63 vertices and releases 42; the last asks for 3120 x 21 = 65520, not
        // 65541.
        EXPECT_EQ(buffer.requestedVertices, (uint32_t)(21 * std::min(c.count, 3120))) << c.what;
        ASSERT_EQ(buffer.releasedVertices, c.expectedVertices) << c.what;
        // The centre (vertex 0) of each written halo, in order.
        std::vector<int> written;
        // The camera stands at the origin looking along z, so a halo's camera-space x is still its
        // index. Rounding takes out the float error of the transform.
        for (size_t v = 0; v < buffer.vertices.size(); v += 21)
            written.push_back((int)std::lround(buffer.vertices[v].position.x));
        std::vector<int> expected;
        for (int i = 0; i < std::min(c.count, 3120); ++i)
            if (i != c.culledIndex)
                expected.push_back(i);
        EXPECT_EQ(written, expected) << c.what;
    }
}

// Loading twice must not add a second entry, since a manager with two entries would be listed for
// drawing twice.
TEST_F(CameraEffectsGL, AHaloManagerServesAtQueue3000OnceLoaded)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    HaloManager& halos = MakeHaloManager(assets);
    halos.OnAfterLoad(0);
    halos.OnAfterLoad(0);
    int entries = 0;
    for (const CustomRendererEntry* e = GetRenderManager().CustomRenderersBegin(); e != GetRenderManager().CustomRenderersEnd();
         ++e)
        if (e->renderer == static_cast<Renderable*>(&halos))
        {
            ++entries;
            EXPECT_EQ(e->queue, 3000);
        }
    EXPECT_EQ(entries, 1) << "loaded twice, registered once";
    EXPECT_EQ(GetHaloManagerInterface(), static_cast<HaloManagerInterface*>(&halos)) << "the lights reach it";
    // Taken out of assets before it is destroyed here, so that TearDown does not destroy it again.
    // MakeHaloManager put it last.
    assets.pop_back();
    DestroySingleObject(&halos);
    // Nothing else was registered in this test, so an empty range means that the destructor
    // removed the entry.
    EXPECT_EQ(GetRenderManager().CustomRenderersBegin(), GetRenderManager().CustomRenderersEnd());
    EXPECT_EQ(GetHaloManagerInterface(), nullptr);
}

// The tables rest on one rate: fade speed 3 x 1/30 s = 0.1 per frame upwards, hence 10 frames to
// full, and half of that downwards.
TEST_F(CameraEffectsGL, FlareVisibilityFadesOverFrames)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TestRaycast raycast;
    FlareManager flares;
    // Needed before GetBrightness, which gives null for a camera that was not added.
    flares.AddCamera(*camera);
    const float frame = 1.0f / 30.0f;
    struct Case
    {
        const char* what;
        bool withModule;
        bool hits;
        Vector3f position;
        bool directional;
        // A bit mask, not a layer number. The ignore mask 6 passed below is layers 1 and 2
        // together.
        uint32_t layers;
        // Frames until full brightness; 0 when it never rises.
        int framesToFull;
    };
    const Case cases[] = {
        {"in view, no raycast module", false, false, Vector3f(0, 0, 10), false, 1u, 10},
        {"in view, nothing on the ray", true, false, Vector3f(1, 1, 10), false, 1u, 10},
        {"in view, occluded", true, true, Vector3f(0, 0, 10), false, 1u, 0},
        {"behind a side of the view", true, false, Vector3f(50, 0, 10), false, 1u, 0},
        {"beyond the far plane", true, false, Vector3f(0, 0, 2000), false, 1u, 0},
        {"on layer 1, inside the ignore mask", true, false, Vector3f(0, 0, 10), false, 1u << 1, 0},
        {"on layer 2, inside the ignore mask", false, false, Vector3f(0, 0, 10), false, 1u << 2, 0},
        {"directional, shining along -z", true, false, Vector3f(0, 0, -1), true, 1u, 10},
    };
    for (const Case& c : cases)
    {
        // Without a module nothing can occlude, and the flare still has to rise to full
        // brightness.
        SetIRaycast(c.withModule ? &raycast : nullptr);
        raycast.hits = c.hits;
        raycast.rays.clear();
        // DeleteFlare at the end of the loop frees the record, so the cases use the same index in
        // turn. Adding it again resets its brightness to 0, which gives each case the same start.
        const int index = flares.AddFlare();
        flares.UpdateFlare(index, nullptr, c.position, c.directional, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, c.layers, 6);
        // A reference, so each frame reads the value just updated. Adding a flare may grow the
        // array and move its values, so none is added while this is in use.
        const float& b = (*flares.GetBrightness(*camera))[index];
        // Runs two frames past the full mark, to show that the brightness stops at 1 instead of
        // climbing to 1.2.
        for (int f = 1; f <= 12; ++f)
        {
            flares.UpdateVisibility(*camera, frame);
            if (c.framesToFull == 0)
                EXPECT_EQ(b, 0.0f) << c.what << ", frame " << f;
            else if (f < c.framesToFull)
                EXPECT_LT(b, 0.999f) << c.what << ", frame " << f;
            else
                EXPECT_NEAR(b, 1.0f, 1e-5) << c.what << ", frame " << f;
        }
        if (c.layers & 6u)
        {
            EXPECT_TRUE(raycast.rays.empty()) << c.what << ": an ignored layer casts no ray";
        }
        if (c.withModule && !raycast.rays.empty())
        {
            const TestRaycast::RayCall& ray = raycast.rays.back();
            EXPECT_EQ(ray.layerMask, ~6) << c.what << ": every layer but the ignored ones";
            EXPECT_NEAR(Magnitude(ray.origin), 0.0f, 1e-6) << c.what << ": from the camera";
            if (c.directional)
            {
                // For a directional flare the position argument carries the light's direction. (0,
                // 0, -1) must therefore give a ray along +z.
                EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6) << c.what << ": against the light's direction";
                // A directional light has no place to measure to, so its ray has a fixed length.
                EXPECT_EQ(ray.distance, 10000.0f) << c.what;
            }
            else
            {
                EXPECT_NEAR(ray.distance, Magnitude(c.position), 1e-4) << c.what << ": out to the light";
                // The dot product with a unit vector is 1 only if the ray points at the light with
                // unit length. For (1, 1, 10) the distance checked above is the square root of
                // 102, about 10.1.
                EXPECT_NEAR(Dot(ray.direction, c.position / Magnitude(c.position)), 1.0f, 1e-6) << c.what;
            }
        }
        flares.DeleteFlare(index);
    }

    // A visible flare becomes occluded: half the rate down, out after 20 frames.
    SetIRaycast(&raycast);
    raycast.hits = false;
    const int index = flares.AddFlare();
    flares.UpdateFlare(index, nullptr, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 1u, 6);
    for (int f = 0; f < 10; ++f)
        flares.UpdateVisibility(*camera, frame);
    ASSERT_NEAR((*flares.GetBrightness(*camera))[index], 1.0f, 1e-5);
    raycast.hits = true;
    for (int f = 1; f <= 22; ++f)
    {
        flares.UpdateVisibility(*camera, frame);
        const float b = (*flares.GetBrightness(*camera))[index];
        // At 0.05 per frame, 1 - 19 x 0.05 = 0.05 is left after frame 19 and nothing after frame
        // 20. Frames 21 and 22 show that it does not go below 0.
        if (f < 20)
            EXPECT_GT(b, 0.001f) << "frame " << f << " of the fade out";
        else
            EXPECT_NEAR(b, 0.0f, 1e-5) << "frame " << f << " of the fade out";
    }
}

// An element's position runs from 0 at the light to 1 at the screen centre, so the two elements
// here mark both ends of that line.
TEST_F(CameraEffectsGL, FlareElementsAreDrawnAlongTheLineThroughTheScreenCentre)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::GameObject& layerObject = *cameraObject;
    auto* layer = static_cast<FlareLayer*>(Object::Produce(FlareLayer::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    layerObject.AddComponentInternal(*layer);
    layer->AddToManager();
    // This is the shared manager, not a local one, so the flare and the camera have to be taken
    // out again at the end of the test.
    FlareManager& flares = GetFlareManager();
    ASSERT_NE(flares.GetBrightness(*camera), nullptr) << "the flare layer registers its camera";

    Flare flare;
    flare.texture = white;
    flare.textureLayout = kFlareLayout1x1;
    // At the light: red, half extent 20 x 10 x 0.01 = 2 units; at the screen centre: green, 1 unit.
    FlareElement atLight;
    atLight.position = 0.0f;
    atLight.size = 20.0f;
    atLight.color = ColorRGBAf(1, 0, 0, 1);
    FlareElement atCentre;
    atCentre.position = 1.0f;
    atCentre.size = 10.0f;
    atCentre.color = ColorRGBAf(0, 1, 0, 1);
    flare.elements = {atLight, atCentre};
    const int index = flares.AddFlare();
    // Camera space (4, 0, -10): right of the centre.
    flares.UpdateFlare(index, &flare, Vector3f(4, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 1u, 6);
    StartScene();
    // Without a time manager one step is a whole second: the flare is at full brightness at once.
    flares.RenderFlaresForCamera(*camera);
    ASSERT_NEAR((*flares.GetBrightness(*camera))[index], 1.0f, 1e-6);

    // Red spans x from 2 to 6, which is 10.77 to 16.31 in pixels: columns 11 to 15, cut off at the
    // edge of the target. Green spans 6.61 to 9.39, which is columns and rows 7 and 8.
    const double redFrom = ToPixel(4.0 - 2.0, -10.0), redTo = ToPixel(4.0 + 2.0, -10.0);
    const double redRowFrom = ToPixel(-2.0, -10.0), redRowTo = ToPixel(2.0, -10.0);
    const double greenFrom = ToPixel(-1.0, -10.0), greenTo = ToPixel(1.0, -10.0);
    // The quads add their light to the target, so the check per channel below needs each pixel to
    // belong to one quad at most.
    ASSERT_LE(greenTo, redFrom) << "the two quads do not overlap";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool red = Inside(x, redFrom, redTo) && Inside(y, redRowFrom, redRowTo);
            const bool green = Inside(x, greenFrom, greenTo) && Inside(y, greenFrom, greenTo);
            const std::vector<int> pixel = Pixel(x, y);
            EXPECT_EQ(pixel[0], red ? 255 : 0) << "pixel " << x << ", " << y;
            EXPECT_EQ(pixel[1], green ? 255 : 0) << "pixel " << x << ", " << y;
            EXPECT_EQ(pixel[2], 0) << "pixel " << x << ", " << y;
        }
    flares.DeleteFlare(index);
    layer->RemoveFromManager();
    EXPECT_EQ(flares.GetBrightness(*camera), nullptr);
}

// The camera reaches the flares only through the step the flare layer's class installs on it: its own
// render draws the flares of its enabled flare layer after the render loop, and none once the layer
// is switched off.
TEST_F(CameraEffectsGL, ACamerasRenderDrawsTheFlaresOfItsEnabledFlareLayer)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Here the camera's own render clears the target, so its background has to be black for unlit
    // pixels to read 0.
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    auto* layer = static_cast<FlareLayer*>(Object::Produce(FlareLayer::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    cameraObject->AddComponentInternal(*layer);
    layer->AddToManager();
    FlareManager& flares = GetFlareManager();

    // A red quad of half extent 2 units at the light, straight ahead: it covers the screen's centre.
    const Flare flare = RedQuadAtTheLight();
    const int index = flares.AddFlare();
    flares.UpdateFlare(index, &flare, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 1u, 6);

    // The camera culls an empty scene.
    CreateCullingScene();
    BeginFrame();
    camera->StandaloneRender(kRenderFlagStandalone, nullptr, "");
    // The quad covers pixels 5 to 10 both ways, so pixel 8 lies inside it and pixel 0 outside.
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2)[0], 255) << "the enabled layer's flare is drawn";
    EXPECT_EQ(Pixel(0, 0)[0], 0) << "outside the quad the background stays";

    // The flare's record stays in the manager, so the layer's state is the one thing that differs
    // between the two renders.
    layer->SetEnabled(false);
    BeginFrame();
    camera->StandaloneRender(kRenderFlagStandalone, nullptr, "");
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2)[0], 0) << "a switched-off layer draws no flare";
    flares.DeleteFlare(index);
    DestroyCullingScene();
}

// The real raycast module: a flare straight ahead is hidden by a box collider between it and the
// camera, and drawn again once the box's centre moves aside.
TEST_F(CameraEffectsGL, AFlareBehindABoxColliderIsNotDrawnMovedAsideItIs)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    ASSERT_NE(g_PhysicsRaycast, nullptr);
    // Put back explicitly, because the TearDown of an earlier test may have cleared the installed
    // module.
    SetIRaycast(g_PhysicsRaycast);
    auto* physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::ClassID, 0, kMemManager, kCreateAndRegister));
    // The physics manager is in its slot before the box joins its object, so that the collider can
    // make its shape there; the assert below checks that it did.
    SetGlobalManager(kPhysicsManagerSlot, physics);
    Corva::GameObject& wall = GameObjectTesting::MakeGameObject("wall");
    // Half way to the light. With size 2 the box reaches from z 4 to 6 and from x -1 to 1, across
    // the ray along the z axis.
    wall.GetTransform()->SetPosition(Vector3f(0, 0, 5));
    auto* box = static_cast<BoxCollider*>(Object::Produce(BoxCollider::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    box->ResetToDefaults();
    box->SetSize(Vector3f(2, 2, 2));
    wall.AddComponentInternal(*box);
    // Without a shape no ray could hit the box, and the first half of the test would have nothing
    // to occlude the flare.
    ASSERT_NE(box->GetShape(), nullptr);

    auto* layer = static_cast<FlareLayer*>(Object::Produce(FlareLayer::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    cameraObject->AddComponentInternal(*layer);
    layer->AddToManager();
    FlareManager& flares = GetFlareManager();
    const Flare flare = RedQuadAtTheLight();
    const int index = flares.AddFlare();
    flares.UpdateFlare(index, &flare, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 1u, 6);

    StartScene();
    flares.RenderFlaresForCamera(*camera);
    EXPECT_EQ((*flares.GetBrightness(*camera))[index], 0.0f) << "the box is on the ray to the light";
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2)[0], 0) << "an occluded flare is not drawn";

    // The box now spans x 4 to 6, clear of the ray at x = 0, while its object stays where it was.
    box->SetCenter(Vector3f(5, 0, 0));
    // Clears the target again, so that a lit pixel can only come from the second draw.
    StartScene();
    flares.RenderFlaresForCamera(*camera);
    // One draw is enough to rise from 0: speed 3 over a step of one second is more than the whole
    // range, and the value stops at 1.
    EXPECT_NEAR((*flares.GetBrightness(*camera))[index], 1.0f, 1e-6) << "nothing on the ray any more";
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2)[0], 255) << "the flare is drawn";

    flares.DeleteFlare(index);
    layer->RemoveFromManager();
    // The wall goes while the physics manager is still in its slot. The slot is then emptied
    // before the manager is destroyed, so that it never points at a destroyed object.
    GameObjectTesting::DestroyHierarchy(wall);
    SetGlobalManager(kPhysicsManagerSlot, nullptr);
    DestroySingleObject(physics);
}
