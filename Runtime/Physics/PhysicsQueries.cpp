// Ray and capsule queries against the main scene, for scripts and for the raycast module. Query
// arguments come from scripts: anything not finite, or a negative distance, answers no hit.

#include <cmath>

#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr float kLargestDistance = 3.4028235e38f;
// Stands in for an infinite distance in CapsuleCast, which multiplies the direction by it.
// Infinity times a zero component would be NaN, while direction (0, 0, 1) now gives the motion (0,
// 0, 1000000).
constexpr float kInfiniteSweep = 1000000.0f;

bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// NaN and negative distances are refused; +infinity reaches as far as a float can.
bool UsableDistance(float& distance)
{
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // negative values; 0 passes.
    if (!(distance >= 0))
        return false;
    if (std::isinf(distance))
        distance = kLargestDistance;
    return true;
}

// One vector serves all RaycastAll calls, so a caller that needs the hits beyond the next call
// must copy them.
std::vector<RaycastHit>& SharedHits()
{
    // Kept for the process: RaycastAll answers a reference that stays valid until the next call.
    static std::vector<RaycastHit> hits;
    return hits;
}

// Converts each reported hit and appends it to the caller's vector. The pointer has no default and
// must be set before the collector is handed to the scene.
struct HitCollector : PhysicsKit::RaycastReport
{
    std::vector<RaycastHit>* hits;
    bool OnHit(const PhysicsKit::RaycastHit& kitHit) override
    {
        RaycastHit hit;
        ConvertRaycastHit(kitHit, hit);
        hits->push_back(hit);
        return true;
    }
};
} // namespace

bool PhysicsManager::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit,
                             int layerMask)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // UsableDistance comes last and may also change maxDistance: it works on this function's own
    // copy, so an infinite distance is already finite when it reaches the scene.
    if (!scene || !Finite(origin) || !Finite(direction) || !UsableDistance(maxDistance))
        return false;
    PhysicsKit::RaycastHit kitHit;
    PhysicsKit::Ray ray{ToKit(origin), ToKit(direction)};
    if (!scene->raycastClosestShape(ray, PhysicsKit::kAllShapes, kitHit, UInt32(layerMask), maxDistance))
        return false;
    ConvertRaycastHit(kitHit, hit);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Vector3f& origin, const Vector3f& direction,
                                                          float maxDistance, int layerMask)
{
    std::vector<RaycastHit>& hits = SharedHits();
    // Cleared ahead of the checks, so that a refused query answers an empty list and not the hits
    // of the call before.
    hits.clear();
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (!scene || !Finite(origin) || !Finite(direction) || !UsableDistance(maxDistance))
        return hits;
    HitCollector collector;
    collector.hits = &hits;
    PhysicsKit::Ray ray{ToKit(origin), ToKit(direction)};
    scene->raycastAllShapes(ray, collector, PhysicsKit::kAllShapes, UInt32(layerMask), maxDistance);
    return hits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float maxDistance, RaycastHit& hit, int layerMask)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (!scene || !Finite(point1) || !Finite(point2) || !Finite(direction) || !std::isfinite(radius) ||
        !(maxDistance >= 0))
        return false;
    // UsableDistance is not used here, because its largest float could overflow once multiplied by
    // a direction component above 1.
    float distance = std::isinf(maxDistance) ? kInfiniteSweep : maxDistance;
    Vector3f motion = direction * distance;
    PhysicsKit::SweepHit sweep;
    if (!scene->linearCapsuleSweep(ToKit(point1), ToKit(point2), radius, ToKit(motion), PhysicsKit::kAllShapes,
                                   UInt32(layerMask), sweep))
        return false;
    hit.point = FromKit(sweep.point);
    hit.normal = FromKit(sweep.normal);
    hit.faceID = MeshFaceOfKitFace(sweep.shape, sweep.faceID);
    // The sweep's t scales the distance used for the motion: t = 0.25 over a distance of 8 gives
    // 2. That equals the length travelled when the direction has unit length.
    hit.distance = sweep.t * distance;
    hit.barycentric = Vector2f(0, 0);
    // A hit without a shape still answers true with a null collider, so callers must test the
    // collider before using it.
    hit.collider = sweep.shape ? static_cast<Collider*>(sweep.shape->userData) : nullptr;
    return true;
}
