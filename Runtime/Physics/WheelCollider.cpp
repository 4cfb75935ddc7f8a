/*
 * Keeps a wheel's settings as plain fields and mirrors them into a kit wheel shape while one
 * exists. Create turns the fields into one shape descriptor and hands it on only when a Rigidbody
 * is found. After that a setter stores its value first, then pushes just that value to the shape
 * and wakes the actor; with no shape the value waits in its field for the next Create. Loading
 * writes the fields directly, so OnAfterLoad pushes them all through PushAll. Radius and
 * suspension distance reach the kit scaled by the transform's y scale, the spring, curves and mass
 * as stored.
 */
#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/JointSerialize.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(WheelCollider, false)

namespace
{
// The floor for the scaled radius, the scaled suspension distance and the mass. It keeps the
// inverse mass finite: a mass of 0 gives 1 / 0.00001 = 100000.
constexpr float kMinimum = 0.00001f;
// Value times stiffness matches the curves in the field initialisers: 20000 x 1 equals 0.02 x
// 1000000, and 10000 x 1 equals 0.01 x 1000000.
constexpr WheelFrictionCurve kResetCurve{1, 20000, 2, 10000, 1};

float AtLeastMinimum(float value)
{
    // NaN needs its own test: comparing it with kMinimum is false, so std::max would return
    // kMinimum and hide the bad value.
    return std::isnan(value) ? value : std::max(kMinimum, value);
}

PhysicsKit::TireFunctionDesc ToKit(const WheelFrictionCurve& c)
{
    return PhysicsKit::TireFunctionDesc{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue,
                                        c.stiffnessFactor};
}

PhysicsKit::SpringDesc ToKit(const JointSpring& s)
{
    return PhysicsKit::SpringDesc{s.spring, s.damper, s.targetPosition};
}

// Exact comparison, field by field. A curve holding NaN is unequal even to itself, so setting it
// again is still pushed to the shape.
bool Same(const WheelFrictionCurve& a, const WheelFrictionCurve& b)
{
    return a.extremumSlip == b.extremumSlip && a.extremumValue == b.extremumValue &&
           a.asymptoteSlip == b.asymptoteSlip && a.asymptoteValue == b.asymptoteValue &&
           a.stiffnessFactor == b.stiffnessFactor;
}

} // namespace

template <>
struct SerializeTraits<WheelFrictionCurve>
{
    CORVA_RECORD_SERIALIZE_TRAITS("WheelFrictionCurve", 20, WheelFrictionCurve)
    {
        transfer.Transfer(data.extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(data.extremumValue, "extremumValue", 0x800);
        transfer.Transfer(data.asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(data.asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(data.stiffnessFactor, "stiffnessFactor", 0x800);
    }
};

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // The component's fields, not the collider's: no material and no trigger flag.
    Corva::Component::Transfer(transfer);
    // None of the fields below refers to another object, so a pass that only remaps references is
    // done after the base.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Center, "m_Center", 0x200000);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 0x800);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 0x800);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

WheelCollider::WheelCollider(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode)
{
}

WheelCollider::~WheelCollider()
{
    Cleanup();
}

// Writes the fields only; a live shape keeps its old values until something pushes them.
// ResetWithContext goes through the setters instead and so updates the shape as well.
void WheelCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Center = Vector3f(0, 0, 0);
    m_SuspensionSpring = JointSpring{1, 0, 0};
    m_ForwardFriction = kResetCurve;
    m_SidewaysFriction = kResetCurve;
    m_Radius = 1;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1;
}

void WheelCollider::ResetWithContext()
{
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
    {
        SetCenter(bounds.m_Center);
        // The extent is half the height of the bounds, so the wheel fills them from top to bottom.
        // An extent of 0.5 gives a radius of 0.5 and a suspension distance of 0.05.
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(0.1f * bounds.m_Extent.y);
    }
    else
    {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(kResetCurve);
    SetSidewaysFriction(kResetCurve);
}

float WheelCollider::GetScaledRadius()
{
    Transform* transform = GetTransform();
    const float scale = transform ? transform->GetLossyScale().y : 1.0f;
    return AtLeastMinimum(std::fabs(m_Radius * scale));
}

float WheelCollider::GetScaledSuspensionDistance()
{
    Transform* transform = GetTransform();
    const float scale = transform ? transform->GetLossyScale().y : 1.0f;
    return AtLeastMinimum(std::fabs(m_SuspensionDistance * scale));
}

void WheelCollider::Create(Rigidbody* ignore)
{
    // A second Create replaces the shape, so the old one is cleaned up before its successor is
    // described.
    if (m_Shape)
        Cleanup();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeWheel;
    desc.radius = GetScaledRadius();
    desc.suspensionTravel = GetScaledSuspensionDistance();
    desc.suspension = ToKit(m_SuspensionSpring);
    desc.longitudalTireForceFunction = ToKit(m_ForwardFriction);
    desc.lateralTireForceFunction = ToKit(m_SidewaysFriction);
    // The kit takes the inverse: a mass of 20 becomes 0.05. The floor is applied here too, because
    // a loaded mass has not passed through SetMass.
    desc.inverseWheelMass = 1.0f / std::max(kMinimum, m_Mass);
    desc.wheelFlags = 6;
    // The friction-free material: the tire curves are the wheel's friction.
    desc.materialIndex = 2;
    m_IsTrigger = false;
    // With no body the error is logged against this object and no shape is built. The settings
    // stay in the fields, and a later Create can succeed once a body is there.
    if (!FindRigidbody(ignore))
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinalizeCreate(desc, false, ignore);
}

// Starts from the same centred pose as SetPoseFromTransform, so both place the wheel about
// m_Center; here the result is expressed relative to the body.
bool WheelCollider::ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose)
{
    return PoseRelativeToBody(CentredPose(colliderTransform, m_Center), bodyTransform, pose);
}

void WheelCollider::SetPoseFromTransform()
{
    Transform* transform = GetTransform();
    if (!m_Shape || !transform)
        return;
    PhysicsKit::Pose pose = CentredPose(*transform, m_Center);
    m_Shape->getActor().setGlobalPosition(pose.position);
    m_Shape->getActor().setGlobalOrientationQuat(pose.rotation);
}

// Called after changes to the shape, so that a sleeping body takes part in the simulation again
// and reacts to them.
void WheelCollider::WakeActor()
{
    if (m_Shape)
        m_Shape->getActor().wakeUp(0.39999998f);
}

// Only the radius and the suspension distance depend on the scale among the values pushed by the
// setters, so the spring, curves and mass are left alone.
void WheelCollider::ScaleChanged()
{
    if (!m_Shape)
        return;
    m_Shape->setRadius(GetScaledRadius());
    m_Shape->setSuspensionTravel(GetScaledSuspensionDistance());
    WakeActor();
}

void WheelCollider::TransformChanged(int changeMask)
{
    if (!m_Shape)
        return;
    // A move of this kind leaves its body's mass as it was.
    PlaceShape(changeMask, 0);
    WakeActor();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    MoveCentre(m_Center, center, kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    // An unchanged radius neither touches the shape nor wakes the body. The unscaled value is
    // stored, and the scale is applied on the way to the kit.
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (!m_Shape)
        return;
    m_Shape->setRadius(GetScaledRadius());
    WakeActor();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (distance == m_SuspensionDistance)
        return;
    m_SuspensionDistance = distance;
    if (!m_Shape)
        return;
    m_Shape->setSuspensionTravel(GetScaledSuspensionDistance());
    WakeActor();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (spring.spring == m_SuspensionSpring.spring && spring.damper == m_SuspensionSpring.damper &&
        spring.targetPosition == m_SuspensionSpring.targetPosition)
        return;
    m_SuspensionSpring = spring;
    if (!m_Shape)
        return;
    m_Shape->setSuspension(ToKit(spring));
    WakeActor();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (Same(curve, m_ForwardFriction))
        return;
    m_ForwardFriction = curve;
    if (!m_Shape)
        return;
    m_Shape->setLongitudalTireForceFunction(ToKit(curve));
    WakeActor();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (Same(curve, m_SidewaysFriction))
        return;
    m_SidewaysFriction = curve;
    if (!m_Shape)
        return;
    m_Shape->setLateralTireForceFunction(ToKit(curve));
    WakeActor();
}

void WheelCollider::SetMass(float mass)
{
    // Zero, negative and NaN masses are stored as kMinimum, since std::max returns its first
    // argument when the comparison fails.
    if (mass != m_Mass)
        m_Mass = std::max(kMinimum, mass);
    if (!m_Shape)
        return;
    m_Shape->setInverseWheelMass(1.0f / std::max(kMinimum, m_Mass));
    WakeActor();
}

// The setters can't do this job after a load: the fields already hold the new values, so their
// equality checks would return before reaching the shape.
void WheelCollider::PushAll()
{
    if (!m_Shape)
        return;
    TransformChanged(kPositionChanged | kRotationChanged);
    m_Shape->setRadius(GetScaledRadius());
    m_Shape->setSuspensionTravel(GetScaledSuspensionDistance());
    m_Shape->setSuspension(ToKit(m_SuspensionSpring));
    m_Shape->setLongitudalTireForceFunction(ToKit(m_ForwardFriction));
    m_Shape->setLateralTireForceFunction(ToKit(m_SidewaysFriction));
    m_Shape->setInverseWheelMass(1.0f / std::max(kMinimum, m_Mass));
    WakeActor();
}

void WheelCollider::OnAfterLoad(int mode)
{
    // The loaded values reach an existing shape.
    PushAll();
    Super::OnAfterLoad(mode);
}
