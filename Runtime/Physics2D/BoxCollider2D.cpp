/*
 * Builds a rectangle as a single four-cornered Box2D polygon. Size and centre are clamped on
 * reading and in the setters, which then rebuild the fixture through Recreate; that calls back
 * into CreateShape. The corners are transformed into the space of the body that will carry them,
 * and CreateFixtures in the base class adds material, trigger flag and ownership.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(BoxCollider2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(BoxCollider2D)

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Size, "m_Size", 0x200000);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void BoxCollider2D::ClampFields()
{
    // Tested before the floor because fmax drops a NaN and would hide it. One bad component resets
    // both to 1, while a finite (-2, 3) becomes (0.0001, 3).
    if (!std::isfinite(m_Size.x) || !std::isfinite(m_Size.y))
        m_Size = Vector2f(1, 1);
    else
        m_Size = Vector2f(std::fmax(m_Size.x, 0.0001f), std::fmax(m_Size.y, 0.0001f));
    if (!std::isfinite(m_Center.x) || !std::isfinite(m_Center.y))
        m_Center = Vector2f(0, 0);
}

void BoxCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Size = Vector2f(1, 1);
    m_Center = Vector2f(0, 0);
}

void BoxCollider2D::ResetWithContext()
{
    ResetToDefaults();
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (!gameObject || !CalculateObjectLocalBounds(*gameObject, bounds))
        return;
    // Extents are half sizes, so (0.5, 1) gives a size of (1, 2). The check below raises a flat
    // side to 0.0001.
    m_Size = Vector2f(2 * bounds.GetExtent().x, 2 * bounds.GetExtent().y);
    m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
    CheckConsistency();
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    m_Size = size;
    CheckConsistency();
    Recreate(true, nullptr);
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    m_Center = center;
    CheckConsistency();
    Recreate(true, nullptr);
}

void BoxCollider2D::CreateShape(const Rigidbody2D* ignore)
{
    if (!IsActiveAndEnabled())
        return;
    Matrix4x4f matrix;
    b2Body* body = GetBodyAndLocalMatrix(ignore, matrix);
    const float hw = m_Size.x / 2, hh = m_Size.y / 2;
    // Counter-clockwise from the lower left. Transforming each corner on its own keeps rotation,
    // scale and skew, so the result may be a parallelogram.
    const Vector2f corners[4] = {Vector2f(m_Center.x - hw, m_Center.y - hh), Vector2f(m_Center.x + hw, m_Center.y - hh),
                                 Vector2f(m_Center.x + hw, m_Center.y + hh), Vector2f(m_Center.x - hw, m_Center.y + hh)};
    Vector2f points[4];
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        Vector3f p = matrix.MultiplyPoint3(Vector3f(corners[i].x, corners[i].y, 0));
        points[i] = Vector2f(p.x, p.y);
        vertices[i].Set(p.x, p.y);
    }
    // Checked before Set, which asserts when the points collapse to fewer than three distinct
    // ones. A rejected box simply has no fixture.
    if (!IsValidPolygon2D(points, 4))
        return;
    b2PolygonShape shape;
    shape.Set(vertices, 4);
    shape.m_radius = GetPhysics2DPolygonRadius();
    b2FixtureDef def;
    def.shape = &shape;
    // The empty list means def.shape is used. Box2D clones the shape, so a local variable is
    // enough.
    CreateFixtures(def, body, {});
}
