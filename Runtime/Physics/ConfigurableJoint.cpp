/*
 * Keeps the settings of a six-axis joint and turns them into a kit joint between the own body and
 * the connected one. Create validates the settings, fills a descriptor, computes the frames and
 * then reloads the live kit joint or makes a new one. ApplyFrames is the lighter path: it changes
 * the frames of a live joint and leaves its other settings alone. When the bodies are swapped the
 * kit holds the frames in exchanged slots, so both paths undo the exchange before computing and
 * apply it again afterwards.
 */
#include "Runtime/Physics/ConfigurableJoint.h"

#include <cmath>
#include <string>
#include <utility>

#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/QuaternionfSerialize.h"
#include "Runtime/Physics/JointTransfer.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(ConfigurableJoint, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(ConfigurableJoint)

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    // The object references have been visited by this point and the rest is plain values, so a
    // pass that only remaps references can stop.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    TransferHead(transfer, true);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis", 0x200000);
    // The six motions share an array but are stored under separate names. The slots are linear x,
    // y, z and then angular x, y, z, the same order in which Create reads them.
    transfer.Transfer(m_Motions[0], "m_XMotion");
    transfer.Transfer(m_Motions[1], "m_YMotion");
    transfer.Transfer(m_Motions[2], "m_ZMotion");
    transfer.Transfer(m_Motions[3], "m_AngularXMotion");
    transfer.Transfer(m_Motions[4], "m_AngularYMotion");
    transfer.Transfer(m_Motions[5], "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition", 0x200000);
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity", 0x200000);
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation", 0x200000);
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity", 0x200000);
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    // Two bools come just before, so the position is realigned ahead of the tail. Moving or
    // dropping this changes the stored layout.
    transfer.Align();
    TransferTail(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

void ConfigurableJoint::ResetToDefaults()
{
    Super::ResetToDefaults();
    for (SInt32& motion : m_Motions)
        motion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = {0, 0, 0, 0};
    // The last value is the largest finite float: in effect no cap, yet it passes the finite test
    // in CheckSettings, which infinity would not.
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = {0, 0, 0, 3.4028235e38f};
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    // Held in degrees, like the angular limits, and converted to radians in Create.
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    // The identity rotation, with w last.
    m_TargetRotation = Quaternionf(0, 0, 0, 1);
    m_SecondaryAxis = Vector3f(0, 1, 0);
}

// Gives the joint's anchor and two perpendicular unit directions in world space, worked out from
// the own transform.
void ConfigurableJoint::GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Vector3f localAxis = m_Axis;
    // The test is on the squared length, so an axis shorter than about 0.003 counts as unset and x
    // is used. For example, (0.001, 0, 0) has a squared length of 0.000001 and is replaced.
    if (SqrMagnitude(localAxis) < 0.00001f)
        localAxis = Vector3f(1, 0, 0);
    Vector3f second = m_SecondaryAxis;
    // Makes both vectors unit length and turns the second perpendicular to the first, which keeps
    // its direction: axis (1, 0, 0) with secondary (1, 1, 0) gives (0, 1, 0).
    OrthoNormalize(&localAxis, &second);
    Transform* transform = GetGameObject()->GetTransform();
    // The anchor is local to the object in both modes; the world-space setting below concerns the
    // two directions alone.
    anchor = transform->TransformPoint(m_Anchor);
    if (m_ConfiguredInWorldSpace)
    {
        axis = localAxis;
        normal = second;
        return;
    }
    Quaternionf rotation = transform->GetRotation();
    // Only the rotation is applied, so the object's scale cannot stretch the directions or tilt
    // them away from a right angle.
    axis = RotateVectorByQuat(rotation, localAxis);
    normal = RotateVectorByQuat(rotation, second);
}

namespace
{
// Only the limit itself is an angle and gets converted; bounciness, spring and damper pass
// unchanged. The linear limit is a distance and does not come through here.
PhysicsKit::JointLimitSoftDesc AngularLimit(const SoftJointLimit& limit)
{
    return PhysicsKit::JointLimitSoftDesc{JointDegreesToRadians(limit.limit), limit.bounciness, limit.spring,
                                          limit.damper};
}

PhysicsKit::JointDriveDesc ToKitDrive(const JointDrive& drive)
{
    return PhysicsKit::JointDriveDesc{UInt32(drive.mode), drive.positionSpring, drive.positionDamper,
                                      drive.maximumForce};
}

// The first setting a six-axis joint cannot take: not finite, or negative where only a size,
// share or strength makes sense; null when all are sound.
struct SettingCheck
{
    // These three describe the failing setting for the warning. The checks return true for a bad
    // value, so a chain joined with || stops at the first one and nothing overwrites it.
    std::string field;
    float value = 0;
    bool negative = false;

    bool Size(const char* name, float v)
    {
        // The finite test is needed beside the comparison because NaN < 0 is false. The last
        // argument picks the wording: -1 is reported as below 0, while NaN and both infinities are
        // reported as not finite.
        if (!std::isfinite(v) || v < 0)
            return Bad(name, v, std::isfinite(v));
        return false;
    }
    bool Finite(const char* name, float v)
    {
        // For values where a negative number is valid, such as the lower limit of an angle.
        return !std::isfinite(v) && Bad(name, v, false);
    }
    bool Bad(const char* name, float v, bool isNegative)
    {
        field = name;
        value = v;
        negative = isNegative;
        return true;
    }
    bool Limit(const char* name, const SoftJointLimit& limit, bool linear)
    {
        const std::string base(name);
        // Only the limit differs by kind: a linear one is a distance and may not be negative, an
        // angular one may. The other three values are held to the stricter test in both cases.
        return (linear ? Size((base + ".limit").c_str(), limit.limit) : Finite((base + ".limit").c_str(), limit.limit)) ||
               Size((base + ".bounciness").c_str(), limit.bounciness) || Size((base + ".spring").c_str(), limit.spring) ||
               Size((base + ".damper").c_str(), limit.damper);
    }
    bool Drive(const char* name, const JointDrive& drive)
    {
        const std::string base(name);
        return Size((base + ".positionSpring").c_str(), drive.positionSpring) ||
               Size((base + ".positionDamper").c_str(), drive.positionDamper) ||
               Size((base + ".maximumForce").c_str(), drive.maximumForce);
    }
};

// The frames follow their bodies when the bodies trade slots.
void ExchangeSides(PhysicsKit::JointDesc& desc)
{
    // Calling this twice restores the original order, which Create and ApplyFrames rely on. The
    // actors are not exchanged here.
    std::swap(desc.localNormal[0], desc.localNormal[1]);
    std::swap(desc.localAxis[0], desc.localAxis[1]);
    std::swap(desc.localAnchor[0], desc.localAnchor[1]);
}
} // namespace

bool ConfigurableJoint::CheckSettings()
{
    SettingCheck check;
    // Evaluation stops at the first bad setting, so one warning names one field even if several
    // are bad.
    const bool bad = check.Limit("m_LinearLimit", m_LinearLimit, true) ||
                     check.Limit("m_LowAngularXLimit", m_LowAngularXLimit, false) ||
                     check.Limit("m_HighAngularXLimit", m_HighAngularXLimit, false) ||
                     check.Limit("m_AngularYLimit", m_AngularYLimit, false) ||
                     check.Limit("m_AngularZLimit", m_AngularZLimit, false) || check.Drive("m_XDrive", m_XDrive) ||
                     check.Drive("m_YDrive", m_YDrive) || check.Drive("m_ZDrive", m_ZDrive) ||
                     check.Drive("m_AngularXDrive", m_AngularXDrive) ||
                     check.Drive("m_AngularYZDrive", m_AngularYZDrive) || check.Drive("m_SlerpDrive", m_SlerpDrive) ||
                     check.Size("m_ProjectionDistance", m_ProjectionDistance) ||
                     check.Size("m_ProjectionAngle", m_ProjectionAngle);
    if (!bad)
        return true;
    GameObject* gameObject = GetGameObject();
    std::string message = std::string("ConfigurableJoint on '") + (gameObject ? gameObject->GetName() : "") +
                          "': " + check.field + " is " + FormatString("%g", double(check.value)) +
                          (check.negative ? ", below 0" : ", not a finite number") + "; the joint is left as it was.";
    LogEngineMessage(message.c_str(), 0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
    return false;
}

void ConfigurableJoint::Create()
{
    // Without an own body there is nothing to hold, so an existing kit joint is taken down too.
    // This comes before the settings check, whose failure would leave that joint in place.
    if (!FindOwnBody())
    {
        DestroyJoint();
        return;
    }
    // A setting the joint cannot take leaves the body as it was: held by the joint it had, or
    // by none.
    if (!CheckSettings())
        return;
    PhysicsKit::D6JointDesc desc;
    if (KitJointSimulates())
    {
        // Starting from the live joint's descriptor keeps the values that the assignments below do
        // not set.
        m_Joint->saveToDesc(desc);
        // The live descriptor holds swapped frames; the set-up below computes them unswapped.
        if (m_SwapBodies)
            ExchangeSides(desc);
    }
    desc.xMotion = m_Motions[0];
    desc.yMotion = m_Motions[1];
    desc.zMotion = m_Motions[2];
    // The kit names the angular axes differently: x is the twist, y the first swing and z the
    // second. The limits and drives below follow the same mapping.
    desc.twistMotion = m_Motions[3];
    desc.swing1Motion = m_Motions[4];
    desc.swing2Motion = m_Motions[5];
    desc.linearLimit = PhysicsKit::JointLimitSoftDesc{m_LinearLimit.limit, m_LinearLimit.bounciness,
                                                      m_LinearLimit.spring, m_LinearLimit.damper};
    desc.swing1Limit = AngularLimit(m_AngularYLimit);
    desc.swing2Limit = AngularLimit(m_AngularZLimit);
    desc.twistLimitLow = AngularLimit(m_LowAngularXLimit);
    desc.twistLimitHigh = AngularLimit(m_HighAngularXLimit);
    // Limits entered the wrong way round are put in order: low 30 and high -20 become -20 and 30.
    // The whole limit moves, so each angle keeps its own spring, damper and bounciness.
    if (desc.twistLimitLow.value > desc.twistLimitHigh.value)
        std::swap(desc.twistLimitLow, desc.twistLimitHigh);
    desc.xDrive = ToKitDrive(m_XDrive);
    desc.yDrive = ToKitDrive(m_YDrive);
    desc.zDrive = ToKitDrive(m_ZDrive);
    desc.swingDrive = ToKitDrive(m_AngularYZDrive);
    desc.twistDrive = ToKitDrive(m_AngularXDrive);
    desc.slerpDrive = ToKitDrive(m_SlerpDrive);
    desc.drivePosition = ToKit(m_TargetPosition);
    desc.driveOrientation = ToKit(m_TargetRotation);
    desc.driveLinearVelocity = ToKit(m_TargetVelocity);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
    // Assigned whole, not merged, so switching the mode back to 0 also clears the slerp flag read
    // from a live joint.
    desc.flags = m_RotationDriveMode != 0 ? PhysicsKit::kD6SlerpDrive : 0u;
    // The own body in slot 1 when swapped: its actor goes there, and the frames (computed with
    // the own side first) follow it.
    SetupDescriptor(desc, m_SwapBodies ? 1 : 0);
    if (m_SwapBodies)
        ExchangeSides(desc);
    // Unlike a bad setting, a descriptor that fails here removes the kit joint, so the body is no
    // longer held by it.
    if (!CheckDescriptor(desc))
    {
        DestroyJoint();
        return;
    }
    if (m_Joint)
    {
        // A live joint is updated in place, so the pointer stays the same in the usual case.
        m_Joint->loadFromDesc(desc);
        // A joint that reports itself broken even after the reload is replaced by a new one made
        // from the same descriptor.
        if (m_Joint->getState() == PhysicsKit::kJointBroken)
        {
            // Fetched before the release, since m_Joint may not be used after it.
            PhysicsKit::Scene& scene = m_Joint->getScene();
            scene.releaseJoint(*m_Joint);
            m_Joint = scene.createJoint(desc);
        }
        return;
    }
    // Without a dynamics scene no joint is made and m_Joint stays null.
    if (PhysicsKit::Scene* scene = GetDynamicsScene())
        m_Joint = scene->createJoint(desc);
}

// Recomputes the parts of the frames that flags name. With an inactive object or no kit joint it
// does nothing; the changed member keeps its value and is there for the next Create.
void ConfigurableJoint::ApplyFrames(int flags)
{
    GameObject* gameObject = GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy() || !m_Joint)
        return;
    PhysicsKit::D6JointDesc desc;
    m_Joint->saveToDesc(desc);
    // The saved frames are in kit order. They are put back to own side first for ComputeFrames and
    // exchanged again afterwards; leaving out either step would give each body the other's frame.
    if (m_SwapBodies)
        ExchangeSides(desc);
    ComputeFrames(desc, flags);
    if (m_SwapBodies)
        ExchangeSides(desc);
    // If the check fails, the new frames are not loaded and the live joint keeps its old ones,
    // where Create would destroy it.
    if (CheckDescriptor(desc))
        m_Joint->loadFromDesc(desc);
}

void ConfigurableJoint::ApplyChanges(int flags)
{
    ApplyFrames(flags);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    // Stored before the frames are recomputed, since they are worked out from the members and
    // would otherwise use the old axis.
    m_SecondaryAxis = axis;
    ApplyFrames(kChangeAxis);
}

void ConfigurableJoint::SetEnableCollision(bool value)
{
    // The template argument has to be the descriptor type of this joint kind, the same one that
    // Create and ApplyFrames use.
    SetEnableCollisionWith<PhysicsKit::D6JointDesc>(value);
}
} // namespace Corva
