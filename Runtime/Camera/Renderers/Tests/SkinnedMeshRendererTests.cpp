// The skinned mesh renderer's rules without drawing: world matrix and transform type, bounds,
// blend-shape weights, bones from transforms and from an animator, the quality setting, baking,
// the per-frame pass with a cloth, and the blend-shape animation binding.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/BlendShapeLookups.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRendererBlendShapeBinding.h"
#include "Runtime/Camera/Renderers/SkinningDeform.h"
#include "Runtime/Camera/Renderers/Tests/SkinnedMeshRendererTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace SkinnedMeshTesting;
using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;

namespace
{
// Full weight on bone 0; the other three slots have weight 0 and add nothing.
const Influence kBone0 = {{1, 0, 0, 0}, {0, 0, 0, 0}};

// A flat triangle with z = 0 throughout. Vertex 2 is the one with a y value, which makes it the
// probe for turns and for lost weight.
std::vector<Vector3f> Triangle()
{
    return {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
}

// Shared setup: blend weights go back to 4 before each test because the settings object outlives
// it, and game objects made through Make are destroyed afterwards.
class SkinnedMeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SkinnedMeshTesting::EnsureEngineInitialized();
        UseQualityBlendWeights(4);
    }
    void TearDown() override
    {
        // The fake modules are locals of the test body and are gone by this point, so both hooks
        // are cleared before any object is destroyed.
        SetIAnimation(nullptr);
        SetIPhysics(nullptr);
        // Children go with their parents.
        std::vector<Corva::GameObject*> roots;
        // Roots are collected in a pass of their own, before anything is destroyed. Destroying a
        // parent takes its children with it, and asking such a child for its parent afterwards
        // would read a dead object. In the animator test the renderer hangs under "character", so
        // it is left out here and goes with that parent.
        for (Corva::GameObject* gameObject : objects)
            if (!TransformOf(*gameObject).GetParent())
                roots.push_back(gameObject);
        for (Corva::GameObject* gameObject : roots)
            GameObjectTesting::DestroyHierarchy(*gameObject);
    }
    // Objects are recorded for TearDown here. A test may still reparent them later, since parents
    // are looked up at teardown and not now.
    Corva::GameObject& Make(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Corva::GameObject& gameObject = MakeBone(name, position);
        objects.push_back(&gameObject);
        return gameObject;
    }
    // Each call makes a new game object, so several renderers can share one mesh within a test.
    SkinnedMeshRenderer& SkinnedRenderer(Mesh& mesh, const Vector3f& position = Vector3f(0, 0, 0))
    {
        return MeshRendererTesting::AddSkinnedRenderer(Make("renderer", position), &mesh);
    }
    std::vector<Corva::GameObject*> objects;
};

void ExpectVector(const Vector3f& actual, const Vector3f& expected, const std::string& what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
} // namespace

// Bones bring their own scale, so with bone weights the renderer's matrix stays at scale 1.
// Without them the matrix has to carry the scale, 2 here, and the inverse scale is 1 / 2 = 0.5.
// The non-uniform bit is expected when a vertex with bone weights can blend more than one bone.
TEST_F(SkinnedMeshRendererTest, WorldMatrixCarriesTheRootScaleOnlyWithoutBoneWeights)
{
    struct Case
    {
        const char* name;
        bool boneWeights;
        float scale;
        int quality, levelBlendWeights;
        float matrixScale, inverseScale;
        bool nonUniformBit;
    };
    // Quality 0 defers to the level: level 1 leaves the bit clear, level 2 sets it. A quality of 2
    // sets it even with level 1, because the renderer's own value wins over the level.
    const Case cases[] = {
        {"blend shapes only, scale 2", false, 2, 1, 4, 2, 0.5f, false},
        {"bone weights, scale 2", true, 2, 1, 4, 1, 1, false},
        {"bone weights, quality 0 with level 1", true, 1, 0, 1, 1, 1, false},
        {"bone weights, quality 0 with level 2", true, 1, 0, 2, 1, 1, true},
        {"bone weights, quality 0 with level 4", true, 1, 0, 4, 1, 1, true},
        {"bone weights, quality 2", true, 1, 2, 1, 1, 1, true},
        {"bone weights, quality 4", true, 1, 4, 1, 1, 1, true},
        {"blend shapes only, quality 1, no scale", false, 1, 1, 4, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        UseQualityBlendWeights(c.levelBlendWeights);
        Mesh& mesh = c.boneWeights ? MakeSkinnedMesh("skinned", Triangle(), {kBone0, kBone0, kBone0}, 1)
                                   : MakeSkinnedMesh("shapes", Triangle(), {}, 0);
        // A mesh without influences gets a channel, so it still has something to be deformed by.
        if (!c.boneWeights)
            AddBlendShapeChannel(mesh, "up", 0, {Vector3f(0, 1, 0)}, {100});
        SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh, Vector3f(3, 0, 0));
        renderer.SetQuality(c.quality);
        TransformOf(*renderer.GetGameObject()).SetLocalScale(Vector3f(c.scale, c.scale, c.scale));
        // Refreshed after the scale is set and before the matrix, inverse scale and transform type
        // are read, so that they reflect the new scale.
        renderer.RefreshTransformInfo();
        const Matrix4x4f& world = renderer.GetWorldMatrix();
        // Element 0 is the x scale and element 12 the x translation. The translation has to stay 3
        // in every case, whether or not the scale is dropped.
        EXPECT_FLOAT_EQ(world.m_Data[0], c.matrixScale) << c.name;
        EXPECT_FLOAT_EQ(world.m_Data[12], 3.0f) << c.name;
        EXPECT_FLOAT_EQ(renderer.GetInverseScale(), c.inverseScale) << c.name;
        EXPECT_EQ((renderer.GetTransformType() & kTransformNonUniformScale) != 0, c.nonUniformBit) << c.name;
    }
}

// The bone puts the vertices at world x from 7 to 8, centre 7.5 and extent 0.5. Less the
// renderer's x of 5, the local centre is 2.5. Both ways of keeping bounds must agree on this box.
TEST_F(SkinnedMeshRendererTest, BoundsComeFromTheBonesUntilAScriptSetsThem)
{
    // Vertices in [0, 1] around one bone 7 units along x; the renderer sits at x = 5.
    Mesh& mesh = MakeSkinnedMesh("bounded", Triangle(), {kBone0, kBone0, kBone0}, 1);
    Corva::GameObject& bone = Make("bone", Vector3f(7, 0, 0));
    for (bool offscreen : {false, true})
    {
        SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh, Vector3f(5, 0, 0));
        renderer.SetBones(BoneReferences({&bone}));
        renderer.SetUpdateWhenOffscreen(offscreen);
        const AABB local = renderer.GetLocalAABB();
        const char* label = offscreen ? "bounds from the bones every frame" : "stored bounds";
        ExpectVector(local.GetCenter(), Vector3f(2.5f, 0.5f, 0), label);
        ExpectVector(local.GetExtent(), Vector3f(0.5f, 0.5f, 0), label);
        AABB world;
        renderer.GetWorldAABB(world);
        ExpectVector(world.GetCenter(), Vector3f(7.5f, 0.5f, 0), label);
        // Bounds followed every frame leave the stored box to be computed later.
        EXPECT_EQ(renderer.GetDirtyAABB(), offscreen) << label;
    }

    SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh, Vector3f(5, 0, 0));
    renderer.SetBones(BoneReferences({&bone}));
    // A box that the bones could not produce: its z centre is 3, while all vertices have z = 0.
    const AABB set(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    renderer.SetLocalAABB(set);
    // Bounds taken from the bones would now be centred at local x = 50.5 - 5 = 45.5, so a centre
    // that is still 1 shows the set box was kept.
    TransformOf(bone).SetPosition(Vector3f(50, 0, 0));
    renderer.SetTransformDirty();
    ExpectVector(renderer.GetLocalAABB().GetCenter(), set.GetCenter(), "after the bone moved");
    // A different mesh must not replace the set box either, even once the transform is marked
    // dirty again.
    renderer.SetMesh(&MakeSkinnedMesh("other", Triangle(), {kBone0, kBone0, kBone0}, 1));
    renderer.SetTransformDirty();
    ExpectVector(renderer.GetLocalAABB().GetCenter(), set.GetCenter(), "after sharedMesh was set");
    ExpectVector(renderer.GetLocalAABB().GetExtent(), set.GetExtent(), "after sharedMesh was set");
    EXPECT_FALSE(renderer.GetDirtyAABB());
}

// The weight array may be shorter than the channel list. Writing to a valid channel grows it and
// fills the gap with 0, while an index outside the channels is reported and changes nothing.
TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsGrowToTheChannelsAndRefuseOtherIndices)
{
    Mesh& one = MakeSkinnedMesh("one channel", Triangle(), {}, 0);
    AddBlendShapeChannel(one, "a", 0, {Vector3f(1, 0, 0)}, {100});
    Mesh& three = MakeSkinnedMesh("three channels", Triangle(), {}, 0);
    for (const char* name : {"a", "b", "c"})
        AddBlendShapeChannel(three, name, 0, {Vector3f(1, 0, 0)}, {100});
    SkinnedMeshRenderer& renderer = SkinnedRenderer(one);
    ASSERT_EQ(renderer.GetBlendShapeWeights().size(), 1u);
    renderer.SetMesh(&three);
    ASSERT_EQ(renderer.GetBlendShapeChannelCount(), 3u);
    ASSERT_EQ(renderer.GetBlendShapeWeights().size(), 1u) << "setting the mesh alone keeps the stored weights";

    CoreTesting::LogCapture log;
    // The last of three channels, while one weight is stored: the array must grow to 3, with
    // channel 1 filled in as 0.
    renderer.SetBlendShapeWeight(2, 50);
    ASSERT_EQ(renderer.GetBlendShapeWeights().size(), 3u);
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(2), 50.0f);
    EXPECT_TRUE(log.Take().empty());

    struct Refused
    {
        int index;
        const char* message;
    };
    // The first index past the end, a negative one and one far outside. The size in the message is
    // the channel count, 3.
    const Refused refused[] = {{3, "Array index (3) is out of bounds (size=3)"},
                               {-1, "Array index (-1) is out of bounds (size=3)"},
                               {1000, "Array index (1000) is out of bounds (size=3)"}};
    for (const Refused& r : refused)
    {
        renderer.SetBlendShapeWeight(r.index, 9);
        EXPECT_TRUE(log.Contains(r.message)) << r.index;
        // The refused value 9 must not show up on reading back; an index outside the range reads
        // as 0.
        EXPECT_EQ(renderer.GetBlendShapeWeight(r.index), 0.0f) << r.index;
        log.Clear();
    }
    EXPECT_EQ(renderer.GetBlendShapeWeight(2), 50.0f);
}

// PrepareSkin must return false and leave no scratch memory in the info for each kind of mismatch
// between influences, bind poses and bones. Just the influence mismatch is worth a message.
TEST_F(SkinnedMeshRendererTest, BadMeshesAndBonesAreReportedAndSkipped)
{
    Corva::GameObject& bone = Make("bone");
    struct Case
    {
        const char* name;
        std::vector<Influence> influences;
        int bindPoses, bones;
        // Null means that nothing at all may be logged, not that the message is left unchecked.
        const char* message;
    };
    // Two bind poses allow bone indices 0 and 1, so index 3 is out of range.
    const Influence bone3 = {{1, 0, 0, 0}, {3, 0, 0, 0}};
    const Case cases[] = {
        {"an influence names bone 3 of 2 bind poses", {kBone0, bone3, kBone0}, 2, 2,
         "Bone influences do not match bones."},
        {"fewer bone references than bind poses", {kBone0, kBone0, kBone0}, 2, 1, nullptr},
        {"bone references that all fail to resolve", {kBone0, kBone0, kBone0}, 1, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeSkinnedMesh(c.name, Triangle(), c.influences, c.bindPoses);
        SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh);
        std::vector<Corva::GameObject*> bones(size_t(c.bones), &bone);
        // One null reference, not an empty list. With an empty list the renderer has no bones of
        // its own and turns to an animator, which is a different path from having references that
        // resolve to nothing.
        if (c.bones == 0)
            bones.assign(1, nullptr);
        renderer.SetBones(BoneReferences(bones));
        // Capture starts after the mesh and bones are set up, so what it holds comes from
        // PrepareSkin.
        CoreTesting::LogCapture log;
        SkinMeshInfo info;
        EXPECT_FALSE(renderer.PrepareSkin(mesh.GetAvailableChannels(), kSkinNoVertexBuffer, info, nullptr)) << c.name;
        EXPECT_EQ(info.scratch, nullptr) << c.name << ": the scratch goes back on failure";
        if (c.message)
            EXPECT_TRUE(log.Contains(c.message)) << c.name;
        else
            EXPECT_TRUE(log.Take().empty()) << c.name;
    }

    Mesh& plain = MakeSkinnedMesh("neither bones nor shapes", Triangle(), {}, 0);
    SkinnedMeshRenderer& renderer = SkinnedRenderer(plain);
    CoreTesting::LogCapture log;
    // With neither influences nor channels the draw is refused with a message, and no vertex
    // buffer may be created for it.
    renderer.Render(0, ShaderChannelBindings());
    EXPECT_TRUE(log.Contains("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."));
    EXPECT_EQ(renderer.GetSkinVBO(), nullptr);
}

TEST_F(SkinnedMeshRendererTest, QualityPicksTheInfluencesAndOddValuesSkinWithFour)
{
    // Every vertex has the same four influences; bone k moves along x by 1, 2, 4 and 8, so each
    // blend gives vertex 0 (at the origin) a different x.
    const Influence mixed = {{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}};
    Mesh& mesh = MakeSkinnedMesh("four influences", Triangle(), {mixed, mixed, mixed}, 4);
    std::vector<Corva::GameObject*> bones;
    const float moves[4] = {1, 2, 4, 8};
    for (int k = 0; k < 4; ++k)
        bones.push_back(&Make("bone", Vector3f(moves[k], 0, 0)));
    const float oneBone = moves[0];
    // Two influences are scaled back up to a full weight: (0.4 * 1 + 0.3 * 2) / 0.7 is about 1.43.
    // One influence counts in full, giving 1 and not 0.4, and all four give 0.4 + 0.6 + 0.8 + 0.8
    // = 2.6.
    const float twoBones = (0.4f * moves[0] + 0.3f * moves[1]) / (0.4f + 0.3f);
    const float fourBones = 0.4f * moves[0] + 0.3f * moves[1] + 0.2f * moves[2] + 0.1f * moves[3];
    struct Case
    {
        int quality, levelBlendWeights, effective;
        float x;
    };
    // Columns are the renderer's quality, the level's blend weights, the effective count and the x
    // of vertex 0. A quality other than 0 decides by itself, and 0 takes the level's value.
    // Whatever comes out, anything but 1, 2 or 4 means four: {3, 1} and {0, 3} both end at 4.
    const Case cases[] = {
        {1, 4, 1, oneBone},    {2, 4, 2, twoBones},  {4, 1, 4, fourBones},  {3, 1, 4, fourBones},
        {5, 1, 4, fourBones},  {-1, 1, 4, fourBones}, {100, 2, 4, fourBones}, {0, 1, 1, oneBone},
        {0, 2, 2, twoBones},   {0, 4, 4, fourBones}, {0, 3, 4, fourBones},  {0, 0, 4, fourBones},
        {0, -7, 4, fourBones},
    };
    SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh);
    renderer.SetBones(BoneReferences(bones));
    // One renderer serves all cases, so a result kept from the previous quality would show as a
    // wrong x.
    for (const Case& c : cases)
    {
        UseQualityBlendWeights(c.levelBlendWeights);
        renderer.SetQuality(c.quality);
        EXPECT_EQ(renderer.GetEffectiveBonesPerVertex(), c.effective) << c.quality << " / " << c.levelBlendWeights;
        const std::vector<Vector3f> baked = BakedPositions(renderer);
        ASSERT_EQ(baked.size(), 3u) << c.quality << " / " << c.levelBlendWeights;
        EXPECT_NEAR(baked[0].x, c.x, 1e-5f) << "quality " << c.quality << ", level " << c.levelBlendWeights;
        // The bones move along x alone, so y stays 1 as long as the weights used add up to 1. Two
        // influences that were not scaled up would give 0.7.
        EXPECT_NEAR(baked[2].y, 1.0f, 1e-5f) << "quality " << c.quality << ", level " << c.levelBlendWeights;
    }
}

TEST_F(SkinnedMeshRendererTest, BakingIsRelativeToTheRenderersOwnTransformAndKeepsTheRootBone)
{
    Mesh& mesh = MakeSkinnedMesh("bake", Triangle(), {kBone0, kBone0, kBone0}, 1);
    Corva::GameObject& bone = Make("bone", Vector3f(11, 0, 0));
    Corva::GameObject& root = Make("root", Vector3f(100, 0, 0));
    // A quarter turn about z, on a root 100 units away. If baking were relative to this root,
    // vertex 0 would land 89 units from the origin instead of 1.
    TransformOf(root).SetRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
    SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh, Vector3f(10, 0, 0));
    renderer.SetBones(BoneReferences({&bone}));
    renderer.SetRootBone(&TransformOf(root));

    Mesh& target = MeshRendererTesting::NewMesh("target");
    renderer.BakeMesh(target);
    // Baking ignores the root bone for its result but must leave the renderer's reference to it in
    // place.
    EXPECT_EQ(renderer.GetRootBone(), &TransformOf(root));
    std::vector<Vector3f> baked(target.GetVertexCount());
    target.ExtractVertexArray(baked.data());
    ASSERT_EQ(baked.size(), 3u);
    // World (11 + p) minus the renderer's (10, 0, 0).
    ExpectVector(baked[0], Vector3f(1, 0, 0), "vertex 0");
    ExpectVector(baked[1], Vector3f(2, 0, 0), "vertex 1");
    ExpectVector(baked[2], Vector3f(1, 1, 0), "vertex 2");
    // The baked mesh is a plain one: the bone weights are gone, the three indices are carried
    // over, and the bounds cover the new positions, x from 1 to 2 and y from 0 to 1.
    EXPECT_TRUE(target.GetSkin().empty());
    EXPECT_EQ(target.GetTotalIndexCount(), 3u);
    ExpectVector(target.GetBounds().GetCenter(), Vector3f(1.5f, 0.5f, 0), "baked bounds");
    ExpectVector(target.GetBounds().GetExtent(), Vector3f(0.5f, 0.5f, 0), "baked bounds");
}

// The renderer has no bones of its own at first, so it finds the animator on its parent and turns
// the mesh's name hashes into node indices. That binding is kept until the animator raises its
// event or the renderer is given bones.
TEST_F(SkinnedMeshRendererTest, AnAnimatorAboveSuppliesTheBonesAndIsReboundAfterItClearsItsBindings)
{
    FakeAnimation animation;
    SetIAnimation(&animation);
    // Vertex 1 hangs on bone 1 and the others on bone 0, so swapped or unsorted indices would show
    // in the baked positions.
    Mesh& mesh = MakeSkinnedMesh("animated", Triangle(), {kBone0, {{1, 0, 0, 0}, {1, 0, 0, 0}}, kBone0}, 2);
    // Hash 1003 names skeleton node 3 (at x = 40), hash 1000 node 0 (at x = 10).
    SetBoneNameHashes(mesh, {1003u, 1000u});
    Corva::GameObject& parent = Make("character");
    auto* animator = static_cast<TestAnimator*>(
        Object::Produce(TestAnimator::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    parent.AddComponentInternal(*animator);
    SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh);
    TransformOf(*renderer.GetGameObject()).SetParent(&TransformOf(parent));

    std::vector<Vector3f> baked = BakedPositions(renderer);
    ASSERT_EQ(baked.size(), 3u);
    ExpectVector(baked[0], Vector3f(40, 0, 0), "vertex 0 on bone 0 = node 3");
    // The vertex's own x of 1 plus node 0 at 10.
    ExpectVector(baked[1], Vector3f(11, 0, 0), "vertex 1 on bone 1 = node 0");
    EXPECT_EQ(renderer.GetBoundAnimator(), animator);
    // Both hashes are resolved in one call to the module.
    EXPECT_EQ(animation.lookups, 1);

    BakedPositions(renderer);
    EXPECT_EQ(animation.lookups, 1) << "the binding is kept between uses";
    // The event drops the animator and the index list together. Nothing is looked up until the
    // next bake, which raises the count to 2.
    InvokeEventCallbacks(*animator, SkinnedMeshRenderer::kAnimatorClearedBindingsEvent);
    EXPECT_EQ(renderer.GetBoundAnimator(), nullptr);
    EXPECT_TRUE(renderer.GetAnimatorBoneIndices().empty());
    baked = BakedPositions(renderer);
    EXPECT_EQ(animation.lookups, 2) << "the next use binds again";
    ExpectVector(baked[0], Vector3f(40, 0, 0), "after rebinding");

    // Bone references of its own replace the animator.
    Corva::GameObject& bone = Make("bone", Vector3f(3, 0, 0));
    // Two references to one object, because the mesh has two bind poses and fewer references than
    // that would be refused.
    renderer.SetBones(BoneReferences({&bone, &bone}));
    EXPECT_EQ(renderer.GetBoundAnimator(), nullptr);
    ExpectVector(BakedPositions(renderer)[0], Vector3f(3, 0, 0), "own bones");

    CoreTesting::LogCapture log;
    // An empty list sends the renderer back to the animator. One name hash for two bind poses then
    // cannot be matched, so nothing is bound and the bake yields no vertices.
    renderer.SetBones(dynamic_array<PPtr<Transform>>(kMemRenderer));
    SetBoneNameHashes(mesh, {1003u});
    EXPECT_TRUE(BakedPositions(renderer).empty());
    EXPECT_TRUE(log.Contains("Bones do not match bindpose."));
    EXPECT_EQ(renderer.GetBoundAnimator(), nullptr);
}

TEST_F(SkinnedMeshRendererTest, VisibleRenderersJoinTheListAndAreSkinnedAtTheirFirstDraw)
{
    Mesh& mesh = MakeSkinnedMesh("visible", Triangle(), {kBone0, kBone0, kBone0}, 1);
    SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh);
    EXPECT_FALSE(renderer.IsInVisibleList());
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInVisibleList()) << "the renderer's own visibility event reaches the skinned handler";
    EXPECT_TRUE(renderer.IsSkinNeeded());
    renderer.SetEnabled(false);
    // Visibility is not touched between these checks: disabling takes a visible renderer off the
    // list, and enabling it puts it back without another BecameVisible call.
    renderer.UpdateRenderer();
    EXPECT_FALSE(renderer.IsInVisibleList()) << "disabled";
    renderer.SetEnabled(true);
    renderer.UpdateRenderer();
    EXPECT_TRUE(renderer.IsInVisibleList());
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsInVisibleList());
    renderer.BecameVisible();
    // Deactivation has to take the renderer off the list by itself, with no BecameInvisible call
    // before it.
    renderer.Deactivate(0);
    EXPECT_FALSE(renderer.IsInVisibleList()) << "deactivated";
}

TEST_F(SkinnedMeshRendererTest, AClothRendererIsSkinnedInThePhysicsPassRelativeToTheRootPosition)
{
    FakePhysics physics;
    SetIPhysics(&physics);
    Mesh& mesh = MakeSkinnedMesh("cloth", Triangle(), {kBone0, kBone0, kBone0}, 1,
                                 {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)});
    Corva::GameObject& bone = Make("bone", Vector3f(11, 0, 0));
    SkinnedMeshRenderer& cloth = SkinnedRenderer(mesh, Vector3f(10, 0, 0));
    // A turned renderer: the physics pass removes only its position.
    TransformOf(*cloth.GetGameObject()).SetRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
    cloth.SetBones(BoneReferences({&bone}));
    // Any object will do as the cloth, since the fake module just records its address.
    Corva::GameObject& clothObject = Make("cloth component");
    cloth.SetAttachedCloth(&clothObject);
    cloth.BecameVisible();
    // A second visible renderer without a cloth shows how the two passes divide the work: each
    // pass must pick exactly one of the pair.
    Mesh& plainMesh = MakeSkinnedMesh("no cloth", Triangle(), {kBone0, kBone0, kBone0}, 1);
    SkinnedMeshRenderer& plain = SkinnedRenderer(plainMesh);
    plain.SetBones(BoneReferences({&bone}));
    plain.BecameVisible();

    dynamic_array<SkinnedMeshRenderer*> skinned(kMemRenderer);
    // The first argument chooses the pass: 1 for rendering, 0 for physics.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    EXPECT_EQ(skinned[0], &plain) << "the render pass leaves the cloth renderer out";
    EXPECT_TRUE(physics.calls.empty());

    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &skinned);
    // Still one entry after a second call with the same array, so each pass replaces the list and
    // does not add to it.
    ASSERT_EQ(skinned.size(), 1u);
    EXPECT_EQ(skinned[0], &cloth);
    ASSERT_EQ(physics.calls.size(), 1u);
    const FakePhysics::Call& call = physics.calls[0];
    const dynamic_array<UInt8>& output = cloth.GetCPUOutputBuffer();
    ASSERT_EQ(output.size(), size_t(call.stride) * 3);
    EXPECT_EQ(call.cloth, &clothObject);
    EXPECT_EQ(call.vertices, output.data());
    // Vertices are interleaved: the position takes three floats, or 12 bytes, and the normal
    // follows it. The mesh has no tangents, hence the null pointer below.
    EXPECT_EQ(call.normals, output.data() + 12);
    EXPECT_EQ(call.tangents, nullptr);
    const float* v = reinterpret_cast<const float*>(output.data());
    // The stride is in bytes and the buffer is read as floats, so vertex 2 starts at 2 * floats.
    const int floats = call.stride / 4;
    // World 11 + p less the root's (10, 0, 0), its turn kept.
    ExpectVector(Vector3f(v[0], v[1], v[2]), Vector3f(1, 0, 0), "vertex 0");
    ExpectVector(Vector3f(v[2 * floats], v[2 * floats + 1], v[2 * floats + 2]), Vector3f(1, 1, 0), "vertex 2");
    ExpectVector(Vector3f(v[3], v[4], v[5]), Vector3f(0, 0, 1), "normal 0");
    // Detached while the cloth object still exists, so the renderer keeps no pointer to it when
    // TearDown destroys both.
    cloth.SetAttachedCloth(nullptr);
}

// Two paths that need no bone transforms: a mesh with blend shapes alone, prepared by hand, and a
// mesh posed by the animation module's job within the physics pass.
TEST_F(SkinnedMeshRendererTest, ABlendShapeOnlyMeshIsCopiedEveryPreparationAndTheAnimatorJobFillsMatrices)
{
    Mesh& mesh = MakeSkinnedMesh("shapes", Triangle(), {}, 0);
    AddBlendShapeChannel(mesh, "up", 0, {Vector3f(0, 1, 0)}, {100});
    SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh);
    // The second round changes the source position to 5. An output still at 0 would mean that the
    // vertices of the first round had been reused.
    for (float x : {0.0f, 5.0f})
    {
        const std::vector<Vector3f> positions = {Vector3f(x, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
        mesh.SetVertices(positions.data(), 3);
        SkinMeshInfo info;
        // Output goes to the renderer's CPU buffer and no vertex buffer is involved. Preparation
        // must succeed even though no shape has any weight.
        ASSERT_TRUE(renderer.PrepareSkin(mesh.GetAvailableChannels(), kSkinNoVertexBuffer | kSkinToCPUBuffer, info,
                                         nullptr));
        EXPECT_EQ(info.blendShapeCount, 0) << "all weights 0";
        EXPECT_FALSE(info.onGPU);
        // Prepare, deform, free, in that order: the deform step works from the info, and the
        // result is read afterwards from the renderer's own buffer, not from the memory just
        // freed.
        DeformSkinnedMesh(info);
        info.FreeBuffer();
        const float* out = reinterpret_cast<const float*>(renderer.GetCPUOutputBuffer().data());
        EXPECT_EQ(out[0], x);
    }

    // Bones from the animator's pose: the module's job computes them in the pass.
    FakeAnimation animation;
    // With a pose handle on offer, the matrices are left to the job, which the two counters below
    // confirm.
    animation.givePose = true;
    SetIAnimation(&animation);
    FakePhysics physics;
    SetIPhysics(&physics);
    Mesh& animated = MakeSkinnedMesh("posed", Triangle(), {kBone0, kBone0, kBone0}, 1);
    SetBoneNameHashes(animated, {1001u});
    Corva::GameObject& parent = Make("character");
    auto* animator = static_cast<TestAnimator*>(
        Object::Produce(TestAnimator::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    parent.AddComponentInternal(*animator);
    SkinnedMeshRenderer& posed = SkinnedRenderer(animated);
    TransformOf(*posed.GetGameObject()).SetParent(&TransformOf(parent));
    // Having a cloth attached puts this renderer into the physics pass, whose output lands in CPU
    // memory where it can be read. The parent object stands in for the cloth.
    posed.SetAttachedCloth(&parent);
    posed.BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0);
    EXPECT_EQ(animation.jobRuns, 1);
    EXPECT_EQ(animation.matrixCalls, 0) << "the pose's job, not the direct computation";
    const float* out = reinterpret_cast<const float*>(posed.GetCPUOutputBuffer().data());
    ASSERT_FALSE(posed.GetCPUOutputBuffer().empty());
    EXPECT_FLOAT_EQ(out[0], 20.0f) << "node 1 sits at x = 20";
    posed.SetAttachedCloth(nullptr);
}

namespace
{
// The zlib CRC-32 of the text without its terminating zero. It is returned as int to match the
// binding's attribute field; large values turn negative but keep the same bits when cast back.
int Crc32Of(const char* text)
{
    return int(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}
} // namespace

// A curve is bound in two steps. GenerateBinding checks the attribute's prefix and hashes the rest
// without looking at any mesh; BindValue then searches the renderer's channels for that hash and
// stores the channel index in the target word.
TEST_F(SkinnedMeshRendererTest, BlendShapeCurvesBindChannelsByTheCrcOfTheirNames)
{
    Mesh& mesh = MakeSkinnedMesh("faces", Triangle(), {}, 0);
    // "blink" and "Blink" differ in case alone and must stay separate channels, 1 and 3.
    for (const char* name : {"smile", "blink", "frown", "Blink"})
        AddBlendShapeChannel(mesh, name, 0, {Vector3f(1, 0, 0)}, {100});
    BlendShapeData& data = mesh.GetBlendShapeData();
    // AddBlendShapeChannel leaves the hashes at 0, so they are filled in here; otherwise no name
    // would be found by its hash.
    for (MeshBlendShapeChannel& channel : data.channels)
        channel.nameHash = UInt32(Crc32Of(channel.name.c_str()));
    // "frown" also carries the hash of "blink": the first of colliding channels binds.
    data.channels[2].nameHash = data.channels[1].nameHash;
    SkinnedMeshRenderer& renderer = SkinnedRenderer(mesh);
    Mesh& bare = MakeSkinnedMesh("bare", Triangle(), {kBone0, kBone0, kBone0}, 1);
    SkinnedMeshRenderer& withoutMesh = SkinnedRenderer(bare);
    withoutMesh.SetMesh(nullptr);

    const BlendshapePropertyBinding binding;
    struct Case
    {
        const char* attribute;
        bool objectReference;
        bool generated;
        int channel;  // -1: BindValue refuses
        bool withMesh;
    };
    // "frown" and "none" generate a binding but find no channel: the first lost its hash to the
    // collision above, the second has no channel at all. A prefix in the wrong case, a missing
    // prefix and an object reference are turned down earlier, when the binding is generated.
    const Case cases[] = {
        {"blendShape.smile", false, true, 0, true},
        {"blendShape.blink", false, true, 1, true},
        {"blendShape.Blink", false, true, 3, true},
        {"blendShape.frown", false, true, -1, true},
        {"blendShape.none", false, true, -1, true},
        {"BlendShape.smile", false, false, -1, true},
        {"blendshape.smile", false, false, -1, true},
        {"blendShape.smile", true, false, -1, true},
        {"smile", false, false, -1, true},
        {"blendShape.smile", false, true, -1, false},
    };
    for (const Case& c : cases)
    {
        GenericBinding generic;
        ASSERT_EQ(binding.GenerateBinding(c.attribute, c.objectReference, generic), c.generated) << c.attribute;
        if (!c.generated)
            continue;
        EXPECT_EQ(generic.attribute, Crc32Of(c.attribute + std::strlen("blendShape."))) << c.attribute;
        BoundGenericValue bound;
        bound.targetObject = c.withMesh ? &renderer : &withoutMesh;
        // A marker that is no valid channel index, so a refused bind can be seen to have left the
        // word as it was.
        bound.SetTargetWord(UInt32(-5));
        const int type = binding.BindValue(*bound.targetObject, generic, bound);
        if (c.channel < 0)
        {
            EXPECT_EQ(type, -1) << c.attribute;
            EXPECT_EQ(bound.GetTargetWord(), UInt32(-5)) << c.attribute << ": unbound curves are left alone";
            continue;
        }
        EXPECT_EQ(type, IAnimationBinding::kBindFloat) << c.attribute;
        EXPECT_EQ(bound.GetTargetWord(), UInt32(c.channel)) << c.attribute;
        // The value differs for each channel, so a write to the wrong one would be noticed when it
        // is read back.
        binding.SetFloatValue(bound, 10.0f + float(c.channel));
        EXPECT_EQ(renderer.GetBlendShapeWeight(c.channel), 10.0f + float(c.channel)) << c.attribute;
        EXPECT_EQ(binding.GetFloatValue(bound), 10.0f + float(c.channel)) << c.attribute;
        EXPECT_EQ(binding.BoundValueToSerializedPath(bound),
                  "m_BlendShapeWeights.Array.data[" + std::to_string(c.channel) + "]");
    }
    EXPECT_EQ(binding.GetPPtrValue(BoundGenericValue()), 0);

    struct PathCase
    {
        const char* path;
        bool withMesh;
        const char* attribute;
    };
    // With four channels, index 3 is the last that maps to a name and 4 is one past it.
    // 99999999999 does not fit in 32 bits and must not wrap round to a valid index.
    const PathCase paths[] = {
        {"m_BlendShapeWeights.Array.data[0]", true, "blendShape.smile"},
        {"m_BlendShapeWeights.Array.data[3]", true, "blendShape.Blink"},
        {"m_BlendShapeWeights.Array.data[4]", true, ""},
        {"m_BlendShapeWeights.Array.data[]", true, ""},
        {"m_BlendShapeWeights.Array.data[99999999999]", true, ""},
        {"m_BlendShapeWeights.Array.size", true, ""},
        {"m_Materials.Array.data[0]", true, ""},
        {"m_BlendShapeWeights.Array.data[0]", false, ""},
    };
    for (const PathCase& p : paths)
        EXPECT_EQ(binding.SerializedPathToAttribute(p.withMesh ? renderer : withoutMesh, p.path),
                  p.attribute)
            << p.path;
    // The binding accepts any object here, so one that is not a skinned renderer has to be handled
    // without treating it as one.
    Corva::GameObject& other = Make("not a renderer");
    EXPECT_EQ(binding.SerializedPathToAttribute(other, "m_BlendShapeWeights.Array.data[0]"), "");

    // Both ends of the range are tried: -1 is below it, and 4 equals the channel count.
    EXPECT_EQ(GetBlendShapeName(data, -1), "");
    EXPECT_EQ(GetBlendShapeName(data, 4), "");
    EXPECT_EQ(GetBlendShapeName(data, 1), "blink");
    EXPECT_EQ(GetBlendShapeIndex(data, "Blink"), 3);
    EXPECT_EQ(GetBlendShapeIndex(data, "nose"), -1);
    EXPECT_EQ(GetBlendShapeIndexByHash(data, UInt32(Crc32Of("smile"))), 0);
    EXPECT_EQ(GetBlendShapeIndexByHash(data, 12345u), -1);
    ASSERT_NE(GetBlendShapeBinding(), nullptr) << "made when the class started";
}

// Feeds the renderer hand-made bytes, expects the same bytes back, then checks what loading does
// to the weights and how the type tree describes the fields. Order matters in all three, since the
// stored form carries no field names.
TEST_F(SkinnedMeshRendererTest, StoredFieldsFollowTheRenderersInTheirOrder)
{
    Mesh& mesh = MakeSkinnedMesh("stored", Triangle(), {kBone0, kBone0, kBone0}, 2);
    for (const char* name : {"a", "b"})
        AddBlendShapeChannel(mesh, name, 0, {Vector3f(1, 0, 0)}, {100});
    Corva::GameObject& bone = Make("bone");
    Corva::GameObject& root = Make("root");
    Corva::GameObject& holder = Make("holder");
    // A mesh renderer on the same game object writes the renderer's own fields as they are.
    MeshRenderer& plain = MeshRendererTesting::AddRenderer(holder);
    // These bytes become the start of the fixture, so the base renderer's layout need not be
    // spelled out. Both renderers sit on the same holder, so the game object reference matches
    // too.
    const std::vector<UInt8> rendererFields = SerializeTesting::WriteObjectToBytes(plain);
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        Object::Produce(SkinnedMeshRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
    renderer->ResetToDefaults();
    holder.AddComponentInternal(*renderer);

    const UInt32 boneID = UInt32(TransformOf(bone).GetInstanceID());
    SerializeTesting::FixtureBytes fixture;
    fixture.out = rendererFields;
    // From here the fields follow in storage order. A bool is one byte padded by align, a
    // reference is an instance ID followed by a zero word, and an array starts with its length.
    fixture.u32(2);                                            // m_Quality
    fixture.u8(1).align();                                     // m_UpdateWhenOffscreen
    fixture.u32(UInt32(mesh.GetInstanceID())).u32(0);          // m_Mesh
    fixture.u32(2).u32(boneID).u32(0).u32(boneID).u32(0);      // m_Bones
    fixture.u32(5).f32(10).f32(20).f32(30).f32(40).f32(50);    // m_BlendShapeWeights: more than the channels
    fixture.u32(UInt32(TransformOf(root).GetInstanceID())).u32(0);  // m_RootBone
    fixture.f32(1).f32(2).f32(3).f32(0.5f).f32(0.25f).f32(0.125f);  // m_AABB
    fixture.u8(0).align();                                     // m_DirtyAABB
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*renderer, fixture.out));
    EXPECT_EQ(renderer->GetQuality(), 2);
    EXPECT_TRUE(renderer->GetUpdateWhenOffscreen());
    EXPECT_EQ(renderer->GetMesh(), &mesh);
    ASSERT_EQ(renderer->GetBones().size(), 2u);
    EXPECT_EQ(renderer->GetBones()[1].GetInstanceID(), int(boneID));
    EXPECT_EQ(renderer->GetRootBone(), &TransformOf(root));
    EXPECT_FALSE(renderer->GetDirtyAABB());
    // Compared before OnAfterLoad runs, while all five weights are still there; afterwards the
    // output would be shorter than the input.
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(*renderer), fixture.out);

    renderer->OnAfterLoad(0);
    EXPECT_EQ(renderer->GetBlendShapeWeights().size(), 2u) << "weights beyond the mesh's channels are dropped";
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 20.0f);
    // The fixture held 30 at this index. With two channels it was cut off, and the read now gives
    // 0.
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 0.0f);
    // With this switched off the box comes from the stored field and not from the bones. The field
    // was loaded as not dirty, so it is not computed anew.
    renderer->SetUpdateWhenOffscreen(false);
    ExpectVector(renderer->GetLocalAABB().GetExtent(), Vector3f(0.5f, 0.25f, 0.125f), "the stored box is kept");

    TypeTree tree;
    BuildTypeTreeForObject(*renderer, tree, 0);
    EXPECT_EQ(tree.m_Type, "SkinnedMeshRenderer");
    EXPECT_EQ(tree.m_Version, 2);
    struct Field
    {
        const char* name;
        const char* type;
        UInt32 flags;
    };
    const Field fields[] = {{"m_Quality", "int", 0x800},          {"m_UpdateWhenOffscreen", "bool", 0x800},
                            {"m_Mesh", "PPtr<Mesh>", 0},          {"m_Bones", "vector", 0},
                            {"m_BlendShapeWeights", "vector", 0}, {"m_RootBone", "PPtr<Transform>", 0},
                            {"m_AABB", "AABB", 0},                {"m_DirtyAABB", "bool", 0}};
    const size_t count = std::size(fields);
    // Also guards the unsigned subtraction below, which would wrap to a huge index if there were
    // too few children.
    ASSERT_GE(tree.m_Children.size(), count);
    // The base renderer's fields come first in the tree, so the eight fields checked here are
    // counted from the end.
    const size_t first = tree.m_Children.size() - count;
    for (size_t i = 0; i < count; ++i)
    {
        const TypeTree& child = *tree.m_Children[first + i];
        EXPECT_EQ(child.m_Name, fields[i].name);
        EXPECT_EQ(child.m_Type, fields[i].type) << fields[i].name;
        // Requires the listed flag bits and ignores any others, so an entry with 0 puts no demand
        // on the flags.
        EXPECT_EQ(child.m_MetaFlag & fields[i].flags, fields[i].flags) << fields[i].name;
    }
    // Entry 6 of the table is m_AABB. Its centre comes before its extent, the same order as the
    // six floats in the fixture.
    const TypeTree& bounds = *tree.m_Children[first + 6];
    ASSERT_EQ(bounds.m_Children.size(), 2u);
    EXPECT_EQ(bounds.m_Children[0]->m_Name, "m_Center");
    EXPECT_EQ(bounds.m_Children[1]->m_Name, "m_Extent");
}
