/*
 * Keeps a box shape of the physics kit in step with a component's size, its centre and the scale
 * and pose of its transform. Size and scale meet in GetScaledHalfExtents, which feeds the shape's
 * dimensions; the centre and the transform make up its pose. The component's values stand on their
 * own while there is no shape, and Create reads them when one is made.
 */
#include "Runtime/Physics/BoxCollider.h"

#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(BoxCollider, false)

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // A size and a centre hold no object references, so a pass that remaps those is done after the
    // base class.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Size, "m_Size", 0x800 | 0x200000);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

BoxCollider::BoxCollider(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode)
{
}

BoxCollider::~BoxCollider()
{
    Cleanup();
}

void BoxCollider::ResetToDefaults()
{
    // The fields are written without the setters, so this function itself pushes nothing to an
    // existing shape.
    Super::ResetToDefaults();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
}

void BoxCollider::ResetWithContext()
{
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
    {
        // The extent is half the box, so it is doubled: an extent of (1, 2, 3) gives a size of (2,
        // 4, 6). Without an object or bounds the box falls back to a unit cube.
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetSize(Vector3f(1, 1, 1));
    SetCenter(Vector3f(0, 0, 0));
}

Vector3f BoxCollider::GetScaledHalfExtents()
{
    Transform* transform = GetTransform();
    Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    // A mirrored transform has a negative scale, but half extents must not be negative: scale -2
    // with size 3 gives 3.
    return Vector3f(std::fabs(s.x * m_Size.x * 0.5f), std::fabs(s.y * m_Size.y * 0.5f),
                    std::fabs(s.z * m_Size.z * 0.5f));
}

PhysicsKit::Pose BoxCollider::GetWorldPose()
{
    Transform* transform = GetTransform();
    return transform ? CentredPose(*transform, m_Center) : PhysicsKit::Pose{};
}

void BoxCollider::Create(Rigidbody* ignore)
{
    // The old shape is released first, so that the component holds one shape at a time.
    if (m_Shape)
        Cleanup();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeBox;
    desc.halfExtents = ToKit(GetScaledHalfExtents());
    FinalizeCreate(desc, true, ignore);
}

void BoxCollider::ScaleChanged()
{
    if (!m_Shape)
        return;
    m_Shape->setDimensions(ToKit(GetScaledHalfExtents()));
    RefreshCCDSkeleton();
}

bool BoxCollider::ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose)
{
    return PoseRelativeToBody(CentredPose(colliderTransform, m_Center), bodyTransform, pose);
}

void BoxCollider::TransformChanged(int changeMask)
{
    FollowTransform(changeMask);
}

void BoxCollider::SetPoseFromTransform()
{
    if (m_Shape)
        m_Shape->setGlobalPose(GetWorldPose());
}

void BoxCollider::SetSize(const Vector3f& size)
{
    // An unchanged size returns here and spares the mass and skeleton updates.
    if (size == m_Size)
        return;
    m_Size = size;
    PushSize();
}

void BoxCollider::PushSize()
{
    if (!m_Shape)
        return;
    m_Shape->setDimensions(ToKit(GetScaledHalfExtents()));
    UpdateBodyMass();
    // The skeleton is built from the scaled half extents, so it is stale once the dimensions
    // change.
    RefreshCCDSkeleton();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    MoveCentre(m_Center, center, kPositionChanged | kRotationChanged | kPropertyChanged);
}

void BoxCollider::OnAfterLoad(int mode)
{
    // Without a shape there is nothing to push; the loaded values wait in the fields for Create.
    if (m_Shape)
    {
        // The loaded values reach the existing shape as the setters would pass them on.
        PushSize();
        TransformChanged(kPositionChanged | kRotationChanged | kPropertyChanged);
    }
    Super::OnAfterLoad(mode);
}

PhysicsKit::CCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    Vector3f h = GetScaledHalfExtents() * scale;
    PhysicsKit::Vec3 points[8];
    for (int i = 0; i < 8; ++i)
    {
        // The index encodes the corner: below 4 is +x, bit 1 set is +y, bit 0 set is +z. Corner 5
        // is therefore (-x, -y, +z).
        float x = i < 4 ? h.x : -h.x;
        float y = (i == 2 || i == 3 || i == 6 || i == 7) ? h.y : -h.y;
        float z = (i & 1) ? h.z : -h.z;
        points[i] = PhysicsKit::Vec3{x, y, z};
    }
    // Two triangles per face, indexing the corners as numbered above; 0, 1, 3 and 0, 3, 2 make the
    // +x face. Changing the corner order means changing this table too.
    static const UInt32 triangles[] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                       4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return CreateSkeleton(points, 8, triangles, 12);
}
