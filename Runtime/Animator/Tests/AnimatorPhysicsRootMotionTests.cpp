// Root motion of the update pass taken by the physics components, in an engine with physics
// started: a rigid body and a character controller on the Animator's object each receive
// "OnAnimatorMoveBuiltin", move themselves by the clip's stride and mark the record handled, so
// the Animator leaves the transform alone. The expected places are worked out from the clip's
// motion curves (2 units a second along the object's z), turned by the object's own rotation.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Tests/RootMotionRig.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
void RegisterAnimatorClasses()
{
    RegisterAnimationClipClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorClass();
    RegisterAvatarClass();
}
EngineExtensionRegistrar g_AnimatorClasses(&RegisterAnimatorClasses, nullptr);

// One frame of the animation and of the time manager; the physics step is the fixed delta, set
// equal to it, so a body's velocity of delta / frame moves it by delta in one step.
constexpr float kFrame = 0.02f;

class AnimatorRootMotion : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        time->SetFixedDeltaTime(kFrame);
        time->SetTime(time->GetCurTime() + kFrame);
        ASSERT_NEAR(time->GetDeltaTime(), kFrame, 1e-6);
        avatar = &RootMotionRig::MakeAvatar();
        clip = &RootMotionRig::MakeStrideClip();
        controller = Produce<AnimatorController>();
        AnimatorAssetBuilders::SetOneLayerController(*controller, {clip});
    }
    void TearDown() override
    {
        for (Animator* a : animators)
        {
            a->SetController(nullptr);
            a->SetAvatar(nullptr);
        }
        PhysicsWorld::TearDown();
        DestroySingleObject(controller);
        DestroySingleObject(clip);
        DestroySingleObject(avatar);
    }

    // The Animator's object (with its Hips child) at the position, turned about y by yaw.
    Animator& Strider(const char* name, const Vector3f& position, float yaw)
    {
        Corva::GameObject& g = MakeObject(name, position);
        g.GetTransform()->SetRotation(Quaternionf(0, std::sin(yaw / 2), 0, std::cos(yaw / 2)));
        MakeObject("Hips", Vector3f(0, 0, 0), g.GetTransform());
        Animator& animator = *Produce<Animator>();
        animator.ResetToDefaults();
        animator.SetAvatar(avatar);
        animator.SetController(controller);
        g.AddComponentInternal(animator);
        animator.OnAfterLoad(0);
        animators.push_back(&animator);
        return animator;
    }

    // The world step of one frame for an object turned about y by yaw: R(yaw) (0, 0, speed dt).
    static Vector3f Stride(float yaw)
    {
        const double d = RootMotionRig::kStrideSpeed * kFrame;
        return Vector3f((float)(d * std::sin(yaw)), 0.0f, (float)(d * std::cos(yaw)));
    }

    Avatar* avatar = nullptr;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<Animator*> animators;
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A body under gravity, turned a quarter about y: each frame the root motion sets its velocity to
// the stride over the frame (gravity taken off, the generic clip's gravity weight being 0) and the
// step carries it there; until the step the transform stays where it was, so the Animator did not
// set it. A kinematic body is moved to the new place at once.
TEST_F(AnimatorRootMotion, ARigidbodyTakesTheStride)
{
    const float yaw = 1.5707964f;
    const Vector3f start(1, 20, -2);
    Animator& dynamic = Strider("Dynamic", start, yaw);
    Add<SphereCollider>(*dynamic.GetGameObject());
    Rigidbody& body = Add<Rigidbody>(*dynamic.GetGameObject());
    body.OnAfterLoad(0);
    const Vector3f kinematicStart(-5, 3, 4);
    Animator& kinematic = Strider("Kinematic", kinematicStart, 0.0f);
    Rigidbody& kinematicBody = Add<Rigidbody>(*kinematic.GetGameObject());
    kinematicBody.OnAfterLoad(0);
    kinematicBody.SetIsKinematic(true);
    ASSERT_TRUE(dynamic.IsInitialized() && kinematic.IsInitialized());
    ASSERT_NE(body.GetActor(), nullptr);

    Animator* list[2] = {&dynamic, &kinematic};
    const Vector3f stride = Stride(yaw);
    for (int frame = 1; frame <= 5; ++frame)
    {
        SCOPED_TRACE(frame);
        const Vector3f before = dynamic.GetGameObject()->GetTransform()->GetPosition();
        Animator::UpdateAnimators(list, 2, kFrame, 1, 1, 0.0f);
        ExpectNear(dynamic.GetGameObject()->GetTransform()->GetPosition(), before, 1e-6);
        ExpectNear(body.GetVelocity(), stride * (1.0f / kFrame), 1e-3);
        ExpectNear(kinematicBody.GetPosition(), kinematicStart + Stride(0.0f) * (float)frame, 1e-4);
        Step();
        ExpectNear(body.GetPosition(), start + stride * (float)frame, 1e-4);
        ExpectNear(dynamic.GetGameObject()->GetTransform()->GetPosition(), start + stride * (float)frame, 1e-4);
        const Quaternionf q = body.GetRotation();
        EXPECT_NEAR(std::fabs(q.y), std::sin(yaw / 2), 1e-4) << "the body keeps the Animator's rotation";
    }
}

// A character controller in the air walks the stride each frame until a wall stops it: its own
// move (not the Animator) set the transform, or it would have passed through the wall. The clip's
// gravity weight of 0 keeps the height: the animation's vertical motion alone (none).
TEST_F(AnimatorRootMotion, ACharacterControllerWalksTheStrideUntilAWall)
{
    // The wall's near face at z = 1; the capsule stops at its radius plus skin before it.
    Corva::GameObject& wall = MakeObject("Wall", Vector3f(0, 5, 1.5f));
    Add<BoxCollider>(wall).SetSize(Vector3f(10, 10, 1));
    Animator& walker = Strider("Walker", Vector3f(0, 5, 0), 0.0f);
    CharacterController& character = Add<CharacterController>(*walker.GetGameObject());
    character.OnAfterLoad(0);
    ASSERT_TRUE(walker.IsInitialized());
    Transform& transform = *walker.GetGameObject()->GetTransform();
    const float stop = 1.0f - character.GetRadius() - character.GetSkinWidth();

    Animator* list[1] = {&walker};
    double z = 0.0;
    for (int frame = 1; frame <= 30; ++frame)
    {
        SCOPED_TRACE(frame);
        Animator::UpdateAnimators(list, 1, kFrame, 1, 1, 0.0f);
        z = std::min(z + RootMotionRig::kStrideSpeed * kFrame, (double)stop);
        EXPECT_NEAR(transform.GetPosition().z, z, 2e-3);
        EXPECT_NEAR(transform.GetPosition().y, 5.0f, 1e-4);
        EXPECT_NEAR(transform.GetPosition().x, 0.0f, 1e-4);
    }
    EXPECT_NEAR(z, stop, 1e-9) << "the stride reached the wall";
    EXPECT_LT(transform.GetPosition().z, 1.0f - character.GetRadius());
}
} // namespace
