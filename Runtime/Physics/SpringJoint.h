#pragma once
// A distance joint that keeps the two anchors between a minimum and a maximum distance with a
// spring and a damper.

#include "Runtime/Physics/Joint.h"

namespace Corva
{
class SpringJoint : public Joint
{
    CORVA_JOINT_CLASS(SpringJoint, 145)

    void ResetToDefaults() override;

    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring) { m_Spring = spring; }
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper) { m_Damper = damper; }

private:
    float m_MinDistance = 0;
    float m_MaxDistance = 0;
    float m_Spring = 0;
    float m_Damper = 0;
};
} // namespace Corva
