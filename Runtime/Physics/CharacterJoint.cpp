/*
 * Builds and updates a six-degree-of-freedom kit joint whose linear motions are locked and whose
 * angular motions are limited. Create fills a complete description from the serialized fields and
 * loads it into the live joint or makes a new one. Later changes of the frame or the collision
 * flag read the live joint's description, alter it and load it back. GetGlobalFrame supplies the
 * world anchor and axes, and also stores the frame rotation that Create uses for the drive
 * orientation.
 */
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>
#include <utility>

#include "Platform/Physics/Joint.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Physics/JointTransfer.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(CharacterJoint, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(CharacterJoint)

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The connected body is an object reference, so it has to be transferred before the return for
    // reference remapping below.
    TransferConnectedBody(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    TransferHead(transfer, true);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis", 0x200000);
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferTail(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

void CharacterJoint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_RotationDriveSpring = 50;
    m_RotationDriveDamper = 5;
    m_RotationDriveMaximumForce = 20;
    m_LowTwistLimit = {-20, 0, 0, 0};
    m_HighTwistLimit = {70, 0, 0, 0};
    m_Swing1Limit = {40, 0, 0, 0};
    m_Swing2Limit = {0, 0, 0, 0};
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Twist limits are signed angles and may lie on either side of zero; swing limits are an
    // opening from the centre, so they start at 0.
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Vector3f localAxis = m_Axis;
    // An axis shorter than about 0.003 has no usable direction, so local X takes its place.
    if (SqrMagnitude(localAxis) < 0.00001f)
        localAxis = Vector3f(1, 0, 0);
    Vector3f second = m_SwingAxis;
    // The twist axis keeps its direction and the swing axis is made perpendicular to it, so the
    // two need not be at right angles when set.
    OrthoNormalize(&localAxis, &second);
    Transform* transform = GetGameObject()->GetTransform();
    anchor = transform->TransformPoint(m_Anchor);
    Quaternionf rotation = transform->GetRotation();
    axis = RotateVectorByQuat(rotation, localAxis);
    normal = RotateVectorByQuat(rotation, second);
    // The joint frame relative to the body: rows world axis, world normal and their cross product.
    Vector3f third = Cross(axis, normal);
    Matrix3x3f rows;
    const Vector3f row[3] = {axis, normal, third};
    for (int r = 0; r < 3; ++r)
    {
        rows.Get(r, 0) = row[r].x;
        rows.Get(r, 1) = row[r].y;
        rows.Get(r, 2) = row[r].z;
    }
    Quaternionf frame;
    MatrixToQuaternion(rows, frame);
    // Stored as a side effect for Create, which turns the drive orientation into this frame.
    m_FrameRotation = frame * Conjugate(rotation);
}

namespace
{
PhysicsKit::JointLimitSoftDesc ToKitLimit(const SoftJointLimit& limit)
{
    return PhysicsKit::JointLimitSoftDesc{JointDegreesToRadians(limit.limit), limit.bounciness, limit.spring,
                                          limit.damper};
}
} // namespace

void CharacterJoint::Create()
{
    Rigidbody* body = FindOwnBody();
    if (!body)
    {
        DestroyJoint();
        return;
    }
    PhysicsKit::D6JointDesc desc;
    // Starting from the live joint's description keeps the settings that are not overwritten
    // below.
    if (KitJointSimulates())
        m_Joint->saveToDesc(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = PhysicsKit::kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kD6MotionLimited;
    desc.twistLimitLow = ToKitLimit(m_LowTwistLimit);
    desc.twistLimitHigh = ToKitLimit(m_HighTwistLimit);
    // The kit gets its limits in rising order: low 70 and high -20 are exchanged, each with its
    // own bounce, spring and damper. The serialized fields keep the order they were set in.
    if (desc.twistLimitLow.value > desc.twistLimitHigh.value)
        std::swap(desc.twistLimitLow, desc.twistLimitHigh);
    desc.swing1Limit = ToKitLimit(m_Swing1Limit);
    desc.swing2Limit = ToKitLimit(m_Swing2Limit);
    PhysicsKit::JointDriveDesc drive;
    // With m_RotationDrive false the drive type is 0, while spring, damping and force limit are
    // still filled in.
    drive.driveType = m_RotationDrive ? PhysicsKit::kD6DrivePosition : 0u;
    drive.spring = m_RotationDriveSpring;
    drive.damping = m_RotationDriveDamper;
    drive.forceLimit = m_RotationDriveMaximumForce;
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    desc.flags = PhysicsKit::kD6SlerpDrive;
    SetupDescriptor(desc, 0);
    LoadOrCreate(desc);

    Quaternionf rotation = GetGameObject()->GetTransform()->GetRotation();
    float length = Magnitude(rotation);
    // Dividing by a length near zero would give unusable numbers, so such a rotation is replaced
    // by the identity.
    m_ReferenceRotation = length < 0.00001f ? Quaternionf(0, 0, 0, 1) : rotation / length;
    if (m_Joint)
    {
        const Quaternionf& a = m_ReferenceRotation;
        const Quaternionf& b = m_FrameRotation;
        // This is the inverse of the reference rotation, expressed in the joint frame by placing
        // it between the frame rotation and its conjugate.
        m_Joint->setDriveOrientation(ToKit(b * Conjugate(a) * Conjugate(b)));
    }
}

void CharacterJoint::ApplyFrames(int flags)
{
    GameObject* gameObject = GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy() || !m_Joint)
        return;
    PhysicsKit::D6JointDesc desc;
    m_Joint->saveToDesc(desc);
    ComputeFrames(desc, flags);
    // Sets the same angular modes as Create, whatever the saved description holds.
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kD6MotionLimited;
    // If the check refuses the new frame, the joint keeps its previous description.
    if (CheckDescriptor(desc))
        m_Joint->loadFromDesc(desc);
}

void CharacterJoint::ApplyChanges(int flags)
{
    ApplyFrames(flags);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    ApplyFrames(kChangeAxis);
}

void CharacterJoint::SetEnableCollision(bool value)
{
    if (m_Joint)
    {
        PhysicsKit::D6JointDesc desc;
        m_Joint->saveToDesc(desc);
        if (value)
            desc.jointFlags |= PhysicsKit::kJointCollisionEnabled;
        else
            desc.jointFlags &= ~PhysicsKit::kJointCollisionEnabled;
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kD6MotionLimited;
        m_Joint->loadFromDesc(desc);
    }
    // The field is stored even when there is no joint to update.
    m_EnableCollision = value;
}
} // namespace Corva
