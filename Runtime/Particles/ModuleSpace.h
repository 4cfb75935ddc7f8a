#pragma once
// Matrices that carry a module's vectors between the module's own space (world or emitter) and
// the system's simulation space. worldSimulation is 1 when the system simulates in world space;
// inWorldSpace is the module's byte. A transform is needed only when exactly one of them is 1.

#include "Runtime/Core/BaseTypes.h"

class Matrix4x4f;
struct MinMaxAABB;

// Module-to-simulation matrix; true when it is not the identity.
bool GetModuleSpaceMatrix(Matrix4x4f& out, UInt8 worldSimulation, UInt8 inWorldSpace,
                          const Matrix4x4f& emitterLocalToWorld);
// A: module to simulation, B: its inverse.
bool GetModuleSpaceMatrices(Matrix4x4f& outA, Matrix4x4f& outB, UInt8 worldSimulation, UInt8 inWorldSpace,
                            const Matrix4x4f& emitterLocalToWorld);

// A box of displacements given in world space, carried into the emitter's space: turned by the
// inverse of the emitter's rotation, not moved by its position.
void DisplacementBoxToEmitterSpace(MinMaxAABB& box, const Matrix4x4f& emitterLocalToWorld);
