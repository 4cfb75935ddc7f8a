// The Animator's binding sets on hierarchies of real game objects built here: avatar transforms
// found by path hash and written from a pose (the root never), exposed children taking world poses
// (a skinned mesh its root bone's), the controller set's transform, float and reference bindings
// over clips written here, constant trimming against the scene, defaults read from the scene, the
// writers, the notifications, and bound objects destroyed between writes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/Tests/BindingTestSupport.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

using BindingTesting::AnimatedThing;
using Corva::GameObject;
using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;
using tarvolo::float4;
using tarvolo::testdata::CountingAllocator;

namespace
{
// Paths, last names and field names all go through this one hash, so a binding's path can be
// compared directly with a skeleton node's ID.
UInt32 Hash(const char* path)
{
    return tarvolo::CRC32String(path);
}

GenericBinding TransformBinding(const char* path, UInt32 channel)
{
    // An empty path is stored as 0, the ID that MakeAvatar gives node 0, so it addresses the root.
    // The channel is 1 for position, 2 for rotation and 3 for scale.
    GenericBinding b;
    b.path = path[0] ? Hash(path) : 0;
    b.attribute = channel;
    b.classID = 4;
    return b;
}

GenericBinding FieldBinding(UInt16 classID, const char* path, const char* field)
{
    // The attribute is the hash of the field name alone. The speeds of Hips and Spine therefore
    // share class and attribute and differ only in path, which is why FloatSlotOf compares all
    // three.
    GenericBinding b;
    b.path = path[0] ? Hash(path) : 0;
    b.attribute = Hash(field);
    b.classID = classID;
    return b;
}

// The rotation normalised in double precision.
void ExpectNormalised(const Quaternionf& actual, const float4& q)
{
    // The reference is worked out in double so that its own rounding stays far below the 1e-6
    // tolerance. For (0, 2, 0, 2) the length is about 2.828, so y and w are expected near 0.7071.
    // The input must not be zero, and the sign counts: a negated quaternion fails although it is
    // the same rotation.
    const double length = std::sqrt((double)q.x * q.x + (double)q.y * q.y + (double)q.z * q.z + (double)q.w * q.w);
    EXPECT_NEAR(actual.x, q.x / length, 1e-6);
    EXPECT_NEAR(actual.y, q.y / length, 1e-6);
    EXPECT_NEAR(actual.z, q.z / length, 1e-6);
    EXPECT_NEAR(actual.w, q.w / length, 1e-6);
}

// Builds a fresh hierarchy and controller for each test. Avatars, poses and the controller live in
// the constants arena until the fixture dies, while binding sets use the counting allocator and
// must be destroyed by the test that made them. The exception is the animation set, which is kept
// in setBindings and released by TearDown.
class BindingSetWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration is process-wide while the hierarchy is per test, so only this part sits
        // behind a static.
        static const bool registered = [] {
            BindingTesting::RegisterBindingTestClasses();
            RegisterAnimationClipClass();
            CreateAnimationBindingRegistry();
            AnimationBinder::CreateTypeTreeCache();
            MeshRendererTesting::EnsureEngineInitialized();
            return true;
        }();
        (void)registered;
        // Root / Hips / Spine / Head, Root / Hips / LegL, Root / Prop.
        root = &MakeGameObject("Root");
        hips = Child("Hips", *root);
        spine = Child("Spine", *hips);
        head = Child("Head", *spine);
        leg = Child("LegL", *hips);
        prop = Child("Prop", *root);
        // These values are the scene side of the later comparisons. Head's position and LegL's
        // rotation equal the constants in the standard clip, so they can be trimmed, and Hips' (0,
        // 1, 0) is read back as a default. LegL's rotation already has unit length, as 0.36 + 0.64
        // = 1.
        TransformOf(*hips).SetLocalPosition(Vector3f(0, 1, 0));
        TransformOf(*spine).SetLocalPosition(Vector3f(0, 0.5f, 0));
        TransformOf(*head).SetLocalPosition(Vector3f(0.25f, 0.75f, -0.5f));
        TransformOf(*leg).SetLocalRotation(Quaternionf(0, 0.6f, 0, 0.8f));
        controller = &tarvolo::testdata::BuildController(constants);
    }
    void TearDown() override
    {
        // The set goes before the clips it was built from, and the hierarchy before the meshes its
        // renderers use. In tests that built no set the pointer is still null here.
        DestroyAnimationSetBindings(setBindings, allocator);
        if (root)
            GameObjectTesting::DestroyHierarchy(*root);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
    }
    static GameObject* Child(const char* name, GameObject& parent)
    {
        GameObject& g = MakeGameObject(name);
        TransformOf(g).SetParent(&TransformOf(parent));
        return &g;
    }

    // An avatar whose skeleton names the hierarchy by path: 0 root, 1 Hips, 2 Hips/Spine,
    // 3 Hips/Spine/Head, 4 Hips/LegL, 5 Hips/Tail (no transform), name IDs by last name.
    tarvolo::AvatarConstant& MakeAvatar(std::vector<SInt32> humanBones = {})
    {
        tarvolo::AvatarConstant& avatar = *constants.Construct<tarvolo::AvatarConstant>();
        const char* paths[] = {"", "Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/LegL", "Hips/Tail"};
        const char* names[] = {"", "Hips", "Spine", "Head", "LegL", "Tail"};
        // The first list holds parent indices: Head (3) hangs from Spine (2), which hangs from
        // Hips (1), which hangs from the root (0). LegL and Tail both have parent 1. The second
        // list holds hashes of full paths.
        tarvolo::Skeleton& skeleton = tarvolo::testdata::MakeSkeleton(
            constants, {-1, 0, 1, 2, 1, 1},
            {0, Hash(paths[1]), Hash(paths[2]), Hash(paths[3]), Hash(paths[4]), Hash(paths[5])});
        avatar.m_AvatarSkeleton.Set(&skeleton);
        avatar.m_AvatarSkeletonPose.Set(&tarvolo::testdata::MakePose(constants, 6, 1.0f));
        // Name IDs hash only the last part of the path. Node 3 is "Hips/Spine/Head" in the
        // skeleton but "Head" here, so an object moved directly under the root can still be
        // matched to its node.
        UInt32* nameIDs = constants.ConstructArray<UInt32>(6);
        for (int i = 0; i < 6; ++i)
            nameIDs[i] = names[i][0] ? Hash(names[i]) : 0;
        avatar.m_SkeletonNameIDCount = 6;
        avatar.m_SkeletonNameIDArray.Set(nameIDs);
        if (!humanBones.empty())
        {
            // The indices are copied into the arena because the vector parameter is gone once this
            // function returns, while the avatar keeps pointing at the array.
            SInt32* bones = constants.ConstructArray<SInt32>(humanBones.size());
            for (size_t i = 0; i < humanBones.size(); ++i)
                bones[i] = humanBones[i];
            avatar.m_HumanSkeletonIndexCount = (UInt32)humanBones.size();
            avatar.m_HumanSkeletonIndexArray.Set(bones);
        }
        return avatar;
    }

    // A clip whose first varyingCurves curves are dense, the rest constants with these values.
    void AddClip(const std::vector<GenericBinding>& bindings, UInt32 varyingCurves, const std::vector<float>& values)
    {
        // Curves are numbered through the bindings in list order, dense ones first and constants
        // after them. Varying bindings must therefore come first, and the widths must add up: 3
        // for a position or scale, 4 for a rotation, 1 for a field. The dense part gets a curve
        // count and no samples, because these tests never evaluate the clip.
        auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
        clip->SetName("Clip");
        // The clip's data come from its own allocator and not from the fixture's arena, so a clip
        // can be destroyed alone, as the trimming test does between its cases.
        tarvolo::memory::ChainedAllocator& clipAllocator = clip->GetMuscleClipAllocator();
        auto* muscle = clipAllocator.Construct<tarvolo::ClipMuscleConstant>();
        auto* data = clipAllocator.Construct<tarvolo::Clip>();
        data->m_DenseClip.m_CurveCount = varyingCurves;
        if (!values.empty())
        {
            float* stored = clipAllocator.ConstructArray<float>(values.size());
            for (size_t i = 0; i < values.size(); ++i)
                stored[i] = values[i];
            data->m_ConstantClip.m_DataCount = (UInt32)values.size();
            data->m_ConstantClip.m_Data.Set(stored);
        }
        muscle->m_Clip.Set(data);
        for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
            muscle->m_IndexArray[i] = -1;
        clip->SetMuscleClip(muscle, 1024);
        for (const GenericBinding& b : bindings)
            clip->GetBindingConstant().genericBindings.push_back(b);
        clips.push_back(clip);
    }
    const AnimationSetBindings& BuildSetBindings()
    {
        // The result is kept in the fixture so that TearDown can release it. A test that builds a
        // second set must destroy the first one beforehand, or the only pointer to it is
        // overwritten.
        std::vector<PPtr<AnimationClip>> list;
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        setBindings = CreateAnimationSetBindings(controller, list, allocator);
        EXPECT_NE(setBindings, nullptr);
        return *setBindings;
    }

    // The standard clip: varying Prop, Hips and Tail positions, the root's rotation and the Spine's
    // scale; constant Head position and LegL rotation equal to the scene; floats on two objects,
    // the LegL active state and a controller parameter on the Animator.
    const AnimationSetBindings& StandardBindings(float headX = 0.25f)
    {
        // The varying widths are 3 for each of the Prop, Hips and Tail positions, 4 for the root
        // rotation, 3 for the Spine scale and 5 single floats, 21 in all. Curves 0 to 20 are thus
        // dense, and the seven constants are curves 21 to 27: three for Head's position, four for
        // LegL's rotation.
        AddClip({TransformBinding("Prop", 1), TransformBinding("Hips", 1), TransformBinding("Hips/Tail", 1), TransformBinding("", 2),
                 TransformBinding("Hips/Spine", 3), FieldBinding(AnimatedThing::ClassID, "Hips", "m_Speed"),
                 FieldBinding(1, "Hips/LegL", "m_IsActive"), FieldBinding(AnimatedThing::ClassID, "Hips/Spine", "m_Speed"),
                 FieldBinding(AnimatedThing::ClassID, "Hips", "m_Flag"), FieldBinding(95, "", "Speed"),
                 TransformBinding("Hips/Spine/Head", 1), TransformBinding("Hips/LegL", 2)},
                3 + 3 + 3 + 4 + 3 + 5, {headX, 0.75f, -0.5f, 0, 0.6f, 0, 0.8f});
        return BuildSetBindings();
    }

    // The binding's slot among the bindings of its channel (the set's own order).
    static SInt32 SlotOf(const AnimationSetBindings& b, UInt32 path, UInt32 channel)
    {
        // Values are stored in one array per channel, so an index into the mixed list would be
        // wrong. With a position, a rotation and another position in that order, the last one has
        // list index 2 but slot 1. Bindings whose object is missing are counted too, and -1 means
        // the binding is not in the set.
        SInt32 slot = 0;
        for (UInt32 i = 0; i < b.transformBindingCount; ++i)
        {
            if (b.transformBindings[i].bindType != channel)
                continue;
            if (b.transformBindings[i].path == path)
                return slot;
            ++slot;
        }
        return -1;
    }
    static SInt32 FloatSlotOf(const AnimationSetBindings& b, UInt16 classID, UInt32 path, UInt32 attribute)
    {
        // All float bindings share one list and one value array, so the list index is already the
        // slot.
        for (UInt32 i = 0; i < b.floatBindingCount; ++i)
            if (b.floatBindings[i].classID == classID && b.floatBindings[i].path == path &&
                b.floatBindings[i].attribute == attribute)
                return (SInt32)i;
        return -1;
    }

    // TearDown destroys the hierarchy through this pointer, so a test that destroys the root
    // itself must set it to null. The child pointers below are not read there; tests clear them to
    // mark objects that are gone.
    GameObject* root = nullptr;
    GameObject *hips = nullptr, *spine = nullptr, *head = nullptr, *leg = nullptr, *prop = nullptr;
    tarvolo::memory::ChainedAllocator constants;
    tarvolo::ControllerConstant* controller = nullptr;
    // Live() counts what has not been given back, which lets a test prove that destroying a set
    // releases all of its memory.
    CountingAllocator allocator;
    AnimationSetBindings* setBindings = nullptr;
    std::vector<AnimationClip*> clips;
    std::vector<Mesh*> meshes;
};

TEST_F(BindingSetWorld, AvatarTransformsByPathAndTheRootNeverWritten)
{
    // Human bones: Spine first (so Hips and the root come along), then Head and the missing Tail.
    tarvolo::AvatarConstant& avatar = MakeAvatar({2, 3, 5, -1});
    // Spine brings in its ancestors Hips and root, and Head adds itself, so nodes 0 to 3 are
    // bound. Nodes 4 and 5 end up null for different reasons: LegL has a transform but no listed
    // bone needs it, while Tail is listed but has no transform.
    AvatarTransformBindings* set = AnimatorBindings::CreateAvatarTransformBindings(TransformOf(*root), avatar, allocator);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->nodeCount, 6u);
    Transform* expected[] = {&TransformOf(*root), &TransformOf(*hips), &TransformOf(*spine), &TransformOf(*head),
                             nullptr /* LegL: no human bone */, nullptr /* Tail: no transform */};
    for (UInt32 n = 0; n < 6; ++n)
        EXPECT_EQ(set->transformPerNode[n], expected[n]) << "node " << n;
    // The mask includes the position flag and not the scale flag, which the notification checks
    // further down depend on.
    EXPECT_EQ(set->changeMask, 3u);
    EXPECT_EQ(set->exposedCount, 0u);

    // A pose with unnormalised rotations: every bound node but the root takes it, silently.
    tarvolo::SkeletonPose& pose = tarvolo::testdata::MakePose(constants, 6, 3.0f);
    // Node 1 gets (0.5, 1, -2, 3) with length about 3.775, so w must arrive near 0.795. A writer
    // that copied rotations unchanged would fail for every bound node.
    for (UInt32 n = 0; n < 6; ++n)
        pose.m_X[n].q = float4(0.5f * n, 1.0f, -2.0f, 3.0f);
    // The flags are cleared first so that a flag found set later can only come from the calls made
    // after this point.
    for (Transform* t : expected)
        if (t)
            t->SetHasChanged(false);
    const Vector3f rootBefore = TransformOf(*root).GetLocalPosition();
    // Node 4 has a value in the pose too, so an unchanged LegL shows that unbound nodes are left
    // alone.
    const Quaternionf legBefore = TransformOf(*leg).GetLocalRotation();
    AnimatorBindings::WriteSkeletonPose(set, pose);
    EXPECT_EQ(TransformOf(*root).GetLocalPosition(), rootBefore) << "node 0 is never written";
    EXPECT_EQ(TransformOf(*root).GetLocalRotation(), Quaternionf::identity());
    for (UInt32 n = 1; n <= 3; ++n)
    {
        const tarvolo::xform& x = pose.m_X[n];
        EXPECT_EQ(expected[n]->GetLocalPosition(), Vector3f(x.t.x, x.t.y, x.t.z)) << n;
        ExpectNormalised(expected[n]->GetLocalRotation(), x.q);
        EXPECT_FALSE(expected[n]->GetHasChanged()) << "the write sends nothing";
    }
    EXPECT_EQ(TransformOf(*leg).GetLocalRotation(), legBefore);

    // The notification: masked by the set's flags, to the root or to each direct child.
    AnimatorBindings::SendTransformChanged(TransformOf(*root), set, true, kScaleChanged);
    EXPECT_FALSE(TransformOf(*hips).GetHasChanged()) << "scale is not among the set's flags";
    // With all bits requested, only the set's own mask limits what is sent. Head's flag shows that
    // a notification to a direct child also reaches the objects below it.
    AnimatorBindings::SendTransformChanged(TransformOf(*root), set, true, 0xFFFFFFFFu);
    EXPECT_FALSE(TransformOf(*root).GetHasChanged()) << "per child: the root itself is not told";
    EXPECT_TRUE(TransformOf(*hips).GetHasChanged());
    EXPECT_TRUE(TransformOf(*head).GetHasChanged());
    AnimatorBindings::SendTransformChanged(TransformOf(*root), set, false, kPositionChanged);
    EXPECT_TRUE(TransformOf(*root).GetHasChanged());

    // A bound child destroyed: its node forgets it and the next write skips it.
    GameObjectTesting::DestroyHierarchy(*head);
    head = nullptr;
    EXPECT_EQ(set->transformPerNode[3], nullptr);
    EXPECT_EQ(set->transformPerNode[2], &TransformOf(*spine));
    // Node 3 now holds null while the pose still has a value for it, so this write has to step
    // over the gap.
    AnimatorBindings::WriteSkeletonPose(set, pose);

    // Without a skeleton nothing is bound.
    tarvolo::AvatarConstant& empty = *constants.Construct<tarvolo::AvatarConstant>();
    // An avatar without a skeleton yields an empty set and not null, so callers can write and
    // destroy it without a special case. The six-node pose passed below is simply not applied.
    AvatarTransformBindings* none = AnimatorBindings::CreateAvatarTransformBindings(TransformOf(*root), empty, allocator);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->nodeCount, 0u);
    EXPECT_EQ(none->changeMask, 0u);
    AnimatorBindings::WriteSkeletonPose(none, pose);
    AnimatorBindings::DestroyAvatarTransformBindings(none, allocator);

    AnimatorBindings::DestroyAvatarTransformBindings(set, allocator);
    // The set's callbacks went with it: destroying a formerly bound object reaches nothing freed.
    GameObjectTesting::DestroyHierarchy(*spine);
    spine = nullptr;
    // Both avatar sets are destroyed by now and this test builds no animation set, so nothing else
    // may still hold memory from the allocator.
    EXPECT_EQ(allocator.Live(), 0u);
}

TEST_F(BindingSetWorld, ExposedChildrenTakeWorldPosesAndASkinnedMeshItsRootBone)
{
    tarvolo::AvatarConstant& avatar = MakeAvatar();
    // The optimised hierarchy: Root / Head (named as node 3), Root / Body (a skinned mesh whose
    // root bone is Hips/Spine), Root / Junk (no node), with Hips moved under Junk.
    GameObject* flatHead = Child("Head", *root);
    GameObject* body = Child("Body", *root);
    GameObject* junk = Child("Junk", *root);
    // Only direct children of the root are candidates. Left in place, Hips would match node 1 by
    // name and become a third entry. Moving it also takes the deeper object named Head out of the
    // way, so the flat Head is the one expected for node 3.
    TransformOf(*hips).SetParent(&TransformOf(*junk));
    Mesh& mesh = MeshRendererTesting::NewMesh("BodyMesh");
    meshes.push_back(&mesh);
    // The mesh names its bone by the hash of the full path, which equals the skeleton ID of node
    // 2. The object's own name, Body, matches no node, so its skeleton index is -1 while its pose
    // index is 2.
    mesh.SetRootBoneNameHash(Hash("Hips/Spine"));
    MeshRendererTesting::AddSkinnedRenderer(*body, &mesh);
    // An offset root separates world from local writes: pose positions stored as local ones would
    // be off by (10, -2, 4) in the check below.
    TransformOf(*root).SetLocalPosition(Vector3f(10, -2, 4));

    AvatarTransformBindings* set = AnimatorBindings::CreateExposedTransformBindings(TransformOf(*root), avatar, allocator);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->nodeCount, 0u) << "only the exposed half is used";
    ASSERT_EQ(set->exposedCount, 2u) << "Prop and Junk name no node and are dropped";
    const ExposedTransform* headEntry = nullptr;
    const ExposedTransform* bodyEntry = nullptr;
    // Entries are found by their transform, so the test does not depend on the order in which the
    // set lists the children.
    for (UInt32 i = 0; i < set->exposedCount; ++i)
    {
        if (set->exposed[i].transform == &TransformOf(*flatHead))
            headEntry = &set->exposed[i];
        if (set->exposed[i].transform == &TransformOf(*body))
            bodyEntry = &set->exposed[i];
    }
    ASSERT_NE(headEntry, nullptr);
    ASSERT_NE(bodyEntry, nullptr);
    EXPECT_EQ(headEntry->skeletonIndex, 3);
    EXPECT_EQ(headEntry->poseIndex, 3);
    EXPECT_EQ(bodyEntry->skeletonIndex, -1);
    EXPECT_EQ(bodyEntry->poseIndex, 2) << "the mesh's root bone";

    tarvolo::SkeletonPose& global = tarvolo::testdata::MakePose(constants, 6, 5.0f);
    AnimatorBindings::WriteExposedTransforms(set, global);
    for (const ExposedTransform* entry : {headEntry, bodyEntry})
    {
        const tarvolo::xform& x = global.m_X[(UInt32)entry->poseIndex];
        // The world position is computed back through the root's transform, which rounds, so the
        // comparison allows 1e-4 instead of asking for equality.
        const Vector3f world = entry->transform->GetPosition();
        EXPECT_NEAR(world.x, x.t.x, 1e-4);
        EXPECT_NEAR(world.y, x.t.y, 1e-4);
        EXPECT_NEAR(world.z, x.t.z, 1e-4);
        ExpectNormalised(entry->transform->GetRotation(), x.q);
    }

    GameObjectTesting::DestroyHierarchy(*body);
    // The entry lives in the set's own array, so it can still be read after its object is gone,
    // until the set is destroyed.
    EXPECT_EQ(bodyEntry->transform, nullptr);
    AnimatorBindings::WriteExposedTransforms(set, global);
    AnimatorBindings::DestroyAvatarTransformBindings(set, allocator);
}

TEST_F(BindingSetWorld, ControllerSetBindsWritesAndReadsTheSceneDefaults)
{
    AnimatedThing& hipsThing = BindingTesting::AddComponentOf<AnimatedThing>(*hips);
    AnimatedThing& spineThing = BindingTesting::AddComponentOf<AnimatedThing>(*spine);
    // The fields are filled before the set is created, because creation reads the defaults from
    // the scene. The three values differ, so a default taken from the wrong object or field shows
    // up.
    hipsThing.m_Speed = 2.5f;
    hipsThing.m_Flag = true;
    spineThing.m_Speed = -4.0f;
    const AnimationSetBindings& b = StandardBindings();
    tarvolo::AvatarConstant& avatar = MakeAvatar();
    ASSERT_EQ(b.transformBindingCount, 7u);
    ASSERT_EQ(b.animatedTransformCount, 5u);
    // The missing Tail must share a channel with a found binding after it for the slot check.
    const UInt32 tail = Hash("Hips/Tail"), hipsPath = Hash("Hips");
    // The set orders its bindings itself, so the layout this test needs is checked first: Prop,
    // then Tail, then Hips. If Tail came last, a writer that failed to count missing objects would
    // still give Hips the right value.
    ASSERT_LT(SlotOf(b, Hash("Prop"), 1), SlotOf(b, tail, 1));
    ASSERT_LT(SlotOf(b, tail, 1), SlotOf(b, hipsPath, 1));

    ControllerBindingSet* set =
        AnimatorBindings::CreateControllerBindingSet(b, TransformOf(*root), avatar, *controller, true, allocator);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->transformCount, 5u) << "both constants equal the scene: trimmed";
    EXPECT_EQ(set->defaultsOnly, 1);
    // 11 is the 3 of an avatar set plus 8 for scale, which the Spine's scale curve brings in.
    EXPECT_EQ(set->changeMask, 11u) << "a found scale binding adds the scale flag";
    EXPECT_EQ(set->rootRotationIndex, SlotOf(b, 0, 2));
    EXPECT_EQ(set->rootPositionIndex, -1);
    EXPECT_EQ(set->rootScaleIndex, -1);
    // Before the double colon, TransformBinding does not mean the helper function of that name
    // above, since lookup there ignores functions.
    EXPECT_TRUE(TransformBinding::HasAnyCurve(*set));
    // The surviving records share their index with the first five bindings. Tail has no target but
    // keeps its kind, because later slots are counted from the kinds.
    for (UInt32 i = 0; i < set->transformCount; ++i)
    {
        EXPECT_EQ(set->transforms[i].kind, (int)b.transformBindings[i].bindType);
        EXPECT_EQ(set->transforms[i].targetObject == nullptr, b.transformBindings[i].path == tail) << i;
    }
    const ControllerBindingData& data = *set->bindingData;
    ASSERT_NE(data.valueConstant, nullptr);
    EXPECT_EQ(data.valueConstant->m_Count, b.animationSet->m_DynamicFullValuesConstant->m_Count - 2)
        << "the two trimmed transform values are dropped";

    // The skeleton value map: Hips position, Spine scale, the root rotation; Tail (no transform)
    // and the trimmed Head and LegL unbound.
    ASSERT_EQ(data.skeletonNodeCount, 6u);
    // The map has three entries per node, for position, rotation and scale, so an entry is 3 *
    // node + channel - 1. The Spine's scale is at 3 * 2 + 2 = 8 and LegL's rotation at 3 * 4 + 1 =
    // 13. An entry of -1 means that no value drives that channel.
    EXPECT_EQ(data.skeletonValueMap[3 * 1 + 0], SlotOf(b, hipsPath, 1));
    EXPECT_EQ(data.skeletonValueMap[3 * 2 + 2], SlotOf(b, Hash("Hips/Spine"), 3));
    EXPECT_EQ(data.skeletonValueMap[3 * 0 + 1], SlotOf(b, 0, 2));
    EXPECT_EQ(data.skeletonValueMap[3 * 5 + 0], -1);
    EXPECT_EQ(data.skeletonValueMap[3 * 3 + 0], -1);
    EXPECT_EQ(data.skeletonValueMap[3 * 4 + 1], -1);
    ASSERT_EQ(data.layerCount, 3u);
    for (UInt32 l = 0; l < 3; ++l)
        EXPECT_EQ(data.rootMotionLayerFlags[l], 0) << "no layer mask names the root (ID 0)";

    // Defaults from the scene: transforms, fields, the active state, and the controller's own
    // default for the parameter the Animator's curve drives.
    const tarvolo::ValueArray& defaults = *data.defaultValues;
    const SInt32 hipsSlot = SlotOf(b, hipsPath, 1);
    EXPECT_EQ(defaults.m_PositionValues[(UInt32)hipsSlot], float4(0, 1, 0, 0));
    // The Spine has the only scale binding, so its slot is 0. Vectors from the scene are widened
    // with a fourth component of 0.
    EXPECT_EQ(defaults.m_ScaleValues[0], float4(1, 1, 1, 0));
    const SInt32 hipsSpeed = FloatSlotOf(b, AnimatedThing::ClassID, hipsPath, Hash("m_Speed"));
    const SInt32 hipsFlag = FloatSlotOf(b, AnimatedThing::ClassID, hipsPath, Hash("m_Flag"));
    const SInt32 spineSpeed = FloatSlotOf(b, AnimatedThing::ClassID, Hash("Hips/Spine"), Hash("m_Speed"));
    const SInt32 active = FloatSlotOf(b, 1, Hash("Hips/LegL"), Hash("m_IsActive"));
    const SInt32 parameter = FloatSlotOf(b, 95, 0, Hash("Speed"));
    // The slots index raw arrays from here on, so a lookup that returned -1 must stop the test.
    ASSERT_TRUE(hipsSpeed >= 0 && hipsFlag >= 0 && spineSpeed >= 0 && active >= 0 && parameter >= 0);
    EXPECT_EQ(defaults.m_FloatValues[hipsSpeed], 2.5f);
    EXPECT_EQ(defaults.m_FloatValues[hipsFlag], 1.0f);
    EXPECT_EQ(defaults.m_FloatValues[spineSpeed], -4.0f);
    EXPECT_EQ(defaults.m_FloatValues[active], 1.0f);
    EXPECT_EQ(set->floats[parameter].kind, kUnboundGenericValue) << "the Animator's parameters bind no object";

    // The writers: every slot gets a value of its own.
    tarvolo::ValueArray* values = tarvolo::CreateValueArray(data.valueConstant, allocator);
    // Each slot's value is different, so a shifted write is visible: slot 0 holds (1, 2, 3) and
    // slot 2 holds (3, 4, 5).
    for (UInt32 i = 0; i < values->m_PositionCount; ++i)
        values->m_PositionValues[i] = float4(1.0f + i, 2.0f + i, 3.0f + i, 0);
    for (UInt32 i = 0; i < values->m_QuaternionCount; ++i)
        values->m_QuaternionValues[i] = float4(0, 2.0f, 0, 2.0f);
    for (UInt32 i = 0; i < values->m_ScaleCount; ++i)
        values->m_ScaleValues[i] = float4(2.0f, 2.0f, 2.0f, 1);
    for (UInt32 i = 0; i < values->m_FloatCount; ++i)
        values->m_FloatValues[i] = 7.0f + i;
    // The fill above gives no slot a zero, so the active state needs its own value to change
    // visibly from the 1 read from the scene.
    values->m_FloatValues[active] = 0.0f;
    hipsThing.afterLoads = spineThing.afterLoads = 0;
    AnimatorBindings::WriteBoundTransforms(set, *values, &TransformOf(*root));
    EXPECT_EQ(TransformOf(*hips).GetLocalPosition(), Vector3f(1.0f + hipsSlot, 2.0f + hipsSlot, 3.0f + hipsSlot))
        << "the missing Tail still counts in the position slots";
    EXPECT_EQ(TransformOf(*spine).GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(TransformOf(*spine).GetLocalScaleKind(), kTransformUniformScale) << "the scale kind follows";
    EXPECT_EQ(TransformOf(*root).GetLocalRotation(), Quaternionf::identity()) << "the excluded root";
    // The previous write skipped the root because it was passed as the excluded transform. The
    // root has its own writer, which also sends the change notification that the skeleton pose
    // write does not.
    TransformOf(*root).SetHasChanged(false);
    AnimatorBindings::WriteRootTransform(set, *values, TransformOf(*root));
    ExpectNormalised(TransformOf(*root).GetLocalRotation(), float4(0, 2, 0, 2));
    EXPECT_TRUE(TransformOf(*root).GetHasChanged());
    // A zero rotation has no direction: the identity, never NaN.
    const float4 kept = values->m_QuaternionValues[0];
    values->m_QuaternionValues[0] = float4(0, 0, 0, 0);
    AnimatorBindings::WriteRootTransform(set, *values, TransformOf(*root));
    EXPECT_EQ(TransformOf(*root).GetLocalRotation(), Quaternionf::identity());
    // The old value is put back because the same array is written again after the destructions
    // below, then with no transform excluded. Slot 0 is the root's rotation, the only one left
    // once LegL's is trimmed.
    values->m_QuaternionValues[0] = kept;

    AnimatorBindings::SetGenericFloatValues(set, *values);
    EXPECT_EQ(hipsThing.m_Speed, 7.0f + hipsSpeed);
    EXPECT_EQ(spineThing.m_Speed, 7.0f + spineSpeed);
    EXPECT_FALSE(leg->IsActive());
    EXPECT_EQ(hipsThing.afterLoads, 1) << "two fields, one notification";
    EXPECT_EQ(hipsThing.lastAfterLoadMode, 16);
    EXPECT_EQ(spineThing.afterLoads, 1);

    // The notifications: the controller's flags to each child, nothing from the avatar set twice.
    tarvolo::AvatarConstant& human = MakeAvatar({2, 3});
    AvatarTransformBindings* avatarSet = AnimatorBindings::CreateAvatarTransformBindings(TransformOf(*root), human, allocator);
    // Both flags are cleared because the root was notified by its own writer above. Sending per
    // child must then leave the root's flag alone and set the Prop's.
    TransformOf(*root).SetHasChanged(false);
    TransformOf(*prop).SetHasChanged(false);
    AnimatorBindings::NotifyTransformChanges(TransformOf(*root), set, avatarSet, true);
    EXPECT_FALSE(TransformOf(*root).GetHasChanged());
    EXPECT_TRUE(TransformOf(*prop).GetHasChanged());

    // Bound children destroyed: their transform records keep their channel (the Prop's position
    // still counts before the Hips'), their fields are zeroed.
    GameObjectTesting::DestroyHierarchy(*spine);
    GameObjectTesting::DestroyHierarchy(*prop);
    // Head was destroyed together with its parent Spine, so three pointers are cleared for two
    // destroy calls.
    spine = head = prop = nullptr;
    // If the destroyed Prop lost its kind, it would no longer be counted and Hips would read one
    // slot too low, for example (2, 3, 4) from slot 1 instead of (3, 4, 5) from slot 2.
    for (UInt32 i = 0; i < set->transformCount; ++i)
        if (b.transformBindings[i].path == Hash("Hips/Spine") || b.transformBindings[i].path == Hash("Prop"))
        {
            EXPECT_EQ(set->transforms[i].targetObject, nullptr);
            EXPECT_EQ(set->transforms[i].kind, (int)b.transformBindings[i].bindType);
        }
    EXPECT_EQ(set->floats[spineSpeed].kind, kUnboundGenericValue);
    EXPECT_EQ(set->floats[spineSpeed].targetObject, nullptr);
    // Hips already holds the expected position from the first write. Resetting it makes the check
    // below prove that the second write reached it.
    TransformOf(*hips).SetLocalPosition(Vector3f(0, 0, 0));
    AnimatorBindings::WriteBoundTransforms(set, *values, nullptr);
    AnimatorBindings::SetGenericFloatValues(set, *values);
    EXPECT_EQ(TransformOf(*hips).GetLocalPosition(), Vector3f(1.0f + hipsSlot, 2.0f + hipsSlot, 3.0f + hipsSlot));

    tarvolo::DestroyValueArray(values, allocator);
    AnimatorBindings::DestroyAvatarTransformBindings(avatarSet, allocator);
    // The controller set is destroyed before the animation set it was built from, which TearDown
    // releases later.
    AnimatorBindings::DestroyControllerBindingSet(set, allocator);
    // No callback outlives its set.
    GameObjectTesting::DestroyHierarchy(*hips);
    hips = leg = nullptr;
}

TEST_F(BindingSetWorld, ConstantTrimmingAgainstTheScene)
{
    // The Head's constant x against the scene's 0.25: a difference below 1e-5 still trims.
    struct Case
    {
        float headX;
        bool allowed;
        // Of seven transform bindings, 5 means both constants were dropped, 6 only LegL's rotation
        // and 7 none. In the third case Head is 2e-5 away from the scene and stays, while LegL
        // still matches, so 7 - 1 = 6. The last two cases forbid trimming, so even an equal value
        // is kept.
        UInt32 count;
        // It is 1 only in the cases where both constants were trimmed; a single one left over
        // makes it 0.
        UInt8 defaultsOnly;
    } cases[] = {{0.25f, true, 5, 1},     {0.25f + 5e-6f, true, 5, 1}, {0.25f + 2e-5f, true, 6, 0},
                 {0.25f, false, 7, 0},    {0.3f, false, 7, 0}};
    tarvolo::AvatarConstant& avatar = MakeAvatar();
    for (const Case& c : cases)
    {
        // Each case needs a clip with its own constant, so the set is rebuilt, and it is released
        // before the clips it came from. Clearing the pointer keeps TearDown from releasing the
        // same set again.
        DestroyAnimationSetBindings(setBindings, allocator);
        setBindings = nullptr;
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
        // Without this, the next set would be built over the destroyed clips as well as the new
        // one.
        clips.clear();
        const AnimationSetBindings& b = StandardBindings(c.headX);
        ControllerBindingSet* set =
            AnimatorBindings::CreateControllerBindingSet(b, TransformOf(*root), avatar, *controller, c.allowed, allocator);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->transformCount, c.count) << c.headX << " " << c.allowed;
        EXPECT_EQ(set->defaultsOnly, c.defaultsOnly) << c.headX << " " << c.allowed;
        EXPECT_EQ(set->bindingData->valueConstant->m_Count,
                  b.animationSet->m_DynamicFullValuesConstant->m_Count - (7 - c.count));
        AnimatorBindings::DestroyControllerBindingSet(set, allocator);
    }
}

TEST_F(BindingSetWorld, OptimisedSetKeepsTransformSlotsAndBindsThroughSkeletonNodes)
{
    // Flattened: Root / Spine (named as node 2) holds the Spine's fields; Hips is gone.
    GameObjectTesting::DestroyHierarchy(*hips);
    hips = spine = head = leg = nullptr;
    // The path Hips/Spine no longer exists under the root. The binding is resolved in steps: its
    // hash is the ID of node 2, the name ID of node 2 is the hash of Spine, and that is the name
    // of this direct child.
    GameObject* flatSpine = Child("Spine", *root);
    AnimatedThing& thing = BindingTesting::AddComponentOf<AnimatedThing>(*flatSpine);
    thing.m_Speed = 3.0f;
    const AnimationSetBindings& b = StandardBindings(1.0f /* differs from the avatar pose */);
    tarvolo::AvatarConstant& avatar = MakeAvatar();
    // Without a hierarchy the avatar's pose decides the trimming: both constants differ from it.
    ControllerBindingSet* set =
        AnimatorBindings::CreateOptimizedControllerBindingSet(b, TransformOf(*root), avatar, *controller, true, allocator);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->transformCount, 7u) << "both constants differ from the avatar's pose";
    EXPECT_EQ(set->defaultsOnly, 0);
    EXPECT_EQ(set->changeMask, 0u);
    // The seven records stay although none has a target, because the skeleton value map still
    // refers to their slots.
    for (UInt32 i = 0; i < set->transformCount; ++i)
        EXPECT_EQ(set->transforms[i].targetObject, nullptr) << "no transform is written";
    EXPECT_FALSE(TransformBinding::HasAnyCurve(*set));
    const SInt32 spineSpeed = FloatSlotOf(b, AnimatedThing::ClassID, Hash("Hips/Spine"), Hash("m_Speed"));
    ASSERT_GE(spineSpeed, 0);
    EXPECT_EQ(set->floats[spineSpeed].targetObject, &thing) << "found through node 2's name";
    const ControllerBindingData& data = *set->bindingData;
    // Node 1 (Hips) has a position value; its default is the avatar pose's translation.
    const SInt32 hipsSlot = data.skeletonValueMap[3 * 1 + 0];
    ASSERT_EQ(hipsSlot, SlotOf(b, Hash("Hips"), 1));
    // There is no Hips object to read a default from, so the translation of node 1 in the avatar's
    // pose takes its place.
    const tarvolo::xform& hipsPose = avatar.m_AvatarSkeletonPose->m_X[1];
    EXPECT_EQ(data.defaultValues->m_PositionValues[(UInt32)hipsSlot], hipsPose.t);
    EXPECT_EQ(data.defaultValues->m_FloatValues[spineSpeed], 3.0f);
    AnimatorBindings::DestroyControllerBindingSet(set, allocator);
}

TEST_F(BindingSetWorld, RootMotionLayerFlagsFollowTheLayerMasks)
{
    const AnimationSetBindings& b = StandardBindings();
    tarvolo::AvatarConstant& avatar = MakeAvatar();
    // The base layer's mask lets 0x1234 through: make node 4 that node.
    avatar.m_AvatarSkeleton->m_ID[4] = 0x1234;
    avatar.m_RootMotionBoneIndex = 4;
    ControllerBindingSet* set =
        AnimatorBindings::CreateControllerBindingSet(b, TransformOf(*root), avatar, *controller, false, allocator);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->bindingData->rootMotionLayerFlags[0], 0) << "a layer without a mask";
    EXPECT_EQ(set->bindingData->rootMotionLayerFlags[1], 1);
    EXPECT_EQ(set->bindingData->rootMotionLayerFlags[2], 0);
    AnimatorBindings::DestroyControllerBindingSet(set, allocator);
}

TEST_F(BindingSetWorld, RefusedAllocationsLeaveNothingBehind)
{
    // The animation set comes from the fixture's ordinary allocator, so only the two builds inside
    // the loop meet refusals.
    const AnimationSetBindings& b = StandardBindings();
    tarvolo::AvatarConstant& avatar = MakeAvatar({2, 3});
    for (long refuse = 0; refuse < 12; ++refuse)
    {
        // A new allocator for each round starts with nothing live, and the growing number moves
        // the refusal to a later point of the build.
        CountingAllocator refusing(refuse);
        ControllerBindingSet* set =
            AnimatorBindings::CreateControllerBindingSet(b, TransformOf(*root), avatar, *controller, true, refusing);
        // The result is passed on unchecked, because a build may fail or succeed depending on the
        // round, and memory must be given back either way.
        AnimatorBindings::DestroyControllerBindingSet(set, refusing);
        AvatarTransformBindings* avatarSet =
            AnimatorBindings::CreateAvatarTransformBindings(TransformOf(*root), avatar, refusing);
        AnimatorBindings::DestroyAvatarTransformBindings(avatarSet, refusing);
        EXPECT_EQ(refusing.Live(), 0u) << refuse;
    }
    // Nothing registered by a refused build is left on the objects.
    GameObjectTesting::DestroyHierarchy(*root);
    root = nullptr;
}
} // namespace
