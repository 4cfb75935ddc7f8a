#pragma once
// The colliders whose outline is a Polygon2D: the enclosed area (odd winding, so holes work) is
// decomposed into convex pieces, one polygon fixture each.

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Polygon2D.h"

class PolygonColliderBase2D : public Collider2D
{
    CORVA_SERIALIZED_OBJECT_CLASS(PolygonColliderBase2D, Collider2D, 69)

    void CreateShape(const Rigidbody2D* ignore) override;
    virtual const Polygon2D& GetPolygon() const = 0;
};
