#pragma once
// The physics module other subsystems reach 3D physics through (IPhysics): body state, gravity,
// the capsule height of built-in primitives, a collider's material, physic material indices and
// terrain height fields (the kit's), and the kit meshes of the meshes' cooked-mesh caches.

#include "Runtime/Core/Modules/ModuleInterfaces.h"

class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) override;
    Vector3f GetGravity() override;
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override;
    void CapsuleColliderSetHeight(Object* collider, float height) override;
    int GetColliderMaterial(Object& collider) override;
    NxHeightField* CreateHeightField(const HeightFieldDesc& desc) override;
    void ReleaseHeightField(NxHeightField& heightField) override;
    void LoadHeightField(NxHeightField& heightField, const HeightFieldDesc& desc) override;
    int GetPhysicMaterialIndex(Object& material) override;
    void* ConvertCollisionToScripting(const CollisionRecord& record) override;
    int GetMeshColliderSharedMesh(Object& meshCollider) override;
    bool CookMeshToStream(Mesh* mesh, int kind, const Matrix4x4f& scale, int scaleType, void* stream) override;
    // Forwards to the skinned cloth unchanged (the third pointer is the renderer's extra output).
    void SetSkinnedClothVertices(Object& cloth, void* vertices, void* normals, void* tangents, int stride) override;

    // The mesh cache's kit meshes (CollisionMeshCooking.h); streams are MemoryStreams.
    void* CreateMeshFromStream(int kind, void* stream) override;
    void ReleaseTriangleMesh(void* mesh) override;
    void ReleaseConvexMesh(void* mesh) override;
    void* CreateMeshFromMesh(Mesh* mesh, int kind, const Matrix4x4f& transform, int flags) override;
    void* CookMeshToNewStream(Mesh* mesh, int kind) override;
    void ReleaseStream(void* stream) override;
};

namespace PhysicsKit
{
class HeightField;
}

// The scripting layer's conversion of a recorded collision (physics runs without one: then
// ConvertCollisionToScripting answers null).
using ScriptingCollisionConversion = void* (*)(const CollisionRecord& record);
void SetScriptingCollisionConversion(ScriptingCollisionConversion conversion);

// The kit's height field behind a handle that CreateHeightField gave.
PhysicsKit::HeightField* KitHeightField(NxHeightField* heightField);

static_assert(sizeof(IPhysics::RigidbodyState) == 52, "a rigid body's state is 52 bytes");
