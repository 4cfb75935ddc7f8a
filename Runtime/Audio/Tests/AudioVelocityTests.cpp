// Velocities handed to the kit for Doppler: a source on a rigid body asks the physics module for
// the body's velocity (none without a module), a listener on one still takes its change of place
// per frame; both follow fixed steps under a rigid body.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"

using namespace AudioSourceTesting;

namespace
{
// A rigid body as far as the class registry is concerned: the physics module is not built.
class TestRigidbody : public Corva::Component
{
    // The ID 54 also stands in the registration below and in AddBody; the three must agree, or
    // Produce would not make this class.
    CORVA_OBJECT_CLASS(TestRigidbody, Corva::Component, 54)
public:
    TestRigidbody(int label, ObjectCreationMode mode) : Component(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(TestRigidbody, false)

const bool g_BodyRegistered =
    (Object::RegisterClassCallbacks(54, &TestRigidbody::RegisterClass, nullptr, nullptr, nullptr), true);

// Answers one velocity for the body it knows.
class VelocityPhysics final : public IPhysics
{
public:
    // The mesh and collider calls do nothing or return null; only the velocity query below gives a
    // real answer.
    void* CreateMeshFromStream(int, void*) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void* CreateMeshFromMesh(Mesh*, int, const Matrix4x4f&, int) override { return nullptr; }
    void* CookMeshToNewStream(Mesh*, int) override { return nullptr; }
    void ReleaseStream(void*) override {}
    void CapsuleColliderSetHeight(Object*, float) override {}
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override
    {
        // Bodies are compared by address and a stranger gets zero, so a non-zero answer shows that
        // the caller passed the very body the test set.
        return &rigidbody == body ? velocity : Vector3f::zero;
    }
    Object* body = nullptr;
    Vector3f velocity = Vector3f::zero;
};

// Shared by all tests of this file and never set back, so it only moves forward. Tests can rely on
// the differences Step makes, not on absolute times.
double g_Clock = 10.0;
double FakeClock()
{
    return g_Clock;
}

class AudioVelocity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        (void)g_BodyRegistered;
        EnsureWorld();
        scope = std::make_unique<AudioTesting::ScopedAudioManager>(true);
        // The fake clock goes in before the time manager is created, so that the manager never
        // sees real time.
        SetTimeSinceStartupSource(&FakeClock);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[kTimeManagerSlot]));
        SetGlobalManager(kTimeManagerSlot, time);
        clip = ClipFromSamples(std::vector<int16_t>(44100, 1000), 1, 44100, true);
    }
    void TearDown() override
    {
        // The physics object is a local of the test body and is already gone when TearDown runs,
        // so the pointer to it is dropped before anything else is destroyed.
        SetIPhysics(nullptr);
        for (Corva::Component* component : components)
            Destroy(*component);
        // The clip goes after the sources that play it, and the audio manager in scope goes last,
        // so it outlives them both.
        AudioTesting::DestroyClip(clip);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DestroySingleObject(time);
        SetTimeSinceStartupSource(nullptr);
        scope.reset();
    }
    // The component must already sit on a game object, since the body is added to that same one.
    Object& AddBody(Corva::Component& component)
    {
        Object* body = Object::Produce(54, 0, kMemBaseObject, kCreateAndRegister);
        component.GetGameObject()->AddComponentInternal(*static_cast<Corva::Component*>(body));
        return *body;
    }
    // A frame of 0.02 s on the clock.
    void Step()
    {
        g_Clock += 0.02;
        time->Update();
    }

    std::unique_ptr<AudioTesting::ScopedAudioManager> scope;
    TimeManager* time = nullptr;
    AudioClip* clip = nullptr;
    std::vector<Corva::Component*> components;
};

TEST_F(AudioVelocity, ASourceOnARigidBodyTakesTheBodysVelocityFromThePhysicsModule)
{
    AudioSource& source = MakeSource("body", Vector3f(0.0f, 0.0f, 4.0f), clip);
    components.push_back(&source);
    Object& body = AddBody(source);
    VelocityPhysics physics;
    physics.body = &body;
    // Three different components, one of them negative, so that swapped axes or a lost sign would
    // show.
    physics.velocity = Vector3f(3.0f, -4.0f, 5.0f);
    SetIPhysics(&physics);
    source.Play();
    Step();
    (*scope)->FixedUpdate();
    AudioKit::Vector position, velocity;
    AudioKit::Channel(source.GetMainChannel()).get3DAttributes(&position, &velocity);
    EXPECT_EQ(velocity.x, 3.0f);
    EXPECT_EQ(velocity.y, -4.0f);
    EXPECT_EQ(velocity.z, 5.0f);

    // Moved, without a physics module: the body is at rest, whatever the transform did.
    SetIPhysics(nullptr);
    GameObjectTesting::TransformOf(*source.GetGameObject()).SetPosition(Vector3f(1.0f, 0.0f, 4.0f));
    Step();
    (*scope)->FixedUpdate();
    AudioKit::Channel(source.GetMainChannel()).get3DAttributes(&position, &velocity);
    // The new position shows that the second fixed step reached the channel. The zeros below are
    // therefore a fresh velocity and not the result of an update that never ran.
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(velocity.x, 0.0f);
    EXPECT_EQ(velocity.z, 0.0f);
}

TEST_F(AudioVelocity, ASourceWithoutABodyMovesByItsChangeOfPlacePerFrame)
{
    AudioSource& source = MakeSource("free", Vector3f(0.0f, 0.0f, 4.0f), clip);
    components.push_back(&source);
    source.Play();
    Step();
    // The move comes after Step and before Update, so it falls within one frame. Over a full 0.02
    // s, 0.5 units would be 25 units a second; the check uses the time manager's own inverse step
    // instead of a fixed 50.
    GameObjectTesting::TransformOf(*source.GetGameObject()).SetPosition(Vector3f(0.5f, 0.0f, 4.0f));
    (*scope)->Update();
    AudioKit::Vector position, velocity;
    AudioKit::Channel(source.GetMainChannel()).get3DAttributes(&position, &velocity);
    EXPECT_FLOAT_EQ(velocity.x, 0.5f * time->GetInvDeltaTime());
    // With an inverse step of 0 the check above would hold as 0 = 0, so this one rules that out.
    EXPECT_GT(time->GetInvDeltaTime(), 0.0f);
}

TEST_F(AudioVelocity, AListenerOnARigidBodyStillTakesItsChangeOfPlace)
{
    AudioListener& listener = MakeListener(Vector3f::zero);
    components.push_back(&listener);
    Object& body = AddBody(listener);
    VelocityPhysics physics;
    physics.body = &body;
    // Far from anything the move can give: the listener moves along z only, so a velocity taken
    // from the body would show as 100 in x, where 0 is expected.
    physics.velocity = Vector3f(100.0f, 100.0f, 100.0f);
    SetIPhysics(&physics);
    Step();
    GameObjectTesting::TransformOf(*listener.GetGameObject()).SetPosition(Vector3f(0.0f, 0.0f, 2.0f));
    (*scope)->Update();
    AudioKit::Vector position, velocity, forward, up;
    (*scope)->GetFMODSystem().get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    // Update has run since the move and the kit still has the old place; only FixedUpdate below
    // hands over the new one, together with the velocity.
    EXPECT_EQ(position.z, 0.0f) << "a rigid body's listener waits for the fixed step";
    (*scope)->FixedUpdate();
    (*scope)->GetFMODSystem().get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    EXPECT_EQ(position.z, 2.0f);
    EXPECT_FLOAT_EQ(velocity.z, 2.0f * time->GetInvDeltaTime()) << "not the body's velocity";
    EXPECT_EQ(velocity.x, 0.0f);
}
} // namespace
