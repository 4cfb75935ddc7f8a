#pragma once
// Lets the bodies slide along the axis at m_Angle (degrees) and nothing else, with an optional
// motor and translation limits. The reference angle of the first build is kept across rebuilds
// until the joint is reset.

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/Joint2DRecords.h"

class SliderJoint2D : public AnchoredJoint2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(SliderJoint2D, AnchoredJoint2D, 234)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void CreateJoint() override;
    void DestroyJoint(bool reset) override;

    float GetAngle() const { return m_Angle; }
    bool GetUseMotor() const { return m_UseMotor; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetAngle(float degrees);
    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);
    void SetUseLimits(bool use);
    void SetLimits(const JointTranslationLimits2D& limits);

private:
    float m_Angle = 0;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;
    float m_SavedReferenceAngle = 0;
    bool m_SavedReferenceAngleValid = false;
};
