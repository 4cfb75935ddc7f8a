/*
 * Turns a list of local points into Box2D edge fixtures. Points read from a file or given to
 * SetPoints pass ClampFields, which makes them finite, and m_Points keeps them untransformed.
 * CreateShape works from that list at each build: it applies the local matrix, drops points that
 * repeat the last kept one and hands one edge per remaining pair of neighbours to CreateFixtures.
 */
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(EdgeCollider2D, false)

namespace
{
const Vector2f kDefaultPoints[2] = {Vector2f(-0.5f, 0), Vector2f(0.5f, 0)};
} // namespace

EdgeCollider2D::EdgeCollider2D(int memoryLabel, ObjectCreationMode mode) : Collider2D(memoryLabel, mode)
{
    m_Points.assign(std::begin(kDefaultPoints), std::end(kDefaultPoints));
}

EdgeCollider2D::~EdgeCollider2D() = default;

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The points hold no object references, so a pass that only remaps references has nothing to
    // do here.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Points, "m_Points");
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

void EdgeCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void EdgeCollider2D::ClampFields()
{
    // Path points are marked finite: a file's NaN or infinity becomes 0 rather than reaching Box2D.
    bool replaced = false;
    for (Vector2f& p : m_Points)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            // Only the bad component is replaced: (NaN, 3) becomes (0, 3).
            p = Vector2f(std::isfinite(p.x) ? p.x : 0, std::isfinite(p.y) ? p.y : 0);
            replaced = true;
        }
    }
    if (replaced)
        ErrorStringObject("EdgeCollider2D: a point of m_Points is not finite and becomes 0", GetInstanceID());
}

void EdgeCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Points.assign(std::begin(kDefaultPoints), std::end(kDefaultPoints));
}

void EdgeCollider2D::ResetWithContext()
{
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (!gameObject || !CalculateObjectLocalBounds(*gameObject, bounds))
        return;
    // The default line spans the object's local bounds at mid height: centre (1, 2) with extent x
    // 3 gives (-2, 2) to (4, 2).
    const Vector3f c = bounds.GetCenter(), e = bounds.GetExtent();
    if (e.x >= kWeldDistanceSquared)
    {
        const Vector2f points[2] = {Vector2f(c.x - e.x, c.y), Vector2f(c.x + e.x, c.y)};
        SetPoints(points, 2);
    }
    else
        SetPoints(kDefaultPoints, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (!points || count < 2)
        return false;
    m_Points.assign(points, points + count);
    // Clamping must come before the rebuild, which reads m_Points.
    CheckConsistency();
    Recreate(true, nullptr);
    return true;
}

void EdgeCollider2D::CreateShape(const Rigidbody2D* ignore)
{
    if (!IsActiveAndEnabled() || m_Points.size() < 2)
        return;
    Matrix4x4f matrix;
    b2Body* body = GetBodyAndLocalMatrix(ignore, matrix);
    std::vector<b2Vec2> kept;
    kept.reserve(m_Points.size());
    for (const Vector2f& point : m_Points)
    {
        const Vector3f p = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0));
        // Finite points can still overflow in the transform. One such point leaves the collider
        // without fixtures rather than with a broken line.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const b2Vec2 v(p.x, p.y);
        // The comparison is with the last kept point, not the last point seen, so small steps add
        // up: x = 0, 0.005, 0.01 drops 0.005 (2.5e-5) but keeps 0.01 (1e-4).
        if (!kept.empty() && b2DistanceSquared(v, kept.back()) <= kWeldDistanceSquared)
            continue;
        kept.push_back(v);
    }
    if (kept.size() < 2)
        return;
    const float radius = GetPhysics2DPolygonRadius();
    // Sized once up front, since shapes holds pointers into this vector and a reallocation would
    // leave them dangling.
    std::vector<b2EdgeShape> edges(kept.size() - 1);
    std::vector<const b2Shape*> shapes;
    shapes.reserve(edges.size());
    for (size_t i = 0; i + 1 < kept.size(); ++i)
    {
        edges[i].SetTwoSided(kept[i], kept[i + 1]);
        edges[i].m_radius = radius;
        shapes.push_back(&edges[i]);
    }
    b2FixtureDef def;
    CreateFixtures(def, body, shapes);
}
