/*
 * Supplies the outline that the base class turns into fixtures, and keeps its points finite. Edits
 * change m_Poly first and then call Recreate, so the fixtures follow the new outline. Loading and
 * resetting change only the stored outline here.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(PolygonCollider2D, false)

PolygonCollider2D::PolygonCollider2D(int memoryLabel, ObjectCreationMode mode) : PolygonColliderBase2D(memoryLabel, mode)
{
    m_Poly.SetPentagon(Vector2f(0, 0), Vector2f(1, 1));
}

PolygonCollider2D::~PolygonCollider2D() = default;

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Poly, "m_Poly");
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

void PolygonCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void PolygonCollider2D::ClampFields()
{
    // Path points are marked finite: a file's NaN or infinity becomes 0 rather than reaching Box2D.
    bool replaced = false;
    for (Polygon2D::Path& path : m_Poly.GetPathsInternal())
    {
        for (Vector2f& p : path)
        {
            // Each coordinate is judged alone, so (NaN, 2) becomes (0, 2) and the point count
            // stays the same.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
            {
                p = Vector2f(std::isfinite(p.x) ? p.x : 0, std::isfinite(p.y) ? p.y : 0);
                replaced = true;
            }
        }
    }
    // The error is reported once per pass, however many points were replaced.
    if (replaced)
        ErrorStringObject("PolygonCollider2D: a point of m_Poly is not finite and becomes 0", GetInstanceID());
}

void PolygonCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Poly.SetPentagon(Vector2f(0, 0), Vector2f(1, 1));
}

void PolygonCollider2D::ResetWithContext()
{
    // The plain defaults come first, so an object without usable bounds keeps the pentagon of
    // radius 1 about the origin.
    ResetToDefaults();
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (!gameObject || !CalculateObjectLocalBounds(*gameObject, bounds))
        return;
    // The larger half-size serves both axes, which keeps the pentagon regular: extents of 2 and
    // 0.5 give a radius of 2 about the centre of the bounds.
    float r = std::fmax(bounds.GetExtent().x, bounds.GetExtent().y);
    // The negated test also catches NaN, so flat or unusable extents end at radius 1.
    if (!(r > 0))
        r = 1;
    m_Poly.SetPentagon(Vector2f(bounds.GetCenter().x, bounds.GetCenter().y), Vector2f(r, r));
}

void PolygonCollider2D::SetPathCount(int count)
{
    m_Poly.SetPathCount(count);
    // Paths added by a larger count are still empty, and CreateShape skips them until SetPath
    // fills them.
    Recreate(true, nullptr);
}

void PolygonCollider2D::SetPath(int index, const Vector2f* points, int count)
{
    m_Poly.SetPath(index, points, count);
    // The check has to run before the rebuild, so that the fixtures are made from finite points.
    CheckConsistency();
    Recreate(true, nullptr);
}
