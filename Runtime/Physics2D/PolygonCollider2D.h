#pragma once
// A polygon collider with its own outline, a regular pentagon of radius 1 by default.

#include "Runtime/Physics2D/PolygonColliderBase2D.h"

class PolygonCollider2D : public PolygonColliderBase2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(PolygonCollider2D, PolygonColliderBase2D, 60)

    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void ResetWithContext() override;
    const Polygon2D& GetPolygon() const override { return m_Poly; }
    // Edits the outline, then rebuilds with exit reporting.
    void SetPathCount(int count);
    void SetPath(int index, const Vector2f* points, int count);

private:
    Polygon2D m_Poly;
};
