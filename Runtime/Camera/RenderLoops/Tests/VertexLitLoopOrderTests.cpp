// The vertex-lit loop's decisions that need no device: which passes draw, the final draw order of
// (object, pass) pairs in opaque and transparent lists, and when two draw states are one batch.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/RenderLoops/VertexLitDrawState.h"
#include "Runtime/Camera/RenderLoops/VertexLitPassEntry.h"
#include "Runtime/Camera/RenderLoops/VertexLitPassFilter.h"
#include "Runtime/Camera/RenderLoops/VertexLitSort.h"
#include "Runtime/Camera/RenderLoops/Tests/LoopOrderTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace Lumacrest;

// A pass has to clear two separate tests: its required option bits must be among the supported
// ones, and its light mode must fit the object's lightmap state. Always passes skip only the
// second test.
TEST(VertexLitPassFilter, LightModesByLightmapPreferRGBMAndOptions)
{
    constexpr uint32_t kSoft = 1;
    struct Case
    {
        const char* what;
        uint32_t supported, required;
        int lightMode;
        bool lightmapped, preferRGBM;
        bool expected;
    };
    // The RGBM preference matters only for lightmapped objects, where it swaps VertexLM for
    // VertexLMRGBM; a Vertex pass without a lightmap draws either way. In the last row bit 2 is
    // required while only bit 1 is supported, so even an Always pass is refused.
    const Case cases[] = {
        {"always", 0, 0, kLightModeAlways, false, false, true},
        {"always, lightmapped, prefer RGBM", 0, 0, kLightModeAlways, true, true, true},
        {"vertex without lightmap", 0, 0, kLightModeVertex, false, false, true},
        {"vertex without lightmap, prefer RGBM", 0, 0, kLightModeVertex, false, true, true},
        {"vertex lightmapped", 0, 0, kLightModeVertex, true, false, false},
        {"vertexlm lightmapped", 0, 0, kLightModeVertexLM, true, false, true},
        {"vertexlm lightmapped, prefer RGBM", 0, 0, kLightModeVertexLM, true, true, false},
        {"vertexlm without lightmap", 0, 0, kLightModeVertexLM, false, false, false},
        {"rgbm lightmapped, prefer RGBM", 0, 0, kLightModeVertexLMRGBM, true, true, true},
        {"rgbm lightmapped", 0, 0, kLightModeVertexLMRGBM, true, false, false},
        {"rgbm without lightmap, prefer RGBM", 0, 0, kLightModeVertexLMRGBM, false, true, false},
        {"forward base (mode 4, above 3)", 0, 0, kLightModeForwardBase, false, false, false},
        {"forward add", 0, 0, kLightModeForwardAdd, true, false, false},
        {"prepass base", 0, 0, kLightModePrepassBase, false, false, false},
        {"shadow caster", 0, 0, kLightModeShadowCaster, false, false, false},
        {"soft vegetation required, off", 0, kSoft, kLightModeVertex, false, false, false},
        {"soft vegetation required, on", kSoft, kSoft, kLightModeVertex, false, false, true},
        {"soft vegetation required, on, always", kSoft, kSoft, kLightModeAlways, true, false, true},
        {"an option nobody supports", kSoft, 2, kLightModeAlways, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldRenderVertexLitPass(c.supported, c.required, c.lightMode, c.lightmapped, c.preferRGBM),
                  c.expected)
            << c.what;
}

TEST(VertexLitPassEntry, WordBits)
{
    // The pass index sits in the low bits, the first-pass flag in bit 16 and the third argument in
    // bit 17. Index 3 as a first pass is therefore 0x10003.
    EXPECT_EQ(MakeVertexLitPassWord(3, true, false), 3u | 1u << 16);
    EXPECT_EQ(MakeVertexLitPassWord(1, false, true), 1u | 1u << 17);
    EXPECT_EQ(MakeVertexLitPassWord(0, true, true), 1u << 16 | 1u << 17);
    // Both flags are set here to show that reading the index masks them off: 0x30007 gives 7.
    EXPECT_EQ(GetVertexLitPassIndex(7u | 1u << 16 | 1u << 17), 7);
}

namespace
{
using namespace LoopOrderTesting;

// Gives the shared LoopSortTest fixture this loop's entry type, entry maker, sort and index
// reader, so that the cases below can be written as plain object, pass and first-flag triples.
struct VertexLitOrder
{
    using Entry = VertexLitPassEntry;
    static Entry Make(int object, int pass, bool first)
    {
        // The last flag of the word stays false, so these cases say nothing of how bit 17 would
        // affect the order.
        return VertexLitPassEntry{object, MakeVertexLitPassWord(pass, first, false)};
    }
    static void Sort(dynamic_array<Entry>& entries, const RenderObjectData* objects, bool opaque)
    {
        SortVertexLitPassEntries(entries, objects, opaque);
    }
    static int PassIndex(uint32_t word) { return GetVertexLitPassIndex(word); }
};
using VertexLitSortTest = LoopSortTest<VertexLitOrder>;
} // namespace

TEST_F(VertexLitSortTest, OpaqueOrder)
{
    // Indices 254 and 255 would be -2 and -1 if read as signed bytes and would then sort before 3;
    // the expected order 3, 254, 255 rules that out.
    Item lm3, lm254, lm255;
    lm3.lightmap = 3;
    lm254.lightmap = 254;
    lm255.lightmap = 255;
    Item batch5, batch2, batch0;
    batch5.staticBatch = 5;
    batch2.staticBatch = 2;
    Item unbatchedMaterial1, unbatchedMaterial0, batchedMaterial1Near, batchedMaterial0Far;
    unbatchedMaterial1.materialIndex = 1;
    // Both items share batch 3, and the one with the lower material index is the farther one. If
    // the index counted inside a batch, the far item would lead; the near one is expected first,
    // so the distance decides there.
    batchedMaterial1Near.staticBatch = batchedMaterial0Far.staticBatch = 3;
    batchedMaterial1Near.materialIndex = 1;
    batchedMaterial1Near.distance = -1;
    batchedMaterial0Far.distance = -9;
    // The material decides before the distance; there is no shader key.
    Item material1Near, material0Far;
    material1Near.material = 1;
    material1Near.distance = -1;
    material0Far.material = 0;
    material0Far.distance = -9;
    // Distances are negative, and the nearer object has the greater value: -1 is nearer than -9.
    // near1 and near2 tie on purpose, so that the object index decides between them.
    Item near1, near2, far;
    near1.distance = near2.distance = -1;
    far.distance = -9;

    // Each case lists its items, then the expected entries as object index, pass index and
    // first-pass flag. In the first case layer -2 puts object 4 in front despite its order 7 and
    // queue 4000. Layer 0 follows with order -1, then order 5 by queue 2000 and 3000, and layer 1
    // closes the list.
    const std::vector<OrderCase> cases = {
        {"sorting layer, then sorting order, then queue, all signed",
         {With(1, 0, 1000), With(0, 5, 3000), With(0, 5, 2000), With(0, -1, 2500), With(-2, 7, 4000)},
         {{4, 0, true}, {3, 0, true}, {2, 0, true}, {1, 0, true}, {0, 0, true}}},
        {"first passes of every object before the second passes",
         {Item(), Item()},
         {{0, 0, true}, {1, 0, true}, {0, 1, false}, {1, 1, false}}},
        {"lightmap index ascending, unsigned", {lm255, lm3, lm254}, {{1, 0, true}, {2, 0, true}, {0, 0, true}}},
        {"static batch none before 2 before 5", {batch0, batch2, batch5}, {{0, 0, true}, {1, 0, true}, {2, 0, true}}},
        {"material index only without a static batch",
         {unbatchedMaterial1, unbatchedMaterial0, batchedMaterial1Near, batchedMaterial0Far},
         {{1, 0, true}, {0, 0, true}, {2, 0, true}, {3, 0, true}}},
        {"material instance ID before the distance", {material1Near, material0Far}, {{1, 0, true}, {0, 0, true}}},
        {"pass index, then nearest first, then object index",
         {far, near2, near1},
         {{1, 0, true}, {2, 0, true}, {0, 0, true}, {1, 2, true}}},
    };
    RunCases(*this, cases, true);
}

TEST_F(VertexLitSortTest, TransparentOrder)
{
    // The two share a queue because the queue ranks before the distance; with different queues the
    // distance would not be reached.
    Item far, near;
    far.queue = near.queue = 3000;
    far.distance = -100;
    near.distance = -4;
    // Near, and so last by distance, but in queue 2600 instead of 3000. It is expected first,
    // which shows the queue deciding.
    Item nearLowQueue = near;
    nearLowQueue.queue = 2600;
    // Copies of far, so the distances are exactly equal and only the one field changed on each
    // copy, or the pass, can order them.
    Item lm3 = far, batch5 = far, plain = far;
    lm3.lightmap = 3;
    batch5.staticBatch = 5;
    Item material1 = far, material0 = far;
    material1.materialIndex = 1;

    // In the first case the far object's second pass goes before the near object's first pass,
    // whereas the opaque sort puts first passes ahead of the distance. In the last case object 4's
    // pass 1 still goes before object 3's pass 0, because material index 0 outranks the pass
    // index; object 0's pass 1 comes last since it is not flagged as first.
    const std::vector<OrderCase> cases = {
        {"farthest first, before the first-pass flag", {near, far}, {{1, 1, false}, {0, 0, true}}},
        {"queue before distance", {far, nearLowQueue}, {{1, 0, true}, {0, 0, true}}},
        {"at one distance: first pass, lightmap, static batch ascending, material index, pass, object",
         {plain, lm3, batch5, material1, material0},
         {{1, 0, true}, {0, 0, true}, {4, 0, true}, {4, 1, true}, {3, 0, true}, {2, 0, true}, {0, 1, false}}},
    };
    RunCases(*this, cases, false);
}

namespace
{
// A vertex light list followed by its light pointers, as the selection lays them out.
struct ListWithLights
{
    VertexLitLights list;
    // Room for two pointers, so MakeList must be given at most two lights.
    const ActiveLight* lights[2];
};

ListWithLights MakeList(std::vector<const ActiveLight*> lights)
{
    // Value-initialised, so slots beyond the count hold null. The struct is returned whole, which
    // keeps the pointers directly behind their list.
    ListWithLights l{};
    l.list.count = (int32_t)lights.size();
    for (size_t i = 0; i < lights.size(); ++i)
        l.lights[i] = lights[i];
    return l;
}
} // namespace

TEST(VertexLitDrawStateTest, EqualWithinTheToleranceOfEachField)
{
    // The list reaches its lights by its own position in memory. Padding between the two members
    // would make it read the wrong pointers, so the layout is checked at compile time.
    static_assert(offsetof(ListWithLights, lights) == sizeof(VertexLitLights), "pointers follow the list");
    // Both lights are left as constructed and so hold alike values. The lists in opposite order
    // must still differ, which means that lights are matched by address, not by content.
    ActiveLight lightA, lightB;
    const ListWithLights list = MakeList({&lightA, &lightB});
    const ListWithLights sameOrder = MakeList({&lightA, &lightB});
    const ListWithLights otherOrder = MakeList({&lightB, &lightA});
    const ListWithLights fewer = MakeList({&lightA});
    const ListWithLights none = MakeList({});
    // Only the addresses of these ints are used, as distinct non-null identities for a material
    // and a shader. Nothing may follow the pointers, since no such objects exist there.
    int materialTag = 0, shaderTag = 0;

    // Every field compared below gets a definite value, the light list included, so each case can
    // differ from the base in one respect alone.
    VertexLitDrawState base;
    base.rendererType = 1;
    base.transformType = 0;
    base.invScale = 1.0f;
    base.lodFade = 0.5f;
    base.material = reinterpret_cast<const Corva::Material*>(&materialTag);
    base.shader = reinterpret_cast<const Shader*>(&shaderTag);
    base.subShaderIndex = 0;
    base.passIndex = 0;
    base.lights = &list.list;
    base.lightmapIndex = 255;
    base.lightmapST = Vector4f(1, 1, 0, 0);
    base.customPropertiesHash = 7;

    // The inner lambda keeps a reference to the list, not a copy. The lists are locals declared
    // before the cases, so they outlive every call.
    auto withLights = [](const ListWithLights& l) {
        return [&l](VertexLitDrawState& s) { s.lights = &l.list; };
    };
    struct Case
    {
        const char* what;
        std::function<void(VertexLitDrawState&)> change;
        bool equal;
    };
    // The pairs of near values bracket each tolerance: LOD fade accepts 0.05 and refuses 0.07,
    // inverse scale accepts 5e-7 and refuses 1e-5. Floats near 1.0 are about 1.2e-7 apart, so
    // adding 5e-7 really changes the value, by four steps, instead of being rounded away.
    const Case cases[] = {
        {"the same", [](VertexLitDrawState&) {}, true},
        {"another list, the same lights in the same order", withLights(sameOrder), true},
        {"the same lights in another order", withLights(otherOrder), false},
        {"one light fewer", withLights(fewer), false},
        {"no lights in the other list", withLights(none), false},
        {"no light list", [](VertexLitDrawState& s) { s.lights = nullptr; }, false},
        {"LOD fade 0.05 apart", [](VertexLitDrawState& s) { s.lodFade += 0.05f; }, true},
        {"LOD fade 0.07 apart", [](VertexLitDrawState& s) { s.lodFade += 0.07f; }, false},
        {"inverse scale 5e-7 apart", [](VertexLitDrawState& s) { s.invScale += 5e-7f; }, true},
        {"inverse scale 1e-5 apart", [](VertexLitDrawState& s) { s.invScale += 1e-5f; }, false},
        {"renderer type", [](VertexLitDrawState& s) { s.rendererType = 4; }, false},
        {"transform type", [](VertexLitDrawState& s) { s.transformType = 1; }, false},
        {"material", [](VertexLitDrawState& s) { s.material = nullptr; }, false},
        {"shader", [](VertexLitDrawState& s) { s.shader = nullptr; }, false},
        {"subshader", [](VertexLitDrawState& s) { s.subShaderIndex = 1; }, false},
        {"pass", [](VertexLitDrawState& s) { s.passIndex = 1; }, false},
        {"lightmap index", [](VertexLitDrawState& s) { s.lightmapIndex = 0; }, false},
        {"lightmap scale", [](VertexLitDrawState& s) { s.lightmapST.x = 0.5f; }, false},
        {"lightmap offset", [](VertexLitDrawState& s) { s.lightmapST.w = 0.25f; }, false},
        {"custom properties", [](VertexLitDrawState& s) { s.customPropertiesHash = 8; }, false},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case keeps the changes from adding up. Equality is checked from
        // both sides because a comparison that treats its two operands differently could pass one
        // way only.
        VertexLitDrawState changed = base;
        c.change(changed);
        EXPECT_EQ(changed.Equals(base), c.equal) << c.what;
        EXPECT_EQ(base.Equals(changed), c.equal) << c.what;
    }
    // A state equals itself even without a light list, yet two separate states without lists are
    // unequal although their fields match. Two draws that have no light list therefore never count
    // as one batch by this comparison.
    VertexLitDrawState unset;
    EXPECT_TRUE(unset.Equals(unset)) << "a key is equal to itself";
    EXPECT_FALSE(unset.Equals(VertexLitDrawState())) << "two keys without light lists";
}
