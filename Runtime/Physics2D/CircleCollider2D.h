#pragma once
// A circle of m_Radius about m_Center, its radius scaled by the larger of the transform's x and
// y scales; one circle fixture.

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(CircleCollider2D, Collider2D, 58)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void ResetWithContext() override;
    void CreateShape(const Rigidbody2D* ignore) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    Vector2f GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    float m_Radius = 0.5f;
    Vector2f m_Center{0, 0};
};
