#pragma once
// 4x4 float matrix, column-major: element (row r, column c) at index r + 4c, translation in
// elements 12-14. Matrices act on column vectors; A * B applies B first.

#include "Runtime/Core/Math/Vector3.h"

class Matrix3x3f;
struct Quaternionf;

class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() = default;

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }

    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }

    // Affine transform of a point: 3x3 part plus translation.
    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    // Full transform with the perspective division (w taken from row 3).
    Vector3f PerspectiveMultiplyPoint3(const Vector3f& v) const;

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetTranslate(const Vector3f& t);
    Matrix4x4f& SetScale(const Vector3f& s);
    Matrix4x4f& SetTR(const Vector3f& pos, const Quaternionf& rot);
    Matrix4x4f& SetTRS(const Vector3f& pos, const Quaternionf& rot, const Vector3f& scale);
    // The exact inverse of SetTR(pos, rot) for a unit rot.
    Matrix4x4f& SetTRInverse(const Vector3f& pos, const Quaternionf& rot);
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y,
                                               const Vector3f& z);
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& m);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    // fovY in degrees.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    // Note the order: top before bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);

    // this = this * other.
    Matrix4x4f& MultiplyAssign(const Matrix4x4f& other);
    // this = this * S and this = this * T.
    Matrix4x4f& Scale(const Vector3f& s);
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& Transpose();
    // Cofactor expansion in double precision.
    double GetDeterminant() const;
};

// out = a * b. Both inputs are read whole before out is written, so out may be a or b.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// Copies the 16 floats of source to destination.
void CopyMatrix4x4(const float* source, float* destination);
// destination = transpose of source; source is read whole first, so they may be the same.
void TransposeMatrix4x4(const float* source, float* destination);
// out = a * b using the affine parts only; the bottom row of out is (0, 0, 0, 1).
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// General inverse by Gauss-Jordan elimination; false and a zero matrix when singular.
bool InvertMatrix4x4Full(const float* in, float* out);
// Affine inverse; false and a zero matrix when the 3x3 part's determinant squared is below 1e-25.
bool InvertMatrix3x4(const float* in, float* out);
bool MatricesNearlyEqual(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

enum MatrixScaleKind
{
    kNoScale = 0,
    kUniformScale = 1,
    kNonUniformScale = 2,
};
// Classifies the scale of the 3x3 part; outScale is the uniform scale (1 otherwise).
int ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float epsilon);

// Batch transforms of packed or strided (byte stride) point arrays.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, int inStride, Vector3f* out, int outStride,
                        int count);
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, int inStride, Vector3f* out, int outStride,
                        int count);
