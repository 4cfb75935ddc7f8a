#pragma once
// A box collider: size and centre in the object's local units; the kit box gets the half extents
// scaled by the transform's world scale.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

class BoxCollider : public Collider
{
    CORVA_CENTRED_COLLIDER_CLASS(BoxCollider, 65)

    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    // |scale * size * 0.5| per axis.
    Vector3f GetScaledHalfExtents();

private:
    PhysicsKit::Pose GetWorldPose();
    void PushSize();

    Vector3f m_Center{0, 0, 0};
    Vector3f m_Size{0, 0, 0};
};
