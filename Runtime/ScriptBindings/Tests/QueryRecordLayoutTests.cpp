// The records of the scripts' ray and physics queries as the runtime lays them out: the ray and
// the plane against the native records that read the same bytes, and the two hit records, which
// the physics layers write in place, at the offsets those layers will mirror (the collider
// reference on its own 8-byte alignment after the 4-byte fields).
#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Mono/Tests/ManagedLayout.h"

namespace
{
using MonoTesting::ExpectManagedLayout;

static_assert(sizeof(Ray) == 24 && offsetof(Ray, origin) == 0 && offsetof(Ray, direction) == 12,
              "a managed Ray is origin then direction, three floats each");
static_assert(sizeof(Plane) == 16 && offsetof(Plane, normal) == 0 && offsetof(Plane, distance) == 12,
              "a managed Plane is the normal then the distance");

TEST(QueryRecordLayouts, RayAndPlaneMatchTheNativeRecords)
{
    ExpectManagedLayout("CorvaEngine", "Ray", sizeof(Ray),
                        {{"m_Origin", offsetof(Ray, origin)}, {"m_Direction", offsetof(Ray, direction)}});
    ExpectManagedLayout("CorvaEngine", "Plane", sizeof(Plane),
                        {{"m_Normal", offsetof(Plane, normal)}, {"m_Distance", offsetof(Plane, distance)}});
}

TEST(QueryRecordLayouts, HitRecordsKeepTheirFieldsInOrderWithTheColliderLast)
{
    ExpectManagedLayout("CorvaEngine", "RaycastHit", 48,
                        {{"m_Point", 0},
                         {"m_Normal", 12},
                         {"m_FaceID", 24},
                         {"m_Distance", 28},
                         {"m_UV", 32},
                         {"m_Collider", 40}});
    ExpectManagedLayout("CorvaEngine", "RaycastHit2D", 40,
                        {{"m_Centroid", 0},
                         {"m_Point", 8},
                         {"m_Normal", 16},
                         {"m_Distance", 24},
                         {"m_Fraction", 28},
                         {"m_Collider", 32}});
}

// The 2D contact point the 2D collision message writes in place: two vectors, then the collider
// the collision describes and the receiver's.
TEST(QueryRecordLayouts, The2DContactPointIsTwoVectorsThenTwoColliders)
{
    ExpectManagedLayout("CorvaEngine", "ContactPoint2D", 32,
                        {{"m_Point", 0}, {"m_Normal", 8}, {"m_Collider", 16}, {"m_OtherCollider", 24}});
}
} // namespace
