/*
 * Decides whether a shape or height-field descriptor may be used, by pure checks that change
 * nothing. A shape is judged on its group and pose, then only on the fields its type reads, so
 * stale values for other types do no harm.
 */
#include "Platform/Physics/PhysicsKitTypes.h"

#include <cmath>
#include <initializer_list>

#include "Platform/Physics/ShapeGeometry.h"

namespace PhysicsKit
{
namespace
{
// Beyond this a dimension is a mistake, not a size: the library's arithmetic would lose the shape.
constexpr float kLargestDimension = 1e18f;

// Limits magnitude only; negative values pass, so callers test the sign where it matters.
bool Usable(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestDimension;
}
} // namespace

bool ShapeDesc::IsValid() const
{
    if (group >= 32 || !IsFinite(localPose))
        return false;
    switch (type)
    {
    case kShapeBox:
        // A zero half extent is accepted, so a flat box is valid.
        return Usable(halfExtents.x) && Usable(halfExtents.y) && Usable(halfExtents.z) && halfExtents.x >= 0 &&
               halfExtents.y >= 0 && halfExtents.z >= 0;
    case kShapeSphere:
        return Usable(radius) && radius > 0;
    case kShapeCapsule:
        return Usable(radius) && Usable(height) && radius > 0 && height >= 0;
    case kShapeHeightField:
        // The height scale may be zero or negative; only the row and column scales must be
        // positive.
        return heightField && Usable(heightScale) && Usable(rowScale) && Usable(columnScale) && rowScale > 0 &&
               columnScale > 0;
    case kShapeConvex:
        return convexMesh != nullptr;
    case kShapeTriangleMesh:
        return triangleMesh != nullptr;
    case kShapeWheel:
    {
        const float values[] = {suspensionTravel, suspension.spring, suspension.damper, suspension.targetValue,
                                inverseWheelMass};
        for (float value : values)
        {
            if (!Usable(value))
                return false;
        }
        for (const TireFunctionDesc* curve : {&longitudalTireForceFunction, &lateralTireForceFunction})
        {
            const float points[] = {curve->extremumSlip, curve->extremumValue, curve->asymptoteSlip,
                                    curve->asymptoteValue, curve->stiffnessFactor};
            for (float value : points)
            {
                if (!Usable(value))
                    return false;
            }
        }
        return Usable(radius) && radius > 0 && suspensionTravel >= 0 && inverseWheelMass > 0;
    }
    }
    // A type value outside the enum matches no case and is refused here.
    return false;
}

bool HeightFieldDesc::IsValid() const
{
    // The largest grid, 32768 x 32768, is 2^30 samples, so the count still fits in 32 bits.
    return samples && rows >= 2 && columns >= 2 && rows <= 32768 && columns <= 32768 && sampleStride >= 4;
}
} // namespace PhysicsKit
