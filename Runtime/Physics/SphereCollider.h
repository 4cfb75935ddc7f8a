#pragma once
// A sphere collider: radius and centre in the object's local units; the kit radius is scaled by
// the largest world scale component and never below 0.00001.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
    CORVA_OBJECT_CLASS(SphereCollider, Collider, 135)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    SphereCollider(int memoryLabel, ObjectCreationMode mode);
    ~SphereCollider() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void ResetWithContext() override;

    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose) override;
    void TransformChanged(int changeMask) override;
    void SetPoseFromTransform() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetScaledRadius();

private:
    PhysicsKit::Pose GetWorldPose();
    void PushRadius();

    float m_Radius = 0.5f;
    Vector3f m_Center{0, 0, 0};
};
