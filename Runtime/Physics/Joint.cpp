/*
 * Keeps one kit joint in step with the component's fields. SetupDescriptor fills the shared part
 * of a descriptor and drops a kit joint whose actors changed, then LoadOrCreate checks the
 * descriptor and either loads it into the live joint or makes a new one. ComputeFrames turns the
 * Transform-based anchors and axis into both bodies' local frames. The setters store a value first
 * and then call ApplyChanges with flags for the affected part, so the kinds' overrides find the
 * new value in the fields.
 */
#include "Runtime/Physics/Joint.h"

#include <cmath>
#include <limits>
#include <string>

#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Physics/JointTransfer.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(Joint, true)

template <class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    // None of Joint's own fields are transferred here. The kinds place them through the pieces in
    // JointTransfer.h, so a field added here would shift the layout of every kind.
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Joint)

Joint::Joint(int memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode),
      m_BreakForce(std::numeric_limits<float>::infinity()),
      m_BreakTorque(std::numeric_limits<float>::infinity())
{
}

Joint::~Joint()
{
    DestroyJoint();
}

void Joint::DestroyJoint()
{
    if (!m_Joint)
        return;
    m_Joint->getScene().releaseJoint(*m_Joint);
    // Clearing the pointer makes a repeated call harmless, as when the destructor follows
    // Deactivate.
    m_Joint = nullptr;
}

bool Joint::KitJointSimulates() const
{
    return m_Joint && m_Joint->getState() == PhysicsKit::kJointSimulating;
}

void Joint::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy())
        Create();
    else
        DestroyJoint();
}

void Joint::Deactivate(int operation)
{
    Super::Deactivate(operation);
    DestroyJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObject();
    Rigidbody* own = gameObject ? static_cast<Rigidbody*>(gameObject->GetComponentDerivedFrom(Rigidbody::ClassID))
                                : nullptr;
    // Comparing instance IDs finds a joint tied to its own body without resolving the reference.
    // The joint then falls back to being connected to the world.
    if (own && m_ConnectedBody.GetInstanceID() == own->GetInstanceID())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    // The anchor goes to the top of the local bounds, on the object's own vertical axis: a centre
    // y of 0.5 and an extent y of 1 give (0, 1.5, 0).
    if (gameObject && CalculateObjectLocalBounds(*gameObject, bounds))
        m_Anchor = Vector3f(0, bounds.m_Center.y + bounds.m_Extent.y, 0);
    else
        m_Anchor = Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ApplyChanges(kChangeAxis);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyChanges(kChangeAnchor);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplyChanges(kChangeAnchor);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    m_AutoConfigureConnectedAnchor = value;
    ApplyChanges(kChangeBoth);
}

void Joint::SetEnableCollision(bool value)
{
    m_EnableCollision = value;
}

// Gives the joint's frame in world space, with axis and normal perpendicular and of unit length.
// It needs a game object.
void Joint::GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Vector3f localAxis = m_Axis;
    // An axis shorter than about 0.003 has no usable direction, so x stands in for it.
    if (SqrMagnitude(localAxis) < 0.00001f)
        localAxis = Vector3f(1, 0, 0);
    // Crossing with the anchor gives a normal perpendicular to both: axis (1, 0, 0) and anchor (0,
    // 1, 0) give (0, 0, 1).
    Vector3f localNormal = Cross(localAxis, m_Anchor);
    OrthoNormalize(&localAxis, &localNormal);
    Transform* transform = GetGameObject()->GetTransform();
    anchor = transform->TransformPoint(m_Anchor);
    Quaternionf rotation = transform->GetRotation();
    // Directions are only rotated, so the object's scale cannot stretch or skew them as it does
    // the anchor.
    axis = RotateVectorByQuat(rotation, localAxis);
    normal = RotateVectorByQuat(rotation, localNormal);
}

// Returns the connected side's anchor in world space. With autoConfigure it also overwrites
// m_ConnectedAnchor so that both anchors coincide: a world anchor of (3, 0, 0) and an unrotated,
// unscaled body at (1, 0, 0) store (2, 0, 0) and return (3, 0, 0). Without a connected body the
// field is itself a world position.
Vector3f Joint::ComputeConnectedAnchor(bool autoConfigure)
{
    Rigidbody* connected = m_ConnectedBody.Resolve();
    GameObject* connectedObject = connected ? connected->GetGameObject() : nullptr;
    Transform* other = connectedObject ? connectedObject->GetTransform() : nullptr;
    if (autoConfigure)
    {
        Vector3f world = GetGameObject()->GetTransform()->TransformPoint(m_Anchor);
        if (other)
        {
            m_ConnectedAnchor = other->InverseTransformPoint(world);
            return other->TransformPoint(m_ConnectedAnchor);
        }
        m_ConnectedAnchor = world;
        return world;
    }
    return other ? other->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// Overwrites only the frame parts named in flags, so a descriptor saved from a live joint keeps
// the rest. The connected anchor is refreshed whatever the flags are.
void Joint::ComputeFrames(PhysicsKit::JointDesc& desc, int flags)
{
    Transform* own = GetGameObject()->GetTransform();
    Rigidbody* connected = m_ConnectedBody.Resolve();
    GameObject* connectedObject = connected ? connected->GetGameObject() : nullptr;
    Transform* other = connectedObject ? connectedObject->GetTransform() : nullptr;
    Vector3f anchor, axis, normal;
    GetGlobalFrame(anchor, axis, normal);
    Vector3f connectedAnchor = ComputeConnectedAnchor(m_AutoConfigureConnectedAnchor);
    Vector3f position;
    Quaternionf rotation;
    own->GetPositionAndRotation(position, rotation);
    Quaternionf inverse = Conjugate(rotation);
    Vector3f otherPosition(0, 0, 0);
    Quaternionf otherInverse(0, 0, 0, 1);
    if (other)
    {
        Quaternionf otherRotation;
        other->GetPositionAndRotation(otherPosition, otherRotation);
        otherInverse = Conjugate(otherRotation);
    }
    if (flags & kChangeAnchor)
    {
        // Only position and rotation are undone, so scale stays in the local anchor: an unrotated
        // object at (0, 1, 0) with scale 2 and m_Anchor (0, 0.5, 0) has its world anchor at (0, 2,
        // 0) and gets (0, 1, 0).
        desc.localAnchor[0] = ToKit(RotateVectorByQuat(inverse, anchor - position));
        desc.localAnchor[1] =
            ToKit(other ? RotateVectorByQuat(otherInverse, connectedAnchor - otherPosition) : connectedAnchor);
    }
    if (flags & kChangeAxis)
    {
        desc.localAxis[0] = ToKit(RotateVectorByQuat(inverse, axis));
        desc.localNormal[0] = ToKit(RotateVectorByQuat(inverse, normal));
        desc.localAxis[1] = ToKit(other ? RotateVectorByQuat(otherInverse, axis) : axis);
        desc.localNormal[1] = ToKit(other ? RotateVectorByQuat(otherInverse, normal) : normal);
    }
}

Rigidbody* Joint::FindOwnBody()
{
    GameObject* gameObject = GetGameObject();
    auto* body = gameObject ? static_cast<Rigidbody*>(gameObject->GetComponentDerivedFrom(Rigidbody::ClassID))
                            : nullptr;
    if (!body)
    {
        std::string message = std::string("Joint on '") + (gameObject ? gameObject->GetName() : "") +
                              "' needs a Rigidbody on its own game object; it makes no joint until one is added.";
        LogEngineMessage(message, 0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
    }
    return body;
}

void Joint::SetupDescriptor(PhysicsKit::JointDesc& desc, int ownSlot)
{
    const float kUnbreakable = PhysicsKit::kJointUnbreakable;
    // Only positive infinity, the constructor's default, is mapped to the kit's unbreakable value;
    // other values pass unchanged.
    desc.maxForce = std::isinf(m_BreakForce) && m_BreakForce > 0 ? kUnbreakable : m_BreakForce;
    desc.maxTorque = std::isinf(m_BreakTorque) && m_BreakTorque > 0 ? kUnbreakable : m_BreakTorque;
    desc.userData = this;
    if (m_EnableCollision)
        desc.jointFlags |= PhysicsKit::kJointCollisionEnabled;
    else
        desc.jointFlags &= ~PhysicsKit::kJointCollisionEnabled;

    bool changed = false;
    // The own Rigidbody must exist here, since it is used without a null check; FindOwnBody is the
    // test for it.
    Rigidbody* body = static_cast<Rigidbody*>(GetGameObject()->GetComponentDerivedFrom(Rigidbody::ClassID));
    body->Create(true);
    // The frames below are computed from the Transforms, so the body must take its pose from there
    // first.
    body->SetPoseFromTransform();
    if (desc.actor[ownSlot] != body->GetActor())
    {
        desc.actor[ownSlot] = body->GetActor();
        changed = true;
    }
    PhysicsKit::Actor* otherActor = nullptr;
    Rigidbody* other = m_ConnectedBody.Resolve();
    GameObject* otherObject = other ? other->GetGameObject() : nullptr;
    if (other && otherObject && otherObject->IsActiveInHierarchy())
    {
        other->Create(true);
        other->SetPoseFromTransform();
        otherActor = other->GetActor();
    }
    int otherSlot = 1 - ownSlot;
    // A live joint is not moved to other actors: it is released here, and LoadOrCreate then makes
    // a new one.
    if (desc.actor[otherSlot] != otherActor)
    {
        desc.actor[otherSlot] = otherActor;
        DestroyJoint();
    }
    else if (changed)
        DestroyJoint();

    // Frames are kept only while the kit joint that had them lives. Recomputing them on each call
    // would take the bodies' current poses as the new rest position.
    if (!(m_FramesComputed && m_Joint))
    {
        ComputeFrames(desc, kChangeBoth);
        m_FramesComputed = true;
    }
}

bool Joint::CheckDescriptor(const PhysicsKit::JointDesc& desc)
{
    if (PhysicsKit::Joint::IsValid(desc))
        return true;
    GameObject* gameObject = GetGameObject();
    std::string message = std::string("Joint on '") + (gameObject ? gameObject->GetName() : "") +
                          "' has anchors, axes, limits, springs or drives that are not finite numbers; no joint is made.";
    ErrorStringObject(message, GetInstanceID());
    return false;
}

void Joint::LoadOrCreate(PhysicsKit::JointDesc& desc)
{
    if (!CheckDescriptor(desc))
    {
        // The old joint goes too, so none keeps running on values that no longer match the fields.
        DestroyJoint();
        return;
    }
    if (m_Joint)
    {
        m_Joint->loadFromDesc(desc);
        return;
    }
    if (PhysicsKit::Scene* scene = GetDynamicsScene())
        m_Joint = scene->createJoint(desc);
}
} // namespace Corva
