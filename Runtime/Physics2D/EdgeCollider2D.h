#pragma once
// A polyline in the collider's own space. Box2D 2.4's chains collide on one side only, so the
// line is built as one two-sided edge fixture per kept segment, which collides on both like the
// chain it stands for.

#include <vector>

#include "Runtime/Physics2D/Collider2D.h"

class EdgeCollider2D : public Collider2D
{
    CORVA_OBJECT_CLASS(EdgeCollider2D, Collider2D, 68)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // Squared distance at or below which a transformed point repeats the previous one.
    static constexpr float kWeldDistanceSquared = 5.0249997e-5f;

    EdgeCollider2D(int memoryLabel, ObjectCreationMode mode);
    ~EdgeCollider2D() override;

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void ResetWithContext() override;
    void CreateShape(const Rigidbody2D* ignore) override;

    const std::vector<Vector2f>& GetPoints() const { return m_Points; }
    // False and nothing changed for fewer than 2 points; else the points, rebuilt with exits.
    bool SetPoints(const Vector2f* points, int count);

private:
    std::vector<Vector2f> m_Points;
};
