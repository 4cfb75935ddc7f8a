/*
 * Keeps two bodies at a set distance, or within it, through a Box2D distance joint. Loading,
 * CheckConsistency and SetDistance pass the distance through the same limits, and CreateJoint
 * copies the fields into the joint definition, so the setters call ReCreate to make a change take
 * effect.
 */
#include "Runtime/Physics2D/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(DistanceJoint2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(DistanceJoint2D)

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remap pass deals only with object references, and the fields below hold none.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    // Pads the stream after the single-byte bool.
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void DistanceJoint2D::ClampFields()
{
    m_Distance = ClampSetting(m_Distance, 0.005f, 1000000.0f);
}

void DistanceJoint2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Distance = 1;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::SetDistance(float distance)
{
    m_Distance = ClampSetting(distance, 0.005f, 1000000.0f);
    ReCreate();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool maxOnly)
{
    m_MaxDistanceOnly = maxOnly;
    ReCreate();
}

void DistanceJoint2D::CreateJoint()
{
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    // On failure nothing has been created yet, so leaving here needs no cleanup.
    if (!CanCreate() || !PrepareBodies(bodyA, bodyB))
        return;
    b2DistanceJointDef def;
    SetScaledAnchors(def);
    def.length = m_Distance;
    // Without stiffness the library holds only the length range: [length, length] is rigid, and a
    // rope may come as near as it likes but never goes past its length.
    def.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    // A distance of 5 gives the range [5, 5] when rigid and [0, 5] as a rope.
    def.maxLength = m_Distance;
    def.stiffness = 0;
    def.damping = 0;
    CreateJointCommon(def, bodyA, bodyB);
}
