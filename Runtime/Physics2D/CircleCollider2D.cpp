/*
 * Builds a circle as a single Box2D fixture. The radius is clamped whenever it is read, set or
 * scaled, and a centre that is not finite falls back to the origin. The setters rebuild through
 * Recreate, which calls CreateShape; the centre then goes through the body-space matrix, while the
 * radius is scaled separately.
 */
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(CircleCollider2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(CircleCollider2D)

namespace
{
// Keeps the radius between 0.0001 and 1000000, so zero and negative values become 0.0001.
float ClampRadius(float radius)
{
    // NaN fails the first comparison and ends at the upper bound.
    if (radius < 0.0001f)
        return 0.0001f;
    return std::fmin(radius, 1000000.0f);
}
} // namespace

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center", 0x200000);
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void CircleCollider2D::ClampFields()
{
    m_Radius = ClampRadius(m_Radius);
    if (!std::isfinite(m_Center.x) || !std::isfinite(m_Center.y))
        m_Center = Vector2f(0, 0);
}

void CircleCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = 0.5f;
    m_Center = Vector2f(0, 0);
}

void CircleCollider2D::ResetWithContext()
{
    ResetToDefaults();
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (!gameObject || !CalculateObjectLocalBounds(*gameObject, bounds))
        return;
    // The larger half extent is used: (0.5, 2) gives a radius of 2, which covers the longer side
    // and overhangs the shorter one.
    m_Radius = ClampRadius(std::fmax(bounds.GetExtent().x, bounds.GetExtent().y));
    m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
    CheckConsistency();
}

void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = ClampRadius(radius);
    Recreate(true, nullptr);
}

void CircleCollider2D::SetCenter(const Vector2f& center)
{
    m_Center = center;
    CheckConsistency();
    Recreate(true, nullptr);
}

void CircleCollider2D::CreateShape(const Rigidbody2D* ignore)
{
    if (!IsActiveAndEnabled())
        return;
    Matrix4x4f matrix;
    b2Body* body = GetBodyAndLocalMatrix(ignore, matrix);
    const Vector3f centre = matrix.MultiplyPoint3(Vector3f(m_Center.x, m_Center.y, 0));
    const Vector3f scale = GetGameObject()->GetTransform()->GetLossyScale();
    // A circle can't become an ellipse, so the larger absolute scale wins: radius 0.5 under (-2,
    // 1) gives 1. Clamping again after scaling turns a zero scale into 0.0001.
    const float radius = ClampRadius(m_Radius * std::fmax(std::fabs(scale.x), std::fabs(scale.y)));
    // A stored centre is finite, but the matrix can still make it overflow; such a circle gets no
    // fixture.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return;
    b2CircleShape shape;
    shape.m_radius = radius;
    shape.m_p.Set(centre.x, centre.y);
    b2FixtureDef def;
    def.shape = &shape;
    CreateFixtures(def, body, {});
}
