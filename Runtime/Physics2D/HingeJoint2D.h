#pragma once
// Pins the bodies together at the anchors, free to turn, with an optional motor (degrees per
// second) and angle limits (degrees). The reference angle of the first build is kept across
// rebuilds until the joint is reset.

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/Joint2DRecords.h"

class HingeJoint2D : public AnchoredJoint2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(HingeJoint2D, AnchoredJoint2D, 233)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void CreateJoint() override;
    void DestroyJoint(bool reset) override;

    bool GetUseMotor() const { return m_UseMotor; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    const JointAngleLimit2D& GetLimits() const { return m_AngleLimits; }
    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);
    void SetUseLimits(bool use);
    void SetLimits(const JointAngleLimit2D& limits);

private:
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimit2D m_AngleLimits;
    float m_SavedReferenceAngle = 0;
    bool m_SavedReferenceAngleValid = false;
};
