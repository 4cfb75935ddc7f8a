// The character controller component: its defaults, the kit controller it makes from the scaled
// dimensions, moves onto the floor and in the air with their flags and velocity, teleports, root
// motion with the gravity weight, hit messages and a receiver that switches the controller off
// part way, and the values the kit refuses.

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Controller.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
// Handles "OnControllerColliderHit"; may switch its game object off on the first hit.
class HitReceiver : public Corva::Component
{
    CORVA_OBJECT_CLASS(HitReceiver, Corva::Component, 35)
public:
    HitReceiver(int label, ObjectCreationMode mode) : Component(label, mode) {}
    bool m_DeactivateOnHit = false;
};
CORVA_IMPLEMENT_OBJECT_CLASS(HitReceiver, false)

std::vector<ControllerHitRecord>& Converted()
{
    static std::vector<ControllerHitRecord> converted;
    return converted;
}

std::vector<std::string>& Received()
{
    static std::vector<std::string> received;
    return received;
}

// Stands in for the scripting layer: remembers the record, answers a token.
void* ConvertHit(CharacterController&, const ControllerHitRecord& record)
{
    Converted().push_back(record);
    return &Converted().back();
}

// The message carries the pointer that ConvertHit returned, so it is read back as a record. The
// name is stored before the object is switched off, so the hit that causes the switch is still
// counted.
void OnHit(Object* receiver, int, MessageData& data)
{
    auto& self = *static_cast<HitReceiver*>(receiver);
    const auto* record = static_cast<const ControllerHitRecord*>(data.scriptObject);
    Corva::GameObject* touched = record->collider ? record->collider->GetGameObject() : nullptr;
    Received().push_back(touched ? touched->GetName() : "null");
    if (self.m_DeactivateOnHit)
        self.GetGameObject()->SetActive(false);
}

void RegisterReceiver()
{
    Object::RegisterClassCallbacks(HitReceiver::ClassID, &HitReceiver::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterReceiverMessages()
{
    RegisterMessageCallback(HitReceiver::ClassID, kOnControllerColliderHit, &OnHit, kParamScriptObject);
}

// Constructed during static initialization, so the receiver's class and message callbacks are
// handed over before a test runs.
EngineExtensionRegistrar g_Receiver(&RegisterReceiver, &RegisterReceiverMessages);

// The floor's top is at y = 0, so a resting character of height 2 has its centre at 1.08.
const float kStand = 0.08f + 1.0f;  // skin plus half the full height

class Controllers : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        Converted().clear();
        // ConvertHit returns the address of an element, and a growing vector would move its
        // elements. The reserve keeps those addresses valid for up to 64 hits in a test.
        Converted().reserve(64);
        Received().clear();
        SetScriptingControllerHitConversion(&ConvertHit);
        // One frame of 0.02 s: velocities divide by it.
        time->SetTime(time->GetCurTime() + 0.02);
        // A box one unit high centred at -0.5 has its top face at y = 0.
        Corva::GameObject& floor = MakeObject("floor", Vector3f(0, -0.5f, 0));
        floor.GetTransform()->SetLocalScale(Vector3f(40, 1, 40));
        Add<BoxCollider>(floor);
    }
    void TearDown() override
    {
        // The hook is global, so it is removed before the world goes and cannot reach into a later
        // test.
        SetScriptingControllerHitConversion(nullptr);
        PhysicsWorld::TearDown();
    }
    CharacterController& Character(const Vector3f& position)
    {
        Corva::GameObject& body = MakeObject("character", position);
        return Add<CharacterController>(body);
    }
};
} // namespace

TEST_F(Controllers, DefaultsAndTheKitControllerFromTheScaledDimensions)
{
    CharacterController& controller = Character(Vector3f(0, 3, 0));
    EXPECT_EQ(controller.GetSkinWidth(), 0.08f);
    EXPECT_EQ(controller.GetSlopeLimit(), 45.0f);
    EXPECT_EQ(controller.GetStepOffset(), 0.3f);
    EXPECT_EQ(controller.GetHeight(), 2.0f);
    EXPECT_EQ(controller.GetRadius(), 0.3f);
    EXPECT_EQ(controller.GetMinMoveDistance(), 0.0f);
    ASSERT_NE(controller.GetController(), nullptr);
    PhysicsKit::Controller& kit = *controller.GetController();
    // The kit holds the slope limit as a cosine: 45 degrees becomes about 0.7071.
    EXPECT_NEAR(kit.getSlopeLimit(), std::cos(3.1415927f / 4), 1e-6);
    EXPECT_NEAR(kit.getRadius(), 0.3f, 1e-6);
    EXPECT_NEAR(kit.getHeight(), 2 - 0.6f, 1e-6) << "the cylinder between the hemispheres";
    EXPECT_EQ(controller.GetShape(), kit.getActor()->getShapes()[0]);
    // The pointer back from the kit shape leads from a kit hit to its component.
    EXPECT_EQ(controller.GetShape()->userData, &controller);
    EXPECT_EQ(controller.GetRigidbody(), nullptr);
    // Scale (2, 3, 1): radius 0.3 x 2, height |2 x 3| - 2 x 0.6; the bounds follow.
    controller.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2, 3, 1));
    EXPECT_NEAR(kit.getRadius(), 0.6f, 1e-6);
    EXPECT_NEAR(kit.getHeight(), 6 - 1.2f, 1e-5);
    AABB bounds = controller.GetBounds();
    // The extent is half the full height of 6, and the centre stays at the object's y of 3.
    EXPECT_NEAR(bounds.GetExtent().y, 3, 1e-5);
    EXPECT_NEAR(bounds.GetExtent().x, 0.6f, 1e-6);
    EXPECT_NEAR(bounds.GetCenter().y, 3, 1e-5);
    // A scale of 0 leaves the kit its smallest capsule.
    controller.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
    EXPECT_NEAR(kit.getRadius(), 0.00001f, 1e-9);
    EXPECT_NEAR(kit.getHeight(), 0.00001f, 1e-9);

    // Capturing starts here so that the count of one line covers the refused trigger setting
    // alone.
    CoreTesting::LogCapture log;
    controller.SetIsTrigger(true);
    EXPECT_FALSE(controller.GetIsTrigger());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("A Character Controller cannot be a trigger."), std::string::npos);
}

TEST_F(Controllers, AMoveOntoTheFloorIsGroundedAndOneInTheAirIsNot)
{
    CharacterController& controller = Character(Vector3f(0, 3, 0));
    Transform& transform = *controller.GetGameObject()->GetTransform();
    const float inverse = time->GetInvDeltaTime();
    ASSERT_GT(inverse, 0);
    // The move asks for more than the drop available, so the floor must stop it and set bit 4.
    int flags = controller.Move(Vector3f(0, -5, 0));
    EXPECT_TRUE(flags & 4) << flags;
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_NEAR(transform.GetPosition().y, kStand, 2e-3);
    // Velocity comes from the distance covered, not the one asked for: (1.08 - 3) / 0.02 is -96,
    // where the request would give -250. The 2e-3 position tolerance grows to 0.1 when divided by
    // the frame time, hence the wide margin.
    EXPECT_NEAR(controller.GetVelocity().y, (kStand - 3) * inverse, 0.2f);
    // Nothing is in the way, so the full 0.5 is covered, which is 25 per second at 0.02 s, and the
    // grounded state is dropped.
    flags = controller.Move(Vector3f(0.5f, 1, 0));
    EXPECT_FALSE(flags & 4) << flags;
    EXPECT_FALSE(controller.IsGrounded());
    EXPECT_NEAR(transform.GetPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(controller.GetVelocity().x, 0.5f * inverse, 1e-2);
    // A move of zero answers that move's flags (none) and a velocity of 0.
    EXPECT_EQ(controller.Move(Vector3f(0, 0, 0)), 0);
    EXPECT_EQ(controller.GetVelocity().x, 0);
    EXPECT_EQ(controller.GetVelocity().y, 0);
    EXPECT_FALSE(controller.IsGrounded());
    // Not finite: nothing moves.
    Vector3f before = transform.GetPosition();
    EXPECT_EQ(controller.Move(Vector3f(std::nanf(""), 0, 0)), 0);
    EXPECT_EQ(transform.GetPosition().x, before.x);
}

TEST_F(Controllers, ATeleportMovesTheControllerAndClearsTheVerticalSpeed)
{
    // The height of 10 leaves room for the falling steps without touching the floor.
    CharacterController& controller = Character(Vector3f(0, 10, 0));
    Transform& transform = *controller.GetGameObject()->GetTransform();
    const float dt = time->GetDeltaTime();
    ASSERT_GT(dt, 0);
    // Root motion in the air: the vertical speed grows by g dt each time; weight 1 falls by it.
    AnimatorMoveRecord record{Vector3f(0, 0, 0), Quaternionf::identity(), 1, false};
    controller.ApplyRootMotion(record);
    EXPECT_TRUE(record.handled);
    controller.ApplyRootMotion(record);
    EXPECT_NEAR(controller.GetVerticalSpeed(), -9.81f * 2 * dt, 1e-5);
    // The first step falls g dt * dt and the second 2 g dt * dt, three units in all: at 0.02 s
    // that is 3 x 0.003924, about 0.0118.
    EXPECT_NEAR(transform.GetPosition().y, 10 - 9.81f * dt * dt * (1 + 2), 1e-4);
    // The position is set on the transform, not the controller, so this checks that the kit
    // controller follows and that the fall starts afresh.
    transform.SetPosition(Vector3f(3, 4, 0));
    EXPECT_EQ(controller.GetVerticalSpeed(), 0);
    EXPECT_NEAR(controller.GetController()->getPosition().x, 3, 1e-6);
    EXPECT_NEAR(controller.GetController()->getPosition().y, 4, 1e-6);
    // Weights outside [0, 1] are clamped: 5 acts as 1, -1 as 0 (the animated height alone).
    struct Row
    {
        // At weight 1 gravity alone decides the drop, about 0.0039, and the animated -0.25 is
        // ignored; at weight 0 the drop is the animated 0.25.
        float weight;
        float expectedDrop;
    } rows[] = {{5, 9.81f * dt * dt}, {-1, 0.25f}};
    for (const Row& row : rows)
    {
        // Teleporting back clears the speed gained in the row before, so each row measures a
        // single frame of falling.
        transform.SetPosition(Vector3f(3, 4, 0));
        AnimatorMoveRecord step{Vector3f(0, -0.25f, 0), Quaternionf::identity(), row.weight, false};
        controller.ApplyRootMotion(step);
        EXPECT_NEAR(4 - transform.GetPosition().y, row.expectedDrop, 1e-4) << row.weight;
    }
    // Landing resets a falling speed.
    AnimatorMoveRecord fall{Vector3f(0, 0, 0), Quaternionf::identity(), 1, false};
    // The loop needs fewer than 40 steps from this height. The bound of 200 keeps a controller
    // that never lands from hanging the test.
    for (int i = 0; i < 200 && !controller.IsGrounded(); ++i)
        controller.ApplyRootMotion(fall);
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_EQ(controller.GetVerticalSpeed(), 0);
}

TEST_F(Controllers, HitsReachTheObjectInTouchOrderAndSwitchingOffStopsTheRest)
{
    // The wall's near face is at x = 1.5, so a move of 3 from the origin must run into it.
    Corva::GameObject& wall = MakeObject("wall", Vector3f(2, 1, 0));
    Add<BoxCollider>(wall).SetSize(Vector3f(1, 2, 10));
    CharacterController& controller = Character(Vector3f(0, kStand, 0));
    HitReceiver& receiver = Add<HitReceiver>(*controller.GetGameObject());
    int flags = controller.Move(Vector3f(3, -0.1f, 0));
    // Bit 1 is the contact at the side and bit 4 the one below; the small downward part of the
    // move provides the second.
    EXPECT_EQ(flags, 1 | 4);
    EXPECT_EQ(Received(), (std::vector<std::string>{"wall", "floor"}));
    ASSERT_EQ(Converted().size(), 2u);
    // The normal points from the wall back to the character.
    EXPECT_NEAR(Converted()[0].normal.x, -1, 1e-3);
    // Direction and length describe the requested move and not the shortened one: the length of
    // (3, -0.1, 0) is sqrt(9.01), about 3.0017, and the x part of the direction about 0.9994.
    EXPECT_NEAR(Converted()[0].moveDirection.x, 3 / std::sqrt(9.01f), 1e-5);
    EXPECT_NEAR(Converted()[0].moveLength, std::sqrt(9.01f), 1e-5);

    controller.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, kStand, 0));
    Received().clear();
    // The same move is repeated, but now the receiver switches the object off during the wall's
    // message. The floor hit must not be delivered, and the controller is gone while Move is still
    // running.
    receiver.m_DeactivateOnHit = true;
    controller.Move(Vector3f(3, -0.1f, 0));
    EXPECT_EQ(Received(), (std::vector<std::string>{"wall"}));
    EXPECT_EQ(controller.GetController(), nullptr);
    EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0) << "no controller: no move";
}

TEST_F(Controllers, ValuesTheKitRefusesLeaveNoControllerAndMovesAnswerZero)
{
    // The object is made inactive so that the bad step offset is already stored when Activate
    // creates the controller.
    Corva::GameObject& body = MakeObject("character", Vector3f(0, 3, 0), nullptr, false);
    CharacterController& controller = Add<CharacterController>(body);
    controller.SetStepOffset(std::nanf(""));
    CoreTesting::LogCapture log;
    body.Activate();
    EXPECT_EQ(controller.GetController(), nullptr);
    EXPECT_EQ(controller.GetShape(), nullptr);
    bool illegal = false;
    // Other messages may be logged as well, so any line with the text is enough.
    for (const std::string& line : log.Lines())
        illegal |= line.find("This collider has some illegal parameters.") != std::string::npos;
    EXPECT_TRUE(illegal);
    EXPECT_EQ(controller.Move(Vector3f(0, -1, 0)), 0);
    Step();  // nothing of it reaches the step
    // The tolerance of 0 demands that the height has not changed at all.
    EXPECT_NEAR(body.GetTransform()->GetPosition().y, 3, 0);
}
