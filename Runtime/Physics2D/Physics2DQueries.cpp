/*
 * Answers point, segment and 3D ray queries against the 2D colliders. OverlapPoint2D and Raycast2D
 * collect colliders through Box2D callbacks that share FilteredCollider, then sort them by depth
 * or by fraction. GetRayIntersection2D builds on Raycast2D: it casts the ray's XY projection to
 * find candidates and then tests each one where the ray meets its z plane. The query functions
 * clear the output vector first, so invalid input or a missing world gives an empty result.
 */
#include "Runtime/Physics2D/Physics2DQueries.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
constexpr float kFloatMax = 3.4028235e38f;
// Corresponds to a length of about 1.19e-7; anything shorter is treated as a point.
constexpr float kZeroLengthSquared = 1.4210855e-14f;
constexpr float kInfiniteRayLength = 100000.0f;

// Callers may give the bounds in either order: 10 and -10 become -10 and 10. GetRayIntersection2D
// relies on this for rays toward negative z.
void OrderDepthRange(float& minDepth, float& maxDepth)
{
    if (minDepth == -INFINITY)
        minDepth = -kFloatMax;
    if (maxDepth == INFINITY)
        maxDepth = kFloatMax;
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
}

float DepthOf(Collider2D& collider)
{
    Corva::GameObject* gameObject = collider.GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    return transform ? transform->GetPosition().z : 0.0f;
}

// The filter both queries share: triggers by the settings, the layer mask and the depth range.
Collider2D* FilteredCollider(b2Fixture* fixture, int layerMask, float minDepth, float maxDepth)
{
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Without a settings object, triggers are hit.
    if (fixture->IsSensor() && !(settings ? settings->GetRaycastsHitTriggers() : true))
        return nullptr;
    auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    Corva::GameObject* gameObject = collider ? collider->GetGameObject() : nullptr;
    if (!gameObject)
        return nullptr;
    // The mask 32 admits layer 5 only. The unsigned cast keeps the shift logical for a mask of -1,
    // and & 31 keeps the shift count in range.
    if (!(UInt32(layerMask) >> (gameObject->GetLayer() & 31) & 1u))
        return nullptr;
    const float z = DepthOf(*collider);
    if (z < minDepth || z > maxDepth)
        return nullptr;
    return collider;
}

// Collects one hit per collider, though a collider may own many fixtures, as an edge collider
// does. Box2D reports fixtures in no fixed order, so the nearest hit is kept here and sorting is
// left to Raycast2D.
class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(int layerMask, float minDepth, float maxDepth, const b2Vec2& start, std::vector<RaycastHit2D>& out)
        : m_LayerMask(layerMask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Start(start), m_Out(out)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = FilteredCollider(fixture, m_LayerMask, m_MinDepth, m_MaxDepth);
        if (!collider)
            return -1;
        const float distance = fraction > 0 ? (point - m_Start).Length() : 0.0f;
        RaycastHit2D hit;
        hit.centroid = hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(normal.x, normal.y);
        hit.distance = distance;
        hit.fraction = fraction;
        hit.collider = collider;
        // The list may already hold hits for colliders around the start point, so this search also
        // keeps those from being listed twice.
        for (RaycastHit2D& existing : m_Out)
        {
            if (existing.collider != collider)
                continue;
            if (fraction < existing.fraction)
                existing = hit;
            return 1;
        }
        m_Out.push_back(hit);
        // Never shorten the cast: every collider along the segment is reported.
        return 1;
    }

private:
    int m_LayerMask;
    float m_MinDepth, m_MaxDepth;
    b2Vec2 m_Start;
    std::vector<RaycastHit2D>& m_Out;
};

class OverlapPointQuery2D : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const b2Vec2& point, int layerMask, float minDepth, float maxDepth, std::vector<Collider2D*>& out)
        : m_Point(point), m_LayerMask(layerMask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Out(out)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = FilteredCollider(fixture, m_LayerMask, m_MinDepth, m_MaxDepth);
        if (!collider || std::find(m_Out.begin(), m_Out.end(), collider) != m_Out.end())
            return true;
        // Box2D's tree compares enlarged boxes only, so the shape itself has to decide. An edge
        // shape contains no point, so edge colliders are not found this way.
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Out.push_back(collider);
        // Returning false would end the query at the first collider.
        return true;
    }

private:
    b2Vec2 m_Point;
    int m_LayerMask;
    float m_MinDepth, m_MaxDepth;
    std::vector<Collider2D*>& m_Out;
};
} // namespace

int OverlapPoint2D(const Vector2f& point, int layerMask, float minDepth, float maxDepth, std::vector<Collider2D*>& out)
{
    out.clear();
    b2World* world = GetPhysics2DWorld();
    if (!world || !std::isfinite(point.x) || !std::isfinite(point.y))
        return 0;
    OrderDepthRange(minDepth, maxDepth);
    const b2Vec2 p(point.x, point.y);
    OverlapPointQuery2D query(p, layerMask, minDepth, maxDepth, out);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    world->QueryAABB(&query, box);
    // Smallest z first; colliders at equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
    return int(out.size());
}

int Raycast2D(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
              std::vector<RaycastHit2D>& out)
{
    out.clear();
    b2World* world = GetPhysics2DWorld();
    if (!world || !std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
        return 0;
    OrderDepthRange(minDepth, maxDepth);
    const Vector2f delta = end - start;
    const float lengthSquared = Dot(delta, delta);
    const bool zeroLength = lengthSquared <= kZeroLengthSquared;
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (settings ? settings->GetRaycastsStartInColliders() : true)
    {
        std::vector<Collider2D*> inside;
        OverlapPoint2D(start, layerMask, minDepth, maxDepth, inside);
        Vector2f normal(0, 0);
        if (!zeroLength)
        {
            const float length = std::sqrt(lengthSquared);
            // A hit at the start has no surface normal, so it gets the reversed cast direction:
            // from (0, 0) to (3, 4) gives (-0.6, -0.8). A zero-length cast leaves (0, 0).
            normal = Vector2f(-delta.x / length, -delta.y / length);
        }
        for (Collider2D* collider : inside)
        {
            RaycastHit2D hit;
            hit.centroid = hit.point = start;
            hit.normal = normal;
            hit.collider = collider;
            out.push_back(hit);
        }
    }
    // Box2D's ray cast requires a nonzero length, so a point-like cast reports just the colliders
    // around its start.
    if (!zeroLength)
    {
        const b2Vec2 from(start.x, start.y), to(end.x, end.y);
        Raycast2DQuery query(layerMask, minDepth, maxDepth, from, out);
        world->RayCast(&query, from, to);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return int(out.size());
}

// Treats each collider as flat at its transform's z. From (0, 0, -10) along (0, 0, 2) with
// distance 20, d is (0, 0, 1) and endZ is 10; a candidate at z = 0 gives t = 10, point (0, 0) and
// fraction 0.5.
int GetRayIntersection2D(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                         std::vector<RaycastHit2D>& out)
{
    out.clear();
    const float length = Magnitude(direction);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || std::isnan(distance))
        return 0;
    const Vector3f d = direction * (1.0f / length);
    const bool infinite = distance == INFINITY;
    const float L = infinite ? kInfiniteRayLength : distance;
    const float endZ = origin.z + d.z * L;
    // A ray that stays at one depth crosses no collider plane.
    if (std::fabs(origin.z - endZ) < 1e-6f)
        return 0;
    std::vector<RaycastHit2D> hits;
    Raycast2D(Vector2f(origin.x, origin.y), Vector2f(origin.x + d.x * L, origin.y + d.y * L), layerMask, origin.z, endZ,
              hits);
    // Nearest along the ray first: a ray toward −z meets the larger z first. The direction's
    // sign decides, not how it compares with the origin's z.
    const bool towardNegativeZ = direction.z <= 0;
    std::stable_sort(hits.begin(), hits.end(), [towardNegativeZ](const RaycastHit2D& a, const RaycastHit2D& b) {
        const float za = DepthOf(*a.collider), zb = DepthOf(*b.collider);
        return towardNegativeZ ? za > zb : za < zb;
    });
    for (RaycastHit2D& hit : hits)
    {
        if (std::fabs(d.z) < 1e-6f)
            continue;
        const float t = (DepthOf(*hit.collider) - origin.z) / d.z;
        // Drops planes behind the origin and the plane the ray starts on.
        if (!(t > 0))
            continue;
        const Vector3f p = origin + d * t;
        // The projected segment may cross a collider at a place where the ray is at another depth,
        // so the point on the collider's own plane is tested.
        if (!hit.collider->OverlapPoint(Vector2f(p.x, p.y)))
            continue;
        hit.point = Vector2f(p.x, p.y);
        // The distance along the ray itself; the fraction is of the ray's length.
        hit.distance = t;
        // An infinite ray has no length to divide by, so its fraction is the distance itself.
        hit.fraction = infinite ? t : t / distance;
        out.push_back(hit);
    }
    return int(out.size());
}

int GetRayIntersectionNonAlloc2D(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                                 RaycastHit2D* results, int capacity)
{
    std::vector<RaycastHit2D> hits;
    const int count = GetRayIntersection2D(origin, direction, distance, layerMask, hits);
    // The result is the number copied, not the number found: 5 hits with capacity 3 return 3, the
    // first along the ray. A null array or a capacity of 0 or less returns 0.
    const int copied = results && capacity > 0 ? std::min(count, capacity) : 0;
    for (int i = 0; i < copied; ++i)
        results[i] = hits[size_t(i)];
    return copied;
}
