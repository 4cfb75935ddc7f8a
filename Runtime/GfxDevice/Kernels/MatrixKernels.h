#pragma once
// Matrix-array kernel of the skinned-mesh update and the animator. CopyMatrix4x4,
// TransposeMatrix4x4 and MultiplyMatrices4x4 live with the matrix type in Core/Math.

class Matrix4x4f;

// for i < count: out[i] = a x M[i] x N[i]. out may equal M (skinning matrices are computed in
// place as a x bone x bind pose); each item is read whole before its result is stored.
void MultiplyMatrixArrayNEON(const Matrix4x4f* a, const Matrix4x4f* M, const Matrix4x4f* N, Matrix4x4f* out,
                             int count);
// The plain C++ version: the reference of the tests and the path on machines without SSE2.
void MultiplyMatrixArrayScalar(const Matrix4x4f* a, const Matrix4x4f* M, const Matrix4x4f* N, Matrix4x4f* out,
                               int count);
