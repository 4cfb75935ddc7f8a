#pragma once
// A behaviour that pushes its game object's rigid body every fixed step, before the step is
// simulated, with four stored vectors: a world force, a body-space force, a world torque and a
// body-space torque. It runs from the fixed-update behaviour list at execution order -1.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/Vector3.h"

class ConstantForce : public Behaviour
{
    CORVA_SERIALIZED_OBJECT_CLASS(ConstantForce, Behaviour, 75)

    void ResetToDefaults() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }
    bool IsInFixedUpdateList() const { return m_FixedUpdateNode.IsInList(); }

private:
    Vector3f m_Force{0, 0, 0};
    Vector3f m_RelativeForce{0, 0, 0};
    Vector3f m_Torque{0, 0, 0};
    Vector3f m_RelativeTorque{0, 0, 0};
    BehaviourListNode m_FixedUpdateNode;
};
