// The collision module against the bounce rule worked out here (the normal part of the velocity
// times -(1 - dampen) * bounce, the tangential part times 1 - dampen), the plane snapshot from
// transforms, the world queries' budget, probe and cache with a raycaster of the test's own (the
// real physics kit is in ParticleWorldCollisionTests), and the collision messages.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Tests/Support/ParticleBufferFill.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

using ParticleTesting::MakeSystem;

namespace
{
// Absolute and per component. It suits the small coordinates used here; a case with much larger
// values would need a wider one, as float spacing grows with the value.
constexpr float kTolerance = 1e-5f;

// The angle is in radians and the axis must have unit length: it is multiplied in without being
// normalised, so a longer axis would give a quaternion that scales as well as turns.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// EXPECT rather than ASSERT, so one mismatch reports all the components that are off and the
// caller goes on. ASSERT would return from this helper only, not from the test.
void ExpectNear(const Vector3f& a, const Vector3f& b, const char* what, float tolerance = kTolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// With the default arguments a particle has its whole life left, lifetime equal to startLifetime.
// Cases about lifetime loss pass both, because the loss is a fraction of startLifetime and not of
// what remains.
void AddParticle(ParticleBuffer& buffer, const Vector3f& position, const Vector3f& velocity, float lifetime = 1.0f,
                 float startLifetime = 1.0f, const Vector3f& animated = Vector3f(0, 0, 0))
{
    ParticleTesting::AppendParticle(buffer, position, velocity, lifetime, startLifetime, animated);
}

// The bounce as the rule states it: split into the normal and tangential parts.
Vector3f RuleBounce(const Vector3f& x, const Vector3f& n, float dampen, float bounce)
{
    // Needs n of unit length, or the projection is scaled by its squared length. With x = (3, -1,
    // 2), n up and dampen = bounce = 0.5, the normal part (0, -1, 0) becomes (0, 0.25, 0), the
    // tangential part (3, 0, 2) becomes (1.5, 0, 1), and the result is (1.5, 0.25, 1). The tests
    // apply it to velocities and also to the offset of a position from its contact.
    const Vector3f normal = n * Dot(x, n);
    const Vector3f tangential = x - normal;
    return tangential * (1.0f - dampen) + normal * (-(1.0f - dampen) * bounce);
}

// Owns one system with the collision module switched on, the planes it is lent and any further
// objects a test makes. The world query tests derive from it.
class CollisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        system = &MakeSystem("collider-system");
        system->collision.enabled = 1;
    }
    void TearDown() override
    {
        // The runtime state only borrows this pointer from the fixture's vector, so it is taken
        // back before the system is destroyed. Otherwise the dying system would still refer to
        // memory it does not own.
        system->runtime.collisionPlanes = nullptr;
        system->runtime.collisionPlaneCount = 0;
        ParticleTesting::DestroySystem(*system);
        for (Corva::GameObject* o : extra)
            GameObjectTesting::DestroyHierarchy(*o);
    }
    // Plane mode with the test's own planes (not freed: they live in the test).
    void UsePlanes(std::vector<CollisionPlane> list)
    {
        // Copied into the member because the pointer set below must outlive this call; the data of
        // the parameter would dangle once it returns. A second call may move the storage, which is
        // why pointer and count are set anew each time.
        planes = list;
        system->collision.type = 0;
        system->runtime.collisionPlanes = planes.data();
        system->runtime.collisionPlaneCount = (int)planes.size();
    }
    Corva::GameObject& MakeObject(const char* name)
    {
        // Whatever is made here is destroyed in TearDown. A test that destroys an object itself
        // must create it another way, or it would be destroyed twice.
        Corva::GameObject& o = GameObjectTesting::MakeGameObject(name, true);
        extra.push_back(&o);
        return o;
    }
    // The particles do not get moved first: the positions given to AddParticle are those at the
    // end of the step. With dt = 0.1, a particle at y = -0.1 with velocity -2 counts as having
    // come from y = 0.1.
    void Step(float dt) { CollisionModule::Update(*system, system->particles, 0, dt); }

    ParticleSystem* system = nullptr;
    std::vector<CollisionPlane> planes;
    std::vector<Corva::GameObject*> extra;
};

// The floor y = 0, normal up.
const CollisionPlane kFloor = {Vector3f(0, 1, 0), 0.0f};

// Filled by position in the table below, so the order of the fields is part of every row: swapping
// two of the floats would still compile and quietly test something else.
struct BounceCase
{
    const char* name;
    float dampen, bounce, radius, lifetimeLoss, minKillSpeed;
    // A row that bounces needs a velocity with a y part other than zero, because the expected
    // contact is found by dividing by it.
    Vector3f position, velocity;
    // The life that remains, then the full life. The two differ only in rows about ageing.
    float lifetime, startLifetime;
    // killed is looked at first, so bounces has no effect in a row whose particle dies.
    bool bounces, killed;
};

TEST_F(CollisionTest, PlaneBouncesFollowTheRuleForEachSetting)
{
    // Several rows sit on either side of a threshold. A speed of 3 halved by dampen leaves 1.5,
    // which dies under a minKillSpeed of 2 and lives under 1. A full loss takes a life of 1 to
    // exactly 0, which still lives, while 0.9 goes to -0.1 and dies. A stopped particle lives when
    // minKillSpeed is 0, so the speed has to be below the limit, not equal to it.
    const BounceCase cases[] = {
        {"elastic", 0, 1, 0, 0, 0, Vector3f(0.3f, -0.1f, 0), Vector3f(1, -2, 0), 1, 1, true, false},
        {"slides", 0, 0, 0, 0, 0, Vector3f(0.3f, -0.1f, 0.2f), Vector3f(1, -2, 0.5f), 1, 1, true, false},
        {"stops", 1, 1, 0, 0, 0, Vector3f(0, -0.1f, 0), Vector3f(1, -2, 0), 1, 1, true, false},
        {"stops and dies", 1, 1, 0, 0, 0.01f, Vector3f(0, -0.1f, 0), Vector3f(1, -2, 0), 1, 1, true, true},
        {"half and half", 0.5f, 0.5f, 0.2f, 0, 0, Vector3f(0, 0.1f, 0), Vector3f(3, -1, 2), 1, 1, true, false},
        {"slow after bounce dies", 0.5f, 1, 0, 0, 2.0f, Vector3f(0, -0.1f, 0), Vector3f(0, -3, 0), 1, 1, true, true},
        {"fast after bounce lives", 0.5f, 1, 0, 0, 1.0f, Vector3f(0, -0.1f, 0), Vector3f(0, -3, 0), 1, 1, true, false},
        {"exactly at radius touches", 0, 1, 0.2f, 0, 0, Vector3f(0, 0.2f, 0), Vector3f(0, -1, 0), 1, 1, true, false},
        {"just beyond radius", 0, 1, 0.2f, 0, 0, Vector3f(0, 0.2001f, 0), Vector3f(0, -1, 0), 1, 1, false, false},
        {"no normal speed", 0, 1, 0, 0, 0, Vector3f(0, -0.1f, 0), Vector3f(1, 0, 0), 1, 1, false, false},
        {"inside moving away", 0, 1, 0.2f, 0, 0, Vector3f(0, 0.1f, 0), Vector3f(0, 1, 0), 1, 1, true, false},
        {"full loss at full life", 0, 1, 0, 1, 0, Vector3f(0, -0.1f, 0), Vector3f(0, -1, 0), 1, 1, true, false},
        {"full loss after ageing", 0, 1, 0, 1, 0, Vector3f(0, -0.1f, 0), Vector3f(0, -1, 0), 0.9f, 1, true, true},
        {"quarter loss", 0, 1, 0, 0.25f, 0, Vector3f(0, -0.1f, 0), Vector3f(0, -1, 0), 0.9f, 2, true, false},
    };
    for (const BounceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one system, so each of the five settings is written for each row; one
        // left out would carry over from the row before.
        CollisionModule& module = system->collision;
        module.dampen = c.dampen;
        module.bounce = c.bounce;
        module.radius = c.radius;
        module.lifetimeLoss = c.lifetimeLoss;
        module.minKillSpeed = c.minKillSpeed;
        UsePlanes({kFloor});
        ParticleBuffer& p = system->particles;
        // Drops the survivors of the previous case, so that slot 0 is the particle under test and
        // slot 1 the bystander.
        p.Resize(0);
        AddParticle(p, c.position, c.velocity, c.lifetime, c.startLifetime);
        // A bystander far above the floor keeps its slot unless the first one dies.
        AddParticle(p, Vector3f(5, 5, 5), Vector3f(0, -1, 0));
        Step(0.02f);
        if (c.killed)
        {
            // ASSERT, because the slots read next mean something else when the count is wrong.
            // Removal fills the hole with the last particle, so after a kill the bystander is
            // found at index 0.
            ASSERT_EQ(p.GetCount(), 1);
            ExpectNear(p.position[0], Vector3f(5, 5, 5), "the last particle took the slot");
            continue;
        }
        ASSERT_EQ(p.GetCount(), 2);
        if (!c.bounces)
        {
            ExpectNear(p.position[0], c.position, "left alone");
            ExpectNear(p.velocity[0], c.velocity, "left alone");
            EXPECT_EQ(p.lifetime[0], c.lifetime);
            continue;
        }
        // The contact lies on the particle's line at radius from the plane.
        const float d = c.position.y, s = c.velocity.y;
        // Solves d + t * s = radius for t. For "half and half" t = (0.2 - 0.1) / -1 = -0.1, so the
        // contact is (-0.3, 0.2, -0.2). The offset from there, (0.3, -0.1, 0.2), bounces to (0.15,
        // 0.025, 0.1), and the particle ends at (-0.15, 0.225, -0.1).
        const Vector3f contact = c.position + c.velocity * ((c.radius - d) / s);
        EXPECT_NEAR(contact.y, c.radius, kTolerance);
        const Vector3f n(0, 1, 0);
        ExpectNear(p.velocity[0], RuleBounce(c.velocity, n, c.dampen, c.bounce), "velocity");
        ExpectNear(p.position[0], contact + RuleBounce(c.position - contact, n, c.dampen, c.bounce), "position");
        // For "quarter loss" this is 0.9 - 0.25 * 2 = 0.4. Taking the fraction of the remaining
        // life instead would give 0.675.
        EXPECT_FLOAT_EQ(p.lifetime[0], c.lifetime - c.lifetimeLoss * c.startLifetime);
        ExpectNear(p.position[1], Vector3f(5, 5, 5), "the bystander");
    }
}

TEST_F(CollisionTest, ElasticBounceMirrorsExactlyAndLiftsAsFarAsItSank)
{
    UsePlanes({kFloor});
    // Dampen and bounce are left as a new module has them. The mirrored result below holds only
    // while those defaults mean no damping and full bounce.
    system->collision.radius = 0.0f;
    AddParticle(system->particles, Vector3f(0.3f, -0.1f, 0), Vector3f(1, -2, 0));
    Step(0.02f);
    // Contact at t = -0.05: (0.25, 0, 0); 0.1 below the plane ends 0.1 above it.
    EXPECT_FLOAT_EQ(system->particles.velocity[0].x, 1.0f);
    EXPECT_FLOAT_EQ(system->particles.velocity[0].y, 2.0f);
    EXPECT_NEAR(system->particles.position[0].y, 0.1f, 1e-6f);
    EXPECT_NEAR(system->particles.position[0].x, 0.3f, 1e-6f);
}

TEST_F(CollisionTest, DampenOneLeavesOnlyMinusTheAnimatedVelocity)
{
    UsePlanes({kFloor});
    system->collision.dampen = 1.0f;
    // The bounce acts on the sum of both velocities, (1.5, -2.5, 0), which dampen 1 brings to
    // zero. The animated part is then taken off again to get the stored velocity, so stored and
    // animated velocity cancel and the particle rests.
    AddParticle(system->particles, Vector3f(0, -0.1f, 0), Vector3f(1, -2, 0), 1, 1, Vector3f(0.5f, -0.5f, 0));
    Step(0.02f);
    ExpectNear(system->particles.velocity[0], Vector3f(-0.5f, 0.5f, 0), "velocity = -animatedVelocity");
}

TEST_F(CollisionTest, TheFirstPlaneWithinTheRadiusWins)
{
    system->collision.radius = 0.0f;
    const CollisionPlane wall = {Vector3f(1, 0, 0), 0.0f};
    UsePlanes({kFloor, wall});
    // This particle is 0.1 behind both planes, so either could claim it. Only one bounce is made
    // in a step, which shows in the other component keeping its -1.
    AddParticle(system->particles, Vector3f(-0.1f, -0.1f, 0), Vector3f(-1, -1, 0));
    Step(0.02f);
    ExpectNear(system->particles.velocity[0], Vector3f(-1, 1, 0), "the floor, listed first");
    // UsePlanes leaves the particles alone; without emptying the buffer, index 0 would still be
    // the particle from the first half.
    system->particles.Resize(0);
    UsePlanes({wall, kFloor});
    AddParticle(system->particles, Vector3f(-0.1f, -0.1f, 0), Vector3f(-1, -1, 0));
    Step(0.02f);
    ExpectNear(system->particles.velocity[0], Vector3f(1, -1, 0), "the wall, listed first");
}

TEST_F(CollisionTest, PlanesComeFromTheTransformsUpAxisInSimulationSpace)
{
    Corva::GameObject& low = MakeObject("plane-low");
    GameObjectTesting::TransformOf(low).SetPosition(Vector3f(0, 2, 0));
    Corva::GameObject& turned = MakeObject("plane-turned");
    const Quaternionf tilt = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f);
    GameObjectTesting::TransformOf(turned).SetPosition(Vector3f(1, 0, 3));
    GameObjectTesting::TransformOf(turned).SetRotation(tilt);
    CollisionModule& module = system->collision;
    // Slots 1 and 4 are used so that there are gaps before and between the set references. The
    // results must be packed, in slot order.
    module.planes[1] = &GameObjectTesting::TransformOf(low);
    module.planes[4] = &GameObjectTesting::TransformOf(turned);
    ParticleRuntimeState& runtime = system->runtime;
    CollisionModule::PreparePlanes(module, system->settings, runtime);
    ASSERT_EQ(runtime.collisionPlaneCount, 2) << "the references left empty are skipped";
    ExpectNear(runtime.collisionPlanes[0].normal, Vector3f(0, 1, 0), "(0, 2, 0) plane normal");
    // A plane holds the points x with Dot(normal, x) + distance = 0, so the distance is minus the
    // projection of the transform's position on the normal: a plane at y = 2 facing up gives -2.
    EXPECT_FLOAT_EQ(runtime.collisionPlanes[0].distance, -2.0f);
    const Vector3f up = RotateVectorByQuat(tilt, Vector3f(0, 1, 0));
    ExpectNear(runtime.collisionPlanes[1].normal, up, "turned plane normal");
    EXPECT_NEAR(runtime.collisionPlanes[1].distance, -Dot(up, Vector3f(1, 0, 3)), kTolerance);
    // Ends what PreparePlanes began. The pair is run once for each snapshot, and the pointer must
    // be null again before the next one is prepared.
    CollisionModule::FinishPlanes(runtime);
    EXPECT_EQ(runtime.collisionPlanes, nullptr);

    // A local-space system at (0, 1, 0) turned a quarter about y: the planes in its own space.
    Transform& own = *system->GetOwnerTransform();
    const Quaternionf quarter = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);
    own.SetPosition(Vector3f(0, 1, 0));
    own.SetRotation(quarter);
    system->settings.simulateInLocalSpace = true;
    // PreparePlanes is handed the module, the settings and the runtime state, not the system's
    // transform. The matrices moved by hand here must therefore be refreshed first, or the planes
    // would be expressed in the space of the old pose.
    runtime.emitterLocalToWorld = own.GetLocalToWorldMatrixNoScale();
    InvertMatrix3x4(runtime.emitterLocalToWorld.m_Data, runtime.emitterWorldToLocal.m_Data);
    CollisionModule::PreparePlanes(module, system->settings, runtime);
    ASSERT_EQ(runtime.collisionPlaneCount, 2);
    ExpectNear(runtime.collisionPlanes[0].normal, Vector3f(0, 1, 0), "up stays up about y");
    EXPECT_NEAR(runtime.collisionPlanes[0].distance, -1.0f, kTolerance) << "the plane is 1 above the system";
    // The conjugate undoes the rotation because the quaternion has unit length.
    const Quaternionf back = Conjugate(quarter);
    const Vector3f localUp = RotateVectorByQuat(back, up);
    // The system's position is subtracted before turning back, as the inverse undoes the
    // translation first: (1, 0, 3) becomes (1, -1, 3), and that is then rotated. The other order
    // would give a different point.
    const Vector3f localPoint = RotateVectorByQuat(back, Vector3f(1, 0, 3) - Vector3f(0, 1, 0));
    ExpectNear(runtime.collisionPlanes[1].normal, localUp, "turned plane in local space");
    EXPECT_NEAR(runtime.collisionPlanes[1].distance, -Dot(localUp, localPoint), kTolerance);
    CollisionModule::FinishPlanes(runtime);

    module.planes[1] = PPtr<Transform>();
    module.planes[4] = PPtr<Transform>();
    // With every reference empty again, nothing is left to release, so no FinishPlanes follows:
    // count 0 goes with a null pointer.
    CollisionModule::PreparePlanes(module, system->settings, runtime);
    EXPECT_EQ(runtime.collisionPlaneCount, 0);
    EXPECT_EQ(runtime.collisionPlanes, nullptr);
}

// A floor at y = 0 for every segment that crosses it downwards; records what it was asked.
class FloorRaycast final : public IRaycast
{
public:
    // The direction must have unit length for t to be a distance that can be compared with
    // maxDistance. The unnamed argument is the layer mask, which this floor ignores; the tests
    // check the mask that was passed instead.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int, HitInfo& hit) override
    {
        // Written as a negation so that a NaN direction is refused along with level and upward
        // ones. It also keeps the divisor below from being zero. A start exactly on the floor
        // still counts, with t = 0.
        if (!(direction.y < 0.0f) || origin.y < 0.0f)
            return false;
        const float t = origin.y / -direction.y;
        if (t > maxDistance)
            return false;
        hit = HitInfo{origin + direction * t, Vector3f(0, 1, 0), colliderID, bodyID};
        return true;
    }
    // Fills results without gaps and returns how many were written, at most count. A hit names its
    // segment by its place in the batch, which is not the same thing as the index field the
    // segment carries.
    int IntersectSegments(const RaycastSegment* segments, int count, SegmentHit* results, int layerMask,
                          bool staticOnly) override
    {
        ++calls;
        lastStaticOnly = staticOnly;
        lastMask = layerMask;
        // Copied, since the array belongs to the caller. Each call replaces the record, so after a
        // step it shows the last batch only.
        asked.assign(segments, segments + count);
        int written = 0;
        for (int s = 0; s < count; ++s)
        {
            const Vector3f a = segments[s].minimum, b = segments[s].maximum;
            const Vector3f d = b - a;
            const float length = Magnitude(d);
            HitInfo hit;
            // A segment without length has no direction, and dividing by its length would produce
            // NaN. It is reported as no hit, which is how a particle that stands still comes
            // through.
            if (length > 1e-6f && Raycast(a, d / length, length, layerMask, hit))
                results[written++] = SegmentHit{s, hit};
        }
        // Lets a test append malformed hits after the real ones, but only into the room that is
        // left: two missed segments leave space for two of them.
        for (const SegmentHit& bad : extraResults)
            if (written < count)
                results[written++] = bad;
        return written;
    }

    // WorldCollisionTest sets both to the instance ID of the floor's recorder, so that recorded
    // events can be traced back to that object.
    int colliderID = 0, bodyID = 0;
    int calls = 0;
    bool lastStaticOnly = false;
    int lastMask = 0;
    std::vector<RaycastSegment> asked;
    std::vector<SegmentHit> extraResults;
};

// Replaces the raycaster that all code gets from GetIRaycast with one that is a member of this
// fixture. It must be put back before the fixture dies, or the global pointer would dangle.
class WorldCollisionTest : public CollisionTest
{
protected:
    void SetUp() override
    {
        // Goes first, because the base creates the system whose collision type is changed below.
        // The floor object needs no cleanup here, as MakeObject hands it to the base's TearDown.
        CollisionTest::SetUp();
        previous = GetIRaycast();
        SetIRaycast(&raycast);
        Corva::GameObject& floor = MakeObject("floor");
        floorRecorder = &GameObjectTesting::AddRecorder(floor, "floor");
        raycast.colliderID = floorRecorder->GetInstanceID();
        raycast.bodyID = floorRecorder->GetInstanceID();
        system->collision.type = 1;
    }
    void TearDown() override
    {
        SetIRaycast(previous);
        CollisionTest::TearDown();
    }

    FloorRaycast raycast;
    IRaycast* previous = nullptr;
    GameObjectTesting::RecordingComponent* floorRecorder = nullptr;
};

TEST_F(WorldCollisionTest, QualityZeroCastsEveryParticleAlongItsMotion)
{
    system->collision.quality = 0;
    // Two separate bits, so a mask that was dropped or replaced by one for all layers shows up in
    // lastMask.
    system->collision.collidesWith = 0x5u;
    ParticleBuffer& p = system->particles;
    // Positions after a 0.1 s step: two crossed the floor, one did not, one did not move.
    AddParticle(p, Vector3f(0, -0.1f, 0), Vector3f(0, -2, 0));
    AddParticle(p, Vector3f(1, 0.5f, 0), Vector3f(0, -2, 0));
    AddParticle(p, Vector3f(2, -0.05f, 0), Vector3f(1, -1, 0));
    AddParticle(p, Vector3f(3, -0.01f, 0), Vector3f(0, 0, 0));
    // Exactly one cast for each particle, so the check for 0 at the end shows that quality 0
    // spends budget too. What happens with less is not covered by this test.
    system->runtime.frameRaycastBudget = 4;
    Step(0.1f);
    ASSERT_EQ(raycast.calls, 1) << "one batch for the whole step";
    EXPECT_FALSE(raycast.lastStaticOnly);
    EXPECT_EQ(raycast.lastMask, 5);
    ASSERT_EQ(raycast.asked.size(), 4u);
    // Each start is the position minus velocity * 0.1: for the third particle (2, -0.05, 0) -
    // (0.1, -0.1, 0) = (1.9, 0.05, 0). The fourth has equal ends and is still part of the batch.
    const Vector3f before[] = {Vector3f(0, 0.1f, 0), Vector3f(1, 0.7f, 0), Vector3f(1.9f, 0.05f, 0),
                               Vector3f(3, -0.01f, 0)};
    const Vector3f now[] = {Vector3f(0, -0.1f, 0), Vector3f(1, 0.5f, 0), Vector3f(2, -0.05f, 0),
                            Vector3f(3, -0.01f, 0)};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(raycast.asked[(size_t)i].index, i);
        ExpectNear(raycast.asked[(size_t)i].minimum, before[i], "start: where it was before the step");
        ExpectNear(raycast.asked[(size_t)i].maximum, now[i], "end: where it is now");
    }
    EXPECT_EQ(system->collision.planeCache.GetEntryCount(), 0u) << "no cache at quality 0";
    // Crossed: the contact at y = 1e-5 and the rest mirrored; the others untouched.
    ExpectNear(p.velocity[0], Vector3f(0, 2, 0), "bounced");
    // The contact is lifted 1e-5 off the floor, so the particle is 0.10001 below it and ends
    // 0.10001 above it, at 0.10002. The tolerance is half of that 2e-5 shift, so a bounce without
    // the lift would fail.
    EXPECT_NEAR(p.position[0].y, 0.1f + 2e-5f, 1e-5f);
    ExpectNear(p.velocity[2], Vector3f(1, 1, 0), "bounced");
    ExpectNear(p.velocity[1], Vector3f(0, -2, 0), "above the floor");
    ExpectNear(p.position[3], Vector3f(3, -0.01f, 0), "did not move: no hit");
    EXPECT_EQ(system->runtime.frameRaycastBudget, 0);
}

TEST_F(WorldCollisionTest, BudgetedCastsProbeStaticCollidersAndTheCursorWalksByTheBudget)
{
    CollisionModule& module = system->collision;
    module.quality = 1;
    // Sets the probe length: 4 * 0.5 = 2, far more than the 0.1 a particle moves in a step. From y
    // = 1.1 the probe ends at -0.9 and meets the floor, while the particle itself only gets to
    // 1.0.
    module.cacheCellSize = 0.5f;
    ParticleBuffer& p = system->particles;
    for (int i = 0; i < 5; ++i)
        AddParticle(p, Vector3f(0.1f * (float)i, 1.0f, 0), Vector3f(0, -1, 0));
    ParticleRuntimeState& runtime = system->runtime;
    runtime.raycastCursor = 0;
    // With five particles and a budget of 2, the third step has only particle 4 left to cast, yet
    // the cursor goes on to 6. That is past the end, and the next step starts at 0 again, not at 6
    // modulo 5.
    const int expectedFirst[] = {0, 2, 4, 0};
    for (int step = 0; step < 4; ++step)
    {
        SCOPED_TRACE(step);
        // Granted anew for each step because Step spends it. In the third step one cast goes
        // unused, which the last check in this loop expects to find still there.
        runtime.frameRaycastBudget = 2;
        // Without this, a step that casts nothing would be judged by the batch of the step before.
        raycast.asked.clear();
        Step(0.1f);
        const int firstCast = expectedFirst[step];
        const int castCount = firstCast + 2 <= 5 ? 2 : 5 - firstCast;
        ASSERT_EQ((int)raycast.asked.size(), castCount);
        EXPECT_TRUE(raycast.lastStaticOnly);
        for (int s = 0; s < castCount; ++s)
        {
            const RaycastSegment& segment = raycast.asked[(size_t)s];
            EXPECT_EQ(segment.index, firstCast + s);
            // The probe runs 4 cells along the motion from where the particle was.
            EXPECT_NEAR(Magnitude(segment.maximum - segment.minimum), 2.0f, 1e-5f);
            ExpectNear(Normalize(segment.maximum - segment.minimum), Vector3f(0, -1, 0), "along the motion");
        }
        EXPECT_EQ(runtime.raycastCursor, firstCast + 2) << "by the budget, whatever was cast";
        EXPECT_EQ(runtime.frameRaycastBudget, 2 - castCount);
    }
    // The probe found the floor below each cast particle; they share one cell and direction.
    EXPECT_GE(module.planeCache.GetEntryCount(), 1u);
    for (int i = 0; i < 5; ++i)
        ExpectNear(p.velocity[(size_t)i], Vector3f(0, -1, 0), "the floor was 2 below: not crossed yet");
}

TEST_F(WorldCollisionTest, CachedPlanesBounceOnlyParticlesThatCrossThem)
{
    CollisionModule& module = system->collision;
    module.quality = 1;
    module.cacheCellSize = 0.5f;
    // The floor into the cache for the cell around (0.1, 0.1, 0.1) and downward motion.
    module.planeCache.Insert(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, -1, 0), Plane(Vector3f(0, 1, 0), 0.0f),
                             floorRecorder->GetInstanceID(), floorRecorder->GetInstanceID(), 0.5f);
    ParticleBuffer& p = system->particles;
    // Starts (before the 0.1 s step) all at (0.1, 0.1, 0.1): crossed, short of it, moving along.
    AddParticle(p, Vector3f(0.1f, -0.1f, 0.1f), Vector3f(0, -2, 0));
    AddParticle(p, Vector3f(0.1f, 0.05f, 0.1f), Vector3f(0, -0.5f, 0));
    AddParticle(p, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, 0, 0));
    // With no casts allowed, the entry inserted above is the only plane the module can find.
    system->runtime.frameRaycastBudget = 0;
    system->runtime.raycastCursor = 0;
    Step(0.1f);
    EXPECT_EQ(raycast.calls, 0) << "budget 0: nothing is cast";
    ExpectNear(p.velocity[0], Vector3f(0, 2, 0), "crossed the cached plane");
    ExpectNear(p.velocity[1], Vector3f(0, -0.5f, 0), "did not reach it this step");
    ExpectNear(p.position[2], Vector3f(0.1f, 0.1f, 0.1f), "did not move");
    // Moving up through the cached cell, where the floor is cached for upward motion too: away
    // from the plane, left alone.
    module.planeCache.Insert(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(0, 1, 0), Plane(Vector3f(0, 1, 0), 0.0f),
                             floorRecorder->GetInstanceID(), floorRecorder->GetInstanceID(), 0.5f);
    p.Resize(0);
    // Before the step it was at 0.3 - 2 * 0.1 = 0.1, inside the cached cell. The entry for upward
    // motion makes the lookup succeed; without it the particle would be left alone merely because
    // no plane was found.
    AddParticle(p, Vector3f(0.1f, 0.3f, 0.1f), Vector3f(0, 2, 0));
    Step(0.1f);
    ExpectNear(p.velocity[0], Vector3f(0, 2, 0), "moving away");
}

TEST_F(WorldCollisionTest, HitsNamingNoSegmentOrWithoutAFiniteNormalAreDropped)
{
    system->collision.quality = 0;
    ParticleBuffer& p = system->particles;
    // Both particles go from y = 0.6 to 0.5 and miss the floor, so the raycaster has no hits of
    // its own and both result slots are free for the bad ones.
    AddParticle(p, Vector3f(0, 0.5f, 0), Vector3f(0, -1, 0));
    AddParticle(p, Vector3f(1, 0.5f, 0), Vector3f(0, -1, 0));
    const float nan = std::nanf("");
    // With two segments in the batch, a hit for segment 7 would index past the particles. The
    // second hit names a real segment, but its NaN normal would spread into velocity and position
    // if it were used.
    raycast.extraResults = {
        IRaycast::SegmentHit{7, {Vector3f(0, 0.5f, 0), Vector3f(0, 1, 0), 1, 1}},
        IRaycast::SegmentHit{1, {Vector3f(1, 0.5f, 0), Vector3f(nan, 1, 0), 1, 1}},
    };
    Step(0.1f);
    ExpectNear(p.velocity[0], Vector3f(0, -1, 0), "no valid hit");
    ExpectNear(p.velocity[1], Vector3f(0, -1, 0), "no valid hit");
    EXPECT_TRUE(std::isfinite(p.position[1].x));
}

TEST_F(WorldCollisionTest, EventsAreInWorldSpaceAndOneObjectGetsOneMessagePair)
{
    system->collision.quality = 0;
    system->collision.sendCollisionMessages = 1;
    Corva::GameObject& self = *system->GetGameObject();
    // The system's own object needs a recorder as well, or only the floor's half of the message
    // pair would be logged.
    GameObjectTesting::AddRecorder(self, "system");
    // A local-space system lifted by 3 and turned half about y: the floor is 3 below its origin.
    Transform& own = *system->GetOwnerTransform();
    const Quaternionf half = AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f);
    own.SetPosition(Vector3f(0, 3, 0));
    own.SetRotation(half);
    system->settings.simulateInLocalSpace = true;
    ParticleRuntimeState& runtime = system->runtime;
    // Refreshed by hand after moving the transform, since Step is called directly. The casts and
    // events below depend on both matrices.
    runtime.emitterLocalToWorld = own.GetLocalToWorldMatrixNoScale();
    InvertMatrix3x4(runtime.emitterLocalToWorld.m_Data, runtime.emitterWorldToLocal.m_Data);
    ParticleBuffer& p = system->particles;
    for (int i = 0; i < 3; ++i)
        AddParticle(p, Vector3f(0.5f * (float)i, -3.1f, 0), Vector3f(1, -2, 0));
    Step(0.1f);
    const dynamic_array<ParticleCollisionEvent>& events = p.collisionEvents.Current();
    ASSERT_EQ(events.size(), 3u);
    // The events hold what happened in world space before the bounce: the half turn makes the
    // local velocity (1, -2, 0) into (-1, -2, 0).
    for (size_t e = 0; e < 3; ++e)
    {
        ExpectNear(events[e].normal, Vector3f(0, 1, 0), "world normal");
        EXPECT_NEAR(events[e].point.y, 1e-5f, 1e-5f) << "on the world floor";
        ExpectNear(events[e].velocity, RotateVectorByQuat(half, Vector3f(1, -2, 0)), "world velocity before");
        EXPECT_EQ(events[e].colliderInstanceID, floorRecorder->GetInstanceID());
    }
    // The buffer stays in local space. Since the system is turned about y only, the floor's normal
    // is the same there and just the y part changes sign.
    for (int i = 0; i < 3; ++i)
        ExpectNear(p.velocity[(size_t)i], Vector3f(1, 2, 0), "local velocity bounced");

    GameObjectTesting::Events().clear();
    // New events go to the current store and SendMessages reads the one swapped out, so without
    // this call the three hits would not be dispatched.
    p.collisionEvents.Swap();
    p.collisionEvents.SendMessages(*system);
    const std::vector<std::string> expected = {"system:particlecollision:floor", "floor:particlecollision:collider-system"};
    EXPECT_EQ(GameObjectTesting::Events(), expected);
}

TEST_F(CollisionTest, PlaneHitsRecordNoEventsBecauseTheyHaveNoCollider)
{
    system->collision.sendCollisionMessages = 1;
    UsePlanes({kFloor});
    AddParticle(system->particles, Vector3f(0, -0.1f, 0), Vector3f(0, -1, 0));
    Step(0.02f);
    EXPECT_NEAR(system->particles.velocity[0].y, 1.0f, kTolerance);
    EXPECT_EQ(system->particles.collisionEvents.Current().size(), 0u);
    // Update sets this flag from sendCollisionMessages, so it is true here although no event was
    // recorded.
    EXPECT_TRUE(system->particles.keepsCollisionEvents);
    system->collision.sendCollisionMessages = 0;
    // Added by hand so that the store has memory to give up; otherwise a capacity of 0 would prove
    // nothing.
    system->particles.collisionEvents.Add(ParticleCollisionEvent());
    Step(0.02f);
    EXPECT_FALSE(system->particles.keepsCollisionEvents);
    EXPECT_EQ(system->particles.collisionEvents.Current().capacity(), 0u) << "switching off releases the store";
}

TEST_F(CollisionTest, MessagesGoOutPerFrameAndSkipObjectsThatAreGone)
{
    Corva::GameObject& self = *system->GetGameObject();
    GameObjectTesting::AddRecorder(self, "system");
    Corva::GameObject& rock = MakeObject("rock");
    const int rockID = GameObjectTesting::AddRecorder(rock, "rock").GetInstanceID();
    // Made without MakeObject because the test destroys it itself further down.
    Corva::GameObject& gone = GameObjectTesting::MakeGameObject("gone", true);
    const int goneID = GameObjectTesting::AddRecorder(gone, "gone").GetInstanceID();
    CollisionEventQueue& queue = system->particles.collisionEvents;
    // One ID serves as both collider and rigidbody. Point, normal and velocity do not matter to
    // the dispatch checks.
    auto hit = [](int id) { return ParticleCollisionEvent(Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 0), id, id); };
    // Frame N: three hits on the rock, unsorted among one on the object about to go.
    queue.Add(hit(rockID));
    queue.Add(hit(goneID));
    queue.Add(hit(rockID));
    queue.Add(hit(rockID));
    // Brings the three hits on the rock next to each other, although they were added with another
    // object's hit among them.
    queue.Sort();
    for (size_t e = 1; e < queue.Current().size(); ++e)
        EXPECT_LE(queue.Current()[e - 1].rigidbodyInstanceID, queue.Current()[e].rigidbodyInstanceID);
    // Destroyed after its hit was queued and before the dispatch: the event holds only an ID,
    // which by then leads to no object.
    GameObjectTesting::DestroyHierarchy(gone);
    GameObjectTesting::Events().clear();
    queue.Swap();
    // Frame N + 1 records while frame N is dispatched.
    queue.Add(hit(rockID));
    queue.SendMessages(*system);
    const std::vector<std::string> expected = {"system:particlecollision:rock", "rock:particlecollision:collider-system"};
    EXPECT_EQ(GameObjectTesting::Events(), expected) << "one pair for three hits; nothing for the destroyed object";
    ASSERT_EQ(queue.Current().size(), 1u) << "the next frame's event survives the dispatch";
    GameObjectTesting::Events().clear();
    queue.Swap();
    queue.SendMessages(*system);
    EXPECT_EQ(GameObjectTesting::Events(), expected);
    GameObjectTesting::Events().clear();
    // Nothing was added since the last swap. Messages appearing now would mean that an old store
    // was swapped back in without having been emptied.
    queue.Swap();
    queue.SendMessages(*system);
    EXPECT_TRUE(GameObjectTesting::Events().empty());
}

TEST_F(CollisionTest, EndFrameAllSendsOnlyForActiveSystemsThatAskForMessages)
{
    Corva::GameObject& self = *system->GetGameObject();
    GameObjectTesting::AddRecorder(self, "system");
    Corva::GameObject& rock = MakeObject("rock");
    const int rockID = GameObjectTesting::AddRecorder(rock, "rock").GetInstanceID();
    // EndFrameAll takes no system, so this one is reached through the live list only.
    ParticleSystem::AddToLiveList(*system);
    // A live particle keeps the system in the list past the frame's end.
    AddParticle(system->particles, Vector3f(0, 5, 0), Vector3f(0, 0, 0));
    system->particles.collisionEvents.Add(
        ParticleCollisionEvent(Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 0), rockID, rockID));
    system->collision.sendCollisionMessages = 0;
    GameObjectTesting::Events().clear();
    ParticleSystem::EndFrameAll();
    EXPECT_TRUE(GameObjectTesting::Events().empty());
    // The event stays in the current store while messages are off. That is why the second
    // EndFrameAll can still deliver it, doing the swap and the dispatch in one call.
    EXPECT_EQ(system->particles.collisionEvents.Current().size(), 1u) << "no swap without messages";
    system->collision.sendCollisionMessages = 1;
    ParticleSystem::EndFrameAll();
    EXPECT_EQ(GameObjectTesting::Events().size(), 2u);
    // The list outlives this test, so the system has to leave it before TearDown destroys it.
    ParticleSystem::RemoveFromLiveList(*system);
}
} // namespace
