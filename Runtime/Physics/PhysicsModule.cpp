/*
 * Answers other subsystems' physics calls by turning loosely typed arguments into concrete physics
 * objects and passing the work to rigid bodies, colliders, the manager, the kit's SDK or the mesh
 * cooking functions. Engine objects arrive as plain Object references, so their class ID is tested
 * before a cast; one of the wrong class leads to no action or a zero result. Height field calls
 * fetch the SDK each time, as it can be null. The one piece of state here is the scripting
 * conversion, which must be set before collisions can be converted.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/SkinnedCloth.h"

#include "Platform/Physics/HeightField.h"
#include "Platform/Physics/SDK.h"
#include "Runtime/Core/Modules/HeightFieldDesc.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Classes derived from Rigidbody pass too; for others the answer is null, which callers must test
// before use.
Rigidbody* AsRigidbody(Object& object)
{
    return Object::IsDerivedFrom(object.GetClassID(), Rigidbody::ClassID) ? static_cast<Rigidbody*>(&object) : nullptr;
}
PhysicsKit::HeightFieldDesc KitHeightFieldDesc(const HeightFieldDesc& desc)
{
    // Only the samples pointer is copied, so the caller's array must stay alive through the kit
    // call. A description with format 2 keeps its rows and columns but goes out with null samples.
    PhysicsKit::HeightFieldDesc kit;
    kit.rows = desc.rows;
    kit.columns = desc.columns;
    kit.samples = desc.samples;
    kit.sampleStride = desc.sampleStride;
    kit.thickness = desc.thickness;
    kit.convexEdgeThreshold = desc.convexEdgeThreshold;
    kit.flags = desc.flags;
    // Format 1 is the only sample layout; anything else is no description the kit can read.
    if (desc.format != 1)
        kit.samples = nullptr;
    return kit;
}
} // namespace

PhysicsKit::HeightField* KitHeightField(NxHeightField* heightField)
{
    // The terrain's NxHeightField is the kit's height field under the name the terrain knows.
    return reinterpret_cast<PhysicsKit::HeightField*>(heightField);
}

NxHeightField* PhysicsModule::CreateHeightField(const HeightFieldDesc& desc)
{
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    // Without an SDK the caller gets null instead of a handle.
    if (!sdk)
        return nullptr;
    return reinterpret_cast<NxHeightField*>(sdk->createHeightField(KitHeightFieldDesc(desc)));
}

void PhysicsModule::ReleaseHeightField(NxHeightField& heightField)
{
    // A height field of an SDK that has gone is not in the current one's list and is left alone.
    if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
        sdk->releaseHeightField(*KitHeightField(&heightField));
}

void PhysicsModule::LoadHeightField(NxHeightField& heightField, const HeightFieldDesc& desc)
{
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    // The handle is checked against the current SDK before it is dereferenced, so a field left
    // from an SDK that has gone is skipped, not written through.
    if (sdk && sdk->ownsHeightField(KitHeightField(&heightField)))
        KitHeightField(&heightField)->loadFromDesc(KitHeightFieldDesc(desc));
}

int PhysicsModule::GetPhysicMaterialIndex(Object& material)
{
    if (!Object::IsDerivedFrom(material.GetClassID(), PhysicMaterial::ClassID))
        return 0;
    return static_cast<PhysicMaterial&>(material).GetMaterialIndex();
}

void PhysicsModule::SetRigidbodyState(Object& object, const RigidbodyState& state)
{
    if (Rigidbody* body = AsRigidbody(object))
    {
        body->SetPosition(state.position);
        body->SetRotation(state.rotation);
        body->SetVelocity(state.velocity);
        body->SetAngularVelocity(state.angularVelocity);
    }
}

// An object that is no rigid body leaves state untouched, so the caller should fill it beforehand
// if it reads it afterwards.
void PhysicsModule::GetRigidbodyState(Object& object, RigidbodyState& state)
{
    if (Rigidbody* body = AsRigidbody(object))
    {
        state.position = body->GetPosition();
        state.rotation = body->GetRotation();
        state.velocity = body->GetVelocity();
        state.angularVelocity = body->GetAngularVelocity();
    }
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Object& object)
{
    // Sound sources on a body move with it: their Doppler shift follows the body's velocity.
    if (Rigidbody* body = AsRigidbody(object))
        return body->GetVelocity();
    return Vector3f::zero;
}

Vector3f PhysicsModule::GetGravity()
{
    // The pointer form is used because there may be no manager; gravity is then zero, not the
    // manager's default of (0, -9.81, 0).
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager ? manager->GetGravity() : Vector3f(0, 0, 0);
}

void PhysicsModule::CapsuleColliderSetHeight(Object* collider, float height)
{
    if (collider && Object::IsDerivedFrom(collider->GetClassID(), CapsuleCollider::ClassID))
        static_cast<CapsuleCollider*>(collider)->SetHeight(height);
}

int PhysicsModule::GetColliderMaterial(Object& collider)
{
    if (!Object::IsDerivedFrom(collider.GetClassID(), Collider::ClassID))
        return 0;
    // The result is the material reference's instance ID, not a pointer; 0 also stands for an
    // object that is no collider.
    return static_cast<Collider&>(collider).GetMaterial().GetInstanceID();
}

namespace
{
// One conversion serves the whole process: setting another replaces it, and setting null turns
// conversion off.
ScriptingCollisionConversion g_CollisionConversion = nullptr;
}

void SetScriptingCollisionConversion(ScriptingCollisionConversion conversion)
{
    g_CollisionConversion = conversion;
}

void* PhysicsModule::ConvertCollisionToScripting(const CollisionRecord& record)
{
    return g_CollisionConversion ? g_CollisionConversion(record) : nullptr;
}

void* PhysicsModule::CreateMeshFromStream(int kind, void* stream)
{
    // The leading :: is needed: without it the name would find this member function instead of the
    // cooking function. Any kind other than kConvexMesh counts as a triangle mesh.
    return stream ? ::CreateMeshFromStream(kind == kConvexMesh, *static_cast<MemoryStream*>(stream)) : nullptr;
}

void PhysicsModule::ReleaseTriangleMesh(void* mesh)
{
    // The flag tells the kit mesh's type, which a void pointer no longer carries, so a mesh must
    // be released through the function matching the kind it was created with.
    ReleaseKitMesh(false, mesh);
}

void PhysicsModule::ReleaseConvexMesh(void* mesh)
{
    ReleaseKitMesh(true, mesh);
}

void* PhysicsModule::CreateMeshFromMesh(Mesh* mesh, int kind, const Matrix4x4f& transform, int flags)
{
    return mesh ? ::CreateMeshFromMesh(*mesh, kind == kConvexMesh, transform, flags) : nullptr;
}

void* PhysicsModule::CookMeshToNewStream(Mesh* mesh, int kind)
{
    return mesh ? ::CookMeshToNewStream(*mesh, kind == kConvexMesh) : nullptr;
}

void PhysicsModule::ReleaseStream(void* stream)
{
    // The type is restored first, since deleting through a void pointer could not run the stream's
    // destructor.
    DeleteObjectWithLabel(static_cast<MemoryStream*>(stream), kMemPhysics);
}

int PhysicsModule::GetMeshColliderSharedMesh(Object& meshCollider)
{
    if (!Object::IsDerivedFrom(meshCollider.GetClassID(), MeshCollider::ClassID))
        return 0;
    return static_cast<MeshCollider&>(meshCollider).GetSharedMesh().GetInstanceID();
}

bool PhysicsModule::CookMeshToStream(Mesh* mesh, int kind, const Matrix4x4f& scale, int scaleType, void* stream)
{
    // A null mesh or stream gives false before either is dereferenced; otherwise the cooking's own
    // result decides.
    return mesh && stream && ::CookMeshToStream(*mesh, kind == kConvexMesh, scale, scaleType,
                                                *static_cast<MemoryStream*>(stream));
}

void PhysicsModule::SetSkinnedClothVertices(Object& cloth, void* vertices, void* normals, void* tangents, int stride)
{
    // The class ID must match exactly here, unlike the IsDerivedFrom tests above, so a class
    // derived from SkinnedCloth would be ignored.
    if (cloth.GetClassID() == Corva::SkinnedCloth::ClassID)
        static_cast<Corva::SkinnedCloth&>(cloth).SetVertices(vertices, normals, tangents, stride);
}
