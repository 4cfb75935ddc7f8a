// The report pass: which pairs start, continue and end touching step by step, what a contact
// carries, trigger enter, stay and leave, and what sleeping, released and group-filtered pairs
// report.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
const float kG = 9.81f;

struct Event
{
    int step;
    Actor* actor0;
    Actor* actor1;
    uint32_t events;
    ContactPair pair;
    std::vector<ContactPoint> points;
};

struct TriggerEvent
{
    int step;
    Shape* trigger;
    Shape* other;
    int status;
};

struct Recorder : public UserContactReport, public UserTriggerReport
{
    void onContactNotify(const ContactPair& pair, uint32_t events) override
    {
        Event event{step, pair.actors[0], pair.actors[1], events, pair, {pair.points, pair.points + pair.pointCount}};
        event.pair.points = nullptr;
        contacts.push_back(event);
    }
    void onTrigger(Shape& trigger, Shape& other, int status) override
    {
        triggers.push_back({step, &trigger, &other, status});
    }
    int step = 0;
    std::vector<Event> contacts;
    std::vector<TriggerEvent> triggers;
};

struct ReportWorld : public KitWorld
{
    ReportWorld()
    {
        scene->setUserContactReport(&recorder);
        scene->setUserTriggerReport(&recorder);
        // Group 0 asks for start, end and continued touch.
        scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
    }
    ~ReportWorld()
    {
        scene->setUserContactReport(nullptr);
        scene->setUserTriggerReport(nullptr);
    }
    void Run(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ++recorder.step;
            scene->simulate(dt);
        }
    }
    Actor* StaticTrigger(Vec3 centre, Vec3 halfExtents)
    {
        ShapeDesc shape = BoxDesc(halfExtents);
        shape.flags = kShapeTriggerMask;
        ActorDesc desc;
        desc.globalPose.position = centre;
        desc.shapes = &shape;
        desc.shapeCount = 1;
        return scene->createActor(desc);
    }
    Recorder recorder;
};

std::string Sequence(const std::vector<Event>& events)
{
    std::string text;
    for (const Event& e : events)
        text += std::to_string(e.step) + ":" + std::to_string(e.events) + " ";
    return text;
}
} // namespace

TEST(KitReports, ABallLandingStartsThenContinuesThenEndsWhenLifted)
{
    ReportWorld world;
    Actor* ground = world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10});
    const float r = 0.5f, drop = 0.2f;
    Actor* ball = world.Ball(Vec3{0, r + drop, 0}, r);
    const float dt = 0.01f;
    world.Run(dt, 40);
    ASSERT_FALSE(world.recorder.contacts.empty());
    // Semi-implicit Euler: after n steps the fall is g dt^2 n (n + 1) / 2. The collision pass runs
    // at the start of a step, on the poses of the steps before it; a sphere on a box gets its
    // first point once the surfaces meet.
    const Event& start = world.recorder.contacts.front();
    EXPECT_EQ(start.events, uint32_t(kNotifyOnStartTouch));
    int n = start.step - 1;  // steps integrated before the one that found the pair
    float gapBefore = drop - kG * dt * dt * n * (n + 1) / 2;
    float gapEarlier = drop - kG * dt * dt * (n - 1) * n / 2;
    EXPECT_LE(gapBefore, 0.0f) << "found at a gap of " << gapBefore;
    EXPECT_GT(gapEarlier, 0.0f) << "missed at a gap of " << gapEarlier;
    EXPECT_NEAR(start.points[0].separation, gapBefore, 1e-4);
    // Actor 0 is the ground (created first); the normal points toward it.
    EXPECT_EQ(start.actor0, ground);
    EXPECT_EQ(start.actor1, ball);
    ASSERT_GE(start.points.size(), 1u);
    EXPECT_NEAR(start.points[0].normal.y, -1, 1e-4);
    EXPECT_NEAR(start.points[0].point.x, 0, 1e-3);
    EXPECT_EQ(start.points[0].shape0, ground->getShapes()[0]);
    EXPECT_EQ(start.points[0].shape1, ball->getShapes()[0]);
    // Every later step continues the touch, and a resting ball is held by m g.
    for (size_t i = 1; i < world.recorder.contacts.size(); ++i)
    {
        EXPECT_EQ(world.recorder.contacts[i].events, uint32_t(kNotifyOnTouch));
        EXPECT_EQ(world.recorder.contacts[i].step, start.step + int(i));
    }
    const Event& last = world.recorder.contacts.back();
    EXPECT_NEAR(last.pair.sumNormalForce.y, -kG * ball->getMass(), 0.05f * kG);
    EXPECT_NEAR(last.points[0].point.y, 0, 0.02f);
    EXPECT_NEAR(last.points[0].point.x, 0, 1e-3);

    world.recorder.contacts.clear();
    ball->setGlobalPosition(Vec3{0, 5, 0});
    world.Run(dt);
    ASSERT_EQ(world.recorder.contacts.size(), 1u);
    EXPECT_EQ(world.recorder.contacts[0].events, uint32_t(kNotifyOnEndTouch));
    EXPECT_EQ(world.recorder.contacts[0].points.size(), 0u);
    world.recorder.contacts.clear();
    world.Run(dt, 3);
    EXPECT_TRUE(world.recorder.contacts.empty());
}

TEST(KitReports, PairFlagsOfTheActorGroupsChooseTheEvents)
{
    struct Row
    {
        uint32_t flags;
        const char* expected;  // events of steps 1 (start), 2, 3 (continued) and 4 (end)
    } rows[] = {
        {0, ""},
        {kNotifyOnStartTouch, "1:2 "},
        {kNotifyOnStartTouch | kNotifyOnEndTouch, "1:2 4:4 "},
        {kNotifyOnTouch, "2:8 3:8 "},
        {kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch, "1:2 2:8 3:8 4:4 "},
    };
    for (const Row& row : rows)
    {
        ReportWorld world;
        world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10}, 0);
        // The ball sits in group 3 of the actors: the pair (0, 3) decides.
        Actor* ball = world.Ball(Vec3{0, 0.5f, 0}, 0.5f);
        ball->setGroup(3);
        world.scene->setActorGroupPairFlags(0, 3, row.flags);
        world.Run(0.01f, 3);
        ball->setGlobalPosition(Vec3{0, 5, 0});
        world.Run(0.01f);
        EXPECT_EQ(Sequence(world.recorder.contacts), row.expected) << "flags " << row.flags;
    }
}

TEST(KitReports, ASleepingPairReportsNeitherContinuedTouchNorAnEnd)
{
    ReportWorld world;
    world.sdk->setParameter(kParamSleepLinearVelocitySquared, 0.15f * 0.15f);
    world.sdk->setParameter(kParamSleepAngularVelocitySquared, 0.14f * 0.14f);
    world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10});
    Actor* ball = world.Ball(Vec3{0, 0.5f, 0}, 0.5f);
    const float dt = 0.02f;
    int asleepAt = 0;
    for (int i = 0; i < 200 && !asleepAt; ++i)
    {
        world.Run(dt);
        if (ball->isSleeping())
            asleepAt = world.recorder.step;
    }
    ASSERT_GT(asleepAt, 0) << "the ball never slept";
    world.recorder.contacts.clear();
    world.Run(dt, 10);
    EXPECT_TRUE(world.recorder.contacts.empty()) << Sequence(world.recorder.contacts);
    // Woken, it touches again as it did: continued, not a new start.
    ball->wakeUp();
    world.Run(dt);
    EXPECT_EQ(Sequence(world.recorder.contacts), std::to_string(world.recorder.step) + ":8 ");
}

TEST(KitReports, TriggersEnterStayEveryStepAndLeave)
{
    ReportWorld world;
    world.scene->setGravity(Vec3{0, 0, 0});
    Actor* trigger = world.StaticTrigger(Vec3{0, 0, 0}, Vec3{1, 1, 1});
    // Moving at 10 m/s along x from x = -2: the ball (r 0.25) overlaps the box while its centre is
    // within 1.25 of 0.
    Actor* ball = world.Ball(Vec3{-2, 0, 0}, 0.25f);
    ball->setLinearVelocity(Vec3{10, 0, 0});
    const float dt = 0.01f;
    world.Run(dt, 50);
    ASSERT_FALSE(world.recorder.triggers.empty());
    EXPECT_TRUE(world.recorder.contacts.empty());
    const auto& events = world.recorder.triggers;
    EXPECT_EQ(events.front().status, kTriggerEnter);
    EXPECT_EQ(events.back().status, kTriggerLeave);
    for (size_t i = 1; i + 1 < events.size(); ++i)
    {
        EXPECT_EQ(events[i].status, kTriggerStay);
        EXPECT_EQ(events[i].step, events.front().step + int(i));
    }
    EXPECT_EQ(events.back().step, events[events.size() - 2].step + 1);
    for (const TriggerEvent& e : events)
    {
        EXPECT_EQ(e.trigger, trigger->getShapes()[0]);
        EXPECT_EQ(e.other, ball->getShapes()[0]);
    }
    // The collision pass sees the pose at the start of a step: after step k the centre is at
    // -2 + 0.1 k, so step k sees -2 + 0.1 (k - 1). Inside from -1.25 (step 9, x = -1.2), out
    // after 1.25 (the library keeps points out to its breaking distance).
    EXPECT_NEAR(events.front().step, 9, 1);
    EXPECT_NEAR(int(events.size()), 26, 2);
}

// A trigger box resized after it was made holds, step by step, the library box and broad-phase
// box a trigger made at that size holds, and meets what it overlaps: the ball (x 1.0 to 1.4) sits
// where only the larger box reaches, and the box grows, shrinks and grows again.
TEST(KitReports, AResizedTriggerIsTheTriggerMadeAtThatSize)
{
    const Vec3 small{0.5f, 0.5f, 0.5f}, large{1.5f, 1.5f, 0.1f};
    const Vec3 sizes[] = {large, large, small, small, large, large};
    struct Run
    {
        std::string geometry, events;
    };
    auto run = [&](bool resize) {
        ReportWorld world;
        world.scene->setGravity(Vec3{0, 0, 0});
        world.Ball(Vec3{1.2f, 0, 0}, 0.2f);
        Actor* trigger = world.StaticTrigger(Vec3{0, 0, 0}, resize ? small : large);
        Run out;
        for (int i = 0; i < 6; ++i)
        {
            if (resize)
                trigger->getShapes()[0]->setDimensions(sizes[i]);
            else if (i == 2 || i == 4)
            {
                world.scene->releaseActor(*trigger);
                trigger = world.StaticTrigger(Vec3{0, 0, 0}, sizes[i]);
            }
            // The broad phase holds the new box before the step as well as after it.
            const btBroadphaseProxy* before = trigger->getShapes()[0]->GetTriggerObject()->getBroadphaseHandle();
            out.geometry += std::to_string(i) + ": before the step " + std::to_string(before->m_aabbMax.x()) + "; ";
            world.Run(0.01f);
            const Shape& shape = *trigger->getShapes()[0];
            const btBoxShape& box = *static_cast<const btBoxShape*>(shape.GetBulletShape());
            const btBroadphaseProxy& proxy = *shape.GetTriggerObject()->getBroadphaseHandle();
            const btVector3& d = box.getImplicitShapeDimensions();
            out.geometry += std::to_string(d.x()) + " " + std::to_string(d.y()) + " " + std::to_string(d.z()) + " margin " +
                            std::to_string(box.getMargin()) + " broad phase " + std::to_string(proxy.m_aabbMin.x()) + " " +
                            std::to_string(proxy.m_aabbMax.x()) + " " + std::to_string(proxy.m_aabbMin.z()) + " " +
                            std::to_string(proxy.m_aabbMax.z()) + "\n";
            out.events += std::to_string(i) + ":";
            for (const TriggerEvent& e : world.recorder.triggers)
                if (e.step == world.recorder.step)
                    out.events += " " + std::to_string(e.status);
            out.events += "\n";
        }
        return out;
    };
    Run made = run(false), resized = run(true);
    EXPECT_EQ(resized.geometry, made.geometry);
    // The thin box's margin is a fifth of its thinnest side, inside the box.
    EXPECT_NE(made.geometry.find("; 1.480000 1.480000 0.080000 margin 0.020000"), std::string::npos) << made.geometry;
    EXPECT_NE(made.geometry.find("; 0.460000 0.460000 0.460000 margin 0.040000"), std::string::npos) << made.geometry;
    // Entered, stayed, left, apart, entered again, stayed.
    EXPECT_EQ(resized.events, "0: 1\n1: 4\n2: 2\n3:\n4: 1\n5: 4\n");
}

TEST(KitReports, TriggersNeedADynamicActorAndNeverMeetEachOther)
{
    ReportWorld world;
    world.StaticTrigger(Vec3{0, 0, 0}, Vec3{1, 1, 1});
    world.StaticBox(Vec3{0, 0, 0}, Vec3{0.5f, 0.5f, 0.5f});  // static inside a static trigger
    // A trigger on a body inside the static trigger.
    ShapeDesc triggerShape = SphereDesc(0.3f);
    triggerShape.flags = kShapeTriggerMask;
    BodyDesc body;
    body.mass = 1;
    ActorDesc desc;
    desc.globalPose.position = Vec3{0.5f, 0.8f, 0};
    desc.body = &body;
    desc.body = &body;
    desc.shapes = &triggerShape;
    desc.shapeCount = 1;
    world.scene->setGravity(Vec3{0, 0, 0});
    Actor* moving = world.scene->createActor(desc);
    ASSERT_NE(moving, nullptr);
    world.Run(0.01f, 3);
    // The moving trigger overlaps the static box: that pair reports; the two triggers and the
    // static pair do not.
    ASSERT_EQ(world.recorder.triggers.size(), 3u);
    for (const TriggerEvent& e : world.recorder.triggers)
    {
        EXPECT_EQ(e.trigger, moving->getShapes()[0]);
        EXPECT_EQ(&e.other->getActor(), world.scene->getActors()[1]);
    }
}

TEST(KitReports, AStepOfZeroReportsWhatItsCollisionPassFinds)
{
    ReportWorld world;
    Actor* trigger = world.StaticTrigger(Vec3{0, 0, 0}, Vec3{1, 1, 1});
    Actor* ball = world.Ball(Vec3{5, 0, 0}, 0.25f);
    world.Run(0);
    EXPECT_TRUE(world.recorder.triggers.empty());
    ball->setGlobalPosition(Vec3{0, 0, 0});
    world.Run(0);
    world.Run(0);
    ball->setGlobalPosition(Vec3{5, 0, 0});
    world.Run(0);
    ASSERT_EQ(world.recorder.triggers.size(), 3u);
    EXPECT_EQ(world.recorder.triggers[0].status, kTriggerEnter);
    EXPECT_EQ(world.recorder.triggers[1].status, kTriggerStay);
    EXPECT_EQ(world.recorder.triggers[2].status, kTriggerLeave);
    EXPECT_EQ(world.recorder.triggers[0].trigger, trigger->getShapes()[0]);
    // Forces of a step of 0 are zero.
    ball->setGlobalPosition(Vec3{5, 0, 0});
    Actor* other = world.Ball(Vec3{5, 0.4f, 0}, 0.25f);
    world.Run(0);
    ASSERT_EQ(world.recorder.contacts.size(), 1u);
    EXPECT_EQ(world.recorder.contacts[0].actor0, ball);
    EXPECT_EQ(world.recorder.contacts[0].actor1, other);
    EXPECT_EQ(world.recorder.contacts[0].pair.sumNormalForce.y, 0);
    // From ball (below) toward... the normal points toward actor 0, the lower ball.
    EXPECT_NEAR(world.recorder.contacts[0].points[0].normal.y, -1, 1e-4);
    EXPECT_NEAR(world.recorder.contacts[0].points[0].point.y, 0.2f, 1e-4);
}

TEST(KitReports, PairsComeInCreationOrderAndAReleasedActorIsForgotten)
{
    ReportWorld world;
    world.scene->setGravity(Vec3{0, 0, 0});
    // Three balls in a row touching their neighbours (spacing below two radii).
    Actor* a = world.Ball(Vec3{0, 0, 0}, 0.5f);
    Actor* b = world.Ball(Vec3{0.99f, 0, 0}, 0.5f);
    Actor* c = world.Ball(Vec3{-0.99f, 0, 0}, 0.5f);
    world.Run(0);
    ASSERT_EQ(world.recorder.contacts.size(), 2u);
    EXPECT_EQ(world.recorder.contacts[0].actor0, a);
    EXPECT_EQ(world.recorder.contacts[0].actor1, b);
    EXPECT_EQ(world.recorder.contacts[1].actor0, a);
    EXPECT_EQ(world.recorder.contacts[1].actor1, c);
    // The normal toward actor 0 (a) from b at +x is -x, the point halfway in the overlap.
    EXPECT_NEAR(world.recorder.contacts[0].points[0].normal.x, -1, 1e-4);
    EXPECT_NEAR(world.recorder.contacts[0].points[0].point.x, 0.495f, 1e-4);
    world.recorder.contacts.clear();
    world.scene->releaseActor(*b);
    world.Run(0);
    ASSERT_EQ(world.recorder.contacts.size(), 1u);
    EXPECT_EQ(world.recorder.contacts[0].actor1, c);
    EXPECT_EQ(world.recorder.contacts[0].events, uint32_t(kNotifyOnTouch));
}
