#pragma once
// The six-axis joint almost field for field: a motion mode per axis, soft limits, linear and
// angular drives with targets, projection, a world-space option and the possibility to swap the
// two bodies. Angles are in degrees.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointTypes.h"

namespace Corva
{
class ConfigurableJoint : public Joint
{
    CORVA_JOINT_CLASS(ConfigurableJoint, 153)

    void ResetToDefaults() override;
    void GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    // Motions: 0 locked, 1 limited, 2 free; index 0-2 x, y, z, 3-5 angular x, y, z.
    int GetMotion(int index) const { return m_Motions[index]; }
    void SetMotion(int index, int motion) { m_Motions[index] = motion; }
    SoftJointLimit m_LinearLimit{0, 0, 0, 0};
    SoftJointLimit m_LowAngularXLimit{0, 0, 0, 0};
    SoftJointLimit m_HighAngularXLimit{0, 0, 0, 0};
    SoftJointLimit m_AngularYLimit{0, 0, 0, 0};
    SoftJointLimit m_AngularZLimit{0, 0, 0, 0};
    JointDrive m_XDrive{0, 0, 0, 3.4028235e38f};
    JointDrive m_YDrive{0, 0, 0, 3.4028235e38f};
    JointDrive m_ZDrive{0, 0, 0, 3.4028235e38f};
    JointDrive m_AngularYZDrive{0, 0, 0, 3.4028235e38f};
    JointDrive m_AngularXDrive{0, 0, 0, 3.4028235e38f};
    JointDrive m_SlerpDrive{0, 0, 0, 3.4028235e38f};
    SInt32 m_ProjectionMode = 0;
    float m_ProjectionDistance = 0.1f;
    float m_ProjectionAngle = 5.0f;
    SInt32 m_RotationDriveMode = 0;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
    Vector3f m_TargetPosition{0, 0, 0};
    Quaternionf m_TargetRotation{0, 0, 0, 1};
    Vector3f m_TargetVelocity{0, 0, 0};
    Vector3f m_TargetAngularVelocity{0, 0, 0};
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

private:
    void ApplyFrames(int flags);
    // False, with one warning naming the component and the setting, for a limit, drive or
    // projection setting that is not finite or is negative where it is a size or strength.
    bool CheckSettings();

    SInt32 m_Motions[6] = {2, 2, 2, 2, 2, 2};
    Vector3f m_SecondaryAxis{0, 1, 0};
};
} // namespace Corva
