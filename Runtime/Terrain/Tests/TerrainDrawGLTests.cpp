// Terrains drawn by a camera on the binary's real GL ES device, with the real render manager,
// culling scene, forward loop, light and render settings, pixels read back: a lit splat layer
// against the Lambert colour worked out here from the height formula, far patches in the basemap
// colour the fixed-point composition gives, no crack inside two terrains side by side at different
// levels of detail, and the patch buffers' uploads, reuse and refill counted on the GL calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Camera/IntermediateRendererPools.h"
#include "Runtime/Camera/CullResults.h"

namespace
{
constexpr int kSize = 256;
constexpr double kPi = 3.14159265358979323846;

void EnsureWorld()
{
    static const bool ready = [] {
        RegisterRenderTextureClass();
        RegisterShaderClasses();
        RegisterMaterialClass();
        RegisterTextureClasses();
        RegisterCameraClass();
        RegisterLightClass();
        RegisterRenderSettingsClass();
        RegisterTerrainClasses();
        GameObjectTesting::EnsureEngineInitialized();
        Object::InitializeAllClasses();
        Camera::InitializeClass();
        if (GetLightManager() == nullptr)
            Light::InitializeClass();
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)ready;
}

int g_Frame = 0;
int TestFrame()
{
    return g_Frame;
}

int GammaSpace()
{
    return kGammaColorSpace;
}

// World height of the test surfaces at (x, z).
using HeightFormula = std::function<double(double, double)>;

struct Colour
{
    double r, g, b;
};

class TerrainDrawGL : public GfxDeviceGLTest
{
protected:
    TerrainDrawGL()
    {
        width = kSize;
        height = kSize;
    }

    void Prepare()
    {
        EnsureWorld();
        Lumacrest::InitShaderSystem();
        SetGfxDevice(device);
        BeginFrame();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        CreateRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)width, (float)height));
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(RenderSettings::ClassID));
        settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
        SetGlobalManager(kRenderSettingsSlot, settings);
        SetActiveColorSpaceSource(&GammaSpace);
        g_Frame = 0;
        SetTerrainFrameCountSource(&TestFrame);

        Corva::GameObject& cameraObject = MakeObject("camera", Vector3f(0, 0, 0));
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject.AddComponentInternal(*camera);
        camera->SetRenderingPath(1);
        camera->SetFov(50.0f);
        camera->SetNear(0.5f);
        camera->SetFar(400.0f);
        camera->SetClearFlags(2);
        camera->SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
        cameraObject.Activate();

        Corva::GameObject& lightObject = MakeObject("light", Vector3f(0, 10, 0));
        // Down and to the side: the light shines along its rotated +z.
        GameObjectTesting::TransformOf(lightObject).SetLocalEulerAngles(Vector3f(55.0f, 30.0f, 0.0f));
        light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(kLightDirectional);
        light->SetColor(ColorRGBAf(0.9f, 0.8f, 0.7f, 1.0f));
        light->SetIntensity(0.8f);
        lightObject.AddComponentInternal(*light);
        lightObject.Activate();
        light->OnAfterLoad(0);
        prepared = true;
    }

    void TearDown() override
    {
        if (prepared)
        {
            ITerrainManager* manager = GetITerrainManager();
            for (auto& terrain : terrains)
                if (manager)
                    manager->RemoveTerrain(terrain.get());
            terrains.clear();
            for (Object* object : assets)
                DestroySingleObject(object);
            RenderTexture::SetActive(nullptr);
            for (auto it = objects.rbegin(); it != objects.rend(); ++it)
                GameObjectTesting::DestroyHierarchy(**it);
            SetTerrainFrameCountSource(nullptr);
            SetActiveColorSpaceSource(nullptr);
            SetGlobalManager(kTimeManagerSlot, nullptr);
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            SetGlobalManager(kRenderSettingsSlot, nullptr);
            DestroySingleObject(time);
            DestroySingleObject(quality);
            DestroySingleObject(settings);
            DeleteRenderBufferManager();
            DestroyRenderManager();
            DestroyCullingScene();
        }
        GfxDeviceGLTest::TearDown();
    }

    Corva::GameObject& MakeObject(const char* name, const Vector3f& position)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name, false);
        objects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(position);
        return gameObject;
    }

    // A flat-coloured splat texture.
    Texture2D& FlatTexture(UInt8 r, UInt8 g, UInt8 b)
    {
        Texture2D* texture = CreateTexture2D(kMemTexture);
        assets.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 1, 1));
        for (int i = 0; i < 16; ++i)
        {
            UInt8* pixel = texture->GetRawImageData() + 4 * i;
            pixel[0] = r;
            pixel[1] = g;
            pixel[2] = b;
            pixel[3] = 255;
        }
        texture->UpdateImageData();
        return *texture;
    }

    // A terrain asset of side x side samples (side = 16 x 2^levels + 1) with the world heights of
    // the formula, one splat layer and its alpha map made by the load.
    TerrainData& MakeTerrainData(int side, int levels, const Vector3f& scale, const HeightFormula& h,
                                 Texture2D& splat, const Vector3f& origin = Vector3f(0, 0, 0))
    {
        auto* terrain =
            static_cast<TerrainData*>(Object::Produce(TerrainData::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        assets.push_back(terrain);
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.SetResolution(side, side, levels, scale);
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
            {
                const double world = h(origin.x + scale.x * x, origin.z + scale.z * z) - origin.y;
                heightmap.GetHeights()[(size_t)(z + x * side)] =
                    (SInt16)std::lround(std::clamp(world / scale.y, -1.0, 1.0) * 32766.0);
            }
        heightmap.RecomputePatchErrorsAndBounds();
        SplatDatabase& splats = terrain->GetSplatDatabase();
        splats.SetAlphamapResolution(64);
        splats.SetBaseMapResolution(64);
        SplatPrototype layer;
        layer.texture = PPtr<Texture2D>(splat.GetInstanceID());
        splats.GetSplatPrototypes().push_back(layer);
        terrain->OnAfterLoad(0);
        for (PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
            assets.push_back(alpha.Resolve());
        return *terrain;
    }

    TerrainInstance& AddTerrain(TerrainData& data, const Vector3f& position, const TerrainInstanceSettings& s)
    {
        Corva::GameObject& gameObject = MakeObject("terrain", position);
        gameObject.Activate();
        terrains.push_back(std::make_unique<TerrainInstance>(&gameObject, PPtr<TerrainData>(data.GetInstanceID()), s));
        GetITerrainManager()->AddTerrainAndSetActive(terrains.back().get());
        return *terrains.back();
    }

    void PlaceCamera(const Vector3f& position, const Vector3f& eulerDegrees)
    {
        Transform& transform = GameObjectTesting::TransformOf(*camera->GetGameObject());
        transform.SetLocalPosition(position);
        transform.SetLocalEulerAngles(eulerDegrees);
    }

    void RenderFrame()
    {
        ++g_Frame;
        BeginFrame();
        GetRenderManager().RenderCameras();
    }

    // The direction towards the light.
    Vector3f TowardsLight() const
    {
        const Vector3f forward = light->GetLocalToWorldMatrix().GetAxisZ();
        return Vector3f(-forward.x, -forward.y, -forward.z);
    }

    // What the splat and basemap shaders give for an albedo and a unit normal: ambient (half the
    // render settings' value, as the device receives it) plus the light's colour times intensity
    // times the facing.
    Colour Lit(const Colour& albedo, const Vector3f& normal) const
    {
        const Vector3f l = TowardsLight();
        const double facing = std::max(0.0, (double)normal.x * l.x + (double)normal.y * l.y + (double)normal.z * l.z);
        const double ambient = 0.1;
        return Colour{albedo.r * (ambient + 0.9 * 0.8 * facing), albedo.g * (ambient + 0.8 * 0.8 * facing),
                      albedo.b * (ambient + 0.7 * 0.8 * facing)};
    }

    std::vector<int> PixelAt(const Vector3f& world)
    {
        const Vector3f screen = camera->WorldToScreenPoint(world);
        return Pixel((int)std::lround(screen.x), (int)std::lround(screen.y));
    }

    void ExpectColour(const std::vector<int>& got, const Colour& expected, const std::string& what)
    {
        const double channels[3] = {expected.r, expected.g, expected.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[(size_t)c], std::lround(std::min(1.0, channels[c]) * 255.0), 2) << what << ", channel " << c;
    }

    bool prepared = false;
    std::vector<Corva::GameObject*> objects;
    std::vector<Object*> assets;
    std::vector<std::unique_ptr<TerrainInstance>> terrains;
    Camera* camera = nullptr;
    Light* light = nullptr;
    TimeManager* time = nullptr;
    QualitySettings* quality = nullptr;
    RenderSettings* settings = nullptr;
};

// A tilted plane: every interior Sobel normal is the plane's.
const HeightFormula kPlane = [](double x, double z) { return 2.0 + 0.25 * x + 0.1 * z; };

Vector3f PlaneNormal()
{
    const double nx = -0.25, ny = 1.0, nz = -0.1;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return Vector3f((float)(nx / length), (float)(ny / length), (float)(nz / length));
}

TerrainInstanceSettings Settings(int drawFlags, float basemapDistance, float pixelError = 5.0f, int lodLimit = 0)
{
    TerrainInstanceSettings s;
    s.drawFlags = drawFlags;
    s.basemapDistance = basemapDistance;
    s.pixelError = pixelError;
    s.lodLimit = lodLimit;
    return s;
}
} // namespace

TEST_F(TerrainDrawGL, ASplatLayerIsLitByTheLambertFormula)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    AddTerrain(data, Vector3f(0, 0, 0), Settings(1, 1000.0f));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    RenderFrame();
    const Colour albedo{200 / 255.0, 150 / 255.0, 100 / 255.0};
    for (double x : {6.0, 12.5, 19.0, 26.0})
        for (double z : {6.0, 14.0, 24.0})
            ExpectColour(PixelAt(Vector3f((float)x, (float)kPlane(x, z), (float)z)), Lit(albedo, PlaneNormal()),
                         "surface at (" + std::to_string(x) + ", " + std::to_string(z) + ")");
}

TEST_F(TerrainDrawGL, PatchesBeyondTheBasemapDistanceShowTheBasemap)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    AddTerrain(data, Vector3f(0, 0, 0), Settings(7, 0.0f));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    RenderFrame();
    // Weight 255 of the texel: (255 x c) >> 8 per channel.
    const Colour basemap{((255 * 200) >> 8) / 255.0, ((255 * 150) >> 8) / 255.0, ((255 * 100) >> 8) / 255.0};
    for (double x : {6.0, 16.0, 26.0})
        for (double z : {6.0, 20.0})
            ExpectColour(PixelAt(Vector3f((float)x, (float)kPlane(x, z), (float)z)), Lit(basemap, PlaneNormal()),
                         "basemap at (" + std::to_string(x) + ", " + std::to_string(z) + ")");
}

// Two terrains side by side, the left one at its finest level everywhere, the right one at its
// root but for the patches the seams force: every ray that crosses the whole height range of the
// samples inside the joint footprint must meet the surface (a continuous height field over the
// footprint lies in that range), so no pixel of it may show the clear colour.
TEST_F(TerrainDrawGL, TwoTerrainsAtDifferentLevelsShowNoCrack)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    const HeightFormula bumps = [](double x, double z) {
        return 4.0 + 3.0 * std::sin(2.3 * x) * std::cos(1.9 * z);
    };
    const Vector3f scale(0.5f, 20.0f, 0.5f);
    Texture2D& splat = FlatTexture(120, 200, 90);
    TerrainData& leftData = MakeTerrainData(65, 2, scale, bumps, splat);
    TerrainData& rightData = MakeTerrainData(65, 2, scale, bumps, splat, Vector3f(32, 0, 0));
    TerrainInstance& left = AddTerrain(leftData, Vector3f(0, 0, 0), Settings(1, 1000.0f, 0.001f, 0));
    TerrainInstance& right = AddTerrain(rightData, Vector3f(32, 0, 0), Settings(1, 1000.0f, 5.0f, 2));
    left.rightNeighbor = &right;
    right.leftNeighbor = &left;
    PlaceCamera(Vector3f(-8, 38, -14), Vector3f(52, 38, 0));
    RenderFrame();

    float low = 1e9f, high = -1e9f;
    for (TerrainData* data : {&leftData, &rightData})
        for (SInt16 sample : data->GetHeightmap().GetHeights())
        {
            low = std::min(low, sample * scale.y / 32766.0f);
            high = std::max(high, sample * scale.y / 32766.0f);
        }
    int checked = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const Ray ray = camera->ScreenPointToRay(Vector3f(x + 0.5f, y + 0.5f, 0));
            if (ray.direction.y >= -1e-3f)
                continue;
            bool inside = true;
            for (float level : {high, low})
            {
                const float t = (level - ray.origin.y) / ray.direction.y;
                const float px = ray.origin.x + t * ray.direction.x, pz = ray.origin.z + t * ray.direction.z;
                inside = inside && px > 0.25f && px < 63.75f && pz > 0.25f && pz < 31.75f;
            }
            if (!inside)
                continue;
            ++checked;
            const std::vector<int> pixel = Pixel(x, y);
            ASSERT_FALSE(pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255)
                << "the clear colour shows through the surface at pixel (" << x << ", " << y << ")";
        }
    EXPECT_GT(checked, kSize * kSize / 4) << "the footprint fills much of the frame";
    // The seams were enforced across the border: the right terrain's root was split.
    TerrainRenderer* renderer = nullptr;
    for (TerrainCameraRenderers& entry : right.cameraRenderers)
        renderer = entry.terrain;
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetRoot().mode, TerrainPatchNode::kSplit);
}

namespace
{
int BufferUploads(const GLCallRecorder& recorder)
{
    return recorder.Count("glBufferData") + recorder.Count("glBufferSubData");
}

TerrainRenderer* RendererOf(TerrainInstance& terrain)
{
    return terrain.cameraRenderers.empty() ? nullptr : terrain.cameraRenderers[0].terrain;
}

int DrawnCount(TerrainRenderer& renderer)
{
    int drawn = 0;
    for (const TerrainPatchNode& node : renderer.GetNodes())
        drawn += node.mode == TerrainPatchNode::kDrawn;
    return drawn;
}
} // namespace

TEST_F(TerrainDrawGL, PatchBuffersUploadOnlyWhatChangedAndAreReusedLastInFirstOut)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    TerrainInstance& terrain = AddTerrain(data, Vector3f(0, 0, 0), Settings(1, 1000.0f, 0.001f, 0));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    RenderFrame();
    TerrainRenderer* renderer = RendererOf(terrain);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(DrawnCount(*renderer), 16) << "the finest level everywhere";
    // The same patches with the same masks: nothing is uploaded again.
    recorder->ClearLog();
    RenderFrame();
    EXPECT_EQ(BufferUploads(*recorder), 0);

    // The queued patch renderers come from their own pool, not the mesh renderers'.
    const int meshBlocks = GetMeshIntermediateRendererPool().GetLiveBlockCount();
    CullResults results;
    ++g_Frame;
    camera->CullDefault(results);
    EXPECT_EQ(GetQuadTreeNodeRendererPool().GetLiveBlockCount(), 16);
    EXPECT_EQ(GetMeshIntermediateRendererPool().GetLiveBlockCount(), meshBlocks);
    camera->Render(results, 0);
    EXPECT_EQ(GetQuadTreeNodeRendererPool().GetLiveBlockCount(), 0) << "the list is emptied after rendering";

    // Only the root: the sixteen buffers go to the free list in release order and the root takes
    // the one released last.
    std::vector<VBO*> releaseOrder;
    // Release order: children in child order, depth first.
    std::function<void(int, int, int)> collect = [&](int x, int y, int level) {
        TerrainPatchNode* node = renderer->FindNode(x, y, level);
        if (node->mode == TerrainPatchNode::kDrawn)
        {
            releaseOrder.push_back(node->vertexBuffer);
            return;
        }
        for (int child = 0; child < 4; ++child)
            collect(2 * x + (child & 1), 2 * y + (child >> 1), level - 1);
    };
    collect(0, 0, 2);
    terrain.lodLimit = 2;
    RenderFrame();
    ASSERT_EQ(DrawnCount(*renderer), 1);
    EXPECT_EQ(renderer->GetRoot().vertexBuffer, releaseOrder.back());
    ASSERT_EQ(renderer->GetFreeBufferCount(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(renderer->GetFreeBuffer(i), releaseOrder[(size_t)i]);

    // After the buffers are unloaded every drawn patch gets a new one, filled again, and draws.
    GetITerrainManager()->UnloadTerrainsFromGfxDevice();
    EXPECT_EQ(renderer->GetFreeBufferCount(), 0);
    EXPECT_EQ(renderer->GetRoot().vertexBuffer, nullptr);
    terrain.lodLimit = 0;
    RenderFrame();
    for (const TerrainPatchNode& node : renderer->GetNodes())
        if (node.mode == TerrainPatchNode::kDrawn)
        {
            EXPECT_NE(node.vertexBuffer, nullptr);
            EXPECT_EQ(node.flags & (TerrainPatchNode::kRebuildVertices | TerrainPatchNode::kRebuildIndices), 0);
        }
    const Colour albedo{200 / 255.0, 150 / 255.0, 100 / 255.0};
    ExpectColour(PixelAt(Vector3f(16, (float)kPlane(16, 16), 16)), Lit(albedo, PlaneNormal()), "after the unload");
}

TEST_F(TerrainDrawGL, ALostDeviceTakesThePatchBuffersAndTheNextOneDrawsAgain)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    TerrainInstance& terrain = AddTerrain(data, Vector3f(0, 0, 0), Settings(1, 1000.0f));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    RenderFrame();
    TerrainRenderer* renderer = RendererOf(terrain);
    ASSERT_NE(renderer, nullptr);
    // The pooled render textures (the shadow map) belong to the old context.
    DeleteRenderBufferManager();
    ASSERT_TRUE(RemakeDeviceInNewContext()) << "no new GL ES context";
    CreateRenderBufferManager();
    for (const TerrainPatchNode& node : renderer->GetNodes())
        EXPECT_EQ(node.vertexBuffer, nullptr);
    EXPECT_EQ(renderer->GetFreeBufferCount(), 0);
    // The textures of the old context are gone with it; the patches themselves come back.
    Texture::ReloadAll(false, true, false);
    RenderFrame();
    const std::vector<int> pixel = PixelAt(Vector3f(16, (float)kPlane(16, 16), 16));
    EXPECT_FALSE(pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255) << "the terrain is drawn on the new device";
}

TEST_F(TerrainDrawGL, CameraRenderersExpireMoveAndNeedTheirData)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    TerrainInstance& terrain = AddTerrain(data, Vector3f(0, 0, 0), Settings(1, 1000.0f));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    auto renderAt = [&](int frame) {
        g_Frame = frame;
        BeginFrame();
        GetRenderManager().RenderCameras();
    };
    // A renderer made now is marked; a new one would carry the terrain's lightmap index again.
    renderAt(10);
    ASSERT_NE(RendererOf(terrain), nullptr);
    RendererOf(terrain)->SetLightmapIndex(77);
    renderAt(110);
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    EXPECT_EQ(RendererOf(terrain)->GetLightmapIndex(), 77) << "100 frames later the renderers are kept";
    renderAt(211);
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    EXPECT_EQ(RendererOf(terrain)->GetLightmapIndex(), -1) << "101 frames later they are made again";

    RendererOf(terrain)->SetLightmapIndex(77);
    GameObjectTesting::TransformOf(*terrain.gameObject).SetLocalPosition(Vector3f(0.25f, 0, 0));
    renderAt(212);
    EXPECT_EQ(RendererOf(terrain)->GetLightmapIndex(), -1) << "a moved terrain gets new renderers";
    EXPECT_EQ(RendererOf(terrain)->GetPosition().x, 0.25f);

    // A neighbour whose data does not resolve gets no renderer; its side is open.
    TerrainInstance& orphan = AddTerrain(data, Vector3f(32, 0, 0), Settings(1, 1000.0f));
    orphan.terrainData = PPtr<TerrainData>(0x7ffff0);
    terrain.rightNeighbor = &orphan;
    orphan.leftNeighbor = &terrain;
    terrain.lodLimit = 0;
    terrain.pixelError = 0.001f;
    renderAt(213);
    EXPECT_TRUE(orphan.cameraRenderers.empty());
    TerrainRenderer* renderer = RendererOf(terrain);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(renderer->GetEdgeMask(*renderer->FindNode(3, y, 0)), 15) << y;
}
