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
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Camera/IntermediateRendererPools.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/TreePrototypeData.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
// Both sides of the square render target. The crack test also loops over kSize x kSize pixels and
// takes a quarter of that as the least number it must have checked.
constexpr int kSize = 256;
// Turns degrees into radians where a test works out an expected axis or direction by itself
// instead of asking the engine's transforms.
constexpr double kPi = 3.14159265358979323846;

// Sets the engine up once for the whole process: the lambda behind the function-local static runs
// on the first call, and later calls find the result ready. The class registrations stand ahead of
// the engine start and of InitializeAllClasses, so a further class needed by a new test belongs in
// the same block.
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
        Mesh::RegisterClassCallbacks();
        MeshFilter::RegisterMeshFilterClass();
        MeshRenderer::RegisterMeshRendererClass();
        GameObjectTesting::EnsureEngineInitialized();
        Object::InitializeAllClasses();
        Camera::InitializeClass();
        // The light manager may already exist when other code in the same binary has started it,
        // so the class is initialised here just when the manager is missing.
        if (GetLightManager() == nullptr)
            Light::InitializeClass();
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)ready;
}

// The frame number reported to the terrain code through TestFrame. RenderFrame steps it by one,
// Prepare sets it back to 0, and the expiry test writes it directly to jump a hundred frames
// without rendering them.
int g_Frame = 0;
// A plain function, because SetTerrainFrameCountSource takes the address of the source and asks it
// for the number. TearDown takes the source away again.
int TestFrame()
{
    return g_Frame;
}

// The colour space source installed by Prepare. In gamma space the expected colours are plain
// products of albedo and light, with no conversion in Lit. The tree light test swaps in
// LinearSpace for its second half.
int GammaSpace()
{
    return kGammaColorSpace;
}

// World height of the test surfaces at (x, z).
using HeightFormula = std::function<double(double, double)>;

// Channels as fractions of full intensity, in double so that rounding happens once, in
// ExpectColour. A value may exceed 1 before it is clamped there.
struct Colour
{
    double r, g, b;
};

// The test body calls Prepare itself instead of SetUp doing so, which leaves a test that ends
// earlier with no engine state to undo. After Prepare a test makes its assets, adds terrains,
// places the camera and renders, then reads pixels through PixelAt. Whatever the helpers make is
// entered in objects, assets or terrains, and TearDown destroys it from those lists; anything a
// test makes by hand has to be entered there as well.
class TerrainDrawGL : public GfxDeviceGLTest
{
protected:
    // gtest runs the constructor before SetUp, so the base fixture already has the size when its
    // own SetUp runs.
    TerrainDrawGL()
    {
        width = kSize;
        height = kSize;
    }

    // Builds the scene state shared by the tests: render managers, global managers, one camera and
    // one directional light. The numbers chosen here are repeated in the expectations: the ambient
    // and the light's colour and intensity in Lit, the clear colour in the crack and lost device
    // tests.
    void Prepare()
    {
        EnsureWorld();
        Lumacrest::InitShaderSystem();
        SetGfxDevice(device);
        BeginFrame();
        // TearDown takes these down in the reverse order: the render buffer manager first, then
        // the render manager, then the culling scene.
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        CreateRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)width, (float)height));
        // The three managers below are made for each test and placed in their global slots. The
        // pointers are kept as fields because TearDown must both empty the slots and destroy the
        // objects.
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(RenderSettings::ClassID));
        // Lit counts on this value: it uses 0.1, half of the 0.2 set here. The two have to change
        // together.
        settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
        SetGlobalManager(kRenderSettingsSlot, settings);
        SetActiveColorSpaceSource(&GammaSpace);
        g_Frame = 0;
        SetTerrainFrameCountSource(&TestFrame);

        Corva::GameObject& cameraObject = MakeObject("camera", Vector3f(0, 0, 0));
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        // The component is attached before Activate is called on its object below, and the light
        // and its object follow the same order.
        cameraObject.AddComponentInternal(*camera);
        camera->SetRenderingPath(1);
        camera->SetFov(50.0f);
        camera->SetNear(0.5f);
        camera->SetFar(400.0f);
        camera->SetClearFlags(2);
        // Magenta marks pixels that nothing covered. The crack and lost device tests look for
        // exactly (255, 0, 255), so no surface in those tests may be given a colour that comes out
        // the same.
        camera->SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
        cameraObject.Activate();

        Corva::GameObject& lightObject = MakeObject("light", Vector3f(0, 10, 0));
        // Down and to the side: the light shines along its rotated +z.
        GameObjectTesting::TransformOf(lightObject).SetLocalEulerAngles(Vector3f(55.0f, 30.0f, 0.0f));
        // With pitch 55 and yaw 30 the light travels along about (0.287, -0.819, 0.497).
        // TowardsLight gives the opposite, and against the normal of the tilted plane the facing
        // is about 0.908, so the test surfaces are well lit and the facing never reaches its clamp
        // at 0.
        light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(kLightDirectional);
        light->SetColor(ColorRGBAf(0.9f, 0.8f, 0.7f, 1.0f));
        light->SetIntensity(0.8f);
        lightObject.AddComponentInternal(*light);
        lightObject.Activate();
        light->OnAfterLoad(0);
        // Set at the very end, because TearDown takes it to mean that all the managers above
        // exist.
        prepared = true;
    }

    // Undoes Prepare and the test body from the users to the used: terrain instances, then assets,
    // then scene objects, then the sources and managers, and last the render managers. The base
    // TearDown runs in either case, after the objects that were made on its device have gone.
    void TearDown() override
    {
        if (prepared)
        {
            ITerrainManager* manager = GetITerrainManager();
            // The manager was given raw pointers to the instances, so each is removed from it
            // before clear() frees them; otherwise the manager would be left pointing at freed
            // memory.
            for (auto& terrain : terrains)
                if (manager)
                    manager->RemoveTerrain(terrain.get());
            terrains.clear();
            // The fixture owns these objects outright. An object entered twice would be destroyed
            // twice, which is why SplatTerrain filters the alpha maps before adding them.
            for (Object* object : assets)
                DestroySingleObject(object);
            // The active render texture is reset so that it does not go on naming a target of this
            // test.
            RenderTexture::SetActive(nullptr);
            // Newest first, so the camera, which Prepare makes first, goes last.
            for (auto it = objects.rbegin(); it != objects.rend(); ++it)
                GameObjectTesting::DestroyHierarchy(**it);
            SetTerrainFrameCountSource(nullptr);
            SetActiveColorSpaceSource(nullptr);
            // The slots are emptied before the managers are destroyed, so no global slot holds a
            // dangling pointer in between.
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

    // Enters the object for TearDown and places it. No parent is set, so the local position is the
    // world position. The caller attaches its components and then calls Activate; the tree prefabs
    // are left without that call, since they serve just as sources for the trees.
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
        // All sixteen texels are alike, so neither the tiling nor the filtering can change what a
        // shader samples, and the lit colour depends on the light alone.
        Texture2D* texture = CreateTexture2D(kMemTexture);
        assets.push_back(texture);
        // EXPECT and not ASSERT, because gtest's fatal form returns without a value and so cannot
        // be used in a function that returns something. The other helpers that return values keep
        // to the same rule.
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
        // The load has to come last: it works on the heights, the resolutions and the layer
        // written before it. Tests that add trees or grass to the result call OnAfterLoad again
        // afterwards.
        auto* terrain =
            static_cast<TerrainData*>(Object::Produce(TerrainData::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        assets.push_back(terrain);
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.SetResolution(side, side, levels, scale);
        // The samples of one x lie next to each other: z is the fast index, and sample (x, z) is
        // at z + x * side.
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
            {
                // The formula is sampled at world positions, so two terrains made from one formula
                // agree along a shared border. With a scale of 0.5, sample 64 of a terrain at 0
                // and sample 0 of one with its origin at 32 both take the height at x = 32.
                const double world = h(origin.x + scale.x * x, origin.z + scale.z * z) - origin.y;
                // Heights are stored as fractions of scale.y in steps of 1/32766. The plane is 7.6
                // high at (16, 16); over a scale of 40 that is 0.19, stored as 6226, which reads
                // back as about 7.6006. The clamp keeps the product inside the range of SInt16 for
                // formulas that leave the height range.
                heightmap.GetHeights()[(size_t)(z + x * side)] =
                    (SInt16)std::lround(std::clamp(world / scale.y, -1.0, 1.0) * 32766.0);
            }
        // The heights were written straight into the array, so the errors and bounds of the
        // patches have to be worked out from them here, before the level of detail or the culling
        // uses them.
        heightmap.RecomputePatchErrorsAndBounds();
        SplatDatabase& splats = terrain->GetSplatDatabase();
        splats.SetAlphamapResolution(64);
        splats.SetBaseMapResolution(64);
        SplatPrototype layer;
        layer.texture = PPtr<Texture2D>(splat.GetInstanceID());
        splats.GetSplatPrototypes().push_back(layer);
        terrain->OnAfterLoad(0);
        // The load made these textures, so no list holds them yet. They are entered here so that
        // TearDown destroys them with the terrain asset.
        for (PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
            assets.push_back(alpha.Resolve());
        return *terrain;
    }

    // The returned reference stays valid when more terrains are added: the vector holds
    // unique_ptrs, so growing it moves the pointers and leaves the instances where they are.
    TerrainInstance& AddTerrain(TerrainData& data, const Vector3f& position, const TerrainInstanceSettings& s)
    {
        Corva::GameObject& gameObject = MakeObject("terrain", position);
        gameObject.Activate();
        terrains.push_back(std::make_unique<TerrainInstance>(&gameObject, PPtr<TerrainData>(data.GetInstanceID()), s));
        GetITerrainManager()->AddTerrainAndSetActive(terrains.back().get());
        return *terrains.back();
    }

    // The angles are degrees of pitch, yaw and roll. A positive pitch looks down, and with a yaw
    // of 0 the camera looks towards +z, which is why the tests stand at a negative z.
    void PlaceCamera(const Vector3f& position, const Vector3f& eulerDegrees)
    {
        Transform& transform = GameObjectTesting::TransformOf(*camera->GetGameObject());
        transform.SetLocalPosition(position);
        transform.SetLocalEulerAngles(eulerDegrees);
    }

    // The frame number is stepped before rendering, so the terrain code sees a new frame on each
    // call. Tests that need a particular number set g_Frame and repeat the other two calls
    // themselves.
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
        // For the plane the facing is about 0.908. Red of a 200 albedo is then 200 x (0.1 + 0.9 x
        // 0.8 x 0.908), which is 151; green of 150 gives 102 and blue of 100 gives 61. A surface
        // turned away from the light has its facing held at 0 and keeps the ambient part alone.
        const Vector3f l = TowardsLight();
        const double facing = std::max(0.0, (double)normal.x * l.x + (double)normal.y * l.y + (double)normal.z * l.z);
        const double ambient = 0.1;
        return Colour{albedo.r * (ambient + 0.9 * 0.8 * facing), albedo.g * (ambient + 0.8 * 0.8 * facing),
                      albedo.b * (ambient + 0.7 * 0.8 * facing)};
    }

    // Projects the point and reads the nearest pixel of the last frame. It does not ask what is
    // visible there, so the caller must pick a point that lies on screen and is not hidden behind
    // something else.
    std::vector<int> PixelAt(const Vector3f& world)
    {
        const Vector3f screen = camera->WorldToScreenPoint(world);
        return Pixel((int)std::lround(screen.x), (int)std::lround(screen.y));
    }

    // Compares red, green and blue and leaves alpha out. Values above 1 are cut to 255 as the
    // target does, and a difference of 2 out of 255 is allowed for the rounding in textures,
    // interpolated normals and shader precision.
    void ExpectColour(const std::vector<int>& got, const Colour& expected, const std::string& what)
    {
        const double channels[3] = {expected.r, expected.g, expected.b};
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(got[(size_t)c], std::lround(std::min(1.0, channels[c]) * 255.0), 2) << what << ", channel " << c;
        }
    }

    // Tells TearDown whether Prepare ran to its end.
    bool prepared = false;
    // In order of creation; TearDown walks it backwards.
    std::vector<Corva::GameObject*> objects;
    // Owned objects without a scene object of their own: textures, materials, shaders, meshes and
    // terrain assets. The order does not follow their dependencies.
    std::vector<Object*> assets;
    // Owned here and known to the terrain manager by raw pointer. TearDown clears it before the
    // assets, as the instances refer to terrain data.
    std::vector<std::unique_ptr<TerrainInstance>> terrains;
    Camera* camera = nullptr;
    Light* light = nullptr;
    TimeManager* time = nullptr;
    QualitySettings* quality = nullptr;
    RenderSettings* settings = nullptr;
};

// The renderer made for the first camera that drew the terrain, or null while there is none, as
// before the first frame. The terrain code replaces renderers when they expire or the terrain
// moves, so fetch the pointer again after such a frame instead of keeping it.
TerrainRenderer* RendererOf(TerrainInstance& terrain)
{
    return terrain.cameraRenderers.empty() ? nullptr : terrain.cameraRenderers[0].terrain;
}

// A tilted plane: every interior Sobel normal is the plane's.
const HeightFormula kPlane = [](double x, double z) { return 2.0 + 0.25 * x + 0.1 * z; };

// A height of 0.25 x + 0.1 z has the upward normal (-0.25, 1, -0.1) before scaling. Its length is
// about 1.0356, which gives (-0.241, 0.966, -0.097). The constants must follow the slopes in
// kPlane.
Vector3f PlaneNormal()
{
    const double nx = -0.25, ny = 1.0, nz = -0.1;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return Vector3f((float)(nx / length), (float)(ny / length), (float)(nz / length));
}

// Two settings steer the level of detail in these tests. A pixel error of 0.001 splits down to the
// finest patches, and a lodLimit equal to the number of levels, 2 for 65 samples, holds the
// terrain at its root patch.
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

// The basemap distance of 1000 is far more than the 32 units the terrain spans, so the splat
// shader draws the whole surface. The sampled points stay between 6 and 26, away from the border
// samples, where the normal need not be the plane's.
TEST_F(TerrainDrawGL, ASplatLayerIsLitByTheLambertFormula)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    AddTerrain(data, Vector3f(0, 0, 0), Settings(1, 1000.0f));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    // The second frame draws from the buffers the first one filled.
    RenderFrame();
    RenderFrame();
    const Colour albedo{200 / 255.0, 150 / 255.0, 100 / 255.0};
    for (double x : {6.0, 12.5, 19.0, 26.0})
        for (double z : {6.0, 14.0, 24.0})
            ExpectColour(PixelAt(Vector3f((float)x, (float)kPlane(x, z), (float)z)), Lit(albedo, PlaneNormal()),
                         "surface at (" + std::to_string(x) + ", " + std::to_string(z) + ")");
}

// Checks the near flag of the drawn patches for both ways of choosing the material, then the
// colour of the basemap. Every frame uses the same view, so the settings alone decide the flag.
TEST_F(TerrainDrawGL, PatchesBeyondTheBasemapDistanceShowTheBasemap)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    // A distance of 0 puts every patch beyond it. Draw flags of 7 are used because flags of
    // exactly 1 make the terrain pass over the distance, as the second part shows.
    AddTerrain(data, Vector3f(0, 0, 0), Settings(7, 0.0f));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    RenderFrame();
    // Nodes that are not drawn are passed over, since the flag is checked for the patches that
    // reach the screen.
    for (const TerrainPatchNode& node : RendererOf(*terrains.back())->GetNodes())
        if (node.mode == TerrainPatchNode::kDrawn)
        {
            EXPECT_EQ(node.flags & TerrainPatchNode::kNear, 0) << "beyond a basemap distance of 0 every patch is far";
        }
    // Draw flags of exactly 1 (the heightmap alone) draw every patch with the splat materials.
    terrains.back()->drawFlags = TerrainInstance::kDrawHeightmap;
    RenderFrame();
    for (const TerrainPatchNode& node : RendererOf(*terrains.back())->GetNodes())
        if (node.mode == TerrainPatchNode::kDrawn)
        {
            EXPECT_NE(node.flags & TerrainPatchNode::kNear, 0) << "draw flags 1 ignore the basemap distance";
        }
    // Back to the first settings, with a frame of its own, because the pixels read below are those
    // of the last frame and must come from the basemap.
    terrains.back()->drawFlags = 7;
    RenderFrame();
    // Weight 255 of the texel: (255 x c) >> 8 per channel.
    const Colour basemap{((255 * 200) >> 8) / 255.0, ((255 * 150) >> 8) / 255.0, ((255 * 100) >> 8) / 255.0};
    // The composed texel is (199, 149, 99), one step under the splat texture in each channel. Lit
    // red comes to 150 here against 151 for the splat layer, which lies within the tolerance, so
    // it is the kNear checks above that tell the two paths apart.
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
    // Along x a wave is about 2.7 units long, or 5.5 samples, so the coarse patches cut across
    // many bumps that the fine ones follow. Without stitching, the two levels would leave wide
    // gaps where they meet.
    const HeightFormula bumps = [](double x, double z) {
        return 4.0 + 3.0 * std::sin(2.3 * x) * std::cos(1.9 * z);
    };
    const Vector3f scale(0.5f, 20.0f, 0.5f);
    Texture2D& splat = FlatTexture(120, 200, 90);
    TerrainData& leftData = MakeTerrainData(65, 2, scale, bumps, splat);
    // The origin moves the sampling and the instance is placed at the same 32, so the border
    // columns of both terrains hold the same heights.
    TerrainData& rightData = MakeTerrainData(65, 2, scale, bumps, splat, Vector3f(32, 0, 0));
    TerrainInstance& left = AddTerrain(leftData, Vector3f(0, 0, 0), Settings(1, 1000.0f, 0.001f, 0));
    TerrainInstance& right = AddTerrain(rightData, Vector3f(32, 0, 0), Settings(1, 1000.0f, 5.0f, 2));
    // The link is set on both sides, as each terrain looks up its own neighbour when it settles
    // the levels along the border.
    left.rightNeighbor = &right;
    right.leftNeighbor = &left;
    PlaceCamera(Vector3f(-8, 38, -14), Vector3f(52, 38, 0));
    RenderFrame();

    // The range is taken from the stored samples and not from the formula, because rounding can
    // move a height slightly past the formula's own value.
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
            // Rays that are level or rise never cross both heights downwards, and the limit also
            // keeps the division by direction.y away from zero.
            if (ray.direction.y >= -1e-3f)
                continue;
            bool inside = true;
            // The ray is cut with the horizontal planes at the highest and the lowest sample. The
            // footprint is a rectangle and so convex: when both cuts lie inside it, the whole
            // stretch between them does, and somewhere on it the ray must pass through the
            // surface.
            for (float level : {high, low})
            {
                const float t = (level - ray.origin.y) / ray.direction.y;
                const float px = ray.origin.x + t * ray.direction.x, pz = ray.origin.z + t * ray.direction.z;
                // The joint footprint is 64 by 32 units. A margin of 0.25, half a sample, keeps
                // the rays off its outer edge, while the border at x = 32 stays inside and is
                // tested.
                inside = inside && px > 0.25f && px < 63.75f && pz > 0.25f && pz < 31.75f;
            }
            if (!inside)
                continue;
            ++checked;
            const std::vector<int> pixel = Pixel(x, y);
            // Fatal, so one crack gives one message instead of one for each uncovered pixel.
            ASSERT_FALSE(pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255)
                << "the clear colour shows through the surface at pixel (" << x << ", " << y << ")";
        }
    // Guards the test itself: with a camera that misses the terrain the loop would skip all rays
    // and pass without looking at anything. At least 16384 pixels have to be checked.
    EXPECT_GT(checked, kSize * kSize / 4) << "the footprint fills much of the frame";
    // The seams were enforced across the border: the right terrain's root was split.
    TerrainRenderer* renderer = nullptr;
    for (TerrainCameraRenderers& entry : right.cameraRenderers)
        renderer = entry.terrain;
    ASSERT_NE(renderer, nullptr);
    // The lodLimit of 2 alone would leave the right terrain as one patch. That its root is split
    // shows that the finer neighbour forced it.
    EXPECT_EQ(renderer->GetRoot().mode, TerrainPatchNode::kSplit);
}

namespace
{
// Counts both ways of filling a buffer since the last ClearLog, so an upload is seen whether it
// replaces the store or writes into it.
int BufferUploads(const GLCallRecorder& recorder)
{
    return recorder.Count("glBufferData") + recorder.Count("glBufferSubData");
}


// The comparison adds 1 for each drawn node. With 65 samples and 2 levels the count runs from 1,
// the root alone, to 16, the 4 x 4 finest patches.
int DrawnCount(TerrainRenderer& renderer)
{
    int drawn = 0;
    for (const TerrainPatchNode& node : renderer.GetNodes())
        drawn += node.mode == TerrainPatchNode::kDrawn;
    return drawn;
}
} // namespace

// Follows the vertex buffers of one terrain through four states: filled, reused unchanged, handed
// back when the level of detail drops, and made again after an unload. The parts build on each
// other, so their order matters.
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
    // Later parts rest on this number: 16 queued renderers, and 15 free buffers once the root has
    // taken one.
    ASSERT_EQ(DrawnCount(*renderer), 16) << "the finest level everywhere";
    // The same patches with the same masks: nothing is uploaded again.
    recorder->ClearLog();
    // The view and the settings are the same as in the frame before, so any upload counted now
    // would be a refill without a change.
    RenderFrame();
    EXPECT_EQ(BufferUploads(*recorder), 0);

    // The queued patch renderers come from their own pool, not the mesh renderers'.
    const int meshBlocks = GetMeshIntermediateRendererPool().GetLiveBlockCount();
    // Culling and rendering are called one after the other here, because within RenderCameras the
    // queued renderers come and go unseen. Between the two calls the pool can be read while the
    // queue is full.
    CullResults results;
    // RenderFrame is not used for this frame, so its number is stepped by hand.
    ++g_Frame;
    camera->CullDefault(results);
    // One queued renderer for each of the 16 drawn patches.
    EXPECT_EQ(GetQuadTreeNodeRendererPool().GetLiveBlockCount(), 16);
    EXPECT_EQ(GetMeshIntermediateRendererPool().GetLiveBlockCount(), meshBlocks);
    camera->Render(results, 0);
    EXPECT_EQ(GetQuadTreeNodeRendererPool().GetLiveBlockCount(), 0) << "the list is emptied after rendering";

    // Only the root: the sixteen buffers go to the free list in release order and the root takes
    // the one released last.
    std::vector<VBO*> releaseOrder;
    // Release order: children in child order, depth first.
    std::function<void(int, int, int)> collect = [&](int x, int y, int level) {
        // Level 2 is the root and level 0 the finest. A drawn node has no drawn nodes below it, so
        // the walk stops there and notes its buffer.
        TerrainPatchNode* node = renderer->FindNode(x, y, level);
        if (node->mode == TerrainPatchNode::kDrawn)
        {
            releaseOrder.push_back(node->vertexBuffer);
            return;
        }
        // Bit 0 of the child number is the step in x and bit 1 the step in y. Child 3 of node (1,
        // 0) at level 1 is node (3, 1) at level 0.
        for (int child = 0; child < 4; ++child)
            collect(2 * x + (child & 1), 2 * y + (child >> 1), level - 1);
    };
    // The walk has to be done before the level of detail changes, as the next frame takes the
    // buffers away from these nodes.
    collect(0, 0, 2);
    // Holds the terrain at its root, so the next frame has one patch to draw and fifteen buffers
    // too many.
    terrain.lodLimit = 2;
    RenderFrame();
    ASSERT_EQ(DrawnCount(*renderer), 1);
    // The root takes from the end of the free list, which is why it holds the buffer of the last
    // patch in the walk.
    EXPECT_EQ(renderer->GetRoot().vertexBuffer, releaseOrder.back());
    ASSERT_EQ(renderer->GetFreeBufferCount(), 15);
    // Taking from the end leaves the other fifteen in the order they were released, so entry i is
    // still the one noted at i.
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ(renderer->GetFreeBuffer(i), releaseOrder[(size_t)i]);
    }

    // After the buffers are unloaded every drawn patch gets a new one, filled again, and draws.
    GetITerrainManager()->UnloadTerrainsFromGfxDevice();
    // The unload drops the buffers waiting in the free list as well as those held by nodes.
    EXPECT_EQ(renderer->GetFreeBufferCount(), 0);
    EXPECT_EQ(renderer->GetRoot().vertexBuffer, nullptr);
    // Back to the finest level, so that many patches need a buffer at once while the free list is
    // empty.
    terrain.lodLimit = 0;
    RenderFrame();
    for (const TerrainPatchNode& node : renderer->GetNodes())
        if (node.mode == TerrainPatchNode::kDrawn)
        {
            EXPECT_NE(node.vertexBuffer, nullptr);
            // Both rebuild flags must be clear after the frame, which shows that the new buffers
            // were given vertices as well as indices.
            EXPECT_EQ(node.flags & (TerrainPatchNode::kRebuildVertices | TerrainPatchNode::kRebuildIndices), 0);
        }
    const Colour albedo{200 / 255.0, 150 / 255.0, 100 / 255.0};
    // A look at the picture itself, since the flags could be clear while a buffer holds the wrong
    // contents.
    ExpectColour(PixelAt(Vector3f(16, (float)kPlane(16, 16), 16)), Lit(albedo, PlaneNormal()), "after the unload");
}

// The terrain renderer outlives the device, so it has to let go of its buffers when the context
// goes and build them again on the next frame. The renderer pointer is kept across the change on
// purpose.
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
    // Fatal, because the rest of the test has nothing to draw on without the new context.
    ASSERT_TRUE(RemakeDeviceInNewContext()) << "no new GL ES context";
    CreateRenderBufferManager();
    // Checked before any further frame, so it is the loss of the device that emptied the nodes and
    // not a later rebuild.
    for (const TerrainPatchNode& node : renderer->GetNodes())
    {
        EXPECT_EQ(node.vertexBuffer, nullptr);
    }
    EXPECT_EQ(renderer->GetFreeBufferCount(), 0);
    // The textures of the old context are gone with it; the patches themselves come back.
    Texture::ReloadAll(false, true, false);
    // The first frame on the new device has to fill new buffers for all the patches it draws.
    RenderFrame();
    const std::vector<int> pixel = PixelAt(Vector3f(16, (float)kPlane(16, 16), 16));
    EXPECT_FALSE(pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255) << "the terrain is drawn on the new device";
}

// The lightmap index serves as a mark on the renderer: 77 is set by hand, and the terrain itself
// would give -1. Finding 77 after a frame means the same renderer is still there, finding -1 means
// that a new one was made. Comparing pointers would not do, as a new object can land at the old
// address.
TEST_F(TerrainDrawGL, CameraRenderersExpireMoveAndNeedTheirData)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    TerrainData& data = MakeTerrainData(65, 2, Vector3f(0.5f, 40.0f, 0.5f), kPlane, FlatTexture(200, 150, 100));
    TerrainInstance& terrain = AddTerrain(data, Vector3f(0, 0, 0), Settings(1, 1000.0f));
    PlaceCamera(Vector3f(16, 40, -10), Vector3f(50, 0, 0));
    // Like RenderFrame, but with the frame number given, so a long pause costs a single frame.
    auto renderAt = [&](int frame) {
        g_Frame = frame;
        BeginFrame();
        GetRenderManager().RenderCameras();
    };
    // A renderer made now is marked; a new one would carry the terrain's lightmap index again.
    renderAt(10);
    ASSERT_NE(RendererOf(terrain), nullptr);
    RendererOf(terrain)->SetLightmapIndex(77);
    // Frame 110 follows frame 10 by 100 frames, the longest pause that keeps the renderers.
    renderAt(110);
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    EXPECT_EQ(RendererOf(terrain)->GetLightmapIndex(), 77) << "100 frames later the renderers are kept";
    // The age is counted from the last use and not from the making: frame 110 used the renderers,
    // so 211 is 101 frames later, one more than is allowed.
    renderAt(211);
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    EXPECT_EQ(RendererOf(terrain)->GetLightmapIndex(), -1) << "101 frames later they are made again";

    RendererOf(terrain)->SetLightmapIndex(77);
    // The move is small on purpose. A quarter of a unit is enough to make the renderers again, as
    // they hold the position they were built with.
    GameObjectTesting::TransformOf(*terrain.gameObject).SetLocalPosition(Vector3f(0.25f, 0, 0));
    renderAt(212);
    EXPECT_EQ(RendererOf(terrain)->GetLightmapIndex(), -1) << "a moved terrain gets new renderers";
    EXPECT_EQ(RendererOf(terrain)->GetPosition().x, 0.25f);

    // A neighbour whose data does not resolve gets no renderer; its side is open.
    TerrainInstance& orphan = AddTerrain(data, Vector3f(32, 0, 0), Settings(1, 1000.0f));
    // An instance id that no object has, so the pointer resolves to nothing. The instance was
    // added with good data first and loses it before its first frame.
    orphan.terrainData = PPtr<TerrainData>(0x7ffff0);
    terrain.rightNeighbor = &orphan;
    orphan.leftNeighbor = &terrain;
    terrain.lodLimit = 0;
    // The finest level everywhere, so that the patches with x = 3 along the right border are the
    // ones drawn at level 0.
    terrain.pixelError = 0.001f;
    renderAt(213);
    EXPECT_TRUE(orphan.cameraRenderers.empty());
    TerrainRenderer* renderer = RendererOf(terrain);
    for (int y = 0; y < 4; ++y)
    {
        // All four bits are set, so the neighbour without a renderer has no effect on the mask.
        // The rows y = 0 and y = 3 also touch a border that has no neighbour at all, and read the
        // same.
        EXPECT_EQ(renderer->GetEdgeMask(*renderer->FindNode(3, y, 0)), 15) << y;
    }
}

namespace
{
// Materials and property sheets are keyed by the index of a name and not by its text, so tests
// turn names into indices with this.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// A readable RGBA32 texture of the size with mipmaps, texel (x, y) from the function.
Texture2D& PatternTexture(std::vector<Object*>& assets, int side, const std::function<ColorRGBA32(int, int)>& f,
                          TextureFormat format = kTexFormatRGBA32)
{
    Texture2D* texture = CreateTexture2D(kMemTexture);
    assets.push_back(texture);
    EXPECT_TRUE(texture->InitTexture(side, side, format, 1, 1));
    // The pixels are written through an image reference, whose GetRowPtr finds the start of each
    // row, so the code makes no assumption about the row pitch.
    ImageReference image;
    EXPECT_TRUE(texture->GetImageReference(&image, 0, 0));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const ColorRGBA32 c = f(x, y);
            UInt8* pixel = image.GetRowPtr(y) + 4 * x;
            // ARGB32 keeps alpha in the first byte. The alpha maps in these tests use this format
            // and the splat layers RGBA32; both have four bytes a texel, which the step of 4 * x
            // counts on.
            if (format == kTexFormatARGB32)
            {
                pixel[0] = c.a;
                pixel[1] = c.r;
                pixel[2] = c.g;
                pixel[3] = c.b;
            }
            else
            {
                pixel[0] = c.r;
                pixel[1] = c.g;
                pixel[2] = c.b;
                pixel[3] = c.a;
            }
        }
    texture->UpdateImageData();
    return *texture;
}

// The basemap composition of the splat database written out from its fixed-point description,
// for one alpha map of resolution A and the layers given.
struct Layer
{
    Texture2D* texture;
    Vector2f tileSize, tileOffset;
};

// Works out the expected bytes apart from the engine, texel by texel. B is the side of the
// basemap, A that of the alpha map, and Sx and Sz are the terrain's size. One alpha map has four
// channels, so it takes at most four layers.
std::vector<UInt8> ExpectedBasemap(int B, int A, const std::vector<ColorRGBA32>& alpha, const std::vector<Layer>& layers,
                                   float Sx, float Sz)
{
    const int n = (int)layers.size();
    // Holds the reading position of one layer. Positions and steps are 16.16 fixed point: the
    // upper part is the texel and the lower 16 bits the fraction.
    struct Sampler
    {
        std::vector<ColorRGBA32> pixels;
        unsigned w, xMask, yMask, xStep, yStep, xStart, y, x, row;
    };
    std::vector<Sampler> samplers;
    for (const Layer& layer : layers)
    {
        Sampler s{};
        const int W = layer.texture->GetDataWidth(), H = layer.texture->GetDataHeight();
        // How many times the tile repeats across the terrain in x and in z.
        const float hx = Sx / layer.tileSize.x, hz = Sz / layer.tileSize.y;
        // Texels of level 0 for each basemap pixel within one tile. The 64 x 64 texture tiled at
        // 25.6 x 32 on a basemap of 32 covers 12 x 16 pixels, so the quotient is 4096 / 192 = 21.
        // The max with 1 avoids a division by zero for a tile narrower than one pixel.
        const long quotient =
            (long)(W * H) / ((long)std::max(1, (int)((float)B / hx)) * (long)std::max(1, (int)((float)B / hz)));
        // Each level has a quarter of the texels of the one before, hence half the base-2
        // logarithm: 21 gives 2.196, so level 2. A quotient of 0, as for the 2 x 2 texture spread
        // over all 32 x 32 pixels, reads level 0 and avoids the logarithm of zero.
        int level = quotient > 0 ? (int)(std::log2((double)quotient) * 0.5) : 0;
        level = std::clamp(level, 0, layer.texture->CountDataMipmaps() - 1);
        const int w = std::max(W >> level, 1), h = std::max(H >> level, 1);
        s.pixels.resize((size_t)(w * h));
        EXPECT_TRUE(layer.texture->GetPixels32(level, s.pixels.data()));
        s.w = (unsigned)w;
        // The size in fixed point less one. For a power-of-two size this is a run of ones, 0xFFFFF
        // for 16 texels, so an AND wraps the position round the tile. Other sizes would not wrap
        // properly.
        s.xMask = (unsigned)w * 65536u - 1;
        s.yMask = (unsigned)h * 65536u - 1;
        // Texels to advance for each basemap pixel. For the 64 x 64 texture read at level 2 that
        // is 2.5 x 16 / 32 = 1.25 texels, or 81920.
        s.xStep = (unsigned)(int)(hx * (float)w / (float)B * 65536.0f);
        s.yStep = (unsigned)(int)(hz * (float)h / (float)B * 65536.0f);
        // The tile offset in texels of the chosen level. An offset of 3 on a tile of 25.6 is 1.875
        // texels of 16, or 122880.
        s.xStart = (unsigned)(int)(hx * (layer.tileOffset.x / Sx) * (float)w * 65536.0f);
        // Half a step is added so that the reading falls in the middle of a basemap pixel. The y
        // position runs on from row to row, while x is set again at the start of every row.
        s.y = ((unsigned)(int)(hz * (layer.tileOffset.y / Sz) * (float)h * 65536.0f) + (unsigned)((int)s.yStep / 2)) &
              s.yMask;
        samplers.push_back(s);
    }
    std::vector<UInt8> out((size_t)(B * B * 4));
    // The ratio of the alpha map to the basemap in 16.16. With 16 and 32 it is 32768, one half, so
    // column 5 reads alpha column 2. The weights are taken from the nearest lower texel and not
    // blended.
    const unsigned d = ((unsigned)A << 16) / (unsigned)B;
    for (int y = 0; y < B; ++y)
    {
        const unsigned a = ((unsigned)y * d) >> 16;
        for (Sampler& s : samplers)
        {
            // Every row starts from the same x, or the pattern would shift from one row to the
            // next.
            s.x = (s.xStart + (unsigned)((int)s.xStep / 2)) & s.xMask;
            s.row = (s.y >> 16) * s.w;
        }
        for (int column = 0; column < B; ++column)
        {
            const unsigned b = ((unsigned)column * d) >> 16;
            unsigned rgb[3] = {0, 0, 0};
            for (int l = 0; l < n; ++l)
            {
                Sampler& s = samplers[(size_t)l];
                const ColorRGBA32 weightTexel = alpha[(size_t)(A * a + b)];
                const unsigned channels[4] = {weightTexel.r, weightTexel.g, weightTexel.b, weightTexel.a};
                // Layer l takes its weight from channel l of the alpha texel, in the order red,
                // green, blue, alpha.
                const unsigned f = channels[l];
                const ColorRGBA32 texel = s.pixels[(size_t)((s.x >> 16) + s.row)];
                s.x = (s.x + s.xStep) & s.xMask;
                // Each product is cut to whole numbers before it is added, so three layers can
                // lose up to three steps together. Adding first and shifting once would give other
                // bytes than the ones expected here.
                rgb[0] += (f * texel.r) >> 8;
                rgb[1] += (f * texel.g) >> 8;
                rgb[2] += (f * texel.b) >> 8;
            }
            UInt8* pixel = &out[(size_t)(4 * (y * B + column))];
            // The sums may pass 255 where the weights of a texel add up to more, so each channel
            // is held there on its own.
            for (int c = 0; c < 3; ++c)
                pixel[c] = (UInt8)std::min(rgb[c], 255u);
            // The composition leaves alpha at 0, also where the colour is full.
            pixel[3] = 0;
        }
        for (Sampler& s : samplers)
            s.y = (s.y + s.yStep) & s.yMask;
    }
    return out;
}

// Copies the first level out of the raw data, where it comes first, with four bytes for each
// texel. If there is no basemap the failure is recorded and the vector is empty.
std::vector<UInt8> BasemapLevel0(SplatDatabase& splats)
{
    Texture2D* basemap = splats.GetBasemap();
    EXPECT_NE(basemap, nullptr);
    if (!basemap)
        return {};
    const UInt8* data = basemap->GetRawImageData();
    return std::vector<UInt8>(data, data + 4 * basemap->GetDataWidth() * basemap->GetDataHeight());
}

// A terrain asset with the layers and alpha maps given, loaded (alpha maps made, basemap composed).
TerrainData& SplatTerrain(std::vector<Object*>& assets, int side, const Vector3f& scale, const std::vector<Layer>& layers,
                          const std::vector<Texture2D*>& alphaMaps, int alphaResolution, int basemapResolution)
{
    auto* terrain =
        static_cast<TerrainData*>(Object::Produce(TerrainData::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    assets.push_back(terrain);
    // The heights are left as SetResolution makes them. These tests need just the size of the
    // terrain, (side - 1) times the scale, which the tiling is worked out from.
    terrain->GetHeightmap().SetResolution(side, side, 0, scale);
    SplatDatabase& splats = terrain->GetSplatDatabase();
    splats.SetAlphamapResolution(alphaResolution);
    splats.SetBaseMapResolution(basemapResolution);
    for (const Layer& layer : layers)
    {
        SplatPrototype prototype;
        // Instance id 0 stands for no texture, which is how a test makes a layer or an alpha map
        // that is missing.
        prototype.texture = PPtr<Texture2D>(layer.texture ? layer.texture->GetInstanceID() : 0);
        prototype.tileSize = layer.tileSize;
        prototype.tileOffset = layer.tileOffset;
        splats.GetSplatPrototypes().push_back(prototype);
    }
    for (Texture2D* alpha : alphaMaps)
        splats.GetAlphaTextures().push_back(PPtr<Texture2D>(alpha ? alpha->GetInstanceID() : 0));
    terrain->OnAfterLoad(0);
    // Alpha maps passed in by the caller are already in assets, as PatternTexture put them there.
    // Just the ones the load made are added, so that none is destroyed twice.
    for (PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
        if (std::find(alphaMaps.begin(), alphaMaps.end(), alpha.Resolve()) == alphaMaps.end())
            assets.push_back(alpha.Resolve());
    return *terrain;
}

// One captured message, with the instance id of the object it was logged for.
struct LogEntry
{
    std::string text;
    int context;
};

// Shared by the whole process and never emptied by itself, so a test clears it before the calls
// whose messages it wants to count.
std::vector<LogEntry>& Logged()
{
    static std::vector<LogEntry> entries;
    return entries;
}

// The log callback takes a plain function, so the messages go to the shared list in Logged. The
// parameters without names belong to the callback's signature. It stays installed until a test
// sets the callback back to null.
void Capture(const std::string& message, std::string&, std::string&, int, std::string&, int&, int, int context)
{
    Logged().push_back(LogEntry{message, context});
}
} // namespace

// Goes from cases simple enough to check by hand to one compared in full with ExpectedBasemap,
// then to the edge cases of a missing texture and of weights that add up to too much.
TEST_F(TerrainDrawGL, BasemapFollowsTheFixedPointComposition)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // No layers: white.
    {
        // Without layers there is no composition at all: alpha is 255 here as well, whereas the
        // composed basemaps below have an alpha of 0.
        TerrainData& data = SplatTerrain(assets, 17, Vector3f(1, 1, 1), {}, {}, 16, 16);
        for (UInt8 byte : BasemapLevel0(data.GetSplatDatabase()))
        {
            ASSERT_EQ(byte, 255);
        }
    }
    // One layer at full weight of a flat texel.
    {
        Texture2D& flat = PatternTexture(assets, 4, [](int, int) { return ColorRGBA32(200, 100, 50, 255); });
        TerrainData& data = SplatTerrain(assets, 17, Vector3f(1, 1, 1), {{&flat, {15, 15}, {0, 0}}}, {}, 16, 16);
        const std::vector<UInt8> basemap = BasemapLevel0(data.GetSplatDatabase());
        // The load makes an alpha map that gives the first layer a weight of 255, and (255 x 200)
        // >> 8 is 199, with 99 and 49 for the others. Full weight therefore comes out one step
        // dark.
        for (size_t i = 0; i < basemap.size(); i += 4)
        {
            ASSERT_EQ((std::vector<int>{basemap[i], basemap[i + 1], basemap[i + 2], basemap[i + 3]}),
                      (std::vector<int>{199, 99, 49, 0}));
        }
    }
    // Three layers of patterned textures at their mip levels, weights varying over the alpha map,
    // a tile offset, and a texture smaller than its share of the basemap (read at level 0).
    Texture2D& big = PatternTexture(assets, 64, [](int x, int y) {
        return ColorRGBA32((UInt8)(x * 4), (UInt8)(y * 4), (UInt8)((x ^ y) * 4), 255);
    });
    Texture2D& small = PatternTexture(assets, 2, [](int x, int y) {
        return ColorRGBA32((UInt8)(100 + 100 * x), (UInt8)(50 + 150 * y), 30, 255);
    });
    Texture2D& mid = PatternTexture(assets, 16, [](int x, int y) {
        return ColorRGBA32((UInt8)(x * 16), 90, (UInt8)(y * 16), 255);
    });
    const int A = 16;
    // The weights are free to add up to more than 255, as at (15, 0), where red and green give 240
    // + 255. The patterned case so passes through the saturation as well.
    auto weights = [](int x, int y) {
        return ColorRGBA32((UInt8)(x * 16), (UInt8)(255 - y * 16), (UInt8)((x * y) % 200), 0);
    };
    Texture2D& alpha = PatternTexture(assets, A, weights, kTexFormatARGB32);
    const std::vector<Layer> layers = {{&big, {25.6f, 32.0f}, {3.0f, 5.0f}},
                                       {&small, {64.0f, 64.0f}, {0.0f, 0.0f}},
                                       {&mid, {10.0f, 7.0f}, {1.5f, 0.0f}}};
    // With 65 samples at a scale of 1 the terrain is 64 units wide, the size handed to
    // ExpectedBasemap below.
    TerrainData& data = SplatTerrain(assets, 65, Vector3f(1, 1, 1), layers, {&alpha}, A, 32);
    std::vector<ColorRGBA32> alphaTexels((size_t)(A * A));
    // The same weights in row order, y * A + x, as ExpectedBasemap reads them. They come from the
    // function and not from the texture, so a mistake in how the engine reads ARGB32 would show.
    for (int y = 0; y < A; ++y)
        for (int x = 0; x < A; ++x)
            alphaTexels[(size_t)(y * A + x)] = weights(x, y);
    EXPECT_EQ(BasemapLevel0(data.GetSplatDatabase()), ExpectedBasemap(32, A, alphaTexels, layers, 64.0f, 64.0f));
    EXPECT_FALSE(data.GetSplatDatabase().IsBasemapDirty());
    EXPECT_NE(data.GetSplatDatabase().GetBasemap()->GetInstanceID(), 0) << "registered at the upload";

    // A layer without a texture is composed as white and reported with the asset as context.
    {
        SetLogPreprocessCallback(&Capture);
        Logged().clear();
        TerrainData& blank = SplatTerrain(assets, 17, Vector3f(1, 1, 1), {{nullptr, {15, 15}, {0, 0}}}, {}, 4, 8);
        SetLogPreprocessCallback(nullptr);
        const std::vector<UInt8> white = BasemapLevel0(blank.GetSplatDatabase());
        // White at full weight is (255 x 255) >> 8 = 254, which also tells this from the untouched
        // white of a terrain without layers.
        EXPECT_EQ((std::vector<int>{white[0], white[1], white[2], white[3]}), (std::vector<int>{254, 254, 254, 0}));
        int reported = 0;
        for (const LogEntry& entry : Logged())
            if (entry.text == "Terrain splat 0 is null.")
            {
                ++reported;
                EXPECT_EQ(entry.context, blank.GetInstanceID());
            }
        // The test asks for the message and not for its number, since the layer may be looked at
        // more than once during a load.
        EXPECT_GE(reported, 1);
    }
    // Weights adding to more than 255 saturate each channel instead of carrying into the next.
    Texture2D& white = PatternTexture(assets, 4, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });
    Texture2D& heavy = PatternTexture(assets, 4, [](int, int) { return ColorRGBA32(200, 200, 0, 0); }, kTexFormatARGB32);
    TerrainData& both =
        SplatTerrain(assets, 17, Vector3f(1, 1, 1), {{&white, {15, 15}, {0, 0}}, {&white, {15, 15}, {0, 0}}}, {&heavy}, 4, 8);
    // Each layer adds (200 x 255) >> 8 = 199, together 398. Cut to a byte without the limit this
    // would read 142.
    const std::vector<UInt8> saturated = BasemapLevel0(both.GetSplatDatabase());
    EXPECT_EQ((std::vector<int>{saturated[0], saturated[1], saturated[2], saturated[3]}),
              (std::vector<int>{255, 255, 255, 0}));
}

// First the alpha maps made for a terrain that has none, then GetAlphamaps with maps that are
// missing or of the wrong size, where the texts and their order have to match exactly.
TEST_F(TerrainDrawGL, AlphaMapsAreMadeAfterLoadAndCheckedWithTheirMessages)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Texture2D& flat = PatternTexture(assets, 4, [](int, int) { return ColorRGBA32(10, 20, 30, 255); });
    std::vector<Layer> five(5, Layer{&flat, {15, 15}, {0, 0}});
    TerrainData& data = SplatTerrain(assets, 17, Vector3f(1, 1, 1), five, {}, 8, 8);
    SplatDatabase& splats = data.GetSplatDatabase();
    // One texture holds the weights of four layers, so five layers need a second one.
    ASSERT_EQ(splats.GetAlphaTextures().size(), 2u);
    std::vector<ColorRGBA32> texels(64);
    ASSERT_TRUE(splats.GetAlphaTexture(0)->GetPixels32(0, texels.data()));
    for (const ColorRGBA32& t : texels)
    {
        // The first layer is given the whole surface: 255 in red of the first map and 0 everywhere
        // else, the second map included.
        ASSERT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}), (std::vector<int>{255, 0, 0, 0}));
    }
    ASSERT_TRUE(splats.GetAlphaTexture(1)->GetPixels32(0, texels.data()));
    for (const ColorRGBA32& t : texels)
    {
        ASSERT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}), (std::vector<int>{0, 0, 0, 0}));
    }
    dynamic_array<UInt8> weights(kMemTerrain);
    splats.GetAlphamaps(weights);
    // The weights lie layer by layer within each texel, so layer l of texel t is at 5 * t + l. The
    // index 5 * 10 + 4 is the fifth layer at texel 10.
    ASSERT_EQ(weights.size(), 5u * 64u);
    EXPECT_EQ(weights[0], 255);
    EXPECT_EQ(weights[5 * 10 + 0], 255);
    EXPECT_EQ(weights[5 * 10 + 4], 0);

    SetLogPreprocessCallback(&Capture);
    // The maps to install, the messages expected in their order, and the alpha map resolution the
    // database has afterwards.
    struct Case
    {
        std::vector<Texture2D*> maps;
        std::vector<std::string> texts;
        int resolutionAfter;
    };
    Texture2D& wide = PatternTexture(assets, 16, [](int, int) { return ColorRGBA32(0, 0, 0, 0); }, kTexFormatARGB32);
    Texture2D& right = PatternTexture(assets, 8, [](int, int) { return ColorRGBA32(0, 0, 0, 0); }, kTexFormatARGB32);
    // In the third case the first map is valid but 16 wide where the setting says 8. Its size is
    // taken over, so it is the second map, 8 wide, that no longer fits.
    const Case cases[] = {
        {{nullptr, &right},
         {"splatdatabase alphamap 0 is null", "splatdatabase alphamap 0 is invalid"},
         8},
        {{&right, &wide},
         {"splatdatabase alphamap 1 texture size doesn't match to other alphamap textures.",
          "splatdatabase alphamap 1 is invalid"},
         8},
        {{&wide, &right},
         {"splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: please resave the "
          "terrain asset.",
          "splatdatabase alphamap 1 texture size doesn't match to other alphamap textures.",
          "splatdatabase alphamap 1 is invalid"},
         16},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, because a case can change it: the last one leaves 16.
        splats.SetAlphamapResolution(8);
        splats.GetAlphaTextures().clear();
        for (Texture2D* map : c.maps)
            splats.GetAlphaTextures().push_back(PPtr<Texture2D>(map ? map->GetInstanceID() : 0));
        Logged().clear();
        splats.GetAlphamaps(weights);
        std::vector<std::string> texts;
        for (const LogEntry& entry : Logged())
        {
            texts.push_back(entry.text);
            EXPECT_EQ(entry.context, data.GetInstanceID()) << entry.text;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(splats.GetAlphamapResolution(), c.resolutionAfter);
        // Five layers for each texel, so 320 values at a resolution of 8 and 1280 at 16. The array
        // has its full size although some maps were refused.
        EXPECT_EQ(weights.size(), (size_t)(5 * c.resolutionAfter * c.resolutionAfter));
    }
    // The callback is removed before the test ends, so that later tests do not fill the list.
    SetLogPreprocessCallback(nullptr);
    splats.GetAlphaTextures().clear();
}

// Covers how layers are spread over passes, four to a pass: shaders, queues, control maps, tiling,
// and how long the made materials live.
TEST_F(TerrainDrawGL, SplatMaterialsPassesChannelsQueuesAndTemplates)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 9; ++i)
        textures.push_back(&PatternTexture(assets, 4, [i](int, int) { return ColorRGBA32((UInt8)(i * 20), 0, 0, 255); }));
    // Sixteen steps of 62.5 make a terrain 1000 wide, which gives the tiling figures checked
    // below. Each layer has its own texture, so a swapped channel is noticed.
    auto terrainWith = [&](int count) -> TerrainData& {
        std::vector<Layer> layers;
        for (int i = 0; i < count; ++i)
            layers.push_back(Layer{textures[(size_t)i], {15, 15}, {7.5f, 0}});
        return SplatTerrain(assets, 17, Vector3f(62.5f, 1, 62.5f), layers, {}, 8, 8);
    };
    const int control = PropertyID("_Control");
    struct Case
    {
        int layers, passes;
    };
    // More than 128 layers: the first 32 passes are drawn, with one warning naming the terrain.
    {
        // 130 layers would need 33 passes, one more than is drawn.
        std::vector<Layer> many(130, Layer{textures[0], {15, 15}, {0, 0}});
        TerrainData& data = SplatTerrain(assets, 17, Vector3f(1, 1, 1), many, {}, 4, 4);
        data.SetName("Crowded");
        SplatMaterials materials(PPtr<TerrainData>(data.GetInstanceID()));
        SetLogPreprocessCallback(&Capture);
        Logged().clear();
        int passes = 0;
        materials.GetSplatMaterials(nullptr, passes);
        EXPECT_EQ(passes, SplatMaterials::kMaxPasses);
        // The second call is there for the warning count: the message must come once and not with
        // each call.
        materials.GetSplatMaterials(nullptr, passes);
        SetLogPreprocessCallback(nullptr);
        int warnings = 0;
        for (const LogEntry& entry : Logged())
            if (entry.text.find("Crowded") != std::string::npos && entry.text.find("130 splat layers") != std::string::npos)
                ++warnings;
        EXPECT_EQ(warnings, 1);
    }
    // No layers still give one pass. Otherwise it is the layers divided by four, rounded up, so 4
    // fit in one pass and 5 need two.
    for (const Case& c : {Case{0, 1}, Case{4, 1}, Case{5, 2}, Case{9, 3}})
    {
        TerrainData& data = terrainWith(c.layers);
        SplatMaterials materials(PPtr<TerrainData>(data.GetInstanceID()));
        int passes = 0;
        Corva::Material** array = materials.GetSplatMaterials(nullptr, passes);
        EXPECT_EQ(passes, c.passes) << c.layers << " layers";
        EXPECT_EQ(array[0]->GetShader(), FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"));
        for (int b = 1; b < passes; ++b)
        {
            EXPECT_EQ(array[b]->GetShader(), FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"));
        }
        // Each pass is queued one place after the one before. The add passes lie on top of what
        // the first pass drew, so this order has to hold.
        const int q = array[0]->GetShader()->GetRuntimeShader()->GetRenderQueue();
        for (int b = 0; b < passes; ++b)
        {
            EXPECT_EQ(array[b]->GetCustomRenderQueue(), q + b) << c.layers << " layers, pass " << b;
            // Pass b reads the weights of layers 4b to 4b + 3 from alpha map b.
            EXPECT_EQ(array[b]->GetTexture(control), c.layers == 0 ? nullptr : data.GetSplatDatabase().GetAlphaTexture(b));
        }
        if (c.layers == 0)
        {
            EXPECT_EQ(array[0]->GetTexture(PropertyID("_Splat0")), nullptr);
        }
        if (c.layers == 5)
        {
            // Layer 4 in channel 0 of pass 1; channels 1-3 of pass 1 are not written.
            EXPECT_EQ(array[1]->GetTexture(PropertyID("_Splat0")), textures[4]);
            // A texture put by hand into a channel without a layer has to survive the next call,
            // which proves that the call leaves such channels alone and does not clear them.
            array[1]->SetTexture(PropertyID("_Splat2"), textures[8]);
            materials.GetSplatMaterials(nullptr, passes);
            EXPECT_EQ(array[1]->GetTexture(PropertyID("_Splat2")), textures[8]);
            EXPECT_EQ(array[1]->GetTexture(PropertyID("_Splat1")), nullptr);
        }
        if (c.layers == 4)
        {
            // 1000 x 1000 with tile size 15: scale 66.67; offset 7.5 gives 0.5.
            const Corva::CorvaTexEnv& env = array[0]->GetSavedProperties().m_TexEnvs.at(PropertyID("_Splat3"));
            // The scale is the number of tiles across the terrain. The offset is 7.5 / 15, half a
            // tile, and so does not depend on the terrain's size.
            EXPECT_NEAR(env.m_Scale.x, 1000.0f / 15.0f, 1e-3f);
            EXPECT_NEAR(env.m_Offset.x, 0.5f, 1e-5f);
            EXPECT_NEAR(env.m_Offset.y, 0.0f, 1e-6f);
            // The basemap material shows the basemap.
            Corva::Material* basemap = materials.GetBasemapMaterial(nullptr);
            EXPECT_EQ(basemap->GetTexture(PropertyID("_MainTex")), data.GetSplatDatabase().GetBasemap());
            EXPECT_EQ(materials.GetBasemapMaterial(nullptr), basemap) << "the same template reuses it";
            // A template: its shader draws the first pass; another template destroys what was made.
            Corva::Material* firstTemplate = Corva::Material::CreateMaterial(*materials.GetFirstPassShader(), 0);
            assets.push_back(firstTemplate);
            // The ids are kept instead of the pointers, because the materials are destroyed by the
            // next calls. Resolving an id tells whether the object still lives, which reading a
            // stale pointer could not.
            const int oldPass = array[0]->GetInstanceID();
            const int oldBasemap = basemap->GetInstanceID();
            materials.GetSplatMaterials(firstTemplate, passes);
            Corva::Material* fromTemplate = materials.GetBasemapMaterial(firstTemplate);
            EXPECT_EQ(PPtr<Corva::Material>(oldPass).Resolve(), nullptr);
            EXPECT_EQ(PPtr<Corva::Material>(oldBasemap).Resolve(), nullptr);
            EXPECT_NE(fromTemplate, nullptr);
            // The array from the first call is read again here, so the test relies on the later
            // calls refilling the same storage.
            const int kept = array[0]->GetInstanceID();
            materials.GetSplatMaterials(firstTemplate, passes);
            // Asked again with the same template, the material must be the one already made and
            // not a fresh copy.
            EXPECT_EQ(array[0]->GetInstanceID(), kept);
        }
    }
}

namespace
{
// Looks a vector up in a property block by its name. The result is null when the block has no such
// vector, so callers check it before reading the four floats.
const float* BlockVector(const ShaderPropertyBlock& block, const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return block.FindVector(property.index);
}

// The counterpart of GammaSpace, for checking the conversion of light colours.
int LinearSpace()
{
    return kLinearColorSpace;
}

// Reads a vector from the global shader properties, where PublishLights leaves its results.
const float* GlobalVector(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return Lumacrest::GetGlobalProperties()->GetVectorValue(property.index);
}

// One colour scaled by the tree renderer's _Scale: every pixel of a mesh tree is _Color.
const char* kTreeShader = R"(Shader "Test/TreeFlat" {
    Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) }
    SubShader { Pass { Cull Off
        Program "vp" {
            SubProgram "gles " { Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Scale;
void main() { gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz * _Scale.xyz, 1.0); }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" }
            SubProgram "gles3 " { Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Scale;
void main() { gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz * _Scale.xyz, 1.0); }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out lowp vec4 _glesFragColor;
void main() { _glesFragColor = _Color; }
#endif
" } } } }
    Fallback Off
})";
} // namespace

namespace
{
// The imposter pictures: one colour, the prototype's, everywhere its mesh covers.
const char* kImposterShader = R"(Shader "Test/TreeImposter" {
    Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) }
    SubShader { Pass { Cull Off
        Program "vp" {
            SubProgram "gles " { Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = vec4(_Color.rgb, 1.0); }
#endif
" }
            SubProgram "gles3 " { Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out lowp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(_Color.rgb, 1.0); }
#endif
" } } } }
    Fallback Off
})";
} // namespace

// Six lights are offered for four slots. The first part checks directions and colours in gamma
// space, the second the conversion to linear space and what becomes of the slots when fewer lights
// are left.
TEST_F(TerrainDrawGL, TreeLightSlotsTakeTheFirstFourDirectionalLightsInTheirColourSpace)
{
    Prepare();
    // Six lights, each turned about y by 20 degrees more than the last.
    std::vector<Light*> made;
    dynamic_array<Light*> lights(kMemTempAlloc);
    for (int i = 0; i < 6; ++i)
    {
        Corva::GameObject& object = MakeObject("slot light", Vector3f(0, 0, 0));
        GameObjectTesting::TransformOf(object).SetLocalEulerAngles(Vector3f(30.0f, 20.0f * (float)i, 0.0f));
        auto* slot = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        slot->ResetToDefaults();
        slot->SetType(kLightDirectional);
        // Times the first light's intensity of 0.5 the channels are 0.25, 0.015 and 1.25, one for
        // each branch of the conversion: the power curve, the linear part near black and the plain
        // power from 1 on.
        slot->SetColor(ColorRGBAf(0.5f, 0.03f, 2.5f, 0.25f));
        // The intensity differs from light to light, from 0.5 up to 1.75, so a colour in the wrong
        // slot does not go unnoticed.
        slot->SetIntensity(0.5f + 0.25f * (float)i);
        object.AddComponentInternal(*slot);
        object.Activate();
        lights.push_back(slot);
    }
    const char* const directionNames[4] = {"_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1",
                                           "_TerrainTreeLightDirections2", "_TerrainTreeLightDirections3"};
    const char* const colourNames[4] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1",
                                        "_TerrainTreeLightColors2", "_TerrainTreeLightColors3"};
    // The light shines along its rotated +z: pitch p, yaw q give (sin q cos p, -sin p, cos q cos p).
    auto direction = [](int i) {
        // The vector is the negated light direction and points towards the light. For light 1,
        // pitch 30 and yaw 20, it is about (-0.296, 0.5, -0.814).
        const double p = 30.0 * kPi / 180.0, q = 20.0 * i * kPi / 180.0;
        return std::array<double, 3>{-std::sin(q) * std::cos(p), std::sin(p), -std::cos(q) * std::cos(p)};
    };
    TreeRenderer::PublishLights(lights);
    for (int i = 0; i < 4; ++i)
    {
        const float* d = GlobalVector(directionNames[i]);
        const float* c = GlobalVector(colourNames[i]);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(c, nullptr);
        const std::array<double, 3> expected = direction(i);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(d[k], expected[(size_t)k], 1e-5) << "slot " << i << " axis " << k;
        }
        EXPECT_EQ(d[3], 0.0f);
        const double intensity = 0.5 + 0.25 * i;
        // All four channels carry the intensity, alpha included.
        const double gamma[4] = {0.5 * intensity, 0.03 * intensity, 2.5 * intensity, 0.25 * intensity};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(c[k], gamma[k], 1e-6) << "gamma space keeps the colour, slot " << i;
        }
    }

    // One light: the other slots go dark and keep their directions.
    lights.resize_uninitialized(1);
    SetActiveColorSpaceSource(&LinearSpace);
    TreeRenderer::PublishLights(lights);
    const float* first = GlobalVector(colourNames[0]);
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : c < 1.0 ? std::pow((c + 0.055) / 1.055, 2.4) : std::pow(c, 2.4);
    };
    // The intensity is applied before the conversion: the value converted is 0.5 x 0.5 = 0.25 and
    // not 0.5 alone.
    EXPECT_NEAR(first[0], linear(0.25), 1e-5);
    EXPECT_NEAR(first[1], 0.015 / 12.92, 1e-7) << "at or under 0.04045 the linear part";
    EXPECT_NEAR(first[2], std::pow(1.25, 2.4), 1e-5) << "from 1 on the plain power";
    EXPECT_NEAR(first[3], 0.125, 1e-7) << "alpha is not converted";
    for (int i = 1; i < 4; ++i)
    {
        const float* c = GlobalVector(colourNames[i]);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(c[k], 0.0f) << "slot " << i << " is dark";
        }
        // The directions still match those of the first call, as the dark slots have just their
        // colours written.
        const std::array<double, 3> expected = direction(i);
        const float* d = GlobalVector(directionNames[i]);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(d[k], expected[(size_t)k], 1e-5) << "slot " << i << " keeps its direction";
        }
    }
    // The rest of the fixture expects gamma space, so the source is put back as Prepare set it.
    SetActiveColorSpaceSource(&GammaSpace);
}

// One scene with a mesh tree, a billboard tree, a tree past the tree distance and a patch of
// grass. The pixels are checked first, then the values the frame wrote into the renderers. The
// blue ground lets both the yellow-orange of the trees and the green of the grass stand out.
TEST_F(TerrainDrawGL, NearTreesAreMeshesAndGrassGrowsWhereTheDetailCountsAre)
{
    Prepare();
    // A flat blue terrain 64 x 64 at height 0.
    Texture2D& blue = FlatTexture(0, 0, 255);
    TerrainData& data = MakeTerrainData(17, 0, Vector3f(4, 10, 4), [](double, double) { return 0.0; }, blue);

    // The tree: a quad 2 wide and 3 high standing in the x-y plane on its base; its shader names
    // the imposter shader as its billboard shader through the script mapper.
    auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::ClassID, 0, kMemManager, kCreateAndRegister));
    SetGlobalManager(kScriptMapperSlot, mapper);
    // Empties the slot and destroys the mapper when the test body is left by any way, including a
    // failed ASSERT, which returns early. It runs before TearDown, so the mapper goes while the
    // shaders it names still exist.
    struct MapperScope
    {
        ScriptMapper* mapper;
        ~MapperScope()
        {
            SetGlobalManager(kScriptMapperSlot, nullptr);
            DestroySingleObject(mapper);
        }
    } mapperScope{mapper};
    Shader* imposterShader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    assets.push_back(imposterShader);
    ASSERT_TRUE(imposterShader->SetScriptText(kImposterShader, true));
    // Added before the tree shader is parsed, so that the name in its Dependency line can be
    // found.
    mapper->AddShader(imposterShader);
    std::string treeText = kTreeShader;
    // The 12 is the length of "Fallback Off". The last occurrence is replaced by the dependency
    // followed by the same words, so the shader text stays complete.
    treeText.replace(treeText.rfind("Fallback Off"), 12,
                     "Dependency \"BillboardShader\" = \"Test/TreeImposter\"\n    Fallback Off");
    Shader* treeShader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    assets.push_back(treeShader);
    ASSERT_TRUE(treeShader->SetScriptText(treeText, true));
    Corva::Material* bark = Corva::Material::CreateMaterial(*treeShader, 0);
    assets.push_back(bark);
    ShaderPropertyName colorName;
    colorName.Init("_Color");
    // Yellow, so that red and green both reach the screen. The green tint of 128 then halves one
    // channel and leaves the other, which shows whether the tint is applied.
    bark->SetColor(colorName.index, ColorRGBAf(1.0f, 1.0f, 0.0f, 1.0f));
    Mesh* quad = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    assets.push_back(quad);
    quad->ResetToDefaults();
    const Vector3f corners[4] = {Vector3f(-1, 0, 0), Vector3f(-1, 3, 0), Vector3f(1, 3, 0), Vector3f(1, 0, 0)};
    quad->SetVertices(corners, 4);
    const SInt32 triangles[6] = {0, 1, 2, 2, 3, 0};
    ASSERT_TRUE(quad->SetTrianglesFromScript(triangles, 6));
    // The bounds are worked out from the new vertices before the prototype data is built from the
    // mesh.
    quad->RecalculateBounds();
    Corva::GameObject& prefab = MakeObject("tree prefab", Vector3f(0, 0, 0));
    auto* filter = static_cast<MeshFilter*>(Object::Produce(MeshFilter::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    filter->ResetToDefaults();
    prefab.AddComponentInternal(*filter);
    filter->SetSharedMesh(PPtr<Mesh>(quad));
    auto* renderer = static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
    renderer->ResetToDefaults();
    prefab.AddComponentInternal(*renderer);
    renderer->SetMaterialCount(1);
    renderer->SetMaterialEntry(PPtr<Corva::Material>(bark), 0);
    TreeDatabase& trees = data.GetTreeDatabase();
    TreePrototype prototype;
    prototype.prefab = PPtr<Corva::GameObject>(&prefab);
    trees.GetTreePrototypes().push_back(prototype);
    // Near: 1.5 wide, 2 high, green halved by its colour. Far: beyond the billboard start.
    TreeInstance near;
    // Tree positions are fractions of the terrain's size, so 44 / 64 stands for x = 44.
    near.position = Vector3f(44.0f / 64, 0, 20.0f / 64);
    near.widthScale = 1.5f;
    near.heightScale = 2.0f;
    near.color = ColorRGBA32(255, 128, 255, 255);
    trees.GetInstances().push_back(near);
    TreeInstance far = near;
    far.position = Vector3f(40.0f / 64, 0, 56.0f / 64);
    trees.GetInstances().push_back(far);
    // Between the billboard start and the tree distance: a billboard.
    TreeInstance billboard = near;
    billboard.position = Vector3f(20.0f / 64, 0, 34.0f / 64);
    trees.GetInstances().push_back(billboard);

    // Grass: 4 x 4 patches of 8 x 8 samples, two quads a sample in patch (1, 0) only.
    DetailDatabase& details = data.GetDetailDatabase();
    details.SetPatchLayout(4, 8);
    details.GetPatches().resize(16);
    // Patches are numbered x + 4 * z, so index 1 is patch (1, 0).
    DetailPatch& patch = details.GetPatches()[1];
    patch.layerIndices.push_back(0);
    // One count for each of the 8 x 8 samples.
    patch.numberOfObjects.resize_initialized(64, 2);
    DetailPrototype grass;
    grass.prototypeTexture = PPtr<Texture2D>(&FlatTexture(255, 255, 255));
    grass.renderMode = DetailDatabase::kBillboardGrass;
    // Equal least and greatest sizes, and equal healthy and dry colours below, take the variation
    // out of the grass, so the test knows its colour and height.
    grass.minWidth = grass.maxWidth = 1.0f;
    grass.minHeight = grass.maxHeight = 1.0f;
    grass.healthyColor = grass.dryColor = ColorRGBAf(0, 1, 0, 1);
    details.GetDetailPrototypes().push_back(std::move(grass));
    // MakeTerrainData has already loaded the asset once. This second call comes after the trees
    // and the grass were added, so that what is derived from them gets built.
    data.OnAfterLoad(0);

    TerrainInstanceSettings s = Settings(7, 1000.0f);
    s.billboardStartDistance = 60.0f;
    s.treeDistance = 70.0f;
    s.detailDistance = 120.0f;
    AddTerrain(data, Vector3f(0, 0, 0), s);
    PlaceCamera(Vector3f(32, 30, -30), Vector3f(40, 0, 0));
    RenderFrame();
    RenderFrame();

    // The near tree (51 from the camera) is a mesh: _Color times its tint, (1, 128/255, 0), and as
    // wide as 1.5 times its mesh.
    const Colour tree{1.0, 128.0 / 255.0, 0.0};
    // The mesh is 3 high and scaled by 2, so y = 3 is the middle of a tree 6 high. Half its width
    // is 1 x 1.5: the points at 1.3 and 5.7 lie just inside, and the one at 1.7 just outside.
    ExpectColour(PixelAt(Vector3f(44.0f, 3.0f, 20.0f)), tree, "the near tree's centre");
    ExpectColour(PixelAt(Vector3f(44.0f + 1.3f, 3.0f, 20.0f)), tree, "inside the scaled width");
    ExpectColour(PixelAt(Vector3f(44.0f, 5.7f, 20.0f)), tree, "inside the scaled height");
    const std::vector<int> beside = PixelAt(Vector3f(44.0f + 1.7f, 3.0f, 20.0f));
    // Outside the tree the pixel may be ground, grass or clear colour, so the test asks just that
    // it is not the tree's colour.
    EXPECT_FALSE(beside[0] > 200 && beside[1] > 100 && beside[2] < 50) << "beyond the scaled width";
    // The billboard (64.1 away): a quad across the imposter camera's right and up axes (those of
    // the rendering camera: right (1, 0, 0), up (0, cos 40, sin 40)) from the tree's base, 1.5 x 1.9
    // wide and 2 x 3 high, showing the tree's picture times its colour.
    const Vector3f base(20.0f, 0.0f, 34.0f);
    const double pitch = 40.0 * kPi / 180.0;
    const Vector3f up(0.0f, (float)std::cos(pitch), (float)std::sin(pitch));
    // Half the width is 1.5 x 1.9 / 2 = 1.425 and the height is 6. The points at 1.1 and 5 are
    // inside, and those at 1.8 and 6.6 below are outside.
    for (float across : {-1.1f, 0.0f, 1.1f})
        for (float along : {1.0f, 3.0f, 5.0f})
            ExpectColour(PixelAt(base + Vector3f(across, 0, 0) + up * along), tree,
                         "the billboard at " + std::to_string(across) + ", " + std::to_string(along));
    for (const Vector3f& outside : {base + Vector3f(1.8f, 0, 0) + up * 3.0f, base + Vector3f(-1.8f, 0, 0) + up * 3.0f,
                                    base + up * 6.6f})
    {
        const std::vector<int> p = PixelAt(outside);
        EXPECT_FALSE(p[0] > 200 && p[1] > 100 && p[2] < 50) << "outside the billboard";
    }
    // The far tree (86 away) is beyond the tree distance: nothing there.
    const std::vector<int> farPixel = PixelAt(Vector3f(40.0f, 2.0f, 56.0f));
    EXPECT_FALSE(farPixel[0] > 200 && farPixel[1] > 100 && farPixel[2] < 50) << "the far tree is not drawn";

    // What the frame wrote into the near tree's renderer: fully faded in, so it casts shadows and is
    // not squashed; its scale and tint; no wind, so no bend.
    TreeRenderer* treeRenderer = terrains.back()->cameraRenderers[0].trees;
    ASSERT_NE(nullptr, treeRenderer);
    // Tree 0 is the single one drawn as a mesh. The billboard and the far tree do not appear in
    // this list.
    EXPECT_EQ((std::vector<int32_t>{0}), std::vector<int32_t>(treeRenderer->GetMeshTrees().begin(),
                                                               treeRenderer->GetMeshTrees().end()));
    const SceneNode& entry = treeRenderer->GetRenderers()[0];
    EXPECT_TRUE(entry.renderer->GetCastShadows());
    EXPECT_TRUE(entry.renderer->GetReceiveShadows());
    EXPECT_EQ(-1, entry.renderer->GetLightmapIndexInt());
    const ShaderPropertyBlock* block = entry.renderer->GetCustomProperties();
    ASSERT_NE(nullptr, block);
    const float* scale = BlockVector(*block, "_Scale");
    ASSERT_NE(nullptr, scale);
    // The width scale serves both x and z, the height scale y.
    EXPECT_EQ(1.5f, scale[0]);
    EXPECT_EQ(2.0f, scale[1]);
    EXPECT_EQ(1.5f, scale[2]);
    EXPECT_EQ(1.0f, scale[3]);
    ShaderPropertyName squashName, cutoffName, bendName;
    squashName.Init("_SquashAmount");
    cutoffName.Init("_Cutoff");
    bendName.Init("_TerrainEngineBendTree");
    EXPECT_EQ(1.0f, *block->FindFloat(squashName.index));
    EXPECT_EQ(0.5f, *block->FindFloat(cutoffName.index)) << "no cutoff of its own: 0.5";
    const float* bend = block->Find(bendName.index, 4, 4);
    ASSERT_NE(nullptr, bend);
    for (int i = 0; i < 16; ++i)
    {
        // Elements 0, 5, 10 and 15 are the diagonal, so the matrix has to be the identity.
        EXPECT_NEAR(i % 5 == 0 ? 1.0f : 0.0f, bend[i], 1e-6f) << "element " << i;
    }
    ColorRGBAf tint;
    ASSERT_TRUE(block->GetColor(colorName.index, tint));
    EXPECT_FLOAT_EQ(1.0f, tint.r);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, tint.g);
    EXPECT_FLOAT_EQ(0.0f, tint.b);
    const float* squashPlane = BlockVector(*block, "_SquashPlaneNormal");
    const Vector3f forward = camera->GetGameObject()->GetTransform()->TransformDirection(Vector3f(0, 0, 1));
    // The plane in which a fading tree is squashed faces the camera, so its normal is the camera's
    // forward axis.
    EXPECT_NEAR(forward.x, squashPlane[0], 1e-6f);
    EXPECT_NEAR(forward.y, squashPlane[1], 1e-6f);
    EXPECT_NEAR(forward.z, squashPlane[2], 1e-6f);

    // The camera values every billboard draw shares: the imposter camera's axes (it turned with
    // the rendering camera), the squash scale (0.1 below a pitch of 40 degrees), 1 - cos(pitch) and
    // the squared tree distance.
    const ShaderPropertyBlock& shared = treeRenderer->GetBillboardProperties();
    const float* cameraRight = BlockVector(shared, "_TreeBillboardCameraRight");
    const float* cameraUp = BlockVector(shared, "_TreeBillboardCameraUp");
    const float* cameraFront = BlockVector(shared, "_TreeBillboardCameraFront");
    const float* cameraPos = BlockVector(shared, "_TreeBillboardCameraPos");
    const float* distances = BlockVector(shared, "_TreeBillboardDistances");
    ASSERT_TRUE(cameraRight && cameraUp && cameraFront && cameraPos && distances);
    const float* m = treeRenderer->GetImposter()->GetCameraMatrix().m_Data;
    for (int k = 0; k < 3; ++k)
    {
        // The imposter camera's matrix keeps its right, up and front axes from elements 0, 4 and 8
        // on. The values are copied into the block, so they must be equal to the bit.
        EXPECT_EQ(m[k], cameraRight[k]);
        EXPECT_EQ(m[4 + k], cameraUp[k]);
        EXPECT_EQ(m[8 + k], cameraFront[k]);
    }
    EXPECT_NEAR(1.0f, cameraRight[0], 1e-5f);
    EXPECT_NEAR(std::cos(pitch), cameraUp[1], 1e-5);
    EXPECT_NEAR(0.1f, cameraUp[3], 1e-6f) << "squash scale at 40 degrees";
    EXPECT_NEAR(1.0 - std::cos(pitch), cameraPos[3], 1e-5) << "pitch term";
    EXPECT_NEAR(32.0f, cameraPos[0], 1e-4f);
    EXPECT_NEAR(30.0f, cameraPos[1], 1e-4f);
    EXPECT_NEAR(-30.0f, cameraPos[2], 1e-4f);
    EXPECT_EQ(70.0f * 70.0f, distances[0]);
    EXPECT_EQ(1u, treeRenderer->GetBillboardCount()) << "the one tree between 60 and 70";

    // Grass: green where patch (1, 0) lies (x 16..32, z 0..16), none over the other patches.
    auto greenIn = [&](float x0, float x1, float z0, float z1) {
        // Looks at points 2 apart, starting 1 inside the rectangle, and counts the green ones. For
        // x 16..32 and z 2..16 that is 8 x 7 = 56 points. They are taken 0.3 above the ground,
        // within the height of the grass.
        int green = 0;
        for (float z = z0 + 1; z < z1; z += 2)
            for (float x = x0 + 1; x < x1; x += 2)
            {
                const std::vector<int> p = PixelAt(Vector3f(x, 0.3f, z));
                // The green must stand clear of the blue ground and of the yellow trees, hence the
                // limits against blue and on red.
                if (p[1] > 100 && p[1] > p[2] + 40 && p[0] < 60)
                    ++green;
            }
        return green;
    };
    // More than 10 of the 56 is asked for and not all, as the quads leave gaps between them.
    EXPECT_GT(greenIn(16, 32, 2, 16), 10) << "grass over the patch with counts";
    EXPECT_EQ(greenIn(32, 48, 2, 16), 0) << "no grass over the empty patch beside it";
    EXPECT_EQ(greenIn(0, 14, 2, 16), 0) << "no grass over the empty patch on the other side";
    EXPECT_EQ(greenIn(18, 30, 20, 30), 0) << "no grass beyond it";
    // Done while the script mapper is still in its slot, since mapperScope removes it when the
    // body ends.
    terrains.back()->ClearRenderers();
}


// Calls the detail renderer directly with a chosen view distance, density and collect mode, so the
// results can be read from its entries and properties without looking at pixels.
TEST_F(TerrainDrawGL, DetailWindowCollectModeDensityAndCameraAxes)
{
    Prepare();
    // The window: N = 4 patches over 64, camera at (24, _, 8): centre patch (2, 1).
    DetailRenderer::Window w = DetailRenderer::ComputeWindow(Vector3f(24, 5, 8), Vector3f(64, 10, 64), 4, 0.0f);
    // A patch is 16 wide. The centre is the nearest patch corner: 24 / 16 = 1.5 gives 2, and 8 /
    // 16 = 0.5 gives 1. Even a view distance of 0 reaches one patch to each side, so x runs from 1
    // to 3 and z from 0 to 2.
    EXPECT_EQ(1, w.minX);
    EXPECT_EQ(3, w.maxX);
    EXPECT_EQ(0, w.minZ);
    EXPECT_EQ(2, w.maxZ);
    // 20 reaches ceil(4 x 20 / 64) + 1 = 3 patches each way, clamped to the grid.
    w = DetailRenderer::ComputeWindow(Vector3f(24, 5, 8), Vector3f(64, 10, 64), 4, 20.0f);
    // In x the window would be 2 - 3 to 2 + 3, so -1 to 5, and in z -2 to 4; both are cut to 0..3.
    EXPECT_EQ(0, w.minX);
    EXPECT_EQ(3, w.maxX);
    EXPECT_EQ(0, w.minZ);
    EXPECT_EQ(3, w.maxZ);
    // Far off the grid on either side: every bound clamps to the nearest edge patch.
    w = DetailRenderer::ComputeWindow(Vector3f(-1000, 5, 10000), Vector3f(64, 10, 64), 4, 10.0f);
    EXPECT_EQ(0, w.minX);
    EXPECT_EQ(0, w.maxX);
    EXPECT_EQ(3, w.minZ);
    EXPECT_EQ(3, w.maxZ);
    w = DetailRenderer::ComputeWindow(Vector3f(-1e30f, 5, 1e30f), Vector3f(64, 10, 64), 4, 1e30f);
    // These values are far outside the range of int, so a conversion before the clamp could give
    // anything. The test asks that the bounds stay on the grid.
    EXPECT_GE(w.minX, 0);
    EXPECT_LE(w.maxX, 3);
    EXPECT_GE(w.minZ, 0);
    EXPECT_LE(w.maxZ, 3);

    // Every patch holds one quad a sample.
    Texture2D& blue = FlatTexture(0, 0, 255);
    TerrainData& data = MakeTerrainData(17, 0, Vector3f(4, 10, 4), [](double, double) { return 0.0; }, blue);
    DetailDatabase& details = data.GetDetailDatabase();
    details.SetPatchLayout(4, 8);
    details.GetPatches().resize(16);
    for (DetailPatch& patch : details.GetPatches())
    {
        patch.layerIndices.push_back(0);
        patch.numberOfObjects.resize_initialized(64, 1);
    }
    DetailPrototype grass;
    grass.prototypeTexture = PPtr<Texture2D>(&FlatTexture(255, 255, 255));
    grass.renderMode = DetailDatabase::kWavingGrass;
    details.GetDetailPrototypes().push_back(std::move(grass));
    data.OnAfterLoad(0);
    const PPtr<TerrainData> asset(data.GetInstanceID());

    // Collect mode, camera over patch (0, 0) looking along +z with view distance 0: only the
    // window x 0..1, z 0..1 is examined.
    PlaceCamera(Vector3f(4, 3, 4), Vector3f(0, 0, 0));
    {
        DetailRenderer renderer(asset, Vector3f(0, 0, 0), -1);
        renderer.Render(*camera, 0.0f, 0, 1.7f, true);
        std::vector<int> keys;
        for (const auto& entry : renderer.GetEntries(DetailDatabase::kWavingGrass))
            keys.push_back(entry.first);
        // Keys are x + 4 * z, so these are patches (0, 0), (1, 0), (0, 1) and (1, 1). The
        // comparison also needs the entries to come in rising key order.
        EXPECT_EQ((std::vector<int>{0, 1, 4, 5}), keys);
        const DetailPatchEntry& first = renderer.GetEntries(DetailDatabase::kWavingGrass).begin()->second;
        ASSERT_NE(nullptr, first.mesh);
        // 64 samples with one quad of four vertices each. If the density of 1.7 were not held at
        // 1, there could be more.
        EXPECT_EQ(64u * 4, first.mesh->GetVertexCount()) << "density 1.7 builds as 1";
        for (const auto& entry : renderer.GetEntries(DetailDatabase::kVertexLit))
        {
            EXPECT_TRUE(entry.second.empty) << "no vertex-lit layer";
        }
        // The camera moves over patch (3, 3), whose nearest corner index is 4: the window is that
        // patch alone and the first window's entries are dropped.
        PlaceCamera(Vector3f(60, 3, 60), Vector3f(0, 0, 0));
        // The same renderer is used again, as the point is what becomes of the entries it has from
        // the first call.
        renderer.Render(*camera, 0.0f, 0, 1.0f, true);
        keys.clear();
        for (const auto& entry : renderer.GetEntries(DetailDatabase::kWavingGrass))
            keys.push_back(entry.first);
        // Patch (3, 3) has key 3 + 4 x 3 = 15. The nearest corner, 60 / 16 rounded, is 4, so the
        // window 3..5 is cut to patch 3 in both directions.
        EXPECT_EQ((std::vector<int>{15}), keys);

        // _WaveAndDistance: no waving for the vertex-lit material.
        const float* wave1 = BlockVector(renderer.GetProperties(DetailDatabase::kVertexLit), "_WaveAndDistance");
        const float* wave2 = BlockVector(renderer.GetProperties(DetailDatabase::kWavingGrass), "_WaveAndDistance");
        ASSERT_NE(nullptr, wave1);
        ASSERT_NE(nullptr, wave2);
        EXPECT_EQ(0.0f, wave1[2]);
        EXPECT_FLOAT_EQ(details.GetWavingGrassAmount() * 6.0f, wave2[2]);
        EXPECT_FLOAT_EQ(details.GetWavingGrassSpeed() * 0.4f, wave2[1]);
        const float* position = BlockVector(renderer.GetProperties(DetailDatabase::kWavingGrass), "_CameraPosition");
        EXPECT_FLOAT_EQ(60.0f, position[0]);
        EXPECT_FLOAT_EQ(3.0f, position[1]);
        EXPECT_FLOAT_EQ(60.0f, position[2]);
    }
    {
        // Density -0.2 draws as 0: no instance reaches a dither threshold, so every patch is empty.
        DetailRenderer renderer(asset, Vector3f(0, 0, 0), -1);
        renderer.Render(*camera, 30.0f, 0, -0.2f, false);
        // With collect off the window plays no part and all 4 x 4 patches get an entry, even
        // though each turns out empty.
        EXPECT_EQ(16u, renderer.GetEntries(DetailDatabase::kWavingGrass).size()) << "without collect every patch";
        for (const auto& entry : renderer.GetEntries(DetailDatabase::kWavingGrass))
        {
            EXPECT_TRUE(entry.second.empty);
        }
    }
    {
        // Looking straight down: world up leaves nothing once the view axis is removed; the
        // camera's own axes stand in, up (0, 0, 1) and right (1, 0, 0) for a pitch of 90 degrees.
        DetailRenderer renderer(asset, Vector3f(0, 0, 0), -1);
        // At this pitch the view axis is parallel to world up, so the usual way of finding the up
        // axis would have to normalise a vector of length zero.
        PlaceCamera(Vector3f(30, 20, 30), Vector3f(90, 0, 0));
        renderer.Render(*camera, 30.0f, 0, 1.0f, true);
        const float* up = BlockVector(renderer.GetProperties(DetailDatabase::kBillboardGrass), "_CameraUp");
        const float* right = BlockVector(renderer.GetProperties(DetailDatabase::kBillboardGrass), "_CameraRight");
        ASSERT_NE(nullptr, up);
        ASSERT_NE(nullptr, right);
        EXPECT_NEAR(0.0f, up[0], 1e-5f);
        EXPECT_NEAR(0.0f, up[1], 1e-5f);
        EXPECT_NEAR(1.0f, up[2], 1e-5f);
        EXPECT_NEAR(1.0f, right[0], 1e-5f);
        EXPECT_NEAR(0.0f, right[1], 1e-5f);
        EXPECT_NEAR(0.0f, right[2], 1e-5f);
        // A camera pitched 30 degrees: world up with the view axis removed is the camera's up.
        PlaceCamera(Vector3f(30, 20, 30), Vector3f(30, 0, 0));
        renderer.Render(*camera, 30.0f, 0, 1.0f, true);
        up = BlockVector(renderer.GetProperties(DetailDatabase::kBillboardGrass), "_CameraUp");
        const double p = 30.0 * kPi / 180.0;
        // For a pitch of 30 degrees the up axis is (0, 0.866, 0.5).
        EXPECT_NEAR(0.0, up[0], 1e-5);
        EXPECT_NEAR(std::cos(p), up[1], 1e-5);
        EXPECT_NEAR(std::sin(p), up[2], 1e-5);
    }
}


// Drives an ImposterRenderTexture by itself. No terrain instance is added, so its pictures change
// just when the test calls UpdateImposters.
TEST_F(TerrainDrawGL, ImposterAtlasHoldsEachPrototypeInItsRectangleAndRedrawsOnATurn)
{
    Prepare();
    Texture2D& blue = FlatTexture(0, 0, 255);
    TerrainData& data = MakeTerrainData(17, 0, Vector3f(4, 10, 4), [](double, double) { return 0.0; }, blue);
    // Two prototypes, the quad 2 wide and 3 high: width 1.9 (1.9 times its widest reach), aspect
    // 1.9 / 3, so each takes 256 x 0.633 + 1 texels: 326 in all, nearest power of two 256.
    auto makeShader = [&](const std::string& text) {
        // The shader is entered in assets before it is parsed, so TearDown destroys it also when
        // the text is refused.
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        assets.push_back(shader);
        EXPECT_TRUE(shader->SetScriptText(text, true));
        return shader;
    };
    // The tree shader names its billboard shader through the script mapper.
    auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::ClassID, 0, kMemManager, kCreateAndRegister));
    SetGlobalManager(kScriptMapperSlot, mapper);
    struct MapperScope
    {
        ScriptMapper* mapper;
        ~MapperScope()
        {
            SetGlobalManager(kScriptMapperSlot, nullptr);
            DestroySingleObject(mapper);
        }
    } mapperScope{mapper};
    Shader* imposterShader = makeShader(kImposterShader);
    mapper->AddShader(imposterShader);
    std::string treeText = kTreeShader;
    treeText.replace(treeText.rfind("Fallback Off"), 12, "Dependency \"BillboardShader\" = \"Test/TreeImposter\"\n    Fallback Off");
    Shader* treeShader = makeShader(treeText);
    // Checked up front, because the imposter pictures depend on this link and a missing one would
    // otherwise show up much later as wrong pixels.
    ASSERT_EQ(imposterShader, treeShader->GetDependency("BillboardShader"));
    Mesh* quad = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    assets.push_back(quad);
    quad->ResetToDefaults();
    const Vector3f corners[4] = {Vector3f(-1, 0, 0), Vector3f(-1, 3, 0), Vector3f(1, 3, 0), Vector3f(1, 0, 0)};
    quad->SetVertices(corners, 4);
    const SInt32 triangles[6] = {0, 1, 2, 2, 3, 0};
    ASSERT_TRUE(quad->SetTrianglesFromScript(triangles, 6));
    quad->RecalculateBounds();
    ShaderPropertyName colorName;
    colorName.Init("_Color");
    const ColorRGBAf colours[2] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1)};
    // Two prototypes that differ in colour alone, red and green, so a pixel of the atlas tells
    // which picture it belongs to.
    for (const ColorRGBAf& colour : colours)
    {
        Corva::Material* bark = Corva::Material::CreateMaterial(*treeShader, 0);
        assets.push_back(bark);
        bark->SetColor(colorName.index, colour);
        Corva::GameObject& prefab = MakeObject("tree prefab", Vector3f(0, 0, 0));
        auto* filter =
            static_cast<MeshFilter*>(Object::Produce(MeshFilter::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        filter->ResetToDefaults();
        prefab.AddComponentInternal(*filter);
        filter->SetSharedMesh(PPtr<Mesh>(quad));
        auto* renderer =
            static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
        renderer->ResetToDefaults();
        prefab.AddComponentInternal(*renderer);
        renderer->SetMaterialCount(1);
        renderer->SetMaterialEntry(PPtr<Corva::Material>(bark), 0);
        TreePrototype prototype;
        prototype.prefab = PPtr<Corva::GameObject>(&prefab);
        data.GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    }
    data.OnAfterLoad(0);
    std::vector<TreePrototypeData>& prototypes = data.GetTreeDatabase().GetPrototypeData();
    ASSERT_EQ(2u, prototypes.size());
    ASSERT_NEAR(1.9f / 3.0f, prototypes[0].aspectRatio, 1e-6f);

    ImposterRenderTexture imposter(data.GetTreeDatabase());
    ASSERT_TRUE(imposter.IsEnabled());
    ASSERT_NE(nullptr, imposter.GetTexture());
    EXPECT_STREQ("Tree Imposter Texture", imposter.GetTexture()->GetName());
    EXPECT_EQ(256, imposter.GetWidth());
    EXPECT_EQ(256, imposter.GetTexture()->GetWidth());
    EXPECT_EQ(256, imposter.GetTexture()->GetHeight());
    EXPECT_FALSE(imposter.GetTexture()->GetMipMap()) << "no mip maps on the ES devices";
    ASSERT_NE(nullptr, imposter.GetCamera());
    // The imposter camera is disabled and its culling mask is 0, so it takes no part in the normal
    // camera loop and sees no scene objects.
    EXPECT_EQ(0u, imposter.GetCamera()->GetCullingMask());
    EXPECT_FALSE(imposter.GetCamera()->GetEnabled());
    EXPECT_STREQ("Imposter Camera", imposter.GetCamera()->GetGameObject()->GetName());

    auto readAtlas = [&]() {
        RenderTexture* atlas = imposter.GetTexture();
        // ReadbackImage reads from the active target, so the atlas is made active for the call and
        // released again afterwards.
        RenderTexture::SetActive(atlas);
        std::vector<UInt8> pixels(256u * 256u * 4u);
        ImageReference image(256, 256, 256 * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(image, 0, 0, 256, 256, 0, 0));
        RenderTexture::SetActive(nullptr);
        return pixels;
    };
    auto at = [](const std::vector<UInt8>& pixels, int x, int y) {
        const size_t i = ((size_t)y * 256u + (size_t)x) * 4u;
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    PlaceCamera(Vector3f(0, 5, -20), Vector3f(0, 0, 0));
    RenderFrame();
    EXPECT_FALSE(imposter.UpdateImposters(*camera)) << "the same texture stays";
    std::vector<UInt8> pixels = readAtlas();
    // The rectangles: share = 256 a / sum of (256 a + 1), each (offset + 1/256, 0, share - 2/256, 1).
    // Every column more than a texel from a rectangle's edge shows the prototype or the background
    // (0.2, 0.2, 0.2).
    const double a = 1.9 / 3.0, sum = 2.0 * (256.0 * a + 1.0), share = 256.0 * a / sum;
    // With a = 0.6333 the share is 162.13 / 326.27 = 0.4969. The first rectangle runs from 0.0039
    // to 0.4930 and the second from 0.5008 to 0.9900, which leaves two texels of background
    // between them.
    const double edges[2][2] = {{1.0 / 256.0, share - 1.0 / 256.0}, {share + 1.0 / 256.0, 2.0 * share - 1.0 / 256.0}};
    for (int i = 0; i < 2; ++i)
    {
        const Rectf& r = imposter.GetRects()[(size_t)i];
        EXPECT_NEAR(edges[i][0], r.x, 1e-6);
        EXPECT_NEAR(edges[i][1] - edges[i][0], r.width, 1e-6);
        EXPECT_EQ(0.0f, r.y);
        EXPECT_EQ(1.0f, r.height);
    }
    // The background of 0.2 is 51 out of 255.
    const std::vector<int> background{51, 51, 51};
    const std::vector<int> red{255, 0, 0}, green{0, 255, 0};
    int checked = 0;
    for (int x = 0; x < 256; ++x)
    {
        // The column's centre is compared with the edges, since that is the place a pixel is
        // sampled at.
        const double centre = (x + 0.5) / 256.0;
        const std::vector<int>* expected = &background;
        bool nearEdge = false;
        for (int i = 0; i < 2; ++i)
        {
            if (centre > edges[i][0] && centre < edges[i][1])
                expected = i == 0 ? &red : &green;
            // Columns within one texel of an edge may go either way by rounding and are skipped.
            // Two rectangles have four edges with at most two such columns each, so at least 248
            // of the 256 are still checked.
            nearEdge = nearEdge || std::fabs(centre - edges[i][0]) < 1.0 / 256 || std::fabs(centre - edges[i][1]) < 1.0 / 256;
        }
        if (nearEdge)
            continue;
        ++checked;
        for (int y : {2, 128, 253})
        {
            EXPECT_EQ(*expected, at(pixels, x, y)) << "column " << x << " row " << y;
        }
    }
    EXPECT_GT(checked, 240);

    // A new colour reaches the atlas only when the camera turns by 0.1 degree or more.
    prototypes[0].colors[0] = ColorRGBAf(0, 0, 1, 1);
    PlaceCamera(Vector3f(0, 5, -20), Vector3f(0, 0.05f, 0));
    imposter.UpdateImposters(*camera);
    EXPECT_EQ(red, at(readAtlas(), 64, 128)) << "0.05 degree keeps the pictures";
    // The turn is measured from the angle the pictures were drawn at.
    PlaceCamera(Vector3f(0, 5, -20), Vector3f(0, 0.2f, 0));
    imposter.UpdateImposters(*camera);
    EXPECT_EQ((std::vector<int>{0, 0, 255}), at(readAtlas(), 64, 128)) << "0.2 degree draws them again";
    // The imposter camera turned with the rendering camera: its right axis is the camera's.
    const Vector3f right = camera->GetGameObject()->GetTransform()->TransformDirection(Vector3f(1, 0, 0));
    // Elements 0 and 2 are x and z of the right axis. The y is left out, as a turn about the
    // vertical keeps it at 0.
    EXPECT_NEAR(right.x, imposter.GetCameraMatrix().m_Data[0], 1e-5f);
    EXPECT_NEAR(right.z, imposter.GetCameraMatrix().m_Data[2], 1e-5f);
}
