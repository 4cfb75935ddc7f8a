/*
 * Keeps a kit sphere in step with a local radius, a local centre and the transform.
 * GetScaledRadius supplies the radius for creation, scale changes, radius changes, bounds and the
 * CCD skeleton, so they agree on one size. SetRadius stores the value and lets PushRadius update a
 * live shape; without a shape the value waits for Create. Loading writes the fields directly, so
 * OnAfterLoad pushes them to a shape that already exists.
 */
#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(SphereCollider, false)

namespace
{
// The float 1e-5 (0x3727C5AC): no kit sphere or capsule is thinner.
constexpr float kMinimumDimension = 0.00001f;

// The lower bound, except that a value that is not a number stays one, so that the shape's
// descriptor test refuses it instead of the kit getting a tiny shape.
float AtLeastMinimum(float value)
{
    // std::max returns its first argument when the comparison is false, as it is for NaN, so
    // without the test a NaN would come out as 0.00001.
    return std::isnan(value) ? value : std::max(kMinimumDimension, value);
}
} // namespace

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

SphereCollider::SphereCollider(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode)
{
}

SphereCollider::~SphereCollider()
{
    Cleanup();
}

void SphereCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::ResetWithContext()
{
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
    {
        // The extents are half sizes, so the largest one reaches the farthest face: (1, 2, 0.5)
        // gives a radius of 2. Corners of the box can lie outside the sphere. The setters are used
        // so that a live shape follows.
        const Vector3f& e = bounds.m_Extent;
        SetRadius(std::max({e.x, e.y, e.z}));
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetCenter(Vector3f(0, 0, 0));
}

float SphereCollider::GetScaledRadius()
{
    Transform* transform = GetTransform();
    Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    // A sphere cannot be stretched, so the largest absolute component scales it. Radius 0.5 under
    // scale (-2, 3, 1) gives 1.5; the absolute values handle mirrored scales and a negative
    // radius.
    float largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return AtLeastMinimum(std::fabs(m_Radius * largest));
}

PhysicsKit::Pose SphereCollider::GetWorldPose()
{
    Transform* transform = GetTransform();
    return transform ? CentredPose(*transform, m_Center) : PhysicsKit::Pose{};
}

void SphereCollider::Create(Rigidbody* ignore)
{
    // The old shape is cleaned up before a new one is described, so a repeated Create does not
    // leave two.
    if (m_Shape)
        Cleanup();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeSphere;
    desc.radius = GetScaledRadius();
    FinalizeCreate(desc, true, ignore);
}

void SphereCollider::ScaleChanged()
{
    if (!m_Shape)
        return;
    m_Shape->setRadius(GetScaledRadius());
    RefreshCCDSkeleton();
}

bool SphereCollider::ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose)
{
    return PoseRelativeToBody(CentredPose(colliderTransform, m_Center), bodyTransform, pose);
}

void SphereCollider::TransformChanged(int changeMask)
{
    FollowTransform(changeMask);
}

void SphereCollider::SetPoseFromTransform()
{
    if (m_Shape)
        m_Shape->setGlobalPose(GetWorldPose());
}

AABB SphereCollider::GetBounds()
{
    Transform* transform = GetTransform();
    if (!m_Shape || !transform)
        return Collider::GetBounds();
    // A sphere looks the same under any rotation, so the box is the transformed centre with the
    // scaled radius on all three axes.
    float r = GetScaledRadius();
    return AABB(transform->TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::SetRadius(float radius)
{
    // An unchanged radius skips the kit, mass and skeleton work. NaN is not equal to itself, so it
    // passes this test.
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    PushRadius();
}

void SphereCollider::PushRadius()
{
    if (!m_Shape)
        return;
    // The shape is resized first, so the mass and skeleton updates run with the new size in place.
    m_Shape->setRadius(GetScaledRadius());
    UpdateBodyMass();
    RefreshCCDSkeleton();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    MoveCentre(m_Center, center, kPositionChanged | kRotationChanged | kPropertyChanged);
}

void SphereCollider::OnAfterLoad(int mode)
{
    if (m_Shape)
    {
        PushRadius();
        TransformChanged(kPositionChanged | kRotationChanged | kPropertyChanged);
    }
    Super::OnAfterLoad(mode);
}

PhysicsKit::CCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    // The skeleton is an octahedron with its corners on the axes at distance a: scale 0.5 and a
    // scaled radius of 2 put them at 1.
    float a = scale * GetScaledRadius();
    const PhysicsKit::Vec3 points[6] = {{0, -a, 0}, {-a, 0, 0}, {0, 0, -a}, {a, 0, 0}, {0, 0, a}, {0, a, 0}};
    // Point 0 is the bottom, 1 to 4 the ring and 5 the top. Four triangles fan round the bottom
    // and four round the top; the top ones run the ring backwards so that all eight face outwards.
    static const UInt32 triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return CreateSkeleton(points, 6, triangles, 8);
}
