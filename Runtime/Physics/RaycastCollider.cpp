/*
 * Keeps a thin capsule shape in line with a centre, a length and the object's transform. Setters
 * and loading change the fields and push them to the shape if one exists; otherwise the values
 * wait until Create reads them. Length reaches the shape as a scaled height, while the centre acts
 * only through the pose, which GetWorldPose works out afresh each time from the transform.
 */
#include "Runtime/Physics/RaycastCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(RaycastCollider, false)

namespace
{
// Keeps the capsule's height above zero when the length or the y scale is 0.
constexpr float kMinimumLength = 0.00001f;
// A half turn about the local x axis, with the float cosine of 90 degrees.
constexpr PhysicsKit::Quat kDown{1, 0, 0, -4.371139e-08f};
} // namespace

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Neither field refers to another object, so a pass that only remaps references has nothing to
    // do here.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", 0x800 | 0x200000);
    transfer.Transfer(m_Length, "m_Length", 0x800);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

RaycastCollider::RaycastCollider(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode)
{
}

RaycastCollider::~RaycastCollider()
{
    Cleanup();
}

// Writes the fields directly and leaves an existing shape as it is, unlike ResetWithContext, which
// goes through the setters.
void RaycastCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Length = 1;
    m_Center = Vector3f(0, 0, 0);
}

void RaycastCollider::ResetWithContext()
{
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
    {
        // The ray starts at the centre of the object's bounds and is as long as their y extent.
        SetLength(bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
        return;
    }
    SetLength(1);
    SetCenter(Vector3f(0, 0, 0));
}

float RaycastCollider::GetScaledLength()
{
    Transform* transform = GetTransform();
    const float scale = transform ? transform->GetLossyScale().y : 1.0f;
    const float length = std::fabs(m_Length * scale);
    // NaN needs its own branch, since std::max would answer the minimum for it and hide the bad
    // value. Otherwise the sign is dropped: length 1 at scale -2 gives 2.
    return std::isnan(length) ? length : std::max(kMinimumLength, length);
}

PhysicsKit::Pose RaycastCollider::GetWorldPose()
{
    Transform* transform = GetTransform();
    if (!transform)
        return PhysicsKit::Pose{};
    // Half the length below the centre, in local space: centre y 1 and length 2 give middle y 0.
    // The unscaled length is right here, because TransformPoint applies the scale.
    const Vector3f middle(m_Center.x, m_Center.y - 0.5f * m_Length, m_Center.z);
    return PhysicsKit::Pose{PhysicsKit::Multiply(ToKit(transform->GetRotation()), kDown),
                            ToKit(transform->TransformPoint(middle))};
}

void RaycastCollider::Create(Rigidbody* ignore)
{
    // An existing shape is removed first, so calling Create again rebuilds the shape instead of
    // adding a second one.
    if (m_Shape)
        Cleanup();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeCapsule;
    desc.radius = m_IsTrigger ? 0.00001f : 0.05f;
    desc.height = GetScaledLength();
    desc.capsuleFlags = 1;
    FinalizeCreate(desc, true, ignore);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape)
        m_Shape->setHeight(GetScaledLength());
}

bool RaycastCollider::ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose)
{
    return PoseRelativeToBody(GetWorldPose(), bodyTransform, pose);
}

void RaycastCollider::SetPoseFromTransform()
{
    if (!m_Shape)
        return;
    PhysicsKit::Pose pose = GetWorldPose();
    // The pose goes to the actor that holds the shape, so the whole actor moves and not just this
    // shape.
    m_Shape->getActor().setGlobalPosition(pose.position);
    m_Shape->getActor().setGlobalOrientationQuat(pose.rotation);
}

void RaycastCollider::TransformChanged(int changeMask)
{
    if (!m_Shape)
        return;
    // A move of this kind leaves its body's mass as it was.
    PlaceShape(changeMask, 0);
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    // The field must be stored before the push, because the pose is computed from m_Center.
    m_Center = center;
    PushCenter();
}

void RaycastCollider::SetLength(float length)
{
    if (length == m_Length)
        return;
    m_Length = length;
    PushLength();
}

void RaycastCollider::PushCenter()
{
    if (m_Shape)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void RaycastCollider::PushLength()
{
    if (!m_Shape)
        return;
    // The height is set on the shape itself, since placing it again changes only its pose.
    m_Shape->setHeight(GetScaledLength());
    // The capsule hangs from the centre by half its length: a new length moves it too, or the
    // ray's top would leave the centre.
    TransformChanged(kPositionChanged | kRotationChanged);
}

// Loading writes the fields without the setters, so a shape that already exists would keep its old
// height and place. Without a shape both pushes do nothing.
void RaycastCollider::OnAfterLoad(int mode)
{
    // The loaded values reach an existing shape: length, then centre.
    PushLength();
    PushCenter();
    Super::OnAfterLoad(mode);
}
