#pragma once
// A collision shape made from a Mesh: a triangle-mesh shape or a convex hull. Unscaled, with the
// mesh unchanged since its cache was filled, the shape uses the mesh's own cached kit mesh
// (shared, never released here); otherwise a private kit mesh cooked from the scaled vertices,
// released with the shape. The collider is one of the mesh's users while its shape exists, so the
// mesh can tell it that it goes ("OnDidModifyMeshDelete").

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"

class Mesh;

class MeshCollider : public Collider
{
    CORVA_SERIALIZED_OBJECT_CLASS(MeshCollider, Collider, 64)

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    // Without a mesh of its own, the mesh collider takes the mesh filter's beside it (the filter
    // may have got its mesh only after the collider was added).
    void ResetWithContext() override;
    // The mesh-destroyed subscription.
    static void InitClass();

    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void ReCreate() override;
    void TransformChanged(int changeMask) override;
    Vector2f GetRaycastTexCoord(const Vector2f& barycentric, const Vector3f& point, int triangleIndex,
                                int uvSet) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the shape's kit mesh is the mesh cache's.
    bool UsesSharedKitMesh() const { return m_SharedKitMesh; }
    int GetMeshInUse() const { return m_MeshInUse; }
    void CreateShapeWithMesh(void* kitMesh, Rigidbody* ignore);

private:
    void* ShapeKitMesh() const;

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    bool m_SharedKitMesh = false;
    PPtr<Mesh> m_Mesh;
    int m_MeshInUse = 0;
    ListNode<Corva::Component> m_MeshUserNode;
};
