#pragma once
// A vehicle wheel on a rigid body: a kit wheel shape with a radius, a suspension (travel, spring,
// damper, target) and forward and sideways tire friction curves. It works only on a body and uses
// the kit's friction-free material 2, as the tire curves give the wheel its friction. No script
// reaches it; its settings come from the saved object.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/JointTypes.h"

// A tire force curve over slip.
struct WheelFrictionCurve
{
    float extremumSlip;
    float extremumValue;
    float asymptoteSlip;
    float asymptoteValue;
    float stiffnessFactor;
};

class WheelCollider : public Collider
{
    CORVA_CENTRED_COLLIDER_CLASS(WheelCollider, 146)

    bool SupportsMaterial() const override { return false; }

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetSuspensionDistance(float distance);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionSpring(const JointSpring& spring);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    // max(1e-5, |value x lossy scale y|); not a number stays one, for the kit to refuse.
    float GetScaledRadius();
    float GetScaledSuspensionDistance();

private:
    void PushAll();
    void WakeActor();

    Vector3f m_Center{0, 0, 0};
    JointSpring m_SuspensionSpring{1, 0, 0};
    WheelFrictionCurve m_ForwardFriction{1, 0.02f, 2, 0.01f, 1000000};
    WheelFrictionCurve m_SidewaysFriction{1, 0.02f, 2, 0.01f, 1000000};
    float m_Radius = 1;
    float m_SuspensionDistance = 0.1f;
    float m_Mass = 1;
};
