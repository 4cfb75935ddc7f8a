/*
 * Builds a kit shape from a Mesh, either on the mesh's own cooked data or on a private copy cooked
 * for the object's scale. Create starts by undoing any earlier shape through Cleanup, and most
 * setting changes go through it. m_SharedKitMesh records who owns the cooked data: a private copy
 * must be released by this collider, after the shape that uses it. m_MeshInUse remembers which
 * mesh Create last worked from, so a changed reference can be noticed later.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(MeshCollider, false)

namespace
{
void MeshDeletedHandler(Object* receiver, int, MessageData&)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}
} // namespace

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // A transfer that only remaps references has no use for the two flags, so it visits just
    // m_Mesh.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
        transfer.Transfer(m_Convex, "m_Convex");
        transfer.Align();
    }
    transfer.Transfer(m_Mesh, "m_Mesh");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void MeshCollider::InitClass()
{
    RegisterMessageCallback(ClassID, kOnDidModifyMeshDelete, &MeshDeletedHandler, 0);
}

MeshCollider::MeshCollider(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode), m_MeshUserNode(this)
{
}

MeshCollider::~MeshCollider()
{
    // The private kit mesh has to be released here, since a base destructor no longer reaches this
    // class's Cleanup.
    Cleanup();
    m_MeshUserNode.RemoveFromList();
}

// The kind is read from the live shape and not from m_Convex, which SetConvex or loading may
// already have changed.
void* MeshCollider::ShapeKitMesh() const
{
    if (!m_Shape)
        return nullptr;
    const PhysicsKit::ShapeDesc& desc = m_Shape->GetDesc();
    return desc.type == PhysicsKit::kShapeConvex ? static_cast<void*>(desc.convexMesh)
                                                 : static_cast<void*>(desc.triangleMesh);
}

void MeshCollider::Create(Rigidbody* ignore)
{
    // This must come before m_SharedKitMesh is set below, because Cleanup reads the old value to
    // decide whether to release the old mesh.
    if (m_Shape)
        Cleanup();
    Mesh* mesh = m_Mesh.Resolve();
    if (!mesh)
    {
        m_MeshInUse = 0;
        return;
    }
    // Recorded even if the mesh turns out empty or cooking fails, so SetSharedMesh with the same
    // mesh does not try again.
    m_MeshInUse = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetTotalIndexCount() == 0)
        return;
    Transform* transform = GetTransform();
    Matrix4x4f scale;
    scale.SetIdentity();
    const int scaleType = transform ? transform->CalculateScaleMatrix(scale) : 0;
    void* kitMesh = nullptr;
    // The mesh's own cooked data serves only an object whose scale type is 0, and only while that
    // data is not dirty. Anything else needs a private cooking with the scale applied.
    if (scaleType == 0 && !mesh->GetCollisionMesh().IsDirty())
    {
        m_SharedKitMesh = true;
        kitMesh = m_Convex ? mesh->GetCollisionConvexMesh() : mesh->GetCollisionTriangleMesh();
    }
    else
    {
        m_SharedKitMesh = false;
        kitMesh = CreateMeshFromMesh(*mesh, m_Convex, scale, scaleType);
    }
    if (!kitMesh)
        return;
    mesh->AddObjectUser(m_MeshUserNode);
    CreateShapeWithMesh(kitMesh, ignore);
    // A private mesh that no shape took would be lost.
    if (!m_Shape && !m_SharedKitMesh)
        ReleaseKitMesh(m_Convex, kitMesh);
}

// kitMesh must be of the kind m_Convex names, as the cast relies on it.
void MeshCollider::CreateShapeWithMesh(void* kitMesh, Rigidbody* ignore)
{
    if (!kitMesh)
        return;
    PhysicsKit::ShapeDesc desc;
    if (m_Convex)
    {
        desc.type = PhysicsKit::kShapeConvex;
        desc.convexMesh = static_cast<PhysicsKit::ConvexMesh*>(kitMesh);
    }
    else
    {
        desc.type = PhysicsKit::kShapeTriangleMesh;
        desc.triangleMesh = static_cast<PhysicsKit::TriangleMesh*>(kitMesh);
    }
    desc.meshFlags = m_SmoothSphereCollisions ? uint32_t(PhysicsKit::kMeshSmoothSphereCollisions) : 0u;
    FinalizeCreate(desc, true, ignore);
}

void MeshCollider::Cleanup()
{
    m_MeshUserNode.RemoveFromList();
    if (!m_Shape)
        return;
    const bool convex = m_Shape->GetDesc().type == PhysicsKit::kShapeConvex;
    // Kind and pointer are taken while the shape still exists; the mesh is released only once the
    // shape is gone.
    void* kitMesh = ShapeKitMesh();
    Collider::Cleanup();
    if (!m_SharedKitMesh)
        ReleaseKitMesh(convex, kitMesh);
}

void MeshCollider::ReCreate()
{
    if (!m_Shape)
        return;
    void* kitMesh = ShapeKitMesh();
    // Calling the base Cleanup directly drops the shape but keeps the kit mesh and the entry in
    // the mesh's user list, so nothing is cooked again.
    Collider::Cleanup();
    CreateShapeWithMesh(kitMesh, nullptr);
}

void MeshCollider::ScaleChanged()
{
    // A new scale needs a new cooking.
    Create(nullptr);
}

void MeshCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (!m_Shape)
    {
        Corva::GameObject* gameObject = GetGameObject();
        // While an active, enabled collider has no shape, each transform change tries again to
        // make one.
        if (gameObject && gameObject->IsActiveInHierarchy() && m_Enabled)
            Create(nullptr);
        return;
    }
    PlaceShape(changeMask, kScaleChanged);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // The comparison is with the mesh last built from, not with m_Mesh. OnAfterLoad can therefore
    // pass m_Mesh itself and still have a newly loaded reference noticed.
    if (mesh.GetInstanceID() == m_MeshInUse)
        return;
    m_Mesh = mesh;
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    if (m_Shape)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape)
        Create(nullptr);
}

void MeshCollider::OnAfterLoad(int mode)
{
    // Loading writes the fields directly, so they are compared here with what the live shape was
    // built with. Create may leave no shape, hence the second test of m_Shape.
    if (m_Shape && (m_Shape->GetDesc().type == PhysicsKit::kShapeConvex) != m_Convex)
        Create(nullptr);
    if (m_Shape)
    {
        const bool smooth = (m_Shape->GetDesc().meshFlags & PhysicsKit::kMeshSmoothSphereCollisions) != 0;
        if (smooth != m_SmoothSphereCollisions)
            Create(nullptr);
        SetSharedMesh(m_Mesh);
    }
    Super::OnAfterLoad(mode);
}

void MeshCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    Corva::GameObject* gameObject = GetGameObject();
    // A mesh that still resolves is kept; otherwise the one from the object's MeshFilter is taken.
    if (gameObject && !m_Mesh.Resolve())
    {
        if (auto* filter = static_cast<MeshFilter*>(gameObject->GetComponentDerivedFrom(MeshFilter::ClassID)))
        {
            PPtr<Mesh> before = m_Mesh;
            m_Mesh = filter->GetSharedMesh();
            if (m_Mesh.GetInstanceID() != before.GetInstanceID() && gameObject->IsActiveInHierarchy())
                Create(nullptr);
        }
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::ResetWithContext()
{
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject || m_Mesh.Resolve())
        return;
    if (auto* filter = static_cast<MeshFilter*>(gameObject->GetComponentDerivedFrom(MeshFilter::ClassID)))
        SetSharedMesh(filter->GetSharedMesh());
}

// Blends the texture coordinates of the hit triangle's three corners. A missing or unreadable
// mesh, an index out of range or a missing first set gives (0, 0).
Vector2f MeshCollider::GetRaycastTexCoord(const Vector2f& barycentric, const Vector3f&, int triangleIndex, int uvSet)
{
    Mesh* mesh = m_Mesh.Resolve();
    if (!mesh || triangleIndex < 0 || !mesh->GetIsReadable())
        return Vector2f(0, 0);
    const UInt32 channels = mesh->GetAvailableChannels();
    const bool first = (channels & (1u << kShaderChannelTexCoord0)) != 0;
    const bool second = (channels & (1u << kShaderChannelTexCoord1)) != 0;
    // The second set only when asked for and present; otherwise the first, and without a first
    // set there is nothing to interpolate.
    const int set = uvSet == 1 && second ? 1 : 0;
    if (set == 0 && !first)
        return Vector2f(0, 0);
    MeshIndexList triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    // Hits report the mesh's own triangle (the kit's copy of a lone triangle is mapped back where
    // the hit is converted), so an index past the mesh's triangles names none of them.
    const size_t t = size_t(triangleIndex);
    if (t >= triangles.size() / 3)
        return Vector2f(0, 0);
    dynamic_array<Vector2f> uvs(kMemTempAlloc);
    uvs.resize_uninitialized(mesh->GetVertexCount());
    mesh->ExtractUVArray(set, uvs.data());
    // Each triangle takes three consecutive indices, so triangle 2 uses entries 6, 7 and 8.
    const UInt32 i0 = triangles[t * 3], i1 = triangles[t * 3 + 1], i2 = triangles[t * 3 + 2];
    if (i0 >= uvs.size() || i1 >= uvs.size() || i2 >= uvs.size())
        return Vector2f(0, 0);
    const float u = barycentric.x, v = barycentric.y;
    // The three weights add up to 1: u 0.25 and v 0.5 weigh the corners 0.25, 0.25 and 0.5.
    return uvs[i0] * (1 - u - v) + uvs[i1] * u + uvs[i2] * v;
}
