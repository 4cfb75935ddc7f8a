// Dispatch's lists from real mesh renderers: one entry per material slot, split at queue 2500,
// with their subset and subshader indices, queues and sort values; the renderables' invocation
// points, the per-object scale and LOD-fade keyword, the wireframe state and the bounded list of
// temporary textures.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using RenderLoopTesting::TestScene;

namespace
{
// The caller writes the quotes inside the tags itself, so "\"Queue\"=\"Geometry\"" arrives as Tags
// { "Queue"="Geometry" }. One flat-colour pass is enough, because the tests here read lists and
// never pixels.
std::string ShaderWithTags(const std::string& name, const std::string& tags)
{
    return "Shader \"" + name + "\" { SubShader { Tags { " + tags + " } Pass { Color (1,1,1,1) } } }";
}

// Gives each test its own scene, render manager and camera. A test fills a CullResults, dispatches
// it through the camera's loop and then reads the two lists, which stay filled after the call.
class RenderLoopDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = std::make_unique<TestScene>();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        camera = &scene->MakeCamera("camera", Vector3f(0, 0, 0));
    }
    void TearDown() override
    {
        // The camera was made after the render manager came up, so the scene goes first and its
        // objects are destroyed while that manager still exists.
        scene.reset();
        DestroyRenderManager();
    }
    RenderLoop& Loop() { return camera->GetRenderLoop(); }
    void Dispatch(CullResults& results) { RenderLoop::Dispatch(Loop(), 1, results, false); }
    // Returns the loop's own container and no copy, so the reference shows whatever the latest
    // dispatch left in it. The capacity test depends on that.
    const RenderObjectDataContainer& Opaque() { return Loop().objectLists[kRenderLoopOpaqueList]; }
    const RenderObjectDataContainer& Transparent() { return Loop().objectLists[kRenderLoopTransparentList]; }

    std::unique_ptr<TestScene> scene;
    // Points at a camera the scene made. It must not be used once the scene is reset.
    Camera* camera = nullptr;
};
} // namespace

TEST_F(RenderLoopDispatch, EachMaterialSlotIsOneEntryInTheListOfItsQueue)
{
    Shader& plain = scene->MakeShader(ShaderWithTags("Test/Plain", "\"Queue\"=\"Geometry\""));
    Shader& glass = scene->MakeShader(ShaderWithTags("Test/Glass", "\"Queue\"=\"Transparent\""));
    Corva::Material& atLimit = scene->MakeMaterial(plain);
    // 2500 is the last queue that belongs to the opaque list and 2501 the first that belongs to
    // the transparent one, so these two materials of one shader pin the split from both sides.
    atLimit.SetCustomRenderQueue(2500);
    Corva::Material& pastLimit = scene->MakeMaterial(plain);
    pastLimit.SetCustomRenderQueue(2501);
    Corva::Material& byShader = scene->MakeMaterial(glass);
    Corva::Material& customUnderTransparentShader = scene->MakeMaterial(glass);
    // The material's own queue wins over its shader's: 1000 under a Transparent shader has to land
    // in the opaque list.
    customUnderTransparentShader.SetCustomRenderQueue(1000);
    // The null slot has to yield an entry too, with the default material. Dropping it would shift
    // what the later slots are paired with.
    MeshRenderer& renderer = scene->MakeRenderer(
        "five slots", Vector3f(0, 0, 5), {&atLimit, &pastLimit, nullptr, &byShader, &customUnderTransparentShader});
    // Subsets that differ from the slot numbers, as a static batch leaves them.
    const int subsets[5] = {4, 3, 0, 2, 1};
    for (int i = 0; i < 5; ++i)
        renderer.SetSubsetIndex(i, (UInt32)subsets[i]);
    renderer.SetSortingOrder(-3);
    // The key is rebuilt after the order was set, so that the dispatch copies a key with -3 in it.
    renderer.UpdateSortingKey();

    CullResults results;
    TestScene::FillNodes(results, {&renderer});
    Dispatch(results);

    Corva::Material* defaultMaterial = Corva::Material::GetDefaultMaterial();
    ASSERT_NE(defaultMaterial, nullptr);
    struct Expected
    {
        int slot;
        Corva::Material* material;
        int queue;
        bool transparent;
    };
    const Expected expected[] = {{0, &atLimit, 2500, false},
                                 {1, &pastLimit, 2501, true},
                                 // The error shader behind the default material sets no queue: 2000.
                                 {2, defaultMaterial, 2000, false},
                                 {3, &byShader, 3000, true},
                                 {4, &customUnderTransparentShader, 1000, false}};
    // The sizes are asserted before the loop indexes the lists. 3 + 2 accounts for the five slots,
    // so none was lost or entered twice.
    ASSERT_EQ(3u, Opaque().size());
    ASSERT_EQ(2u, Transparent().size());
    // One read position per list, indexed by the transparent flag: 0 for opaque, 1 for
    // transparent. Walking slots 0 to 4 therefore reads opaque 0, transparent 0, opaque 1,
    // transparent 1, opaque 2, which also proves that each list keeps the slot order.
    size_t next[2] = {0, 0};
    for (const Expected& e : expected)
    {
        const RenderObjectDataContainer& list = e.transparent ? Transparent() : Opaque();
        const RenderObjectData& entry = list[next[e.transparent]++];
        SCOPED_TRACE("slot " + std::to_string(e.slot));
        EXPECT_EQ(e.slot, entry.materialIndex);
        EXPECT_EQ(e.material, entry.material);
        EXPECT_EQ(e.queue, entry.queue);
        // Slot 0 must carry subset 4 and slot 1 subset 3. An entry that reused the slot number as
        // its subset would fail here.
        EXPECT_EQ(subsets[e.slot], entry.subsetIndex);
        // With no replacement shader in the results no subshader is picked in advance, which the
        // entry records as -1.
        EXPECT_EQ(-1, entry.subShaderIndex);
        EXPECT_EQ(e.material->GetShader(), entry.shader);
        EXPECT_EQ(255, entry.lightmapIndex);
        // The entry points into the results' node array, so the results have to outlive any
        // reading of the list through visibleNode.
        EXPECT_EQ(&results.nodes[0], entry.visibleNode);
        // Order -3 in the high half as a signed 16-bit number, layer 0 in the low half.
        EXPECT_EQ(0xFFFD0000u, entry.sortingKey);
    }
    // The loop holds the results only while it dispatches.
    EXPECT_EQ(nullptr, Loop().cullResults);
}

// With a tag given, a material gets an entry when a subshader of the replacement has the same
// value for that tag. The index of that subshader and its queue go into the entry, and a material
// without a match is left out.
TEST_F(RenderLoopDispatch, AReplacementShaderPicksTheSubshaderWithTheMaterialsTagValue)
{
    // The subshaders are numbered in the order written: Opaque 0, Cutout 1, Overlay 2. None is for
    // "Transparent", so the glass material finds no match, and neither does the one without a
    // RenderType.
    Shader& replacement = scene->MakeShader(R"(Shader "Test/Replacement" {
        SubShader { Tags { "RenderType"="Opaque" "Queue"="Geometry+10" } Pass { Color (1,1,1,1) } }
        SubShader { Tags { "RenderType"="Cutout" "Queue"="AlphaTest+1" } Pass { Color (0,0,1,1) } }
        SubShader { Tags { "RenderType"="Overlay" "Queue"="Overlay" } Pass { Color (0,1,0,1) } } })");
    Corva::Material& opaque =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/O", "\"RenderType\"=\"Opaque\"")));
    Corva::Material& cutout =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/C", "\"RenderType\"=\"Cutout\"")));
    Corva::Material& glass =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/T", "\"RenderType\"=\"Transparent\"")));
    Corva::Material& untagged =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/U", "\"Queue\"=\"Geometry\"")));
    Corva::Material& overlayFixed =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/V", "\"RenderType\"=\"Overlay\"")));
    overlayFixed.SetCustomRenderQueue(1500);
    MeshRenderer& renderer =
        scene->MakeRenderer("tagged", Vector3f(0, 0, 5), {&opaque, &cutout, &glass, &untagged, &overlayFixed});

    struct Row
    {
        Corva::Material* material;
        int slot, subShader, queue;
    };
    // AlphaTest+1 is 2451, still within 2500, and the custom 1500 hides the Overlay queue of 4000,
    // so both cases expect an empty transparent list.
    struct Case
    {
        const char* what;
        bool withTag;
        std::vector<Row> opaque, transparent;
    };
    // Queues: Geometry+10 = 2010, AlphaTest+1 = 2451, Overlay = 4000; a custom queue wins over them.
    const Case cases[] = {
        {"RenderType tag", true, {{&opaque, 0, 0, 2010}, {&cutout, 1, 1, 2451}, {&overlayFixed, 4, 2, 1500}}, {}},
        {"no tag: the first subshader for all",
         false,
         {{&opaque, 0, 0, 2010},
          {&cutout, 1, 0, 2010},
          {&glass, 2, 0, 2010},
          {&untagged, 3, 0, 2010},
          {&overlayFixed, 4, 0, 1500}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CullResults results;
        TestScene::FillNodes(results, {&renderer});
        results.replacement.shader = &replacement;
        results.replacement.tagPresent = c.withTag;
        // The tag ID is filled in for the case without a tag as well, which shows that tagPresent
        // decides and not the ID.
        results.replacement.tagID = Lumacrest::GetShaderTagID("RenderType");
        Dispatch(results);
        // Three entries with the tag against five without it. Checking the count first keeps the
        // index below within the list.
        ASSERT_EQ(c.opaque.size(), Opaque().size());
        ASSERT_EQ(c.transparent.size(), Transparent().size());
        for (size_t i = 0; i < c.opaque.size(); ++i)
        {
            const RenderObjectData& entry = Opaque()[i];
            EXPECT_EQ(c.opaque[i].material, entry.material) << i;
            EXPECT_EQ(c.opaque[i].slot, entry.materialIndex) << i;
            EXPECT_EQ(c.opaque[i].subShader, entry.subShaderIndex) << i;
            EXPECT_EQ(c.opaque[i].queue, entry.queue) << i;
            // The entry names the replacement and not the material's own shader, although it still
            // keeps the material.
            EXPECT_EQ(&replacement, entry.shader) << i;
        }
    }

    // The Overlay subshader's own queue puts an entry without a custom queue into the transparent list.
    overlayFixed.SetCustomRenderQueue(-1);
    CullResults results;
    TestScene::FillNodes(results, {&renderer});
    results.replacement.shader = &replacement;
    results.replacement.tagPresent = true;
    results.replacement.tagID = Lumacrest::GetShaderTagID("RenderType");
    Dispatch(results);
    // Opaque at 2010 and cutout at 2451 stay on the other side of 2500. Setting the custom queue
    // to -1 took it away, so the overlay slot falls back to the subshader's 4000 and is alone in
    // this list.
    ASSERT_EQ(1u, Transparent().size());
    EXPECT_EQ(4000, Transparent()[0].queue);
    EXPECT_EQ(2, Transparent()[0].subShaderIndex);
}

// Mode 0 follows the projection: squared distance for a perspective camera, view-space z for an
// orthographic one. Mode 1 forces the squared distance and mode 2 the view-space z, whatever the
// projection.
TEST_F(RenderLoopDispatch, SortValuesFollowTheCamerasDistanceRule)
{
    Corva::Material& material =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/P", "\"Queue\"=\"Geometry\"")));
    // Eye and centre differ by 2, 2 and 15. The squared distance is 4 + 4 + 225 = 233 while the
    // depth is 15, so the two rules cannot be mistaken for each other.
    const Vector3f eye(1, 2, -5);
    camera->GetGameObject()->GetTransform()->SetPosition(eye);
    // The transform was moved directly, so the camera is told of it here, before the dispatch
    // works out distances from it.
    camera->OnTransformChanged();
    const Vector3f centre(3, 4, 10);
    MeshRenderer& renderer = scene->MakeRenderer("node", centre, {&material});
    // The camera looks down +z unrotated: view-space z is the world distance along -z.
    const double viewZ = -((double)centre.z - eye.z);
    // Negated like view-space z, so that under either rule an object farther away has the smaller
    // value.
    const double squared =
        -(std::pow(centre.x - eye.x, 2.0) + std::pow(centre.y - eye.y, 2.0) + std::pow(centre.z - eye.z, 2.0));
    // Checks the test's own arithmetic. These are small whole numbers, exact in a double.
    ASSERT_DOUBLE_EQ(-15.0, viewZ);
    ASSERT_DOUBLE_EQ(-233.0, squared);
    struct Case
    {
        bool orthographic;
        int sortMode;
        double distance;
    };
    // The six pairs of projection and mode. Their order mixes both, so a rule kept over from the
    // case before would show.
    const Case cases[] = {{false, 0, squared}, {true, 0, viewZ},    {true, 1, squared},
                          {false, 2, viewZ},   {false, 1, squared}, {true, 2, viewZ}};
    for (const Case& c : cases)
    {
        camera->SetOrthographic(c.orthographic);
        camera->SetTransparencySortMode(c.sortMode);
        CullResults results;
        TestScene::FillNodes(results, {&renderer});
        Dispatch(results);
        ASSERT_EQ(1u, Opaque().size());
        EXPECT_FLOAT_EQ((float)c.distance, Opaque()[0].distance)
            << "ortho " << c.orthographic << " mode " << c.sortMode;
        // This value is the plain depth, +15, and does not change with the sort rule.
        EXPECT_FLOAT_EQ((float)-viewZ, Opaque()[0].distanceAlongView) << "ortho " << c.orthographic;
    }
}

// The inverse of a zero scale is infinite. Such a node is skipped with its whole set of slots, and
// so is one with NaN. The largest finite float still counts as drawable.
TEST_F(RenderLoopDispatch, NodesWithoutAFiniteInverseScaleOrWithoutMaterialsGiveNoEntries)
{
    Corva::Material& material =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/P", "\"Queue\"=\"Geometry\"")));
    // Two slots give two entries, so a node that was only partly skipped would leave a count of 1.
    MeshRenderer& drawn = scene->MakeRenderer("drawn", Vector3f(0, 0, 5), {&material, &material});
    MeshRenderer& none = scene->MakeRenderer("no slots", Vector3f(0, 0, 5), {});
    struct Case
    {
        float invScale;
        size_t entries;
    };
    const Case cases[] = {{1.0f, 2},
                          {0.25f, 2},
                          {std::numeric_limits<float>::infinity(), 0},
                          {-std::numeric_limits<float>::infinity(), 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::max(), 2}};
    for (const Case& c : cases)
    {
        CullResults results;
        TestScene::FillNodes(results, {&drawn, &none});
        // FillNodes keeps the order of its list, so node 0 belongs to "drawn". The renderer
        // without slots adds nothing in any of the cases.
        results.nodes[0].invScale = c.invScale;
        Dispatch(results);
        EXPECT_EQ(c.entries, Opaque().size()) << c.invScale;
        EXPECT_TRUE(Transparent().empty());
    }
}

// A second dispatch replaces the entries of the first but goes on using the same memory, so a
// smaller frame does not have to allocate.
TEST_F(RenderLoopDispatch, ListsAreEmptiedForEachCameraAndKeepTheirCapacity)
{
    Corva::Material& material =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/P", "\"Queue\"=\"Geometry\"")));
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 6; ++i)
        renderers.push_back(
            &scene->MakeRenderer(("r" + std::to_string(i)).c_str(), Vector3f(0, 0, 5.0f + i), {&material}));
    CullResults many;
    TestScene::FillNodes(many, renderers);
    Dispatch(many);
    ASSERT_EQ(6u, Opaque().size());
    // Both are taken before the second dispatch. An equal capacity alone would not rule out a new
    // block of the same size, so the address is compared too.
    const size_t capacity = Opaque().capacity();
    const RenderObjectData* storage = Opaque().data();
    CullResults few;
    TestScene::FillNodes(few, {renderers[2]});
    Dispatch(few);
    ASSERT_EQ(1u, Opaque().size());
    // The entry must come from the second results. One left over from the first would point at the
    // node of another renderer.
    EXPECT_EQ(renderers[2], (MeshRenderer*)Opaque()[0].visibleNode->renderer);
    EXPECT_EQ(capacity, Opaque().capacity());
    EXPECT_EQ(storage, Opaque().data());
}

namespace
{
// Reports a set wireframe state and records every change.
class WireframeDevice : public NullGfxDevice
{
public:
    void SetWireframe(bool enable) override
    {
        wireframe = enable;
        calls.push_back(enable);
    }
    bool GetWireframe() const override { return wireframe; }
    // Public so that a test can set the starting state directly, which leaves no trace in the list
    // of calls.
    bool wireframe = false;
    std::vector<bool> calls;
};
} // namespace

TEST_F(RenderLoopDispatch, TheWireframeStateIsPutBackAsItWasFound)
{
    Corva::Material& material =
        scene->MakeMaterial(scene->MakeShader(ShaderWithTags("Test/P", "\"Queue\"=\"Geometry\"")));
    MeshRenderer& renderer = scene->MakeRenderer("r", Vector3f(0, 0, 5), {&material});
    // Ending with wireframe off would satisfy the false case alone. Starting from true shows that
    // the state found is really put back.
    for (bool state : {true, false})
    {
        WireframeDevice device;
        device.wireframe = state;
        SetGfxDevice(&device);
        CullResults results;
        TestScene::FillNodes(results, {&renderer});
        Dispatch(results);
        // The device lives on the stack of this loop, so the global pointer is taken off it before
        // it goes out of scope.
        SetGfxDevice(nullptr);
        // back() needs a non-empty list, and a dispatch that never touched the state would prove
        // nothing about restoring it.
        ASSERT_FALSE(device.calls.empty()) << state;
        EXPECT_EQ(state, device.calls.back()) << state;
        EXPECT_EQ(state, device.wireframe);
    }
}

TEST_F(RenderLoopDispatch, LODFadeOtherThanFullSwitchesTheFadeKeywordOn)
{
    const int keyword = ShaderKeywordMap::Create("ENABLE_LOD_FADE");
    GfxDevice& device = GetGfxDevice();
    // 0.999 comes again at the end, after values that fade, to show that the keyword is switched
    // off again and not merely left alone. 0.9989 shows that there is no tolerance around it.
    struct Case
    {
        float fade;
        bool enabled;
    };
    // 0.999 is "fully faded in" exactly, as a float; anything else, 0 and 1 included, fades.
    const Case cases[] = {{0.999f, false}, {0.5f, true}, {0.0f, true}, {1.0f, true}, {0.9989f, true}, {0.999f, false}};
    for (const Case& c : cases)
    {
        SetupObjectScaleAndFade(device, c.fade, 0.25f);
        EXPECT_EQ(c.enabled, g_ShaderKeywords.IsEnabled(keyword)) << c.fade;
        // The fade lands in z and the scale in w of the device's built-in vector, with x and y at
        // zero.
        const Vector4f& scale = device.GetBuiltinParamValues().GetWritableScale();
        EXPECT_EQ(0.0f, scale.x);
        EXPECT_EQ(0.0f, scale.y);
        EXPECT_EQ(c.fade, scale.z);
        EXPECT_EQ(0.25f, scale.w);
    }
}

namespace
{
// Writes its name into a log shared with the test and remembers which results it was given. It
// holds the log by reference, so the log must outlive it.
struct RecordingRenderable : Renderable
{
    RecordingRenderable(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void RenderRenderable(const CullResults& results) override
    {
        log.push_back(name);
        seen = &results;
    }
    std::vector<std::string>& log;
    std::string name;
    const CullResults* seen = nullptr;
};

// A pass of objects of the given queues, drawn as every loop applies the rule.
std::vector<std::string> RunPass(RenderLoop& loop, int start, int end, const std::vector<int>& queues,
                                 std::vector<std::string>& log)
{
    // The renderables append to this same vector, which is why their names and the draws end up in
    // one sequence.
    log.clear();
    loop.queueRangeStart = start;
    loop.queueRangeEnd = end;
    ResetRenderables(loop);
    for (int queue : queues)
    {
        // The comparison is strict, so a second object of the same queue does not invoke again.
        // With 2600, 4600, 4600 the first 4600 brings "halo 3000" and "late 4500", the second
        // brings nothing.
        if (queue > loop.lastRenderableQueue)
            InvokeRenderables(loop, queue);
        log.push_back("draw " + std::to_string(queue));
    }
    // Covers renderables of this pass that lie past its last object, and a pass with no objects at
    // all.
    InvokeRemainingRenderables(loop);
    return log;
}
} // namespace

TEST_F(RenderLoopDispatch, RenderablesRunOnceBeforeTheFirstObjectOfTheirQueueWithinTheirPass)
{
    std::vector<std::string> log;
    RecordingRenderable halo(log, "halo 3000"), early(log, "early 2000"), late(log, "late 4500");
    RenderManager& manager = GetRenderManager();
    // Registered as 3000, 4500, 2000 on purpose out of queue order. The expected logs still have
    // them in queue order.
    manager.AddCustomRenderer(3000, &halo);
    manager.AddCustomRenderer(4500, &late);
    manager.AddCustomRenderer(2000, &early);
    CullResults results;
    RenderLoop& loop = Loop();
    // No dispatch is running here, so the test supplies the results that the loop hands to its
    // renderables, and takes them away again below.
    loop.cullResults = &results;
    loop.skipRenderables = false;

    // The two passes meet at 2501, as the lists do. "early 2000" therefore never shows up in a
    // transparent case, nor the other two in an opaque one.
    struct Case
    {
        const char* what;
        int start, end;
        std::vector<int> queues;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"transparent 2800 3000 3100",
         2501,
         5000,
         {2800, 3000, 3100},
         {"draw 2800", "halo 3000", "draw 3000", "draw 3100", "late 4500"}},
        {"transparent with nothing drawn", 2501, 5000, {}, {"halo 3000", "late 4500"}},
        {"transparent past both",
         2501,
         5000,
         {2600, 4600, 4600},
         {"draw 2600", "halo 3000", "late 4500", "draw 4600", "draw 4600"}},
        {"opaque 1000 2450", 0, 2501, {1000, 2450}, {"draw 1000", "early 2000", "draw 2450"}},
        {"opaque at 2000 exactly", 0, 2501, {2000, 2000}, {"early 2000", "draw 2000", "draw 2000"}},
        {"opaque with nothing drawn", 0, 2501, {}, {"early 2000"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RunPass(loop, c.start, c.end, c.queues, log)) << c.what;
    EXPECT_EQ(&results, halo.seen);

    // With the flag set the draws stay as they are and no renderable runs, not even at the end of
    // the pass.
    loop.skipRenderables = true;
    EXPECT_EQ((std::vector<std::string>{"draw 2800", "draw 3000"}), RunPass(loop, 2501, 5000, {2800, 3000}, log));
    loop.skipRenderables = false;
    loop.cullResults = nullptr;
    // The renderables are locals, while the manager lives until TearDown, so each is unregistered
    // before it is destroyed.
    manager.RemoveCustomRenderer(&halo);
    manager.RemoveCustomRenderer(&late);
    manager.RemoveCustomRenderer(&early);
}

namespace
{
// Adds the pool of temporary textures to the fixture. It is made after the base set-up and deleted
// before the base tear-down.
class RenderLoopTemporaries : public RenderLoopDispatch
{
protected:
    void SetUp() override
    {
        RenderLoopDispatch::SetUp();
        CreateRenderBufferManager();
    }
    void TearDown() override
    {
        DeleteRenderBufferManager();
        RenderLoopDispatch::TearDown();
    }
};
} // namespace

TEST_F(RenderLoopTemporaries, ANinthTextureIsRefusedAndGoesBackToThePoolAtOnce)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderLoop& loop = Loop();
    std::vector<RenderTexture*> textures;
    for (int i = 0; i < kRenderLoopMaxTemporaries + 1; ++i)
    {
        // Nine requests, 16 to 24 wide, held at the same time so that the pool cannot hand out one
        // texture twice.
        textures.push_back(pool.GetTempBuffer(16 + i, 16, 0, 0, 0, 1, 1));
        ASSERT_NE(textures.back(), nullptr);
    }
    ASSERT_EQ(9, pool.GetTakenCount());
    {
        CoreTesting::LogCapture log;
        for (int i = 0; i < kRenderLoopMaxTemporaries; ++i)
            RenderLoop::AddTemporary(loop, textures[(size_t)i]);
        EXPECT_TRUE(log.Lines().empty());
        // The list holds eight. The ninth call logs one line that names the texture and gives the
        // texture back to the pool.
        RenderLoop::AddTemporary(loop, textures[8]);
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("temporary texture list full")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(textures[8]->GetName())) << lines[0];
    }
    EXPECT_EQ(8, loop.temporaryCount);
    // 9 taken less the refused one leaves 8 taken and 1 free.
    EXPECT_EQ(8, pool.GetTakenCount());
    EXPECT_EQ(1, pool.GetFreeCount());
    for (int i = 0; i < kRenderLoopMaxTemporaries; ++i)
        EXPECT_EQ(textures[(size_t)i], loop.temporaries[i]) << i;

    RenderLoop::ReleaseTemporaries(loop);
    EXPECT_EQ(0, loop.temporaryCount);
    EXPECT_EQ(0, pool.GetTakenCount());
    // 8 released here and 1 given back earlier make 9, so the refused texture was not returned a
    // second time.
    EXPECT_EQ(9, pool.GetFreeCount());
}

// The results are empty, so no draw can account for the change: the dispatch itself clears the
// list of temporaries.
TEST_F(RenderLoopTemporaries, ADispatchGivesBackWhatAnEarlierRenderLeftListed)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderLoop::AddTemporary(Loop(), pool.GetTempBuffer(32, 32, 0, 0, 0, 1, 1));
    ASSERT_EQ(1, pool.GetTakenCount());
    CullResults results;
    Dispatch(results);
    EXPECT_EQ(0, Loop().temporaryCount);
    EXPECT_EQ(0, pool.GetTakenCount());
}
