#include "Runtime/Physics/PhysicsRaycast.h"

#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
constexpr float kGrowth = 0.00001f;

int BodyOrColliderID(Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    return body ? body->GetInstanceID() : collider.GetInstanceID();
}
} // namespace

bool PhysicsRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                             HitInfo& hit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit found;
    if (!manager || !manager->Raycast(origin, direction, maxDistance, found, layerMask) || !found.collider)
        return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.colliderInstanceID = found.collider->GetInstanceID();
    hit.rigidbodyOrColliderInstanceID = BodyOrColliderID(*found.collider);
    return true;
}

int PhysicsRaycast::IntersectSegments(const RaycastSegment* segments, int count, SegmentHit* results, int layerMask,
                                      bool staticOnly)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (!scene || !segments || !results || count <= 0)
        return 0;
    MinMaxAABB bounds = SegmentBoundsUnion(segments, count);
    PhysicsKit::Bounds query{ToKit(bounds.m_Min - Vector3f(kGrowth, kGrowth, kGrowth)),
                             ToKit(bounds.m_Max + Vector3f(kGrowth, kGrowth, kGrowth))};
    auto* shapes = static_cast<PhysicsKit::Shape**>(
        MallocWithLabel(sizeof(PhysicsKit::Shape*) * kMaxCandidates, 16, kMemPhysics, 0, __FILE__, __LINE__));
    auto* boxes =
        static_cast<AABB*>(MallocWithLabel(sizeof(AABB) * kMaxCandidates, 16, kMemPhysics, 0, __FILE__, __LINE__));
    int resultCount = 0;
    if (shapes && boxes)
    {
        int candidates = scene->overlapAABBShapes(query, staticOnly ? PhysicsKit::kStaticShapes : PhysicsKit::kAllShapes,
                                                  kMaxCandidates, shapes, UInt32(layerMask));
        for (int i = 0; i < candidates; ++i)
        {
            PhysicsKit::Bounds world;
            shapes[i]->getWorldBounds(world);
            Vector3f min = FromKit(world.min), max = FromKit(world.max);
            boxes[i] = AABB((min + max) * 0.5f, (max - min) * 0.5f + Vector3f(kGrowth, kGrowth, kGrowth));
        }
        for (int s = 0; s < count && candidates > 0; ++s)
        {
            const RaycastSegment& segment = segments[s];
            if (!SegmentOverlapsAny(segment, boxes, candidates))
                continue;
            Vector3f d = segment.maximum - segment.minimum;
            float length = Magnitude(d);
            if (!(length > 0.000001f))
                continue;
            PhysicsKit::Ray ray{ToKit(segment.minimum), ToKit(d / length)};
            AABB segmentBox((segment.minimum + segment.maximum) * 0.5f,
                            Vector3f(std::fabs(d.x) * 0.5f + kGrowth, std::fabs(d.y) * 0.5f + kGrowth,
                                     std::fabs(d.z) * 0.5f + kGrowth));
            float best = INFINITY;
            HitInfo bestHit{};
            for (int c = 0; c < candidates; ++c)
            {
                if (!IntersectAABBAABBInclusive(segmentBox, boxes[c]))
                    continue;
                PhysicsKit::RaycastHit kitHit;
                m_Lock.Lock();
                bool hitShape = shapes[c]->raycast(ray, length, kitHit);
                m_Lock.Unlock();
                Collider* collider = static_cast<Collider*>(shapes[c]->userData);
                if (!hitShape || !collider || collider->GetIsTrigger())
                    continue;
                Vector3f point = FromKit(kitHit.worldImpact);
                Vector3f offset = point - segment.minimum;
                float distance = Dot(offset, offset);
                if (distance < best)
                {
                    best = distance;
                    bestHit.point = point;
                    bestHit.normal = FromKit(kitHit.worldNormal);
                    bestHit.colliderInstanceID = collider->GetInstanceID();
                    bestHit.rigidbodyOrColliderInstanceID = BodyOrColliderID(*collider);
                }
            }
            if (best != INFINITY)
                results[resultCount++] = SegmentHit{s, bestHit};
        }
    }
    FreeWithLabel(shapes, kMemPhysics);
    FreeWithLabel(boxes, kMemPhysics);
    return resultCount;
}
