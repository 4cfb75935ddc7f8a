/*
 * Turns the outline of a derived collider into Box2D polygon fixtures. CreateShape brings each
 * path into the body's space, welds near points, has DecomposeOddWinding cut the area into convex
 * pieces, and passes on those that IsValidPolygon2D accepts. It keeps nothing itself: shapes live
 * until CreateFixtures returns, and any stage that leaves nothing over ends the work without
 * fixtures.
 */
#include "Runtime/Physics2D/PolygonColliderBase2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/PolygonDecomposition2D.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(PolygonColliderBase2D, true)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(PolygonColliderBase2D)

namespace
{
// Squared, so points up to 0.005 units apart are welded.
constexpr float kPathWeldDistanceSquared = 2.5e-5f;
// Squared, so a point may lie up to 1000000 units from the body's origin.
constexpr float kMaxSquaredLength = 1e12f;
} // namespace

template <class TransferFunction>
void PolygonColliderBase2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(PolygonColliderBase2D)

void PolygonColliderBase2D::CreateShape(const Rigidbody2D* ignore)
{
    if (!IsActiveAndEnabled())
        return;
    const Polygon2D& polygon = GetPolygon();
    // The first path decides for the whole collider: with fewer than 3 points there, later paths
    // are not looked at.
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    Matrix4x4f matrix;
    b2Body* body = GetBodyAndLocalMatrix(ignore, matrix);
    std::vector<std::vector<Vector2f>> contours;
    for (int p = 0; p < polygon.GetPathCount(); ++p)
    {
        const Polygon2D::Path& path = polygon.GetPath(p);
        if (path.size() <= 2)
            continue;
        std::vector<Vector2f> kept;
        kept.reserve(path.size());
        bool usable = true;
        for (const Vector2f& point : path)
        {
            // The z result counts towards the finite and distance tests, although only x and y go
            // into the contour.
            const Vector3f t = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0));
            if (!std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z) ||
                t.x * t.x + t.y * t.y + t.z * t.z > kMaxSquaredLength)
            {
                usable = false;
                break;
            }
            const Vector2f v(t.x, t.y);
            if (!kept.empty())
            {
                // The distance is taken from the last kept point, not from the last one read. With
                // points at x 0, 0.003 and 0.006 the second is dropped, and the third stays
                // because it is 0.006 from the first.
                const Vector2f d = v - kept.back();
                if (Dot(d, d) <= kPathWeldDistanceSquared)
                    continue;
            }
            kept.push_back(v);
        }
        // An unusable path still takes part, without points.
        contours.push_back(usable ? std::move(kept) : std::vector<Vector2f>());
    }
    if (contours.empty())
        return;
    // The radius is read once per build, so all pieces of a collider share it.
    const float radius = GetPhysics2DPolygonRadius();
    std::vector<b2PolygonShape> shapes;
    for (const ConvexPiece2D& piece : DecomposeOddWinding(contours))
    {
        std::vector<Vector2f> points;
        for (const Vector2f& v : piece)
        {
            // The vertex array below has room for eight, so a longer piece is cut off here.
            if (points.size() == 8)
                break;
            if (!points.empty())
            {
                const Vector2f d = v - points.back();
                if (Dot(d, d) <= kPathWeldDistanceSquared)
                    continue;
            }
            points.push_back(v);
        }
        // Welding can leave a thin piece with two points. Such a piece is dropped alone and the
        // others still become fixtures.
        if (points.size() <= 2 || !IsValidPolygon2D(points.data(), int(points.size())))
            continue;
        b2Vec2 vertices[8];
        for (size_t i = 0; i < points.size(); ++i)
            vertices[i].Set(points[i].x, points[i].y);
        b2PolygonShape shape;
        shape.Set(vertices, int(points.size()));
        // The b2PolygonShape constructor sets the compiled-in radius, so the run-time one has to
        // be written over it.
        shape.m_radius = radius;
        shapes.push_back(shape);
    }
    if (shapes.empty())
        return;
    // The pointers are taken only once the vector is complete, since growing it would move the
    // shapes.
    std::vector<const b2Shape*> list;
    for (const b2PolygonShape& shape : shapes)
        list.push_back(&shape);
    b2FixtureDef def;
    CreateFixtures(def, body, list);
}
