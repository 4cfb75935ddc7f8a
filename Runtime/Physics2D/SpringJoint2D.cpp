/*
 * Holds the settings of a Box2D distance joint and builds it from them, as a spring or, at
 * frequency 0, as a rigid rod. Values are clamped after a read, in CheckConsistency and in each
 * setter; the setter then calls ReCreate, so the change reaches Box2D through a new joint.
 */
#include "Runtime/Physics2D/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <cfloat>

#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(SpringJoint2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(SpringJoint2D)

template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void SpringJoint2D::ClampFields()
{
    m_Distance = ClampSetting(m_Distance, 0.005f, 1000000.0f);
    m_DampingRatio = ClampSetting(m_DampingRatio, 0, 1);
    m_Frequency = ClampSetting(m_Frequency, 0, 1000000.0f);
}

void SpringJoint2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Distance = 1;
    m_DampingRatio = 0;
    m_Frequency = 1;
}

void SpringJoint2D::SetDistance(float distance)
{
    // The same bounds as in ClampFields, so the two have to change together. A distance of 0
    // becomes 0.005.
    m_Distance = ClampSetting(distance, 0.005f, 1000000.0f);
    ReCreate();
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = ClampSetting(ratio, 0, 1);
    ReCreate();
}

void SpringJoint2D::SetFrequency(float frequency)
{
    m_Frequency = ClampSetting(frequency, 0, 1000000.0f);
    ReCreate();
}

void SpringJoint2D::CreateJoint()
{
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    if (!CanCreate() || !PrepareBodies(bodyA, bodyB))
        return;
    b2DistanceJointDef def;
    SetScaledAnchors(def);
    def.length = m_Distance;
    if (m_Frequency > 0)
    {
        // A free spring: no length range, the stiffness and damping of the frequency and ratio.
        def.minLength = 0;
        def.maxLength = FLT_MAX;
        // Box2D works these out from the bodies' masses at this moment, so a later change of mass
        // does not alter the joint until it is rebuilt. Two bodies of mass 1 at 1 Hz give a
        // stiffness of about 19.7; ratio 0 gives no damping.
        b2LinearStiffness(def.stiffness, def.damping, m_Frequency, m_DampingRatio, bodyA, bodyB);
    }
    else
    {
        // Equal ends leave no slack, so Box2D solves a rigid constraint.
        def.minLength = def.maxLength = m_Distance;
        def.stiffness = def.damping = 0;
    }
    CreateJointCommon(def, bodyA, bodyB);
}
