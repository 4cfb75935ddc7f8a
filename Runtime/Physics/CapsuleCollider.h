#pragma once
// A capsule collider: radius, full height (caps included), axis (0 X, 1 Y, 2 Z) and centre in the
// object's local units. The world scale's Y scales the height and the larger of X and Z the
// radius, whatever the axis; the axis only turns the kit capsule, whose own axis is its Y.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

class CapsuleCollider : public Collider
{
    CORVA_CENTRED_COLLIDER_CLASS(CapsuleCollider, 136)

    AABB GetBounds() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetDirection(int direction);
    int GetDirection() const { return m_Direction; }
    float GetScaledRadius();
    // The cylinder part between the cap centres.
    float GetScaledHeight();
    PhysicsKit::Pose GetWorldPose();

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int m_Direction = 1;
    Vector3f m_Center{0, 0, 0};
};
