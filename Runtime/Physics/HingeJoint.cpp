/*
 * Turns the stored limits, motor and spring into a revolute joint descriptor. Create converts
 * degrees to radians, puts the limits in order and passes the result to the shared joint code.
 * Later changes and the collision switch go through base templates with the same descriptor type.
 */
#include "Runtime/Physics/HingeJoint.h"

#include <utility>

#include "Platform/Physics/Joint.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Physics/JointTransfer.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(HingeJoint, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(HingeJoint)

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // The order of these calls and the alignment after each bool form the stored layout, so both
    // must stay as they are for saved data to load.
    TransferHead(transfer, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferTail(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

namespace
{
// Clamps a limit to +-360 degrees, with the error once per corrected value.
float ClampLimit(float degrees, int context)
{
    if (degrees < -360 || degrees > 360)
    {
        ErrorStringObject("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.",
                          context);
        return degrees < -360 ? -360.0f : 360.0f;
    }
    return degrees;
}
} // namespace

void HingeJoint::Create()
{
    if (!FindOwnBody())
    {
        DestroyJoint();
        return;
    }
    PhysicsKit::RevoluteJointDesc desc;
    if (KitJointSimulates())
        m_Joint->saveToDesc(desc);
    // Clamping touches the descriptor only: a stored 400 becomes 360 here, while m_Limits keeps
    // 400 and the error returns at the next Create.
    desc.limit.low = {JointDegreesToRadians(ClampLimit(m_Limits.min, GetInstanceID())), m_Limits.minBounce,
                      m_Limits.minHardness};
    desc.limit.high = {JointDegreesToRadians(ClampLimit(m_Limits.max, GetInstanceID())), m_Limits.maxBounce,
                       m_Limits.maxHardness};
    // Whole limits are swapped, so bounce and hardness travel with their angle: min 90 and max -45
    // give low -45 and high 90.
    if (desc.limit.low.value > desc.limit.high.value)
        std::swap(desc.limit.low, desc.limit.high);
    desc.motor.velTarget = JointDegreesToRadians(m_Motor.targetVelocity);
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = m_Motor.freeSpin != 0;
    desc.spring.spring = m_Spring.spring;
    desc.spring.damper = m_Spring.damper;
    desc.spring.targetValue = JointDegreesToRadians(m_Spring.targetPosition);
    // Assigned rather than merged, so flags saved from a live joint cannot keep a switched-off
    // feature on. The values above are filled in even when their feature is off.
    desc.flags = (m_UseLimits ? PhysicsKit::kRevoluteLimitEnabled : 0u) |
                 (m_UseMotor ? PhysicsKit::kRevoluteMotorEnabled : 0u) |
                 (m_UseSpring ? PhysicsKit::kRevoluteSpringEnabled : 0u);
    SetupDescriptor(desc, 0);
    LoadOrCreate(desc);
}

void HingeJoint::ApplyChanges(int flags)
{
    ApplyChangesWith<PhysicsKit::RevoluteJointDesc>(flags);
}

void HingeJoint::SetEnableCollision(bool value)
{
    SetEnableCollisionWith<PhysicsKit::RevoluteJointDesc>(value);
}
} // namespace Corva
