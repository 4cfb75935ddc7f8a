#pragma once
// Pulls the anchors toward m_Distance apart like a spring of m_Frequency (Hz) and m_DampingRatio;
// frequency 0 holds the distance rigidly.

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class SpringJoint2D : public AnchoredJoint2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(SpringJoint2D, AnchoredJoint2D, 231)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void CreateJoint() override;

    float GetDistance() const { return m_Distance; }
    float GetDampingRatio() const { return m_DampingRatio; }
    float GetFrequency() const { return m_Frequency; }
    void SetDistance(float distance);
    void SetDampingRatio(float ratio);
    void SetFrequency(float frequency);

private:
    float m_Distance = 1;
    float m_DampingRatio = 0;
    float m_Frequency = 1;
};
