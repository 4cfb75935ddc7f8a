#pragma once
// Keeps the anchors m_Distance apart: rigidly, or with m_MaxDistanceOnly at most that far (a rope).

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class DistanceJoint2D : public AnchoredJoint2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(DistanceJoint2D, AnchoredJoint2D, 232)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void CreateJoint() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool maxOnly);

private:
    float m_Distance = 1;
    bool m_MaxDistanceOnly = false;
};
