#pragma once
// A wheel on the connected body: free to turn, sprung along the suspension axis (m_Suspension's
// angle, degrees), with an optional motor. Needs a connected body.

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/Joint2DRecords.h"

class WheelJoint2D : public AnchoredJoint2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(WheelJoint2D, AnchoredJoint2D, 235)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void CreateJoint() override;

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    bool GetUseMotor() const { return m_UseMotor; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetSuspension(const JointSuspension2D& suspension);
    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);

private:
    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
};
