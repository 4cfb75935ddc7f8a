/*
 * Checks the culling routines in two ways: random scenes are compared with a plain restatement of
 * the visibility rules, and small hand-made scenes pin single edges. In the random test, each
 * trial builds node lists and a frustum, culls them, then compares each node's presence in the
 * output with ReferenceVisible, skipping nodes too close to a boundary to call. The occlusion
 * tests put a scripted fake kit behind CullSceneOcclusion and look at both the index lists and the
 * parameters it changes. Output index buffers belong to the tests, so they must be sized and
 * attached before a cull.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Culling/Tests/CullingTestFrustum.h"

using namespace CullingTesting;

namespace
{
// The routines only compare the renderer pointer with null; these stand for distinct renderers.
BaseRenderer* FakeRenderer(int i)
{
    // Only addresses inside this array are handed out, so no result is null and none may be
    // dereferenced. Numbers that differ by 4096 would share an address.
    static char storage[4096];
    return reinterpret_cast<BaseRenderer*>(&storage[i % 4096]);
}

// Entry i of both vectors describes the same node, which is the pairing a node list in the
// parameters relies on.
struct RandomScene
{
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
};

RandomScene MakeRandomScene(std::mt19937& rng, int count, int lodGroups)
{
    RandomScene s;
    std::uniform_int_distribution<int> layer(0, 31), group(0, lodGroups - 1), mask(0, 7), placeholder(0, 19);
    for (int i = 0; i < count; ++i)
    {
        SceneNode n;
        // About one node in twenty becomes a placeholder, and a separate draw marks about one in
        // twenty as pending removal, so a node can be both. The i + 1 argument does not affect
        // whether the pointer is null.
        n.renderer = placeholder(rng) == 0 ? nullptr : FakeRenderer(i + 1);
        n.layer = layer(rng);
        n.lodGroupIndex = group(rng);
        n.lodMask = (uint32_t)mask(rng);  // 0: not in a group
        n.pendingRemoval = placeholder(rng) == 1;
        s.nodes.push_back(n);
        s.bounds.push_back(RandomBox(rng, 60.0f, 4.0f));
    }
    return s;
}

// The node test written out from the rules, with the frustum side decided by the corners.
Side ReferenceVisible(const SceneNode& n, const AABB& box, const SceneCullingParameters& p)
{
    // An ambiguous side is carried on instead of returned, because a later rule may still hide the
    // node for certain. Only a node that passes every other rule ends up ambiguous on account of
    // the frustum.
    Side side = ReferenceSide(box, p.cullingPlanes, p.planeCount);
    if (side == Side::kOut)
        return side;
    if (!(p.cullingMask & (1u << n.layer)) || !n.renderer || n.pendingRemoval)
        return Side::kOut;
    if (n.lodMask && !(p.lodVisibility[n.lodGroupIndex] & n.lodMask))
        return Side::kOut;
    float d = p.layerCullDistances[n.layer];
    if (p.layerCullMode == kLayerCullSpherical && d != 0.0f)
    {
        // The spherical limit measures to the box's centre and ignores its extents. Squared
        // distances nearly equal to the limit are left undecided, since rounding could tip the
        // routine either way.
        Vector3f v = box.m_Center - p.cameraPosition;
        float sq = v.x * v.x + v.y * v.y + v.z * v.z;
        if (std::fabs(sq - d * d) < 1e-2f)
            return Side::kAmbiguous;
        if (sq > d * d)
            return Side::kOut;
    }
    if (p.layerCullMode == kLayerCullPlanar)
    {
        // The layer's distance replaces the far plane's distance term while the normal stays. Zero
        // gets no exemption here, unlike in spherical mode: it is a plane term like any other.
        Plane limit(p.cullingPlanes[5].normal, d);
        Side s = ReferenceSide(box, &limit, 1);
        if (s != Side::kIn)
            return s;
    }
    return side;
}

TEST(CullSceneFrustum, MatchesBruteForceOverRandomScenesAndFrusta)
{
    // The fixed seed makes a failing trial repeatable, so the trial and node numbers in the
    // failure message can be reproduced.
    std::mt19937 rng(20261217);
    const int kLodGroups = 5;
    int compared = 0, visibleSeen = 0, hiddenSeen = 0;
    for (int trial = 0; trial < 60; ++trial)
    {
        RandomScene lists[kCullingListCount];
        for (RandomScene& s : lists)
            s = MakeRandomScene(rng, 300, kLodGroups);

        SceneCullingParameters p;
        std::uniform_real_distribution<float> fov(20.0f, 100.0f), aspect(0.5f, 2.0f), nearD(0.1f, 5.0f),
            farD(10.0f, 120.0f), pos(-30.0f, 30.0f), dist(0.0f, 80.0f);
        p.cameraPosition = Vector3f(pos(rng), pos(rng), pos(rng));
        Vector3f forward = RandomDirection(rng);
        Vector3f up = RandomDirection(rng);
        // A nearly parallel up vector gives the frustum no stable sideways axis; a cross product
        // with forward is perpendicular to forward.
        if (std::fabs(Dot(forward, up)) > 0.95f)
            up = Cross(forward, RandomDirection(rng));
        MakeFrustum(p.cameraPosition, forward, up, fov(rng), aspect(rng), nearD(rng), farD(rng), p.cullingPlanes);
        // Some culls carry extra planes after the frustum's six.
        p.planeCount = 6 + (int)(rng() % 5);
        for (int i = 6; i < p.planeCount; ++i)
            p.cullingPlanes[i] = PlaneThrough(RandomDirection(rng), Vector3f(pos(rng), pos(rng), pos(rng)));
        // Joining two draws sets each layer bit with a chance of three in four, so the mask hides
        // some nodes without emptying the scene.
        p.cullingMask = (uint32_t)rng() | (uint32_t)rng();
        if (trial == 0)
            p.cullingMask = 0xFFFFFFFFu;
        p.layerCullMode = (int)(rng() % 3);
        for (float& d : p.layerCullDistances)
            d = (rng() % 3 == 0) ? 0.0f : dist(rng);
        if (p.layerCullMode == kLayerCullPlanar)
        {
            // Planar distances arrive as the far plane's distance term; keep them in the scene.
            for (float& d : p.layerCullDistances)
                d = -Dot(p.cullingPlanes[5].normal, p.cameraPosition) + dist(rng);
        }
        // One byte per LOD group, using the same three low bits as the node masks. The parameters
        // keep only a pointer, so the array has to outlive the cull.
        uint8_t lodBytes[kLodGroups];
        for (uint8_t& b : lodBytes)
            b = (uint8_t)(rng() % 8);
        p.lodVisibility = lodBytes;

        std::vector<int32_t> storage[kCullingListCount];
        CullingOutput out;
        for (int l = 0; l < kCullingListCount; ++l)
        {
            p.nodeLists[l] = {lists[l].bounds.data(), lists[l].nodes.data(), (int32_t)lists[l].nodes.size()};
            // Every node may pass, so the buffer needs room for the whole list. The -1 filler
            // exposes a size larger than the entries written, because it fails the ordering check
            // below.
            storage[l].assign(lists[l].nodes.size(), -1);
            out.visible[l].indices = storage[l].data();
        }

        CullSceneFrustum(p, out);

        for (int l = 0; l < kCullingListCount; ++l)
        {
            std::vector<bool> inOutput(lists[l].nodes.size(), false);
            int previous = -1;
            for (int32_t i = 0; i < out.visible[l].size; ++i)
            {
                int32_t index = out.visible[l].indices[i];
                // Strictly rising indices also rule out duplicates, which the presence flags alone
                // would hide.
                ASSERT_GT(index, previous) << "indices stay in node order";
                previous = index;
                inOutput[index] = true;
            }
            for (size_t k = 0; k < lists[l].nodes.size(); ++k)
            {
                Side expected = ReferenceVisible(lists[l].nodes[k], lists[l].bounds[k], p);
                if (expected == Side::kAmbiguous)
                    continue;
                ++compared;
                (expected == Side::kIn ? visibleSeen : hiddenSeen)++;
                ASSERT_EQ(expected == Side::kIn, (bool)inOutput[k])
                    << "trial " << trial << " list " << l << " node " << k << " mode " << p.layerCullMode;
            }
        }
    }
    // The random scenes must exercise both answers, or the comparison says nothing.
    EXPECT_GT(visibleSeen, 1000);
    EXPECT_GT(hiddenSeen, 1000);
}

TEST(IsNodeVisible, MaskAndDistanceEdges)
{
    SceneNode node;
    node.renderer = FakeRenderer(1);
    node.layer = 4;
    AABB box(Vector3f(0, 0, 100), Vector3f(1, 1, 1));
    SceneCullingParameters p;
    p.cameraPosition = Vector3f(0, 0, 0);
    p.cullingPlanes[5] = Plane(0, 0, -1, 1000);

    p.cullingMask = 0;
    EXPECT_FALSE(IsNodeVisible(node, box, p)) << "an empty culling mask culls everything";
    p.cullingMask = 1u << 4;
    EXPECT_TRUE(IsNodeVisible(node, box, p));

    p.layerCullMode = kLayerCullSpherical;
    p.layerCullDistances[4] = 0.0f;
    EXPECT_TRUE(IsNodeVisible(node, box, p)) << "distance 0 is no limit";
    // The centre is 100 away, so 99 culls the box although its near face lies at 99.
    p.layerCullDistances[4] = 99.0f;
    EXPECT_FALSE(IsNodeVisible(node, box, p));
    p.layerCullDistances[4] = 100.0f;
    EXPECT_TRUE(IsNodeVisible(node, box, p)) << "exactly at the distance is visible";

    // Planar: the far plane's normal with the layer's distance; the box spans z 99..101.
    p.layerCullMode = kLayerCullPlanar;
    // The near face at z 99 gives -99 + 98 = -1, so the whole box is outside. With 100 it gives 1,
    // and a box that is partly inside counts as visible.
    p.layerCullDistances[4] = 98.0f;
    EXPECT_FALSE(IsNodeVisible(node, box, p));
    p.layerCullDistances[4] = 100.0f;
    EXPECT_TRUE(IsNodeVisible(node, box, p));

    p.layerCullMode = kLayerCullNone;
    // Group 1 holds 4, the bit of level 2: mask 5 shares it (5 & 4 = 4), mask 3 does not (3 & 4 =
    // 0).
    uint8_t lod[2] = {0, 4};
    p.lodVisibility = lod;
    node.lodGroupIndex = 1;
    node.lodMask = 5;  // levels 0 and 2; level 2 is selected
    EXPECT_TRUE(IsNodeVisible(node, box, p));
    node.lodMask = 3;
    EXPECT_FALSE(IsNodeVisible(node, box, p));

    // Taking the node out of its LOD group first leaves the pending flag as the only reason to
    // reject it.
    node.lodMask = 0;
    node.pendingRemoval = true;
    EXPECT_FALSE(IsNodeVisible(node, box, p)) << "a node whose removal is pending is skipped";
    node.pendingRemoval = false;
    node.renderer = nullptr;
    EXPECT_FALSE(IsNodeVisible(node, box, p)) << "placeholders are never visible";
}
}  // namespace

#include "Runtime/Camera/Culling/Tests/FakeOcclusionKit.h"

namespace
{
// Eight static and eight dynamic nodes along z in front of a camera looking down +z; odd ones
// beyond the far plane.
struct OcclusionFixture
{
    // The parameters and the output hold raw pointers into these vectors, so a test may edit
    // elements but must not resize the vectors or copy the fixture.
    std::vector<SceneNode> nodes[2];
    std::vector<AABB> bounds[2];
    std::vector<int32_t> storage[kCullingListCount];
    SceneCullingParameters p;
    CullingOutput out;

    OcclusionFixture()
    {
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 8; ++i)
            {
                SceneNode n;
                n.renderer = FakeRenderer(l * 8 + i + 1);
                nodes[l].push_back(n);
                // Even nodes sit at z 10, 12, 14 and 16, odd ones at 200 against a far plane of
                // 100.
                bounds[l].push_back(AABB(Vector3f(0, 0, (i % 2) ? 200.0f : 10.0f + i), Vector3f(0.5f, 0.5f, 0.5f)));
            }
        MakeFrustum(Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0), 60.0f, 1.0f, 0.3f, 100.0f, p.cullingPlanes);
        p.planeCount = 6;
        p.cullingMask = ~0u;
        p.useOcclusion = true;
        p.occlusionForShadows = true;
        for (int l = 0; l < 2; ++l)
            p.nodeLists[l] = {bounds[l].data(), nodes[l].data(), 8};
        for (int l = 0; l < kCullingListCount; ++l)
        {
            storage[l].assign(8, -1);
            out.visible[l].indices = storage[l].data();
        }
    }
    std::vector<int32_t> List(int l) const
    {
        // Copies just the reported entries, leaving out the filler beyond the size.
        return std::vector<int32_t>(out.visible[l].indices, out.visible[l].indices + out.visible[l].size);
    }
};

TEST(CullSceneOcclusion, FailedQueryGivesTheFrustumResultAndClearsBothFlags)
{
    FakeOcclusionKit kit;
    kit.queryResult = OcclusionKit::kQueryFailed;
    // Odd indices are the ones the frustum rejects, so any use of this list would show up against
    // the expected even ones.
    kit.visibleObjects = {1, 3};  // never used: the query failed
    OcclusionFixture f;
    int sentinel = 0;
    f.p.auxiliary = &sentinel;
    f.p.queryFlags = 1;
    CullSceneOcclusion(f.p, f.out);
    EXPECT_EQ(3, kit.lastFlags) << "the query always runs with bit value 2 added";
    EXPECT_EQ(&sentinel, kit.lastAuxiliary);
    EXPECT_FALSE(f.p.useOcclusion);
    EXPECT_FALSE(f.p.occlusionForShadows);
    const std::vector<int32_t> evens = {0, 2, 4, 6};
    EXPECT_EQ(evens, f.List(kStaticSceneNodes));
    EXPECT_EQ(evens, f.List(kDynamicSceneNodes));
}

TEST(CullSceneOcclusion, StaticNodesFromTheVisibleListDynamicOnesByTheBuffer)
{
    FakeOcclusionKit kit;
    kit.queryResult = 0;
    // Object 5 lies beyond the far plane but the kit says visible: the list is taken as it comes,
    // then filtered; index 3 is a placeholder; 99 is no static node at all.
    kit.visibleObjects = {0, 3, 5, 99};
    // Receives the box's minimum corner first. Node 6 starts at z 15.5 and is hidden although it
    // is inside the frustum, which shows that this test decides.
    kit.boxVisible = [](const float* lo, const float*) { return lo[2] < 15.0f; };
    OcclusionFixture f;
    f.nodes[0][3].renderer = nullptr;
    // Two planes beyond the frustum's six, which the kit should receive as its extra planes.
    f.p.planeCount = 8;
    CullSceneOcclusion(f.p, f.out);
    EXPECT_EQ(2, kit.lastExtraPlaneCount);
    EXPECT_TRUE(f.p.useOcclusion);
    // Of the four reported objects, 3 has no renderer and 99 is past the eight static nodes, so
    // two remain.
    EXPECT_EQ((std::vector<int32_t>{0, 5}), f.List(kStaticSceneNodes));
    EXPECT_EQ(2, f.out.occlusionVisibility.objects.size) << "the filtered size goes back to the query's list";
    // Dynamic boxes: the buffer test, then the filter (no frustum test on this path).
    EXPECT_EQ((std::vector<int32_t>{0, 2, 4}), f.List(kDynamicSceneNodes));  // z min 9.5, 11.5, 13.5
}
}  // namespace
