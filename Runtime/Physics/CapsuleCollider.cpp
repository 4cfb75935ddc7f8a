/*
 * Fits a kit capsule to the collider's radius, height, axis and centre. Create builds the shape
 * from the scaled dimensions, and after that the setters and ScaleChanged push new dimensions into
 * the live shape. Position and axis travel separately, as a pose written to the shape's actor. The
 * serialized fields stay in local units, and world values are worked out from the transform on
 * each request. Without a shape the setters of radius and height only store their value, which
 * Create reads later.
 */
#include "Runtime/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(CapsuleCollider, false)

namespace
{
// The float 1e-5 (0x3727C5AC): no kit capsule is thinner or shorter.
constexpr float kMinimumDimension = 0.00001f;

// The lower bound, except that a value that is not a number stays one, so that the shape's
// descriptor test refuses it instead of the kit getting a tiny shape.
float AtLeastMinimum(float value)
{
    // std::max(kMinimumDimension, NaN) would return the minimum, because a comparison with NaN is
    // false, so the test has to come first.
    return std::isnan(value) ? value : std::max(kMinimumDimension, value);
}

// Turns the kit capsule's own Y axis onto the collider's axis.
PhysicsKit::Quat DirectionRotation(int direction)
{
    // The capsule looks the same from both ends, so only the line of the axis matters, not its
    // sign: case 0 takes Y to -X, case 2 takes Y to Z and the default takes Y to -Y.
    switch (direction)
    {
    case 0:
        return PhysicsKit::Quat{0, 0, 0.70710677f, 0.70710677f};
    case 2:
        return PhysicsKit::Quat{0.70710677f, 0, 0, 0.70710677f};
    default:
        // Half a turn about X, with the float cosine of 90 degrees.
        return PhysicsKit::Quat{1, 0, 0, -4.371139e-08f};
    }
}
} // namespace

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The fields below hold no object references, so a pass that only remaps references can stop
    // here.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

CapsuleCollider::CapsuleCollider(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode)
{
}

CapsuleCollider::~CapsuleCollider()
{
    Cleanup();
}

void CapsuleCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::ResetWithContext()
{
    Corva::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
    {
        const Vector3f& e = bounds.m_Extent;
        SetRadius(std::max(e.x, e.z));
        // The extents are half sizes: extents (0.5, 1, 0.25) give radius 0.5 and height 2. The
        // direction is not touched here.
        SetHeight(2 * e.y);
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetHeight(1.0f);
    SetCenter(Vector3f(0, 0, 0));
}

float CapsuleCollider::GetScaledRadius()
{
    Transform* transform = GetTransform();
    Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    // The absolute values keep a mirrored object's radius positive: radius 0.5 under scale (2, 3,
    // -4) gives 2.
    return AtLeastMinimum(m_Radius * std::max(std::fabs(s.x), std::fabs(s.z)));
}

float CapsuleCollider::GetScaledHeight()
{
    Transform* transform = GetTransform();
    Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    float rs = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    // Both caps are taken off the full height. Height 2 and radius 0.5 at unit scale leave 1;
    // height 1 with the same radius leaves 0, which is raised to the minimum, so the capsule is
    // almost a sphere.
    return AtLeastMinimum(AtLeastMinimum(std::fabs(m_Height * s.y)) - 2 * rs);
}

PhysicsKit::Pose CapsuleCollider::GetWorldPose()
{
    Transform* transform = GetTransform();
    PhysicsKit::Pose pose = transform ? CentredPose(*transform, m_Center) : PhysicsKit::Pose{};
    // The axis turn is the right-hand factor, so it acts in the collider's own space before the
    // world rotation.
    pose.rotation = PhysicsKit::Multiply(pose.rotation, DirectionRotation(m_Direction));
    return pose;
}

void CapsuleCollider::Create(Rigidbody* ignore)
{
    // An existing shape is released first, so calling this again replaces the shape instead of
    // adding a second one.
    if (m_Shape)
        Cleanup();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeCapsule;
    desc.radius = GetScaledRadius();
    desc.height = GetScaledHeight();
    FinalizeCreate(desc, true, ignore);
}

void CapsuleCollider::ScaleChanged()
{
    if (!m_Shape)
        return;
    // Both dimensions depend on the lossy scale, and the cylinder height also on the scaled
    // radius, so they are pushed together before the skeleton is rebuilt from them.
    m_Shape->setRadius(GetScaledRadius());
    m_Shape->setHeight(GetScaledHeight());
    RefreshCCDSkeleton();
}

bool CapsuleCollider::ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose)
{
    // Builds the same pose as GetWorldPose, but from the transform passed in, then expresses it
    // relative to the body.
    PhysicsKit::Pose world = CentredPose(colliderTransform, m_Center);
    world.rotation = PhysicsKit::Multiply(world.rotation, DirectionRotation(m_Direction));
    return PoseRelativeToBody(world, bodyTransform, pose);
}

void CapsuleCollider::TransformChanged(int changeMask)
{
    FollowTransform(changeMask);
}

void CapsuleCollider::SetPoseFromTransform()
{
    if (!m_Shape)
        return;
    PhysicsKit::Pose pose = GetWorldPose();
    m_Shape->getActor().setGlobalPosition(pose.position);
    m_Shape->getActor().setGlobalOrientationQuat(pose.rotation);
}

AABB CapsuleCollider::GetBounds()
{
    if (!m_Shape)
        return Collider::GetBounds();
    PhysicsKit::Pose pose = GetWorldPose();
    float h = GetScaledHeight(), r = GetScaledRadius();
    // The box encloses the two cap centres and is then widened by the radius. With h = 1 and r =
    // 0.5, upright at the origin, the centres are at y 0.5 and -0.5, which gives extents (0.5, 1,
    // 0.5).
    Vector3f top = FromKit(pose.position) + FromKit(PhysicsKit::Rotate(pose.rotation, PhysicsKit::Vec3{0, h / 2, 0}));
    Vector3f bottom =
        FromKit(pose.position) + FromKit(PhysicsKit::Rotate(pose.rotation, PhysicsKit::Vec3{0, -h / 2, 0}));
    Vector3f min(std::min(top.x, bottom.x) - r, std::min(top.y, bottom.y) - r, std::min(top.z, bottom.z) - r);
    Vector3f max(std::max(top.x, bottom.x) + r, std::max(top.y, bottom.y) + r, std::max(top.z, bottom.z) + r);
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (!m_Shape)
        return;
    m_Shape->setRadius(GetScaledRadius());
    UpdateBodyMass();
    RefreshCCDSkeleton();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (!m_Shape)
        return;
    m_Shape->setHeight(GetScaledHeight());
    UpdateBodyMass();
    RefreshCCDSkeleton();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    // A new axis alters only the pose, so the change goes through the transform path and not
    // through the shape's dimensions.
    TransformChanged(kPropertyChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    MoveCentre(m_Center, center, kPositionChanged | kRotationChanged | kPropertyChanged);
}

void CapsuleCollider::OnAfterLoad(int mode)
{
    if (m_Shape)
    {
        // Passing the fields to their own setters sends freshly loaded values to a shape that
        // already exists.
        SetRadius(m_Radius);
        SetHeight(m_Height);
        TransformChanged(kPositionChanged | kRotationChanged | kPropertyChanged);
    }
    Super::OnAfterLoad(mode);
}

PhysicsKit::CCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    float a = scale * GetScaledRadius();
    float x = scale * GetScaledHeight();
    const PhysicsKit::Vec3 points[10] = {{0, -a - x, 0}, {-a, -x, 0}, {0, -x, -a}, {a, -x, 0}, {0, -x, a},
                                         {-a, x, 0},     {0, x, -a},  {a, x, 0},   {0, x, a},  {0, x + a, 0}};
    // Point 0 is the bottom tip, 1 to 4 the lower ring, 5 to 8 the upper ring and 9 the top tip.
    // Four triangles close each end and eight form the sides, which makes the 16 passed below.
    static const UInt32 triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                       3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return CreateSkeleton(points, 10, triangles, 16);
}
