#include "Platform/Physics/SmoothSphere.h"

#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include "Platform/Physics/BulletMath.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Shape.h"

namespace PhysicsKit
{
namespace
{
const Shape* KitShapeOf(const btCollisionObjectWrapper* wrap)
{
    for (; wrap; wrap = wrap->m_parent)
    {
        if (const btCollisionShape* shape = wrap->getCollisionShape())
            if (const void* user = shape->getUserPointer())
                return static_cast<const Shape*>(user);
    }
    return nullptr;
}

// Where the closest point of a triangle to a point lies: inside (-1), on edge k (corner k to
// k + 1) or at corner k.
struct Closest
{
    btVector3 point;
    int edge = -1;
    int corner = -1;
};

Closest ClosestOnTriangle(const btVector3& p, const btVector3 v[3])
{
    const btVector3 &a = v[0], &b = v[1], &c = v[2];
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return {a, -1, 0};
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return {b, -1, 1};
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return {a + ab * (d1 / (d1 - d3)), 0, -1};
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return {c, -1, 2};
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return {a + ac * (d2 / (d2 - d6)), 2, -1};
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return {b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))), 1, -1};
    const btScalar denominator = 1 / (va + vb + vc);
    return {a + ab * (vb * denominator) + ac * (vc * denominator), -1, -1};
}

struct Corners
{
    btVector3 v[3];
    btVector3 normal;  // unit, or zero for a degenerate triangle
};

Corners CornersOf(const TriangleMesh& mesh, uint32_t triangle)
{
    Corners corners;
    for (int k = 0; k < 3; ++k)
        corners.v[k] = ToBt(mesh.GetCorner(triangle, k));
    const btVector3 n = (corners.v[1] - corners.v[0]).cross(corners.v[2] - corners.v[0]);
    const btScalar length = n.length();
    corners.normal = length > btScalar(1e-12) ? n / length : btVector3(0, 0, 0);
    return corners;
}

// The normal a smooth surface gives across edge k of a triangle (n1 its face normal on the
// sphere's side, d the library's direction from the edge to the centre): n1 for a flat or
// folded-up seam, d itself within a convex edge's wedge, the neighbour's face normal past it.
// False when the edge is open and the library's contact stands.
bool SmoothAcrossEdge(const TriangleMesh& mesh, uint32_t triangle, const Corners& own, int edge, const btVector3& n1,
                      const btVector3& d, btVector3& normal)
{
    const int32_t other = mesh.GetNeighbour(triangle, edge);
    if (other < 0)
        return false;
    const Corners next = CornersOf(mesh, uint32_t(other));
    if (next.normal.isZero())
        return false;
    const btVector3& p = own.v[edge];
    const btVector3& q = own.v[(edge + 1) % 3];
    btVector3 along = q - p;
    along.normalize();
    // Across the edge, out of this triangle: perpendicular to the edge in its plane, away from
    // the opposite corner.
    btVector3 out = n1.cross(along);
    if (out.dot(own.v[(edge + 2) % 3] - p) > 0)
        out = -out;
    // The neighbour's far corner: below this face's plane the edge is convex.
    btVector3 far = next.v[0];
    for (int k = 0; k < 3; ++k)
    {
        const btVector3 w = next.v[k] - p;
        if ((w - along * w.dot(along)).length2() > (far - p - along * (far - p).dot(along)).length2())
            far = next.v[k];
    }
    const btScalar drop = n1.dot(far - p);
    // The neighbour's normal on the same side of the sheet: its face continues past the edge in
    // the "out" direction, so (into neighbour, its normal) turns like (out, n1).
    btVector3 into = far - p - along * (far - p).dot(along);
    btVector3 n2 = next.normal;
    if (into.cross(n2).dot(out.cross(n1)) < 0)
        n2 = -n2;
    const btScalar tolerance = btScalar(1e-4);
    if (drop >= -tolerance * std::max(btScalar(1), into.length()))
    {
        normal = n1;
        return true;
    }
    // A convex edge: the wedge runs from n1 over to n2, turning towards "out".
    const btScalar wedge = std::atan2(n2.dot(out), n2.dot(n1));
    const btScalar turn = std::atan2(d.dot(out), d.dot(n1));
    normal = turn <= wedge ? d : n2;
    return true;
}
} // namespace

void SmoothSphereContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                         const btCollisionObjectWrapper* wrap1)
{
    // One side a triangle of a smooth mesh shape, the other a sphere.
    const btCollisionObjectWrapper* triangleWrap = wrap0;
    const btCollisionObjectWrapper* sphereWrap = wrap1;
    bool meshIsA = true;
    if (!triangleWrap || triangleWrap->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE)
    {
        std::swap(triangleWrap, sphereWrap);
        meshIsA = false;
    }
    if (!triangleWrap || !sphereWrap || triangleWrap->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE ||
        sphereWrap->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return;
    const Shape* meshShape = KitShapeOf(triangleWrap);
    if (!meshShape || meshShape->getType() != kShapeTriangleMesh ||
        !(meshShape->GetDesc().meshFlags & kMeshSmoothSphereCollisions) || !meshShape->GetDesc().triangleMesh)
        return;
    const TriangleMesh& mesh = *meshShape->GetDesc().triangleMesh;
    const int index = triangleWrap->m_index;
    if (index < 0 || uint32_t(index) >= mesh.getCount(1))
        return;
    const uint32_t triangle = uint32_t(index);

    // Worked in the mesh's frame.
    const btTransform& meshFrame = triangleWrap->getWorldTransform();
    const btVector3 centreWorld = sphereWrap->getWorldTransform().getOrigin();
    const btScalar radius = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape())->getRadius();
    const btVector3 centre = meshFrame.invXform(centreWorld);
    const Corners own = CornersOf(mesh, triangle);
    if (own.normal.isZero())
        return;
    const Closest closest = ClosestOnTriangle(centre, own.v);
    if (closest.edge < 0 && closest.corner < 0)
        return;
    btVector3 d = centre - closest.point;
    const btScalar length = d.length();
    if (length < btScalar(1e-9))
        return;
    d /= length;
    btVector3 n1 = own.normal;
    if (n1.dot(centre - own.v[0]) < 0)
        n1 = -n1;
    btVector3 normal;
    if (closest.edge >= 0)
    {
        if (!SmoothAcrossEdge(mesh, triangle, own, closest.edge, n1, d, normal))
            return;
    }
    else
    {
        // A corner: smooth only when both of this triangle's edges there are seams that lie flat
        // or fold up; a corner on a convex edge or the rim keeps the library's contact.
        const int k = closest.corner;
        btVector3 first, second;
        if (!SmoothAcrossEdge(mesh, triangle, own, k, n1, d, first) ||
            !SmoothAcrossEdge(mesh, triangle, own, (k + 2) % 3, n1, d, second) || first != n1 || second != n1)
            return;
        normal = n1;
    }
    if (normal == d)
        return;

    // The contact against the plane through the closest point with the chosen normal.
    const btScalar height = (centre - closest.point).dot(normal);
    const btVector3 worldNormal = meshFrame.getBasis() * normal;
    const btVector3 onMesh = centreWorld - worldNormal * height;
    const btVector3 onSphere = centreWorld - worldNormal * radius;
    point.m_distance1 = height - radius;
    const btCollisionObject* objectA = (meshIsA ? triangleWrap : sphereWrap)->getCollisionObject();
    const btCollisionObject* objectB = (meshIsA ? sphereWrap : triangleWrap)->getCollisionObject();
    // The normal points from B to A.
    point.m_normalWorldOnB = meshIsA ? -worldNormal : worldNormal;
    point.m_positionWorldOnA = meshIsA ? onMesh : onSphere;
    point.m_positionWorldOnB = meshIsA ? onSphere : onMesh;
    point.m_localPointA = objectA->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB = objectB->getWorldTransform().invXform(point.m_positionWorldOnB);
}
} // namespace PhysicsKit
