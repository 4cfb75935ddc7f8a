#pragma once
// A rectangle of m_Size about m_Center in the collider's own space, one polygon fixture.

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(BoxCollider2D, Collider2D, 61)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void ResetWithContext() override;
    void CreateShape(const Rigidbody2D* ignore) override;

    Vector2f GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size);
    Vector2f GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    Vector2f m_Size{1, 1};
    Vector2f m_Center{0, 0};
};
