/*
 * Holds a friction and a bounciness and keeps them between 0 and kMaximum. The setters, the file
 * read and the consistency check share one clamp, so code that reads the getters need not test the
 * range again.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <cmath>

#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(PhysicsMaterial2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(PhysicsMaterial2D)

namespace
{
float ClampMaterialValue(float value)
{
    // NaN fails the comparison and ends at the upper bound: nothing non-finite reaches a fixture.
    if (value < 0)
        return 0;
    // std::fmin returns the other argument when one is NaN, which std::min would not do here.
    // Positive infinity also gives 100000, while -0.5 and negative infinity have already returned
    // 0.
    return std::fmin(value, PhysicsMaterial2D::kMaximum);
}
} // namespace

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Friction, "friction", 2048);
    transfer.Transfer(m_Bounciness, "bounciness", 2048);
    // A file can hold out-of-range values, so they are clamped as soon as they are read.
    if constexpr (TransferFunction::IsReading())
        CheckConsistency();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

void PhysicsMaterial2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Friction = 0.4f;
    m_Bounciness = 0;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Friction = ClampMaterialValue(m_Friction);
    m_Bounciness = ClampMaterialValue(m_Bounciness);
}

void PhysicsMaterial2D::SetFriction(float value)
{
    m_Friction = ClampMaterialValue(value);
}

void PhysicsMaterial2D::SetBounciness(float value)
{
    m_Bounciness = ClampMaterialValue(value);
}
