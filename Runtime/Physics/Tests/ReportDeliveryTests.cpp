// The recorded reports as messages: who receives a trigger event, the order of collision
// messages to the two parties, what a collision record carries from each side, stopped time, and
// a receiver that destroys an object while the messages are delivered.

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CollisionRecord.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
// A component that says which collision messages its object handles and records what reaches it.
class CollisionReceiver : public Corva::Component
{
    CORVA_OBJECT_CLASS(CollisionReceiver, Corva::Component, 39)
public:
    CollisionReceiver(int label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetSupportedMessageMask() const override { return m_Mask; }
    int m_Mask = kSupportsCollisionEnterExit;
    // Destroys this game object at once on the first message (refused while reports run).
    bool m_DestroyOnMessage = false;
};
CORVA_IMPLEMENT_OBJECT_CLASS(CollisionReceiver, false)

// What a receiver saw of a collision, from its own side (as the scripts' Collision has it).
struct Seen
{
    std::string line;
    Vector3f relativeVelocity;
    Rigidbody* otherBody;
    Collider* otherCollider;
    std::vector<ContactPointRecord> contacts;  // normals and colliders from the receiver's side
};

std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

std::string NameOf(const Corva::Component* component)
{
    return component && component->GetGameObject() ? component->GetGameObject()->GetName() : "null";
}

template <MessageIdentifier* Message>
void Record(Object* receiver, int, MessageData& data)
{
    auto& self = *static_cast<CollisionReceiver*>(receiver);
    Seen seen{NameOf(&self) + ":" + Message->messageName + ":", Vector3f(0, 0, 0), nullptr, nullptr, {}};
    if (data.type == kParamCollision)
    {
        const auto& record = *reinterpret_cast<const CollisionRecord*>(data.value);
        seen.otherBody = record.side ? record.body0 : record.body1;
        seen.otherCollider = record.side ? record.collider0 : record.collider1;
        seen.relativeVelocity = record.side ? record.relativeVelocity : -record.relativeVelocity;
        for (const ContactPointRecord& c : record.contacts)
            seen.contacts.push_back(record.side ? ContactPointRecord{c.otherCollider, c.thisCollider, c.point, -c.normal}
                                                : c);
        seen.line += NameOf(seen.otherCollider);
    }
    else
        seen.line += NameOf(reinterpret_cast<const Collider*>(data.value));
    Log().push_back(seen);
    if (self.m_DestroyOnMessage)
    {
        self.m_DestroyOnMessage = false;
        DestroyObjectChecked(self.GetGameObject(), false);
    }
}

void RegisterReceiverClass()
{
    Object::RegisterClassCallbacks(CollisionReceiver::ClassID, &CollisionReceiver::RegisterClass, nullptr, nullptr,
                                   nullptr);
}

void RegisterReceiverMessages()
{
    const int id = CollisionReceiver::ClassID;
    RegisterMessageCallback(id, kOnCollisionEnter, &Record<&kOnCollisionEnter>, kParamCollision);
    RegisterMessageCallback(id, kOnCollisionStay, &Record<&kOnCollisionStay>, kParamCollision);
    RegisterMessageCallback(id, kOnCollisionExit, &Record<&kOnCollisionExit>, kParamCollision);
    RegisterMessageCallback(id, kOnTriggerEnter, &Record<&kOnTriggerEnter>, Collider::ClassID);
    RegisterMessageCallback(id, kOnTriggerStay, &Record<&kOnTriggerStay>, Collider::ClassID);
    RegisterMessageCallback(id, kOnTriggerExit, &Record<&kOnTriggerExit>, Collider::ClassID);
}

EngineExtensionRegistrar g_Receivers(&RegisterReceiverClass, &RegisterReceiverMessages);

class Reports : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        Log().clear();
    }
    CollisionReceiver& Receiver(Corva::GameObject& gameObject, int mask = kSupportsCollisionEnterExit)
    {
        CollisionReceiver& receiver = Add<CollisionReceiver>(gameObject);
        receiver.m_Mask = mask;
        gameObject.UpdateSupportedMessages();
        return receiver;
    }
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (const Seen& seen : Log())
            lines.push_back(seen.line);
        return lines;
    }
};
} // namespace

TEST_F(Reports, ATriggerOnAChildOfABodyReachesEachObjectOnce)
{
    Corva::GameObject& body = MakeObject("body", Vector3f(0, 0, 0));
    Rigidbody& rigidbody = Add<Rigidbody>(body);
    rigidbody.SetUseGravity(false);
    Add<SphereCollider>(body);
    Corva::GameObject& child = MakeObject("child", Vector3f(3, 0, 0), body.GetTransform());
    BoxCollider& trigger = Add<BoxCollider>(child);
    trigger.SetIsTrigger(true);
    Corva::GameObject& wall = MakeObject("wall", Vector3f(3.5f, 0, 0));
    Add<BoxCollider>(wall);
    for (Corva::GameObject* gameObject : {&body, &child, &wall})
        Receiver(*gameObject);
    Step();
    // T = the child's trigger, O = the wall (no body): T's object, O's (its own body side), then
    // the body of T; the wall is no trigger, so nothing more.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"child:OnTriggerEnter:wall", "wall:OnTriggerEnter:child",
                                                 "body:OnTriggerEnter:wall"}));
    Log().clear();
    Step(2);
    EXPECT_EQ(Lines().size(), 6u);
    EXPECT_EQ(Lines()[3], "child:OnTriggerStay:wall");
    Log().clear();
    wall.GetTransform()->SetPosition(Vector3f(10, 0, 0));
    Step();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"child:OnTriggerExit:wall", "wall:OnTriggerExit:child",
                                                 "body:OnTriggerExit:wall"}));
}

TEST_F(Reports, ATriggerOtherOnAChildOfABodyAlsoReachesItsOwnObject)
{
    // The trigger is static; the other is a trigger on the child of a body.
    Corva::GameObject& zone = MakeObject("zone", Vector3f(0, 0, 0));
    Add<BoxCollider>(zone).SetIsTrigger(true);
    Corva::GameObject& body = MakeObject("body", Vector3f(5, 0, 0));
    Add<Rigidbody>(body).SetUseGravity(false);
    Corva::GameObject& child = MakeObject("child", Vector3f(0.5f, 0, 0), body.GetTransform());
    Add<SphereCollider>(child).SetIsTrigger(true);
    for (Corva::GameObject* gameObject : {&zone, &body, &child})
        Receiver(*gameObject);
    // Two triggers never meet: the body needs a solid shape of its own inside the zone.
    Step();
    EXPECT_TRUE(Lines().empty());
    Corva::GameObject& solid = MakeObject("solid", Vector3f(0, 0, 0), body.GetTransform());
    Add<SphereCollider>(solid).SetRadius(0.1f);
    Step();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"zone:OnTriggerEnter:solid", "body:OnTriggerEnter:zone"}));
}

TEST_F(Reports, TimeStoppedStillDeliversTriggersOfObjectsMovedByScripts)
{
    Corva::GameObject& zone = MakeObject("zone", Vector3f(0, 0, 0));
    Add<BoxCollider>(zone).SetIsTrigger(true);
    Corva::GameObject& body = MakeObject("body", Vector3f(5, 0, 0));
    Add<Rigidbody>(body);
    Add<SphereCollider>(body);
    Receiver(zone);
    manager->SkipFixedUpdate();
    EXPECT_TRUE(Lines().empty());
    body.GetTransform()->SetPosition(Vector3f(0, 0, 0));
    manager->SkipFixedUpdate();
    manager->SkipFixedUpdate();
    body.GetTransform()->SetPosition(Vector3f(-5, 0, 0));
    manager->SkipFixedUpdate();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"zone:OnTriggerEnter:body", "zone:OnTriggerStay:body",
                                                 "zone:OnTriggerExit:body"}));
    EXPECT_NEAR(body.GetTransform()->GetPosition().x, -5, 0) << "no pose is written";
    EXPECT_TRUE(manager->GetTriggerRecords().empty());
}

TEST_F(Reports, TwoBodiesEnterFirstPartyFirstStayOnlyWithAGroupTwoActorThenExit)
{
    struct Row
    {
        int maskA, maskB;
        bool stays;
    } rows[] = {
        {kSupportsCollisionEnterExit, kSupportsCollisionEnterExit, false},
        {kSupportsCollisionEnterExit, kSupportsCollisionStay, true},
        {kSupportsCollisionStay, 0, true},
    };
    for (const Row& row : rows)
    {
        Log().clear();
        Corva::GameObject& a = MakeObject("a", Vector3f(0, 0, 0));
        Add<Rigidbody>(a).SetUseGravity(false);
        Add<SphereCollider>(a);
        Corva::GameObject& b = MakeObject("b", Vector3f(0.95f, 0, 0));
        Rigidbody& bodyB = Add<Rigidbody>(b);
        bodyB.SetUseGravity(false);
        bodyB.SetIsKinematic(true);
        Add<SphereCollider>(b);
        Receiver(a, row.maskA);
        Receiver(b, row.maskB);
        Step(3);
        b.GetTransform()->SetPosition(Vector3f(20, 0, 0));
        Step();
        std::vector<std::string> expected = {"a:OnCollisionEnter:b", "b:OnCollisionEnter:a"};
        if (row.stays)
        {
            for (int i = 0; i < 2; ++i)
            {
                expected.push_back("a:OnCollisionStay:b");
                expected.push_back("b:OnCollisionStay:a");
            }
        }
        expected.push_back("a:OnCollisionExit:b");
        expected.push_back("b:OnCollisionExit:a");
        // The kinematic body pushes the free one away in the first step; the pair touches on.
        std::vector<std::string> lines = Lines();
        EXPECT_EQ(lines.front(), expected.front());
        EXPECT_EQ(lines, expected) << row.maskA << " " << row.maskB;
        GameObjectTesting::DestroyHierarchy(a);
        GameObjectTesting::DestroyHierarchy(b);
        objects.clear();
    }
}

TEST_F(Reports, AKinematicBoxAgainstAStaticBoxGivesItsVelocityAndTheContactGeometry)
{
    time->SetFixedDeltaTime(0.02f);
    Corva::GameObject& wall = MakeObject("wall", Vector3f(0, 0, 0));
    Add<BoxCollider>(wall);  // unit box: faces at x = +-0.5
    Corva::GameObject& mover = MakeObject("mover", Vector3f(-1.1f, 0, 0));
    Rigidbody& body = Add<Rigidbody>(mover);
    body.SetIsKinematic(true);
    Add<BoxCollider>(mover).SetSize(Vector3f(1, 0.5f, 0.5f));
    Receiver(wall);
    Receiver(mover);
    // 2 m/s along +x: 0.04 per step. Its face at x = -0.6 reaches the wall's at -0.5 after 2.5
    // steps; the collision pass sees the pose at each step's start.
    const float speed = 2.0f;
    Vector3f position(-1.1f, 0, 0);
    for (int i = 0; i < 6 && Log().empty(); ++i)
    {
        position.x += speed * 0.02f;
        body.MovePosition(position);
        Step();
    }
    ASSERT_EQ(Lines(), (std::vector<std::string>{"wall:OnCollisionEnter:mover", "mover:OnCollisionEnter:wall"}));
    // The wall's side: the mover's velocity relative to it, its normal pointing at the wall.
    const Seen& wallSide = Log()[0];
    EXPECT_EQ(wallSide.otherBody, &body);
    EXPECT_NEAR(wallSide.relativeVelocity.x, speed, 1e-3);
    EXPECT_NEAR(wallSide.relativeVelocity.y, 0, 1e-5);
    ASSERT_FALSE(wallSide.contacts.empty());
    const Seen& moverSide = Log()[1];
    EXPECT_EQ(moverSide.otherBody, nullptr);
    EXPECT_NEAR(moverSide.relativeVelocity.x, -speed, 1e-3);
    for (const ContactPointRecord& c : moverSide.contacts)
    {
        // Seen by the mover, the normal points back at it (-x), the point on the wall's face,
        // within the mover's face (|y|, |z| <= 0.25).
        EXPECT_NEAR(c.normal.x, -1, 1e-4);
        EXPECT_NEAR(c.point.x, -0.5f, 0.03f);
        EXPECT_LE(std::fabs(c.point.y), 0.25f + 1e-3);
        EXPECT_LE(std::fabs(c.point.z), 0.25f + 1e-3);
        EXPECT_EQ(NameOf(c.thisCollider), "mover");
        EXPECT_EQ(NameOf(c.otherCollider), "wall");
    }
    EXPECT_EQ(wallSide.contacts.size(), moverSide.contacts.size());
    EXPECT_NEAR(wallSide.contacts[0].normal.x, 1, 1e-4);
}

TEST_F(Reports, AReceiverDestroyingItsObjectLeavesTheLaterRecordsValid)
{
    Corva::GameObject& ground = MakeObject("ground", Vector3f(0, -0.5f, 0));
    Add<BoxCollider>(ground).SetSize(Vector3f(20, 1, 20));
    std::vector<Corva::GameObject*> balls;
    for (int i = 0; i < 3; ++i)
    {
        Corva::GameObject& ball = MakeObject(("ball" + std::to_string(i)).c_str(), Vector3f(3.0f * i, 0.49f, 0));
        Add<Rigidbody>(ball);
        Add<SphereCollider>(ball).SetRadius(0.5f);
        Receiver(ball).m_DestroyOnMessage = true;
        balls.push_back(&ball);
    }
    CoreTesting::LogCapture log;
    Step();
    // Each ball tried to destroy itself at once and was refused; every record was delivered.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ball0:OnCollisionEnter:ground", "ball1:OnCollisionEnter:ground",
                                                 "ball2:OnCollisionEnter:ground"}));
    int refusals = 0;
    for (const std::string& line : log.Lines())
        refusals += line.find("Destroying GameObjects immediately is not permitted") != std::string::npos;
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(GetDisallowImmediateDestroy(), 0);
    for (Corva::GameObject* ball : balls)
        EXPECT_NE(FindInstanceID(ball->GetInstanceID()), nullptr);
}
