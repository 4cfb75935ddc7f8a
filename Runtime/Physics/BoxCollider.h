#pragma once
// A box collider: size and centre in the object's local units; the kit box gets the half extents
// scaled by the transform's world scale.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

class BoxCollider : public Collider
{
    CORVA_OBJECT_CLASS(BoxCollider, Collider, 65)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    BoxCollider(int memoryLabel, ObjectCreationMode mode);
    ~BoxCollider() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void ResetWithContext() override;

    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose) override;
    void TransformChanged(int changeMask) override;
    void SetPoseFromTransform() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // |scale * size * 0.5| per axis.
    Vector3f GetScaledHalfExtents();

private:
    PhysicsKit::Pose GetWorldPose();
    void PushSize();

    Vector3f m_Center{0, 0, 0};
    Vector3f m_Size{0, 0, 0};
};
