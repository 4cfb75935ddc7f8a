#pragma once
// 3x3 float matrix, column-major: element (row r, column c) at index r + 3c.

#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() = default;

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);
    // Rows 0, 1, 2 become a, b, c.
    Matrix3x3f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix3x3f& SetScale(const Vector3f& s);
    // this = this * other.
    Matrix3x3f& MultiplyAssign(const Matrix3x3f& other);
    Matrix3x3f& Transpose();
    // False, and a zero matrix, when singular.
    bool Invert();
    bool InvertTranspose();
    // from and to are expected to be unit length; no trigonometry.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
};

// Columns 0, 1, 2 of out become right, up and forward. False when forward is zero or parallel to up
// (out = identity), or when the basis fails the orthogonality check (out untouched).
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* out);
// Euler angles (radians, R = Ry * Rx * Rz) in [0, 2 pi); false at gimbal lock, where the Z angle is
// folded into Y and Z is 0.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& outEuler);
