/*
 * Reduces two touching materials to one friction and one restitution: CombinePair picks a mode for
 * each value, and Combine does the arithmetic.
 */
#include "Platform/Physics/Material.h"

#include <algorithm>

namespace PhysicsKit
{
float Material::Combine(float a, float b, int mode)
{
    switch (mode)
    {
    case kCombineMinimum:
        return std::min(a, b);
    case kCombineMultiply:
        return a * b;
    case kCombineMaximum:
        return std::max(a, b);
    default:
        return (a + b) * 0.5f;
    }
}

void Material::CombinePair(const MaterialDesc& a, const MaterialDesc& b, float& friction, float& restitution)
{
    // Average (0) against multiply (2) gives multiply: frictions 0.5 and 0.4 become 0.2, not 0.45.
    int frictionMode = std::max(a.frictionCombineMode, b.frictionCombineMode);
    int restitutionMode = std::max(a.restitutionCombineMode, b.restitutionCombineMode);
    bool noFriction = ((a.flags | b.flags) & kMaterialDisableFriction) != 0;
    // Friction has a floor of 0 but no ceiling, unlike restitution.
    friction = noFriction ? 0.0f : std::max(0.0f, Combine(a.dynamicFriction, b.dynamicFriction, frictionMode));
    restitution = std::clamp(Combine(a.restitution, b.restitution, restitutionMode), 0.0f, 1.0f);
}
} // namespace PhysicsKit
