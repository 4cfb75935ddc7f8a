#pragma once
// A sphere collider: radius and centre in the object's local units; the kit radius is scaled by
// the largest world scale component and never below 0.00001.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
    CORVA_CENTRED_COLLIDER_CLASS(SphereCollider, 135)

    AABB GetBounds() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    float GetScaledRadius();

private:
    PhysicsKit::Pose GetWorldPose();
    void PushRadius();

    float m_Radius = 0.5f;
    Vector3f m_Center{0, 0, 0};
};
