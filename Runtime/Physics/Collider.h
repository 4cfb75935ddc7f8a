#pragma once
// The abstract component that gives a game object one collision shape in the main scene. The
// shape joins the actor of the first active rigid body on the object or up its parents, or a
// static actor of the collider's own. The kinds (box, sphere, capsule, ...) fill a shape
// descriptor and call FinalizeCreate; the base does flags, group, material, pose and lifetime.

#include "Platform/Physics/PhysicsKitTypes.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Physics/RaycastHit.h"

class PhysicMaterial;
class Rigidbody;
class Transform;

namespace PhysicsKit
{
class Shape;
class CCDSkeleton;
} // namespace PhysicsKit

class Collider : public Corva::Component
{
    CORVA_OBJECT_CLASS(Collider, Corva::Component, 56)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // Set by the collider itself when a property (centre, direction) moved the shape.
    static constexpr int kPropertyChanged = int(0x80000000u);

    Collider(int memoryLabel, ObjectCreationMode mode);
    ~Collider() override;

    void OnAfterLoad(int mode) override;
    void SetSupportedMessageMask(int mask) override;
    void Deactivate(int operation) override;

    // Message subscriptions of every collider class.
    static void InitClass();

    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual AABB GetBounds();
    virtual void Create(Rigidbody* ignore) {}
    virtual void ScaleChanged() {}
    virtual void Cleanup();
    virtual void ReCreate();
    // The shape's pose relative to the body's transform (scale ignored); false, with the error
    // logged, when it is not finite.
    virtual bool ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose);
    virtual void TransformChanged(int changeMask);
    virtual void SetPoseFromTransform();
    virtual PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) { return nullptr; }
    // The texture coordinate at a ray hit on this collider; the kinds without one answer (0, 0).
    virtual Vector2f GetRaycastTexCoord(const Vector2f& barycentric, const Vector3f& point, int triangleIndex,
                                        int uvSet)
    {
        return Vector2f(0, 0);
    }

    void FinalizeCreate(PhysicsKit::ShapeDesc& desc, bool setMaterial, Rigidbody* ignore);
    Rigidbody* FindRigidbody(Rigidbody* ignore);
    Rigidbody* GetRigidbody() const;
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    UInt16 GetMaterialIndex() const;
    void SetMaterial(PPtr<PhysicMaterial> material);
    PhysicsKit::Shape* CreateIfNeeded();
    void CreateWithBody(Rigidbody* ignore);
    void UpdateBodyMass();
    void RefreshCCDSkeleton();
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit);
    void ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance);

    PhysicsKit::Shape* GetShape() const { return m_Shape; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    bool GetEnabled() const { return m_Enabled; }
    void OnLayersChanged();
    void ForceRecreate();
    // The actor group of a static actor on a game object with these supported messages: 2 with
    // collision-stay receivers, else 1 with enter/exit receivers, else 0.
    static int ActorGroupForMask(int mask);

protected:
    // The shared part of the kinds' transform reaction: the shape follows the transform.
    void FollowTransform(int changeMask);
    // The shape placed from the transforms: at its pose relative to the body on the body's actor,
    // else at its world pose; then scaled where the change says so. The body's mass is updated
    // where the body is on another game object or the change has a bit of massChanges (never
    // where massChanges is 0).
    void PlaceShape(int changeMask, int massChanges);
    // A centred kind's new centre: stored where it differs, and the shape, where there is one,
    // moved with the transform change of changeMask.
    void MoveCentre(Vector3f& stored, const Vector3f& centre, int changeMask);
    Transform* GetTransform() const;
    // The world pose relative to the body transform (its scale ignored); false, with the error
    // logged, when the result is not finite.
    bool PoseRelativeToBody(const PhysicsKit::Pose& world, Transform& bodyTransform, PhysicsKit::Pose& pose);
    // The transform's world rotation at its transform of the local point: a centred kind's pose.
    static PhysicsKit::Pose CentredPose(Transform& transform, const Vector3f& centre);

    PPtr<PhysicMaterial> m_Material;
    PhysicsKit::Shape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
};

// The members of a collider whose kit shape hangs at a centre point (box, sphere, capsule, ray,
// wheel): its class record, the object life it overrides, how it builds, places and scales its
// shape, and the centre. Each such class declares m_Center itself, after what it adds.
#define CORVA_CENTRED_COLLIDER_CLASS(Class, classID)                                                      \
    CORVA_SERIALIZED_OBJECT_CLASS(Class, Collider, classID)                                               \
    void OnAfterLoad(int mode) override;                                                                  \
    void ResetToDefaults() override;                                                                      \
    void ResetWithContext() override;                                                                     \
    void Create(Rigidbody* ignore) override;                                                              \
    void ScaleChanged() override;                                                                         \
    bool ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose) \
        override;                                                                                         \
    void TransformChanged(int changeMask) override;                                                       \
    void SetPoseFromTransform() override;                                                                 \
    void SetCenter(const Vector3f& center);                                                               \
    const Vector3f& GetCenter() const { return m_Center; }

// Builds a closed-mesh skeleton in the kit; null without an SDK.
PhysicsKit::CCDSkeleton* CreateSkeleton(const PhysicsKit::Vec3* points, int pointCount, const UInt32* triangles,
                                        int triangleCount);
