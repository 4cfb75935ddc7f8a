#pragma once
// A collider like a short ray pointing down from a centre point: a very thin kit capsule (the
// kit's swept-shape flag raised and stored) hanging from m_Center along the object's -y axis by
// m_Length. It adds no mass to a body.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

class RaycastCollider : public Collider
{
    CORVA_CENTRED_COLLIDER_CLASS(RaycastCollider, 140)

    void SetLength(float length);
    float GetLength() const { return m_Length; }
    // max(1e-5, |length x lossy scale y|); a length that is not a number stays one, for the kit's
    // descriptor test to refuse.
    float GetScaledLength();
    // The capsule's world pose: the middle of the ray, its axis along the object's -y.
    PhysicsKit::Pose GetWorldPose();

private:
    void PushCenter();
    void PushLength();

    Vector3f m_Center{0, 0, 0};
    float m_Length = 1;
};
