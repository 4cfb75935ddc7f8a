#pragma once
// Rotations as rotation vectors, component by component: each component of the vector part over w
// through the arctangent (on the hemisphere of positive w), and back through the tangent. Exact for
// rotations about one axis; the feet speeds and the feet stabilisation measure and scale turns so.

#include <cmath>

#include "Runtime/Animator/Tarvolo/MathTypes.h"

namespace tarvolo
{
inline float4 QuaternionToRotationVector(const float4& q)
{
    const float sign = q.w < 0.0f ? -1.0f : 1.0f;
    const float w = q.w * sign;
    // A half turn: w is 0 and each component's arctangent is a quarter turn in its direction.
    auto component = [&](float v) {
        return w == 0.0f ? (v == 0.0f ? 0.0f : std::copysign(3.14159265f, v * sign)) : 2.0f * std::atan(v * sign / w);
    };
    return float4(component(q.x), component(q.y), component(q.z), 0.0f);
}

inline float RotationVectorLength(const float4& r)
{
    return std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
}

inline float4 RotationVectorToQuaternion(const float4& r)
{
    const float x = std::tan(0.5f * r.x), y = std::tan(0.5f * r.y), z = std::tan(0.5f * r.z);
    const float n = 1.0f / std::sqrt(x * x + y * y + z * z + 1.0f);
    return float4(x * n, y * n, z * n, n);
}
} // namespace tarvolo
