// Contacts and the 2D messages: one event per collider pair, the receivers and their order, the
// collision as each side sees it, rebuilt fixtures, sleeping pairs, triggers, the filter and the
// switch that stops a report's remaining receivers.

#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

using namespace Physics2DTesting;
using Events = std::vector<std::string>;

namespace
{
BoxCollider2D* g_ToDisable = nullptr;

// The first receiver of a report disables the ground collider.
void DisableGroundOnFirstMessage(const std::string&)
{
    if (g_ToDisable)
        g_ToDisable->SetEnabled(false);
    g_ToDisable = nullptr;
}

// Events of one report in any order: which side is Box2D's fixture A is Box2D's choice.
std::vector<std::string> Sorted(std::vector<std::string> events)
{
    std::sort(events.begin(), events.end());
    return events;
}

// The events of one pair of objects, in their order.
std::vector<std::string> EventsOf(const std::vector<std::string>& events, const std::string& a, const std::string& b)
{
    std::vector<std::string> out;
    for (const std::string& e : events)
    {
        if ((e.rfind(a + ":", 0) == 0 && e.find(":" + b) != std::string::npos) ||
            (e.rfind(b + ":", 0) == 0 && e.find(":" + a) != std::string::npos))
            out.push_back(e);
    }
    return out;
}

class Contacts : public Physics2DFixture
{
protected:
    void SetUp() override
    {
        Physics2DFixture::SetUp();
        ContactEvents().clear();
        SeenCollisions().clear();
        time->SetFixedDeltaTime(0.02f);
    }
    void TearDown() override
    {
        SetContactHook(nullptr);
        g_ToDisable = nullptr;
        Physics2DFixture::TearDown();
    }
    void Record(Corva::GameObject& object)
    {
        auto* recorder = Produce<GameObjectTesting::RecordingComponent>();
        recorder->m_Tag = object.GetName();
        object.AddComponentInternal(*recorder);
    }
    // A 10 x 1 ground box with its top at y = 0, no body.
    BoxCollider2D& Ground()
    {
        Corva::GameObject& ground = MakeObject("ground", Vector3f(0, -0.5f, 0));
        Record(ground);
        BoxCollider2D& box = Add<BoxCollider2D>(ground);
        box.SetSize(Vector2f(10, 1));
        return box;
    }
    // A unit crate with a body, its bottom at height.
    Rigidbody2D& Crate(const char* name, float height)
    {
        Corva::GameObject& crate = MakeObject(name, Vector3f(0, height + 0.5f, 0));
        Record(crate);
        Rigidbody2D& body = Add<Rigidbody2D>(crate);
        Add<BoxCollider2D>(crate);
        return body;
    }
    // Steps until the events grow or the count runs out; the events of that step.
    Events StepUntilEvents(int maxSteps)
    {
        for (int i = 0; i < maxSteps; ++i)
        {
            const size_t before = ContactEvents().size();
            Step();
            if (ContactEvents().size() > before)
                return Events(ContactEvents().begin() + long(before), ContactEvents().end());
        }
        return {};
    }
    Events TakeEvents()
    {
        Events events = ContactEvents();
        ContactEvents().clear();
        return events;
    }
};
} // namespace

TEST_F(Contacts, AFallingCrateEntersStaysAndLeavesWithOneMessagePerObject)
{
    BoxCollider2D& ground = Ground();
    Rigidbody2D& crate = Crate("crate", 0.3f);
    // Each side's one receiver: the ground's collider, the crate's body (its collider shares it).
    std::vector<float> velocities;
    Events enter;
    for (int i = 0; i < 50 && enter.empty(); ++i)
    {
        velocities.push_back(crate.GetVelocity().y);
        enter = StepUntilEvents(1);
    }
    auto* crateBox = static_cast<Collider2D*>(crate.GetGameObject()->GetComponentDerivedFrom(53));
    // Side A is the collider of Box2D's fixture A.
    const ContactRecord2D* record = GetCollisionListener2D().FindRecord(&ground, crateBox);
    ASSERT_NE(record, nullptr);
    const bool groundFirst = record->m_ColliderA == &ground;
    const Events enterBoth = groundFirst ? Events{"ground:OnCollisionEnter2D:crate", "crate:OnCollisionEnter2D:ground"}
                                         : Events{"crate:OnCollisionEnter2D:ground", "ground:OnCollisionEnter2D:crate"};
    EXPECT_EQ(enter, enterBoth);
    ASSERT_EQ(SeenCollisions().size(), 2u);
    const SeenCollision& seenByGround = SeenCollisions()[groundFirst ? 0 : 1];
    const SeenCollision& seenByCrate = SeenCollisions()[groundFirst ? 1 : 0];
    // Each side sees the other: its collider and body, the normal pointing at the receiver.
    EXPECT_EQ(seenByGround.collider, crateBox);
    EXPECT_EQ(seenByGround.rigidbody, &crate);
    EXPECT_EQ(seenByCrate.collider, &ground);
    EXPECT_EQ(seenByCrate.rigidbody, nullptr);
    EXPECT_NEAR(seenByCrate.normal.y, 1, 1e-5);
    EXPECT_NEAR(seenByGround.normal.y, -1, 1e-5);
    EXPECT_EQ(seenByCrate.pointCount, 2);
    EXPECT_LT(seenByCrate.relativeVelocity.y, 0) << "B (the crate) moved toward A";
    EXPECT_NEAR(seenByCrate.relativeVelocity.y, -seenByGround.relativeVelocity.y, 1e-6);
    (void)velocities;
    // Then it stays, one message per object and step.
    Step();
    Events stayBoth = groundFirst ? Events{"ground:OnCollisionStay2D:crate", "crate:OnCollisionStay2D:ground"}
                                  : Events{"crate:OnCollisionStay2D:ground", "ground:OnCollisionStay2D:crate"};
    Events expected = enterBoth;
    expected.insert(expected.end(), stayBoth.begin(), stayBoth.end());
    EXPECT_EQ(TakeEvents(), expected);
    // Lifted away: one exit each.
    crate.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 5, 0));
    Step();
    const Events exitBoth = groundFirst
                                ? Events{"ground:OnCollisionExit2D:crate", "crate:OnCollisionExit2D:ground"}
                                : Events{"crate:OnCollisionExit2D:ground", "ground:OnCollisionExit2D:crate"};
    EXPECT_EQ(TakeEvents(), exitBoth);
    Step();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Contacts, TheRelativeVelocityIsTheOtherSidesAtTheFirstPoint)
{
    // Without gravity the crate keeps its velocity up to the contact and the ground stands still.
    // Stored as B's velocity relative to A, negated for A's side, every receiver sees its own
    // velocity relative to the other: the crate (1.5, −3), the ground (−1.5, 3).
    settings->SetGravity(Vector2f(0, 0));
    Ground();
    Rigidbody2D& crate = Crate("crate", 0.5f);
    crate.GetBody()->SetLinearVelocity(b2Vec2(1.5f, -3));
    ASSERT_FALSE(StepUntilEvents(50).empty());
    for (const SeenCollision& seen : SeenCollisions())
    {
        SCOPED_TRACE(seen.receiver);
        const float sign = seen.receiver == "crate" ? 1.0f : -1.0f;
        EXPECT_NEAR(seen.relativeVelocity.x, sign * 1.5f, 1e-4);
        EXPECT_NEAR(seen.relativeVelocity.y, sign * -3, 1e-4);
    }
}

TEST_F(Contacts, ARebuiltColliderKeepsStayingInsteadOfLeavingAndEntering)
{
    Ground();
    Rigidbody2D& crate = Crate("crate", 0.05f);
    ASSERT_FALSE(StepUntilEvents(50).empty());
    Step();
    TakeEvents();
    // A script nudges the resting crate: its collider rebuilds its fixtures with exit reporting.
    Transform& transform = *crate.GetGameObject()->GetTransform();
    Vector3f p = transform.GetPosition();
    transform.SetPosition(Vector3f(p.x + 0.1f, p.y, p.z));
    Step();
    EXPECT_EQ(Sorted(TakeEvents()), (Events{"crate:OnCollisionStay2D:ground", "ground:OnCollisionStay2D:crate"}));
}

TEST_F(Contacts, SleepingPairsOfBodiesAreQuietButASleeperOnTheGroundIsNot)
{
    settings->SetGravity(Vector2f(0, 0));
    Rigidbody2D& left = Crate("left", 0);
    Rigidbody2D& right = Crate("right", 0);
    right.GetGameObject()->GetTransform()->SetPosition(Vector3f(0.9f, 0.5f, 0));
    Step();
    ASSERT_EQ(Sorted(TakeEvents()), (Events{"left:OnCollisionEnter2D:right", "right:OnCollisionEnter2D:left"}));
    left.GetBody()->SetAwake(false);
    right.GetBody()->SetAwake(false);
    Step();
    EXPECT_TRUE(TakeEvents().empty()) << "two sleeping bodies get no stay";
    // One asleep on a static collider keeps getting stays.
    right.Deactivate(0);
    TakeEvents();
    Step();
    TakeEvents();
    left.GetBody()->SetAwake(false);
    Step();
    const Events events = TakeEvents();
    EXPECT_FALSE(events.empty());
    for (const std::string& e : events)
        EXPECT_NE(e.find("Stay2D"), std::string::npos) << e;
}

TEST_F(Contacts, TriggersGetTheOtherColliderAndStaticPairsOnlyMeetThroughThem)
{
    Corva::GameObject& zone = MakeObject("zone", Vector3f(0, 0, 0));
    Record(zone);
    CircleCollider2D& circle = Add<CircleCollider2D>(zone);
    circle.SetIsTrigger(true);
    circle.SetRadius(2);
    Corva::GameObject& wall = MakeObject("wall", Vector3f(1, 0, 0));
    Record(wall);
    Add<BoxCollider2D>(wall);
    Rigidbody2D& mover = Crate("mover", -0.5f);
    mover.SetGravityScale(0);
    Step();
    const Events first = TakeEvents();
    EXPECT_EQ(first.size(), 4u);
    // Each pair's own two messages; the zone's pair is a trigger.
    Events zonePair = EventsOf(first, "zone", "mover");
    ASSERT_EQ(zonePair.size(), 2u);
    std::sort(zonePair.begin(), zonePair.end());
    EXPECT_EQ(zonePair, (Events{"mover:OnTriggerEnter2D:zone", "zone:OnTriggerEnter2D:mover"}));
    Events wallPair = EventsOf(first, "wall", "mover");
    std::sort(wallPair.begin(), wallPair.end());
    EXPECT_EQ(wallPair, (Events{"mover:OnCollisionEnter2D:wall", "wall:OnCollisionEnter2D:mover"}));
    mover.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 20, 0));
    Step();
    const Events events = TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "zone:OnTriggerExit2D:mover"), events.end());
    // A kinematic body on the static wall makes no pair.
    Rigidbody2D& kinematic = Crate("kinematic", -0.5f);
    kinematic.SetIsKinematic(true);
    kinematic.GetGameObject()->GetTransform()->SetPosition(Vector3f(1, 0.2f, 0));
    Step();
    auto* kinematicBox = static_cast<Collider2D*>(kinematic.GetGameObject()->GetComponentDerivedFrom(53));
    EXPECT_EQ(GetCollisionListener2D().FindRecord(kinematicBox, static_cast<Collider2D*>(wall.GetComponentDerivedFrom(53))), nullptr);
}

TEST_F(Contacts, LayersTheMatrixSeparatesNeverMeet)
{
    // A matrix in which layers 3 and 31 do not collide.
    std::vector<UInt32> words(32, 0xFFFFFFFFu);
    words[3] &= ~(1u << 31);
    words[31] &= ~(1u << 3);
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(*settings);
    bytes.resize(bytes.size() - 32 * 4);
    for (UInt32 w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(UInt8(w >> (8 * i)));
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*settings, bytes, true));
    BoxCollider2D& ground = Ground();
    ground.GetGameObject()->SetLayer(31);
    Rigidbody2D& crate = Crate("crate", 0.05f);
    crate.GetGameObject()->SetLayer(3);
    Step(20);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_LT(crate.GetGameObject()->GetTransform()->GetPosition().y, 0) << "it fell through";
    crate.GetGameObject()->SetLayer(0);
    crate.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0.55f, 0));
    EXPECT_FALSE(StepUntilEvents(20).empty()) << "layer 0 meets layer 31";
}

TEST_F(Contacts, ChangeStopsCallbacksSkipsTheRestOfAReportBothWays)
{
    for (bool stops : {true, false})
    {
        SCOPED_TRACE(stops);
        settings->SetChangeStopsCallbacks(stops);
        BoxCollider2D& ground = Ground();
        Rigidbody2D& crate = Crate("crate", 0.05f);
        g_ToDisable = &ground;
        SetContactHook(&DisableGroundOnFirstMessage);
        const Events events = StepUntilEvents(50);
        // Side A is the collider of Box2D's fixture A.
        auto* crateBox = static_cast<Collider2D*>(crate.GetGameObject()->GetComponentDerivedFrom(53));
        const ContactRecord2D* record = GetCollisionListener2D().FindRecord(&ground, crateBox);
        ASSERT_NE(record, nullptr);
        const bool groundFirst = record->m_ColliderA == &ground;
        const std::string toGround = "ground:OnCollisionEnter2D:crate", toCrate = "crate:OnCollisionEnter2D:ground";
        const Events both = groundFirst ? Events{toGround, toCrate} : Events{toCrate, toGround};
        EXPECT_EQ(events, stops ? Events{both[0]} : both);
        SetContactHook(nullptr);
        g_ToDisable = nullptr;
        // The disabled collider's pair ends without an exit.
        Step();
        EXPECT_EQ(TakeEvents(), events);
        GameObjectTesting::DestroyHierarchy(*crate.GetGameObject());
        GameObjectTesting::DestroyHierarchy(*ground.GetGameObject());
        objects.clear();
    }
}
