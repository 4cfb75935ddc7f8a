#pragma once
// Engine vectors and rotations to the physics kit's plain values and back.

#include "Platform/Physics/PhysicsKitTypes.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

inline PhysicsKit::Vec3 ToKit(const Vector3f& v)
{
    return PhysicsKit::Vec3{v.x, v.y, v.z};
}
inline PhysicsKit::Quat ToKit(const Quaternionf& q)
{
    return PhysicsKit::Quat{q.x, q.y, q.z, q.w};
}
inline Vector3f FromKit(const PhysicsKit::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
inline Quaternionf FromKit(const PhysicsKit::Quat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
