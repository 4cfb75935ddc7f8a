#pragma once
// A revolute joint about m_Axis with optional limits, a motor and a spring (angles in degrees).
// Limits, motor and spring reach the kit only when the joint is made.

#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointTypes.h"

namespace Corva
{
class HingeJoint : public Joint
{
    CORVA_JOINT_CLASS(HingeJoint, 59)

    const JointLimits& GetLimits() const { return m_Limits; }
    void SetLimits(const JointLimits& limits) { m_Limits = limits; }
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring) { m_Spring = spring; }
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor) { m_Motor = motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    bool GetUseSpring() const { return m_UseSpring; }
    void SetUseSpring(bool use) { m_UseSpring = use; }

private:
    JointLimits m_Limits{0, 0, 0, 0, 0, 0};
    JointSpring m_Spring{0, 0, 0};
    JointMotor m_Motor{0, 0, 0};
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};
} // namespace Corva
