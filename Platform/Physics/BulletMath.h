#pragma once
// Conversions between the kit's plain values and the simulation library's; kit sources only.

#include <LinearMath/btTransform.h>

#include "Platform/Physics/PhysicsKitTypes.h"

namespace PhysicsKit
{
inline btVector3 ToBt(const Vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(const Pose& p)
{
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Vec3 FromBt(const btVector3& v)
{
    return Vec3{v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q)
{
    return Quat{q.x(), q.y(), q.z(), q.w()};
}
inline Pose FromBt(const btTransform& t)
{
    return Pose{FromBt(t.getRotation()), FromBt(t.getOrigin())};
}
} // namespace PhysicsKit
