// The forward loop's decisions that need no device: which passes draw, the final draw order of
// (object, pass) pairs in opaque and transparent lists, and when two draw states are one batch.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/RenderLoops/ForwardDrawState.h"
#include "Runtime/Camera/RenderLoops/ForwardPassEntry.h"
#include "Runtime/Camera/RenderLoops/ForwardPassFilter.h"
#include "Runtime/Camera/RenderLoops/ForwardSort.h"
#include "Runtime/Camera/RenderLoops/Tests/LoopOrderTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace Lumacrest;

// Feeds each row straight into the pass filter. Without the vertex fallback, Always and
// ForwardBase draw and ForwardAdd needs an additional light; with it, Always stays and exactly one
// of the three vertex modes fits the object's lightmap state.
TEST(ForwardPassFilter, LightModesByFallbackLightmapAndOptions)
{
    // One bit of the option masks: a pass that requires it is refused unless the supported mask
    // has it too, and that refusal holds even for an Always pass in the fallback.
    constexpr uint32_t kSoft = 1;
    struct Case
    {
        // The rows below fill these members by position, so reordering them would silently change
        // what the rows mean.
        const char* what;
        uint32_t supported, required;
        int lightMode;
        bool lightmapped, preferRGBM, vertexFallback, hasAdditional;
        bool expected;
    };
    const Case cases[] = {
        {"always", 0, 0, kLightModeAlways, false, false, false, false, true},
        {"base", 0, 0, kLightModeForwardBase, false, false, false, false, true},
        {"add without additional lights", 0, 0, kLightModeForwardAdd, false, false, false, false, false},
        {"add with an additional light", 0, 0, kLightModeForwardAdd, false, false, false, true, true},
        {"vertex without fallback", 0, 0, kLightModeVertex, false, false, false, true, false},
        {"prepass base", 0, 0, kLightModePrepassBase, false, false, false, true, false},
        {"shadow caster", 0, 0, kLightModeShadowCaster, false, false, false, true, false},
        {"soft vegetation required, off", 0, kSoft, kLightModeForwardBase, false, false, false, false, false},
        {"soft vegetation required, on", kSoft, kSoft, kLightModeForwardBase, false, false, false, false, true},
        {"soft vegetation required, off, fallback", 0, kSoft, kLightModeAlways, false, false, true, false, false},
        {"fallback always", 0, 0, kLightModeAlways, true, true, true, false, true},
        {"fallback vertex unlightmapped", 0, 0, kLightModeVertex, false, false, true, false, true},
        {"fallback vertex lightmapped", 0, 0, kLightModeVertex, true, false, true, false, false},
        {"fallback vertexlm lightmapped", 0, 0, kLightModeVertexLM, true, false, true, false, true},
        {"fallback vertexlm lightmapped, prefer RGBM", 0, 0, kLightModeVertexLM, true, true, true, false, false},
        {"fallback vertexlm unlightmapped", 0, 0, kLightModeVertexLM, false, false, true, false, false},
        {"fallback rgbm lightmapped, prefer RGBM", 0, 0, kLightModeVertexLMRGBM, true, true, true, false, true},
        {"fallback rgbm lightmapped", 0, 0, kLightModeVertexLMRGBM, true, false, true, false, false},
        {"fallback base", 0, 0, kLightModeForwardBase, false, false, true, true, false},
        {"fallback add", 0, 0, kLightModeForwardAdd, false, false, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldRenderForwardPass(c.supported, c.required, c.lightMode, c.lightmapped, c.preferRGBM,
                                          c.vertexFallback, c.hasAdditional),
                  c.expected)
            << c.what;
}

namespace
{
using namespace LoopOrderTesting;

// Adapter that lets the shared sort fixture build, sort and read back forward pass entries without
// knowing their layout.
struct ForwardOrder
{
    using Entry = ForwardPassEntry;
    static Entry Make(int object, int pass, bool first)
    {
        // The light mode is the same for each entry and the many-passes bit stays clear, so
        // neither can decide an order. The word keeps the pass in its low bits, the mode from bit
        // 8 and the first-pass flag in bit 24: pass 2 marked first is 2 | mode << 8 | 1 << 24.
        return ForwardPassEntry{object, MakeForwardPassWord(pass, kLightModeForwardBase, first, false)};
    }
    static void Sort(dynamic_array<Entry>& entries, const RenderObjectData* objects, bool opaque)
    {
        SortForwardPassEntries(entries, objects, opaque);
    }
    static int PassIndex(uint32_t word) { return GetForwardPassIndex(word); }
};
using ForwardSortTest = LoopSortTest<ForwardOrder>;
} // namespace

// Items differ from the default in the fields under test, so the earlier sort keys tie and the
// intended one decides. An expected triple is the object's index in the case's list, the pass
// index and the first-pass flag, in draw order.
TEST_F(ForwardSortTest, OpaqueOrder)
{
    Item lm3, lm254, lm255;
    lm3.lightmap = 3;
    lm254.lightmap = 254;
    lm255.lightmap = 255;
    Item batch5, batch2, batch0;
    batch5.staticBatch = 5;
    batch2.staticBatch = 2;
    // The batched pair sets material index against distance: material 1 is nearer (-1) and must
    // come before material 0 (-9), which shows that the index is not compared inside a static
    // batch. In the unbatched pair, index 0 comes first.
    Item unbatchedMaterial1, unbatchedMaterial0, batchedMaterial1Near, batchedMaterial0Far;
    unbatchedMaterial1.materialIndex = 1;
    batchedMaterial1Near.staticBatch = batchedMaterial0Far.staticBatch = 3;
    batchedMaterial1Near.materialIndex = 1;
    batchedMaterial1Near.distance = -1;
    batchedMaterial0Far.distance = -9;
    // Shader and material disagree in the first two: comparing materials first would put
    // shader1Material0 ahead of shader0Material1, while the expected order puts it last.
    Item shader0Material1, shader1Material0, shader0Material0;
    shader0Material1.shader = 0;
    shader0Material1.material = 1;
    shader1Material0.shader = 1;
    shader1Material0.material = 0;
    shader0Material0.shader = 0;
    shader0Material0.material = 0;
    // The two near items tie on distance, leaving the object index to decide. The near object's
    // pass 2 still comes after the far object's pass 0, although it is marked first too, so pass
    // index outranks distance.
    Item near1, near2, far;
    near1.distance = near2.distance = -1;
    far.distance = -9;

    // In the signed case, layer -2 leads despite queue 4000, then layer 0 with order -1, then
    // order 5 with queues 2000 and 3000, and layer 1 ends the list despite queue 1000. An unsigned
    // comparison would move the negative values to the end.
    const std::vector<OrderCase> cases = {
        {"sorting layer, then sorting order, then queue, all signed",
         {With(1, 0, 1000), With(0, 5, 3000), With(0, 5, 2000), With(0, -1, 2500), With(-2, 7, 4000)},
         {{4, 0, true}, {3, 0, true}, {2, 0, true}, {1, 0, true}, {0, 0, true}}},
        {"first passes of every object before the second passes",
         {Item(), Item()},
         {{0, 0, true}, {1, 0, true}, {0, 1, false}, {1, 1, false}}},
        {"lightmap index ascending", {lm255, lm3, lm254}, {{1, 0, true}, {2, 0, true}, {0, 0, true}}},
        {"static batch 5 before 2 before none", {batch0, batch2, batch5}, {{2, 0, true}, {1, 0, true}, {0, 0, true}}},
        {"material index only without a static batch",
         {unbatchedMaterial1, unbatchedMaterial0, batchedMaterial1Near, batchedMaterial0Far},
         {{2, 0, true}, {3, 0, true}, {1, 0, true}, {0, 0, true}}},
        {"shader instance ID, then material instance ID",
         {shader1Material0, shader0Material1, shader0Material0},
         {{2, 0, true}, {1, 0, true}, {0, 0, true}}},
        {"pass index, then nearest first, then object index",
         {far, near2, near1},
         {{1, 0, true}, {2, 0, true}, {0, 0, true}, {1, 2, true}}},
    };
    RunCases(*this, cases, true);
}

// Blending needs what lies behind to be drawn first, so here distance comes right after the queue
// and ahead of the first-pass flag, lightmap and batch.
TEST_F(ForwardSortTest, TransparentOrder)
{
    // View-space values: -100 is farther than -4. The far object's second pass is expected before
    // the near object's first pass, the reverse of what the opaque order gives.
    Item far, near;
    far.queue = near.queue = 3000;
    far.distance = -100;
    near.distance = -4;
    // Near but in queue 2600, so it must be drawn before the far item in queue 3000.
    Item nearLowQueue = near;
    nearLowQueue.queue = 2600;
    // Copies of far share queue and distance, which leaves the order to the remaining keys.
    Item lm3 = far, batch5 = far, plain = far;
    lm3.lightmap = 3;
    batch5.staticBatch = 5;
    Item material1 = far, material0 = far;
    material1.materialIndex = 1;

    // In the last case, objects 0 and 4 are alike, so their pass 0 entries go by object index.
    // Object 4's pass 1 comes before object 3's pass 0 because material index 0 outranks the pass,
    // and object 0's pass 1 ends the list because it alone is not a first pass.
    const std::vector<OrderCase> cases = {
        {"farthest first, before the first-pass flag",
         {near, far}, {{1, 1, false}, {0, 0, true}}},
        {"queue before distance", {far, nearLowQueue}, {{1, 0, true}, {0, 0, true}}},
        {"at one distance: first pass, lightmap, static batch descending, material index, pass, object",
         {plain, lm3, batch5, material1, material0},
         {{1, 0, true}, {2, 0, true}, {0, 0, true}, {4, 0, true}, {4, 1, true}, {3, 0, true}, {0, 1, false}}},
    };
    RunCases(*this, cases, false);
}

namespace
{
// A light block followed by its light pointers, as the selection lays them out.
struct BlockWithLights
{
    // Must stay the first member with the pointers directly behind it, since a state is handed the
    // address of the block alone.
    ForwardLightsBlock block;
    const ActiveLight* lights[2];
};

BlockWithLights MakeBlock(const ActiveLight* main, const ActiveLight* add, float fade)
{
    BlockWithLights b;
    // Clears padding and unset coefficients as well, so blocks made from equal arguments start
    // from equal bytes; the second light pointer stays null.
    std::memset(&b, 0, sizeof(b));
    for (int i = 0; i < 9; ++i)
        b.block.sh[i][0] = 0.1f * (float)i;
    b.block.mainLight = main;
    // One additional light, matching the single pointer stored in lights[0]; a higher count would
    // take in the null entry behind it.
    b.block.numAddLights = 1;
    b.block.numVertexLights = 0;
    b.block.lastAddLightBlend = fade;
    b.block.lastVertexLightBlend = 1.0f;
    b.lights[0] = add;
    return b;
}
} // namespace

// Starts from one filled-in state, changes a single thing per case and compares. The blocks and
// lights are locals that the states point to, so they must outlive the comparisons.
TEST(ForwardDrawStateTest, EqualWithinTheToleranceOfEachField)
{
    static_assert(offsetof(BlockWithLights, lights) == sizeof(ForwardLightsBlock), "pointers follow the block");
    // The lights are given no values of their own; it is their addresses that tell them apart.
    ActiveLight lightA, lightB;
    const BlockWithLights block = MakeBlock(&lightA, &lightB, 0.5f);
    // Same content at another address: equality has to look into the block and not stop at the
    // pointer.
    const BlockWithLights sameLights = MakeBlock(&lightA, &lightB, 0.5f);
    const BlockWithLights otherAdd = MakeBlock(&lightA, &lightA, 0.5f);
    const BlockWithLights otherMain = MakeBlock(&lightB, &lightB, 0.5f);
    BlockWithLights otherSH = MakeBlock(&lightA, &lightB, 0.5f);
    // Changes the last of the nine rows, so a comparison that ends early would miss it.
    otherSH.block.sh[8][2] = 1.0f;
    // The two fades bracket the tolerance: 5e-7 apart must still match and 1e-5 must not. Near 0.5
    // a float step is about 6e-8, so the smaller difference does not vanish in rounding.
    const BlockWithLights fadeClose = MakeBlock(&lightA, &lightB, 0.5f + 5e-7f);
    const BlockWithLights fadeFar = MakeBlock(&lightA, &lightB, 0.5f + 1e-5f);
    // Stand for a material and a shader by address alone; nothing may read through the cast
    // pointers.
    int materialTag = 0, shaderTag = 0;

    // Fields are filled in so that a case differs from this state by its own change.
    // receiveShadows keeps its default, which has to be false for its case to differ.
    ForwardDrawState base;
    base.rendererType = 1;
    base.transformType = 0;
    base.invScale = 1.0f;
    base.lodFade = 0.5f;
    base.material = reinterpret_cast<const Corva::Material*>(&materialTag);
    base.shader = reinterpret_cast<const Shader*>(&shaderTag);
    base.subShaderIndex = 0;
    base.lightMode = kLightModeForwardBase;
    base.passIndex = 0;
    base.lightBlock = &block.block;
    base.lightmapIndex = 255;
    base.lightmapST = Vector4f(1, 1, 0, 0);
    base.customPropertiesHash = 7;

    struct Case
    {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, which is why the block
        // to switch to travels in the argument member.
        void (*change)(ForwardDrawState&, const void*);
        const void* argument;
        bool equal;
    };
    // LOD fade has a much wider tolerance than the other floats: 0.5 against 0.55 is one batch,
    // 0.5 against 0.57 is two.
    const Case cases[] = {
        {"the same", [](ForwardDrawState&, const void*) {}, nullptr, true},
        {"LOD fade 0.05 apart", [](ForwardDrawState& s, const void*) { s.lodFade += 0.05f; }, nullptr, true},
        {"LOD fade 0.07 apart", [](ForwardDrawState& s, const void*) { s.lodFade += 0.07f; }, nullptr, false},
        {"inverse scale 5e-7 apart", [](ForwardDrawState& s, const void*) { s.invScale += 5e-7f; }, nullptr, true},
        {"inverse scale 1e-5 apart", [](ForwardDrawState& s, const void*) { s.invScale += 1e-5f; }, nullptr, false},
        {"another block, same lights and harmonics",
         [](ForwardDrawState& s, const void* b) { s.lightBlock = static_cast<const ForwardLightsBlock*>(b); },
         &sameLights.block, true},
        {"another additional light",
         [](ForwardDrawState& s, const void* b) { s.lightBlock = static_cast<const ForwardLightsBlock*>(b); },
         &otherAdd.block, false},
        {"another main light",
         [](ForwardDrawState& s, const void* b) { s.lightBlock = static_cast<const ForwardLightsBlock*>(b); },
         &otherMain.block, false},
        {"other harmonics",
         [](ForwardDrawState& s, const void* b) { s.lightBlock = static_cast<const ForwardLightsBlock*>(b); },
         &otherSH.block, false},
        {"last-light fade 5e-7 apart",
         [](ForwardDrawState& s, const void* b) { s.lightBlock = static_cast<const ForwardLightsBlock*>(b); },
         &fadeClose.block, true},
        {"last-light fade 1e-5 apart",
         [](ForwardDrawState& s, const void* b) { s.lightBlock = static_cast<const ForwardLightsBlock*>(b); },
         &fadeFar.block, false},
        {"no light block", [](ForwardDrawState& s, const void*) { s.lightBlock = nullptr; }, nullptr, false},
        {"renderer type", [](ForwardDrawState& s, const void*) { s.rendererType = 4; }, nullptr, false},
        {"transform type", [](ForwardDrawState& s, const void*) { s.transformType = 1; }, nullptr, false},
        {"material", [](ForwardDrawState& s, const void*) { s.material = nullptr; }, nullptr, false},
        {"shader", [](ForwardDrawState& s, const void*) { s.shader = nullptr; }, nullptr, false},
        {"subshader", [](ForwardDrawState& s, const void*) { s.subShaderIndex = 1; }, nullptr, false},
        {"light mode", [](ForwardDrawState& s, const void*) { s.lightMode = kLightModeAlways; }, nullptr, false},
        {"pass", [](ForwardDrawState& s, const void*) { s.passIndex = 1; }, nullptr, false},
        {"receives shadows", [](ForwardDrawState& s, const void*) { s.receiveShadows = true; }, nullptr, false},
        {"lightmap index", [](ForwardDrawState& s, const void*) { s.lightmapIndex = 0; }, nullptr, false},
        {"lightmap offset", [](ForwardDrawState& s, const void*) { s.lightmapST.w = 0.25f; }, nullptr, false},
        {"custom properties", [](ForwardDrawState& s, const void*) { s.customPropertiesHash = 8; }, nullptr, false},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case, so changes do not pile up.
        ForwardDrawState changed = base;
        c.change(changed, c.argument);
        EXPECT_EQ(changed.Equals(base), c.equal) << c.what;
        // Compared both ways round because one side may lack what the other has, as with the null
        // light block.
        EXPECT_EQ(base.Equals(changed), c.equal) << c.what;
    }
    // Without a light block a state matches only itself: two default states hold the same values
    // and still count as different, so draws without blocks are not merged.
    ForwardDrawState unset;
    EXPECT_TRUE(unset.Equals(unset)) << "a key is equal to itself";
    EXPECT_FALSE(unset.Equals(ForwardDrawState())) << "two keys without light blocks";
}
