/*
 * Picks the emitter's matrix, its inverse or the identity from two space bytes. The bool result
 * tells callers whether there is anything to multiply by.
 */
#include "Runtime/Particles/ModuleSpace.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
// The byte test: any other pair of byte values needs no transform.
bool NeedsTransform(UInt8 worldSimulation, UInt8 inWorldSpace)
{
    // Tests for exactly 1, not for non-zero: 1 and 0 give 1, 1 and 1 give 0, while 2 and 0 give 2
    // and count as no transform.
    return (UInt8)(worldSimulation ^ inWorldSpace) == 1;
}
} // namespace

bool GetModuleSpaceMatrices(Matrix4x4f& outA, Matrix4x4f& outB, UInt8 worldSimulation, UInt8 inWorldSpace,
                            const Matrix4x4f& emitterLocalToWorld)
{
    if (!NeedsTransform(worldSimulation, inWorldSpace))
    {
        outA.SetIdentity();
        outB.SetIdentity();
        return false;
    }
    Matrix4x4f inverse;
    inverse.SetIdentity();
    InvertMatrix3x4(emitterLocalToWorld.m_Data, inverse.m_Data);
    // The bytes differ here, so a world simulation means a module in emitter space.
    if (worldSimulation == 1)
    {
        outA = emitterLocalToWorld;
        outB = inverse;
    }
    else
    {
        outA = inverse;
        outB = emitterLocalToWorld;
    }
    return true;
}

bool GetModuleSpaceMatrix(Matrix4x4f& out, UInt8 worldSimulation, UInt8 inWorldSpace,
                          const Matrix4x4f& emitterLocalToWorld)
{
    Matrix4x4f unused;
    return GetModuleSpaceMatrices(out, unused, worldSimulation, inWorldSpace, emitterLocalToWorld);
}

void DisplacementBoxToEmitterSpace(MinMaxAABB& box, const Matrix4x4f& emitterLocalToWorld)
{
    Matrix4x4f inverse;
    InvertMatrix3x4(emitterLocalToWorld.m_Data, inverse.m_Data);
    // Displacements are differences between points, so the translation must go: with an emitter at
    // x = 5, a box from -1 to 1 would otherwise land around -5.
    inverse.m_Data[12] = inverse.m_Data[13] = inverse.m_Data[14] = 0.0f;
    // Centre and half size: 0 to 4 becomes 2 and 2.
    const AABB local((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    AABB transformed;
    TransformMinMaxAABB(local, inverse, transformed);
    box.m_Min = transformed.GetMin();
    box.m_Max = transformed.GetMax();
}
