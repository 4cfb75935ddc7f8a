/*
 * Declares a joint that keeps its limits as serialized fields in degrees and turns them into a kit
 * joint on creation. Changes reach a live joint in two ways: the swing axis and the collision flag
 * are applied at once, while the limit setters only store their value.
 */
#pragma once
// A ball-and-socket joint for ragdoll limbs: the three linear motions locked, the twist about
// m_Axis and the two swings limited by soft limits (degrees). Its angular drives are never
// switched on.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointTypes.h"

namespace Corva
{
class CharacterJoint : public Joint
{
    CORVA_JOINT_CLASS(CharacterJoint, 144)

    void CheckConsistency() override;
    void ResetToDefaults() override;
    void GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    virtual void SetSwingAxis(const Vector3f& axis);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    // Like the other limit setters, this leaves an existing joint unchanged until Create runs
    // again, and does not clamp; CheckConsistency does that.
    void SetLowTwistLimit(const SoftJointLimit& limit) { m_LowTwistLimit = limit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit) { m_HighTwistLimit = limit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit) { m_Swing1Limit = limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit) { m_Swing2Limit = limit; }

private:
    void ApplyFrames(int flags);

    bool m_RotationDrive = false;
    Quaternionf m_ReferenceRotation{0, 0, 0, 1};
    Vector3f m_TargetAngularVelocity{0, 0, 0};
    // Written by GetGlobalFrame and read by Create, so it is derived state and is not serialized
    // by this class.
    Quaternionf m_FrameRotation{0, 0, 0, 1};
    Vector3f m_SwingAxis{0, 1, 0};
    float m_RotationDriveSpring = 0;
    float m_RotationDriveDamper = 0;
    float m_RotationDriveMaximumForce = 0;
    SoftJointLimit m_LowTwistLimit{0, 0, 0, 0};
    SoftJointLimit m_HighTwistLimit{0, 0, 0, 0};
    SoftJointLimit m_Swing1Limit{0, 0, 0, 0};
    SoftJointLimit m_Swing2Limit{0, 0, 0, 0};
};
} // namespace Corva
