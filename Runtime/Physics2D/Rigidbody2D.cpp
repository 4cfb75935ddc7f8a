/*
 * Keeps a Rigidbody2D component and its b2Body in step. The serialized fields are the lasting
 * state, and m_Body exists only between CreateBody and DestroyBody, so setters store the field
 * first and touch the body when there is one. Transform changes from outside are pushed into the
 * body, while the echo of physics' own writes is filtered out. MoveRotation borrows the angular
 * velocity and damping until FinishAngularOverride returns them. Colliders and joints that hang on
 * the body are moved or released before it is destroyed.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DClamp.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Rigidbody2D, false)

namespace
{
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;

// A turn by a about z has z = sin(a/2) and w = cos(a/2), so twice their atan2 gives a in radians:
// a quarter turn has both at 0.7071 and yields 1.5708. The x and y parts are ignored, and the
// result can lie outside a single turn.
float AngleAboutZ(const Quaternionf& q)
{
    return 2.0f * std::atan2(q.z, q.w);
}

void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->OnTransformChanged(int(data.value));
}

void OnAnimatorMoveHandler(Object* receiver, int, MessageData& data)
{
    // The message carries the record's address as an integer, and 0 means there is none.
    if (data.value)
        static_cast<Rigidbody2D*>(receiver)->OnAnimatorMove2D(*reinterpret_cast<AnimatorMoveRecord*>(data.value));
}

Transform* TransformOf(const Rigidbody2D& body)
{
    Corva::GameObject* gameObject = body.GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

// Every enabled collider on the transform's object and its active descendants builds its fixtures
// again, so that they move to the body now nearest to them.
void RecreateCollidersBelow(Transform& transform)
{
    Corva::GameObject* gameObject = transform.GetGameObject();
    // Ending at an inactive object skips its whole branch, since nothing below it can be active in
    // the hierarchy.
    if (!gameObject || !gameObject->IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), Collider2D::ClassID))
            continue;
        auto* collider = static_cast<Collider2D*>(gameObject->GetComponentPtrAtIndex(i));
        if (collider && collider->GetEnabled())
            collider->Recreate(false, nullptr);
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
            RecreateCollidersBelow(*child);
    }
}
} // namespace

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

void Rigidbody2D::InitClass()
{
    // The parameter kind belongs to the handler: this one reads data.value as an int of change
    // flags, the next as a pointer.
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    RegisterMessageCallback(ClassID, kOnAnimatorMoveBuiltin, &OnAnimatorMoveHandler, kParamRootMotion);
}

// No b2Body is made here. It waits for CreateBody, when the fields are loaded and the object's
// activity is known.
Rigidbody2D::Rigidbody2D(int memoryLabel, ObjectCreationMode mode)
    : Corva::Component(memoryLabel, mode), m_DepthNode(this), m_InterpolationNode(this)
{
}

Rigidbody2D::~Rigidbody2D()
{
    // Both nodes point back to this object, so they leave their lists before it is gone.
    m_DepthNode.RemoveFromList();
    m_InterpolationNode.RemoveFromList();
    if (m_Body)
    {
        // The body takes its fixtures along: their colliders must not keep pointers to them.
        while (b2Fixture* fixture = m_Body->GetFixtureList())
        {
            // The list head is read afresh each round, because one collider may give up several
            // fixtures at once. A fixture without a collider is destroyed directly.
            if (auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer))
                collider->DestroyFixtures(false);
            else
                m_Body->DestroyFixture(fixture);
        }
        GetCollisionListener2D().RemoveRigidbody(this);
        // Its joints too, before the world takes them with the body.
        Joint2D::DestroyJointsOf(*m_Body, true);
        if (b2World* world = GetPhysics2DWorld())
            world->DestroyBody(m_Body);
        m_Body = nullptr;
    }
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

// Changes the fields only. A live body gets the corrected values later, when OnAfterLoad passes
// them on.
void Rigidbody2D::ClampFields()
{
    m_Mass = ClampPhysics2DSetting(m_Mass, 0.0001f, 1000000.0f);
    m_LinearDrag = ClampPhysics2DSetting(m_LinearDrag, 0, 1000000.0f);
    m_AngularDrag = ClampPhysics2DSetting(m_AngularDrag, 0, 1000000.0f);
    m_GravityScale = ClampPhysics2DSetting(m_GravityScale, -1000000.0f, 1000000.0f);
    if (m_Interpolate >= 3)
        m_Interpolate = kNoInterpolation;
    if (m_SleepingMode >= 3)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection >= 2)
        m_CollisionDetection = 0;
}

void Rigidbody2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Mass = 1;
    m_LinearDrag = 0;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kNoInterpolation;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = 0;
}

void Rigidbody2D::StorePoseFromTransform()
{
    Transform* transform = TransformOf(*this);
    if (!transform)
        return;
    // Both pairs are set alike, so the stored pose starts with no gap between what was written and
    // what is current.
    m_Pose.writtenPosition = m_Pose.currentPosition = transform->GetPosition();
    m_Pose.writtenRotation = m_Pose.currentRotation = transform->GetRotation();
}

// Returns the existing body if there is one, and null when there is no world, so a caller has to
// be ready for null.
b2Body* Rigidbody2D::CreateBody()
{
    if (m_Body)
        return m_Body;
    b2World* world = GetPhysics2DWorld();
    if (!world)
        return nullptr;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = m_FixedAngle;
    def.bullet = m_CollisionDetection == 1;
    // The sleeping mode splits in two: only kNeverSleep forbids sleep, and only kStartAsleep
    // creates the body asleep.
    def.allowSleep = m_SleepingMode != kNeverSleep;
    def.awake = m_SleepingMode != kStartAsleep;
    // This is the way back from a b2Body to its component, so the body must not outlive the
    // component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = TransformOf(*this);
    // An object that is inactive or has no transform still gets a body, at the origin with angle
    // 0.
    if (gameObject && gameObject->IsActiveInHierarchy() && transform)
    {
        Vector3f position = transform->GetPosition();
        Quaternionf rotation = transform->GetRotation();
        // A transform the body cannot follow starts the body at the origin rather than at NaN.
        if (std::isfinite(position.x) && std::isfinite(position.y))
            def.position.Set(position.x, position.y);
        float angle = AngleAboutZ(rotation);
        // Position and angle are checked separately, so a bad angle does not cost the body its
        // position.
        def.angle = std::isfinite(angle) ? angle : 0.0f;
        StorePoseFromTransform();
    }
    m_Body = world->CreateBody(&def);
    // b2BodyDef has no mass, so it can be set only once the body exists.
    ResetMassData();
    m_Pose.hasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddRigidbody(*this);
    return m_Body;
}

// The order matters: colliders leave first, then contact records and joints go, and only then is
// the b2Body destroyed and m_Body cleared. Repeated calls do nothing.
void Rigidbody2D::DestroyBody(int operation)
{
    if (!m_Body)
        return;
    // The colliders on this body move up the hierarchy (or to the ground body) while their
    // object stays active, and lose their fixtures otherwise; in the body's fixture order.
    std::vector<Collider2D*> colliders;
    // The colliders are gathered before any is touched, because rebuilding changes the list being
    // walked. One collider can own several fixtures, such as one per convex piece, and is noted
    // once.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (collider && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    Corva::GameObject* gameObject = GetGameObject();
    const bool active = gameObject && gameObject->IsActiveInHierarchy();
    for (Collider2D* collider : colliders)
    {
        // This component is still on its object at this point, so it is passed as the one to
        // ignore. FindRigidbody2D would otherwise return it again.
        if (active)
            collider->Recreate(false, this);
        else
            collider->DestroyFixtures(false);
    }
    GetCollisionListener2D().RemoveRigidbody(this);
    // The world would take the joints with the body and leave their components pointing at them.
    Joint2D::DestroyJointsOf(*m_Body, operation == 2 || operation == 3);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    // The saved velocity belonged to the old body and must not be given to the next one.
    m_AngularOverridePending = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

void Rigidbody2D::Deactivate(int operation)
{
    DestroyBody(operation);
    Super::Deactivate(operation);
}

// Creates the body if it is needed, then acts on two bits of mode. Mode 0 pushes the fields into
// the body, mode 1 does neither further step, and modes 4 and 5 skip the push and rebuild the
// colliders below.
void Rigidbody2D::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy() && !m_Body)
        CreateBody();
    if (!(mode & 1) && !(mode & 4))
    {
        SetMass(m_Mass);
        m_LinearDrag = ClampPhysics2DSetting(m_LinearDrag, 0, 1000000.0f);
        m_AngularDrag = ClampPhysics2DSetting(m_AngularDrag, 0, 1000000.0f);
        if (m_Body)
        {
            m_Body->SetLinearDamping(m_LinearDrag);
            // During a pending MoveRotation the damping has to stay 0. FinishAngularOverride will
            // apply the new m_AngularDrag.
            if (!m_AngularOverridePending)
                m_Body->SetAngularDamping(m_AngularDrag);
        }
        SetGravityScale(m_GravityScale);
        // The setter also clears velocities, so pushing the fields into a moving body normally
        // stops it.
        SetIsKinematic(m_IsKinematic);
        if (m_Body)
        {
            m_Body->SetFixedRotation(m_FixedAngle);
            // Box2D recomputes the mass from the fixtures when the body type or fixed rotation
            // changes, so the mass rule is applied after both.
            ApplyMassRule();
            m_Body->SetBullet(m_CollisionDetection == 1);
        }
        m_Pose.hasPreviousPose = false;
        SetSleepingMode(m_SleepingMode);
    }
    if ((mode & 4) && m_Body)
    {
        // The colliders were attached to a body further up or to the ground body, and rebuilding
        // lets them find this one.
        if (Transform* transform = TransformOf(*this))
            RecreateCollidersBelow(*transform);
    }
}

void Rigidbody2D::SetMass(float mass)
{
    m_Mass = ClampPhysics2DSetting(mass, 0.0001f, 1000000.0f);
    ResetMassData();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampPhysics2DSetting(scale, -1000000.0f, 1000000.0f);
    if (!m_Body)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body is not moved by gravity, so it is woken to feel the new scale. With a scale
    // of 0 it may sleep on.
    if (m_GravityScale != 0)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (!m_Body)
        return;
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    ApplyMassRule();
    m_Body->SetAwake(true);
    if (kinematic)
    {
        // A pending rotation keeps running for its step, but nothing spins on afterwards.
        if (m_AngularOverridePending)
            m_SavedAngularVelocity = 0;
        else
        {
            m_Body->SetLinearVelocity(b2Vec2(0, 0));
            m_Body->SetAngularVelocity(0);
        }
    }
    else
    {
        m_Body->SetLinearVelocity(b2Vec2(0, 0));
        m_Body->SetAngularVelocity(0);
    }
}

void Rigidbody2D::SetSleepingMode(UInt8 mode)
{
    m_SleepingMode = mode >= 3 ? UInt8(kStartAwake) : mode;
    if (!m_Body)
        return;
    // Only the permission to sleep reaches a live body. kStartAsleep matters when CreateBody
    // builds one, and forbidding sleep makes Box2D wake the body.
    m_Body->SetSleepingAllowed(m_SleepingMode != kNeverSleep);
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (!m_Body)
        return Vector2f(0, 0);
    b2Vec2 v = m_Body->GetLinearVelocity();
    return Vector2f(v.x, v.y);
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (!m_Body)
        return 0;
    // While a MoveRotation is pending the body's own value is artificial, so the saved one is
    // reported. The result is in degrees per second: 3.14159 becomes 180.
    return (m_AngularOverridePending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) * kRadiansToDegrees;
}

void Rigidbody2D::AddForce(const Vector2f& force, bool impulse)
{
    // Sleeping bodies ignore the call and are not woken by it, as the false passed below also
    // says.
    if (!m_Body || m_Body->GetType() != b2_dynamicBody || !m_Body->IsAwake())
        return;
    // One NaN would stay in the velocity and spread to the pose at the next step.
    if (!std::isfinite(force.x) || !std::isfinite(force.y))
        return;
    // An impulse changes the velocity at once, a force acts over the next step. On a body of mass
    // 2, an impulse of 4 adds a speed of 2, while a force of 4 over a step of 0.02 adds 0.04.
    if (impulse)
        m_Body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), false);
    else
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), false);
}

// Turns the body to an angle in radians by giving it the angular velocity that covers the distance
// in one fixed step. Contacts therefore see a turning body instead of a jump.
void Rigidbody2D::MoveRotation(float angle)
{
    if (!m_Body || !std::isfinite(angle))
        return;
    float difference = angle - m_Body->GetAngle();
    // Folds the difference into half a turn either way, so the body takes the short way round.
    // From 3 to -3 the difference is -6, which becomes 0.283, and a step of 0.02 then needs about
    // 14.2 radians per second.
    float delta = std::atan2(std::sin(difference), std::cos(difference));
    // A second call before the first has finished must not save the artificial velocity as the
    // real one.
    if (!m_AngularOverridePending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody)
    {
        TimeManager* time = GetTimeManager();
        float step = time ? time->GetFixedDeltaTime() : 0.02f;
        m_Body->SetAngularVelocity(step > 0 ? delta / step : 0.0f);
        if (delta != 0)
            m_Body->SetAwake(true);
    }
    // Damping would slow the turn within the step and leave it short of the target.
    m_Body->SetAngularDamping(0);
    m_AngularOverridePending = true;
}

// Gives back the velocity and damping that MoveRotation replaced. It does nothing when no rotation
// is pending, so it can be called freely.
void Rigidbody2D::FinishAngularOverride()
{
    if (!m_AngularOverridePending || !m_Body)
        return;
    m_AngularOverridePending = false;
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
        if (m_SavedAngularVelocity != 0)
            m_Body->SetAwake(true);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::ResetBodyPose()
{
    if (!m_Body)
        return;
    // Puts the body at the origin without reading the transform or changing the stored pose.
    m_Body->SetTransform(b2Vec2(0, 0), 0);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0, 0));
        m_Body->SetAngularVelocity(0);
    }
    Joint2D::ReCreateJointsOf(*m_Body);
}

// Brings a transform change into the body. It first drops changes that physics itself caused, then
// decides whether the position really moved, and last rebuilds the joints.
void Rigidbody2D::OnTransformChanged(int flags)
{
    if (!m_Body)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    // Disabled collider messages are taken as the sign that physics is writing transforms. An
    // awake dynamic body already has the newer pose then, and feeding the transform back would
    // disturb it.
    const bool physicsWriting = manager && !manager->GetColliderMessagesEnabled();
    if (physicsWriting &&
        (m_Pose.isWritingTransform || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    // The body may already have been added by CreateBody, so AddRigidbody has to cope with being
    // called again.
    if ((flags & kParentingChanged) && manager)
        manager->AddRigidbody(*this);
    Transform* transform = TransformOf(*this);
    if (!transform)
        return;
    const Vector3f position = transform->GetPosition();
    const Quaternionf rotation = transform->GetRotation();
    bool realMove = true;
    // With interpolation the transform shows a pose that can lag behind the body, and copying that
    // back would pull the body backwards. If x was written as 2, a change to 2.00005 with y
    // unmoved is ignored, while 2.01 counts as a real move.
    if (m_Interpolate == kInterpolate && m_Pose.hasPreviousPose &&
        std::fabs(position.x - m_Pose.writtenPosition.x) < 0.0001f &&
        std::fabs(position.y - m_Pose.writtenPosition.y) < 0.0001f)
        realMove = false;
    const bool moved = (flags & kPositionChanged) != 0;
    const bool turned = (flags & kRotationChanged) != 0;
    if (moved || turned)
    {
        m_Pose.writtenPosition = m_Pose.currentPosition = position;
        m_Pose.writtenRotation = m_Pose.currentRotation = rotation;
        // A part that is not flagged keeps the body's own value, so a pure turn does not shift the
        // body to the transform's position.
        b2Vec2 target = moved ? b2Vec2(position.x, position.y) : m_Body->GetPosition();
        float angle = turned ? AngleAboutZ(rotation) : m_Body->GetAngle();
        const bool realPositionChange = moved && realMove;
        // A pose that is not finite is not passed to Box2D, and the body stays where it was.
        if ((turned || realPositionChange) && std::isfinite(target.x) && std::isfinite(target.y) &&
            std::isfinite(angle))
        {
            m_Body->SetTransform(target, angle);
            m_Body->SetAwake(true);
        }
        if (!physicsWriting)
        {
            // After a move from outside there is nothing to interpolate from, or the object would
            // be seen sliding from its old place.
            if (realPositionChange)
                m_Pose.hasPreviousPose = false;
            // A rotation set from outside replaces the pending one, so the saved velocity and
            // damping return now.
            if (turned)
                FinishAngularOverride();
        }
    }
    // Anchors depend on the poses and scales.
    if (flags & (kPositionChanged | kRotationChanged | kScaleChanged))
        Joint2D::ReCreateJointsOf(*m_Body);
}

// Applies one frame of animated movement. A kinematic body is placed directly, while a dynamic one
// gets a velocity and a MoveRotation so that it still collides on the way.
void Rigidbody2D::OnAnimatorMove2D(AnimatorMoveRecord& move)
{
    if (!m_Body || move.handled)
        return;
    const float targetAngle = AngleAboutZ(move.targetRotation);
    if (m_Body->GetType() == b2_kinematicBody)
    {
        b2Vec2 p = m_Body->GetPosition();
        // The position is relative to the body, but the angle is the absolute target.
        m_Body->SetTransform(b2Vec2(p.x + move.deltaPosition.x, p.y + move.deltaPosition.y), targetAngle);
    }
    else if (m_Body->GetType() == b2_dynamicBody)
    {
        const float g = move.gravityWeight;
        if (m_GravityScale > 0)
        {
            Physics2DSettings* settings = GetPhysics2DSettingsPtr();
            Vector2f gravity = settings ? settings->GetGravity() : Vector2f(0, -9.81f);
            // Cancels the share of gravity that the animation takes over. With weight 0, scale 1,
            // mass 2 and gravity -9.81, k is -2 and the force of 19.62 upwards balances the body's
            // weight; with weight 1 no force is added.
            float k = -(1 - g) * m_GravityScale * m_Mass;
            AddForce(Vector2f(gravity.x * k, gravity.y * k), false);
        }
        TimeManager* time = GetTimeManager();
        float frame = time ? time->GetDeltaTime() : 0.0f;
        // Turns the frame's movement into a speed. A frame time near zero uses the factor 1
        // instead of a huge quotient.
        float reciprocal = frame <= 0.00001f ? 1.0f : 1.0f / frame;
        Vector3f animated = move.deltaPosition * reciprocal;
        b2Vec2 current = m_Body->GetLinearVelocity();
        Vector3f simulated(current.x, current.y, 0);
        Transform* transform = TransformOf(*this);
        Vector3f up = transform ? RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 1, 0)) : Vector3f(0, 1, 0);
        // Across the object's up direction the animation decides alone; along it, g blends in the
        // simulated speed. With up (0, 1), animated (1, 0) and simulated (0, -3), weight 1 gives
        // (1, -3) and weight 0.5 gives (1, -1.5).
        Vector3f velocity = animated + up * (g * Dot(simulated - animated, up));
        if (std::isfinite(velocity.x) && std::isfinite(velocity.y))
        {
            m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
            if (velocity.x != 0 || velocity.y != 0)
                m_Body->SetAwake(true);
        }
        MoveRotation(targetAngle * kRadiansToDegrees * kDegreesToRadians);
    }
    m_Body->SetAwake(true);
    // Marks the record as used, so another call with the same record returns at once.
    move.handled = true;
}

// Walks from the object itself up through its parents and returns the nearest rigidbody other than
// ignore, or null when there is none.
Rigidbody2D* Rigidbody2D::FindRigidbody2D(Corva::GameObject& gameObject, const Rigidbody2D* ignore)
{
    for (Transform* transform = gameObject.GetTransform(); transform; transform = transform->GetParent())
    {
        Corva::GameObject* owner = transform->GetGameObject();
        // An inactive owner is passed over and the walk goes on, because a parent above it may
        // still be active.
        if (!owner || !owner->IsActiveInHierarchy())
            continue;
        auto* body = static_cast<Rigidbody2D*>(owner->GetComponentExactClass(ClassID));
        if (body && body != ignore)
            return body;
    }
    return nullptr;
}
