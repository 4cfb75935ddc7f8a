// An Animator loaded from a scene file written with the serialized-file test writer: the game
// object, its child, the Animator, its controller and clip read the way a level is (objects of
// the scene become the scene's, not the file's), bound when the load completes and listed by its
// update mode, also for update and culling modes outside their tables.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

namespace
{
// Each test's SetUp calls this, so the static flag keeps the classes from being registered twice
// in one process. The flag is set before the work, so a call that stops halfway is not repeated.
// The animation classes are registered before the engine start at the end.
void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAnimationClipClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorClass();
    SerializeTesting::EnsurePersistTestClasses();
    MeshRendererTesting::EnsureEngineInitialized();
}

// Has the signature of Animator::UpdateAnimators and takes its place as the manager's update
// function, so a manager pass evaluates no Animator: these tests look at binding and listing
// alone.
void NoUpdate(Animator**, int, float, int, int, float) {}

// A generic clip with one binding on the child "Arm". The binding is a position, which takes three
// curves (x, y, z), hence the curve count of 3. No samples are filled in, as nothing here
// evaluates the clip.
AnimationClip* MakeArmClip()
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Wave");
    clip->SetAnimationType(AnimationClip::kGeneric);
    // The muscle and clip data are built in the clip's own allocator, so nothing here frees them
    // separately.
    tarvolo::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    auto* muscle = allocator.Construct<tarvolo::ClipMuscleConstant>();
    auto* data = allocator.Construct<tarvolo::Clip>();
    data->m_DenseClip.m_CurveCount = 3;
    muscle->m_Clip.Set(data);
    // -1 is no curve index. An entry left at 0 would name the first dense curve, which belongs to
    // the Arm binding.
    for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
        muscle->m_IndexArray[i] = -1;
    clip->SetMuscleClip(muscle, 1024);
    GenericBinding arm;
    // The binding finds its transform by the hash of the path below the Animator's object, so this
    // string must match the child's name in WriteScene. With another name the test's lookup of the
    // bound transform would fail.
    arm.path = tarvolo::CRC32String("Arm");
    arm.attribute = 1;
    arm.classID = 4;
    clip->GetBindingConstant().genericBindings.push_back(arm);
    return clip;
}

// Turns a live object into a record of the file. References to other objects are written through
// the table, so it must be filled before the first call.
SerializeTesting::FixtureObject Entry(SInt64 localID, Object& object, const SerializeTesting::FixtureReferenceTable& table)
{
    SerializeTesting::FixtureObject entry;
    entry.localID = localID;
    entry.classID = object.GetClassID();
    entry.bytes = SerializeTesting::SerializeObjectBytes(object, table);
    return entry;
}

class AnimatorSceneLoad : public SerializeTesting::PersistentManagerTest
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        SerializeTesting::PersistentManagerTest::SetUp();
        // The function is set on the class, not on a fixture member, so it outlives the test
        // unless TearDown resets it.
        AnimatorManager::SetUpdateFunction(&NoUpdate);
    }
    void TearDown() override
    {
        AnimatorManager::SetUpdateFunction(nullptr);
        SerializeTesting::PersistentManagerTest::TearDown();
    }

    // Rig (Transform, Animator) with the child Arm, the controller and its clip, at local IDs
    // 1-5, 10 and 11, the objects made in code and gone again once written.
    void WriteScene(const char* file, int updateMode, int cullingMode)
    {
        AnimationClip* clip = MakeArmClip();
        auto* controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        controller->SetName("Waving");
        // The constant is built in this controller's own allocator and so must not be shared with
        // another controller.
        controller->SetControllerConstant(&tarvolo::testdata::BuildController(controller->GetConstantAllocator()), 0);
        controller->GetClipReferences() = {PPtr<AnimationClip>(clip)};
        Corva::GameObject& rig = GameObjectTesting::MakeGameObject("Rig");
        Corva::GameObject& arm = GameObjectTesting::MakeGameObject("Arm");
        GameObjectTesting::TransformOf(arm).SetParent(&GameObjectTesting::TransformOf(rig));
        GameObjectTesting::TransformOf(arm).SetLocalPosition(Vector3f(0, 2, 0));
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetController(controller);
        // Modes such as 9 or -4 go in as given; the test expects to read the same update mode back
        // after the load.
        animator->SetUpdateMode(updateMode);
        animator->SetCullingMode(cullingMode);
        // OnAfterLoad is not called on this Animator, unlike in the script tests' Playing: the
        // binding under test has to come from the load.
        rig.AddComponentInternal(*animator);

        // Maps each instance ID to file 0 and a local ID. The local IDs must agree with the Entry
        // calls below and with the list in LoadScene; a new object has to be added in all three
        // places.
        const SerializeTesting::FixtureReferenceTable table = {
            {rig.GetInstanceID(), {0, 1}},
            {GameObjectTesting::TransformOf(rig).GetInstanceID(), {0, 2}},
            {animator->GetInstanceID(), {0, 3}},
            {arm.GetInstanceID(), {0, 4}},
            {GameObjectTesting::TransformOf(arm).GetInstanceID(), {0, 5}},
            {controller->GetInstanceID(), {0, 10}},
            {clip->GetInstanceID(), {0, 11}}};
        SerializeTesting::FixtureFile scene;
        scene.objects = {Entry(1, rig, table),
                         Entry(2, GameObjectTesting::TransformOf(rig), table),
                         Entry(3, *animator, table),
                         Entry(4, arm, table),
                         Entry(5, GameObjectTesting::TransformOf(arm), table),
                         Entry(10, *controller, table),
                         Entry(11, *clip, table)};
        WriteFile(file, scene);
        // The hierarchy takes the child and the Animator with it, while the controller and clip
        // are objects of their own. All must go, so that what is found after the load can only
        // come from the file.
        GameObjectTesting::DestroyHierarchy(rig);
        DestroySingleObject(controller);
        DestroySingleObject(clip);
    }

    // Read as a level is: the scene's objects preallocated and not the file's, then integrated.
    void LoadScene(const char* file)
    {
        const std::vector<SInt32> localIDs = {1, 2, 3, 4, 5, 10, 11};
        Manager().LoadFileCompletelyThreaded(file, localIDs.data(), nullptr, (int)localIDs.size(), true, nullptr);
        Manager().IntegrateAllThreadedObjects();
    }

    // Gives the Animator only when exactly one exists. Null means none or several, so a leftover
    // from an earlier case makes the check after the next load fail.
    static Animator* LoadedAnimator()
    {
        std::vector<int> ids;
        FindAllDerivedObjectIDs(Animator::ClassID, &ids, 0);
        return ids.size() == 1 ? static_cast<Animator*>(FindInstanceID(ids[0])) : nullptr;
    }
    static void DestroyLoaded()
    {
        Animator* animator = LoadedAnimator();
        if (!animator)
            return;
        // The controller and clip are reached only through the Animator, so both are resolved
        // before its hierarchy is destroyed.
        RuntimeAnimatorController* controller = animator->GetControllerReference().Resolve();
        AnimationClip* clip = nullptr;
        if (controller && !controller->GetAnimationClips().empty())
            clip = controller->GetAnimationClips()[0].Resolve();
        GameObjectTesting::DestroyHierarchy(*animator->GetGameObject());
        DestroySingleObject(controller);
        DestroySingleObject(clip);
    }
};

// Each case writes, loads, checks and destroys its own file, "level0" to "level4". Only update
// mode 1 is expected in the physics list; 0, 2 and the out-of-table 9 and -4 fall to the normal
// one.
TEST_F(AnimatorSceneLoad, BindsWhenTheLoadCompletesAndSitsInTheListOfItsUpdateMode)
{
    struct Case
    {
        int updateMode;
        int cullingMode;
        bool physics;
    } cases[] = {{0, 0, false}, {1, 0, true}, {2, 1, false}, {9, 0, false}, {-4, 7, false}};
    int file = 0;
    for (const Case& c : cases)
    {
        const std::string name = "level" + std::to_string(file++);
        WriteScene(name.c_str(), c.updateMode, c.cullingMode);
        ASSERT_EQ(LoadedAnimator(), nullptr);
        LoadScene(name.c_str());
        Animator* animator = LoadedAnimator();
        ASSERT_NE(animator, nullptr) << c.updateMode;
        ASSERT_NE(animator->GetGameObject(), nullptr);
        EXPECT_FALSE(animator->GetGameObject()->IsPersistent()) << "a scene's objects are not the file's";
        EXPECT_TRUE(animator->GetGameObject()->IsActiveInHierarchy());
        EXPECT_EQ(animator->GetUpdateMode(), c.updateMode);

        // Bound by the load itself, against the loaded hierarchy.
        const AnimatorEvaluationSet& set = animator->GetEvaluationSet();
        ASSERT_NE(set.avatarMemory, nullptr) << c.updateMode;
        EXPECT_FALSE(set.avatarMemory->m_ControllerMemory.IsNull());
        ASSERT_NE(set.genericBindings, nullptr);
        ASSERT_EQ(set.genericBindings->transformCount, 1u);
        Transform* arm = animator->GetGameObject()->GetTransform()->GetChild(0);
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(set.genericBindings->transforms[0].targetObject, arm);
        // The default comes from the Arm's stored local position (0, 2, 0), not from the clip,
        // with the fourth component 0.
        EXPECT_EQ(set.genericBindings->bindingData->defaultValues->m_PositionValues[0], tarvolo::float4(0, 2, 0, 0));

        const AnimatorManager& manager = *GetAnimatorManager();
        // An index of -1 means not listed. For mode 1 the physics index must be set and the normal
        // one -1; for mode 9 the reverse.
        EXPECT_EQ(animator->GetPhysicsListIndex() != -1, c.physics) << c.updateMode;
        EXPECT_EQ(animator->GetNormalListIndex() != -1, !c.physics) << c.updateMode;
        // Counts both lists together, so a second entry or a leftover Animator would show.
        EXPECT_EQ(manager.GetNormalList().size() + manager.GetPhysicsList().size(), 1u);
        // Culling by renderers with none in the hierarchy: invisible; any other mode animates.
        EXPECT_EQ(animator->IsVisible(), c.cullingMode != 1) << c.cullingMode;
        DestroyLoaded();
        // Destroying the Animator must also take it out of its list, or the next case would count
        // two.
        EXPECT_TRUE(manager.GetNormalList().empty());
        EXPECT_TRUE(manager.GetPhysicsList().empty());
    }
}

TEST_F(AnimatorSceneLoad, AnAssetFileKeepsItsGameObjectsInactive)
{
    // Read object by object as assets are, the same objects stay the file's: a stored hierarchy
    // (a prefab) never animates.
    WriteScene("assets", 0, 0);
    // Local ID 3 is the Animator in WriteScene's table; its game object is expected to come along
    // through the reference.
    auto* animator = static_cast<Animator*>(LoadObjectByInstanceID(IDFor("assets", 3)));
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->GetGameObject(), nullptr);
    EXPECT_TRUE(animator->GetGameObject()->IsPersistent());
    EXPECT_FALSE(animator->GetGameObject()->IsActiveInHierarchy());
    // Null avatar memory is the sign of an unbound Animator, the opposite of the level case, and
    // it is in no list to be updated.
    EXPECT_EQ(animator->GetEvaluationSet().avatarMemory, nullptr);
    EXPECT_EQ(animator->GetNormalListIndex(), -1);
    // These objects belong to the file, so they are cleared by the stored-object helper and not by
    // DestroyLoaded.
    SerializeTesting::DestroyStoredObjects();
}
} // namespace
