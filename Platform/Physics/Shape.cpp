#include "Platform/Physics/Shape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/HeightField.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/ShapeGeometry.h"

namespace PhysicsKit
{
Shape::Shape(Actor& actor, const ShapeDesc& desc)
    : userData(desc.userData), m_Actor(actor), m_Desc(desc), m_Serial(actor.getScene().TakeSerial())
{
    if (m_Desc.type == kShapeHeightField)
        m_Desc.heightField->AddUser(*this);
    if (m_Desc.type == kShapeConvex)
        m_Desc.convexMesh->AddUser();
    if (m_Desc.type == kShapeTriangleMesh)
        m_Desc.triangleMesh->AddUser();
    RebuildBulletShape();
}

Shape::~Shape()
{
    m_Actor.getScene().ForgetShape(*this);
    if (m_Desc.type == kShapeHeightField)
        m_Desc.heightField->RemoveUser(*this);
    if (m_Desc.type == kShapeConvex)
        m_Desc.convexMesh->RemoveUser();
    if (m_Desc.type == kShapeTriangleMesh)
        m_Desc.triangleMesh->RemoveUser();
    delete m_BulletShape;
}

namespace
{
// The height range of a height-field shape in its own frame.
void HeightRange(const HeightField& field, float heightScale, float& low, float& high)
{
    float a = float(field.getMinHeight()) * heightScale, b = float(field.getMaxHeight()) * heightScale;
    low = std::min(a, b);
    high = std::max(a, b);
}
} // namespace

void Shape::RebuildBulletShape()
{
    delete m_BulletShape;
    m_BulletFrame = Pose();
    switch (m_Desc.type)
    {
    case kShapeBox:
    {
        const Vec3& h = m_Desc.halfExtents;
        btBoxShape* box = new btBoxShape(btVector3(h.x, h.y, h.z));
        // The margin lies inside the box; a thin box needs a thinner one.
        float smallest = std::min({h.x, h.y, h.z});
        box->setMargin(std::min(0.04f, std::max(0.0f, smallest * 0.2f)));
        m_BulletShape = box;
        break;
    }
    case kShapeSphere:
        m_BulletShape = new btSphereShape(m_Desc.radius);
        break;
    case kShapeCapsule:
        m_BulletShape = new btCapsuleShape(m_Desc.radius, m_Desc.height);
        break;
    case kShapeHeightField:
    {
        const HeightField& field = *m_Desc.heightField;
        float low, high;
        HeightRange(field, m_Desc.heightScale, low, high);
        // Flipped quad edges: the library's cells split from (x, z) to (x + 1, z + 1), the
        // diagonal the kit's rays cross.
        btHeightfieldTerrainShape* terrain = new btHeightfieldTerrainShape(
            int(field.getNbRows()), int(field.getNbColumns()), field.GetHeights(), m_Desc.heightScale, low, high, 1,
            true);
        terrain->setLocalScaling(btVector3(m_Desc.rowScale, 1, m_Desc.columnScale));
        m_BulletFrame.position = Vec3{0.5f * float(field.getNbRows() - 1) * m_Desc.rowScale, 0.5f * (low + high),
                                      0.5f * float(field.getNbColumns() - 1) * m_Desc.columnScale};
        m_BulletShape = terrain;
        break;
    }
    case kShapeConvex:
        m_BulletShape = m_Desc.convexMesh->CreateBulletShape();
        break;
    case kShapeTriangleMesh:
        // The tree suits static and kinematic actors; a moving body's mesh needs GImpact.
        m_BulletShape = m_Desc.triangleMesh->CreateBulletShape(m_Actor.isDynamic() &&
                                                               !m_Actor.readBodyFlag(kBodyKinematic));
        break;
    }
    m_BulletShape->setUserPointer(this);
}

void Shape::setGroup(uint16_t group)
{
    if (group >= 32 || group == m_Desc.group)
        return;
    m_Desc.group = group;
    m_Actor.ShapeChanged(*this, false);
}

void Shape::setFlag(uint32_t flag, bool value)
{
    uint32_t flags = value ? (m_Desc.flags | flag) : (m_Desc.flags & ~flag);
    if (flags == m_Desc.flags)
        return;
    m_Desc.flags = flags;
    m_Actor.ShapeChanged(*this, false);
}

void Shape::setLocalPose(const Pose& pose)
{
    if (!IsFinite(pose))
        return;
    m_Desc.localPose = pose;
    m_Actor.ShapeChanged(*this, false);
}

void Shape::setGlobalPose(const Pose& pose)
{
    if (!IsFinite(pose))
        return;
    if (!m_Actor.isDynamic())
    {
        // A static actor's shape: move the actor so that the shape lands on the pose.
        m_Actor.setGlobalPose(Compose(pose, Inverse(m_Desc.localPose)));
        return;
    }
    setLocalPose(Compose(Inverse(m_Actor.getGlobalPose()), pose));
}

Pose Shape::getGlobalPose() const
{
    return Compose(m_Actor.getGlobalPose(), m_Desc.localPose);
}

void Shape::setDimensions(const Vec3& halfExtents)
{
    ShapeDesc changed = m_Desc;
    changed.halfExtents = halfExtents;
    if (m_Desc.type != kShapeBox || !changed.IsValid())
        return;
    m_Desc = changed;
    m_Actor.ShapeChanged(*this, true);
}

void Shape::setRadius(float radius)
{
    ShapeDesc changed = m_Desc;
    changed.radius = radius;
    if (m_Desc.type == kShapeBox || !changed.IsValid())
        return;
    m_Desc = changed;
    m_Actor.ShapeChanged(*this, true);
}

void Shape::setHeight(float height)
{
    ShapeDesc changed = m_Desc;
    changed.height = height;
    if (m_Desc.type != kShapeCapsule || !changed.IsValid())
        return;
    m_Desc = changed;
    m_Actor.ShapeChanged(*this, true);
}

void Shape::setCCDSkeleton(CCDSkeleton* skeleton)
{
    m_Desc.ccdSkeleton = skeleton;
    m_Actor.ShapeChanged(*this, false);
}

void Shape::getWorldBounds(Bounds& bounds) const
{
    Pose pose = getGlobalPose();
    Vec3 extent;
    Vec3 centre = pose.position;
    const Quat& q = pose.rotation;
    // Columns of the rotation matrix.
    Vec3 ax = Rotate(q, Vec3{1, 0, 0}), ay = Rotate(q, Vec3{0, 1, 0}), az = Rotate(q, Vec3{0, 0, 1});
    switch (m_Desc.type)
    {
    case kShapeBox:
    {
        const Vec3& h = m_Desc.halfExtents;
        extent.x = std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z;
        extent.y = std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z;
        extent.z = std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z;
        break;
    }
    case kShapeSphere:
        extent = Vec3{m_Desc.radius, m_Desc.radius, m_Desc.radius};
        break;
    case kShapeCapsule:
    {
        float hh = m_Desc.height * 0.5f, r = m_Desc.radius;
        extent = Vec3{std::fabs(ay.x) * hh + r, std::fabs(ay.y) * hh + r, std::fabs(ay.z) * hh + r};
        break;
    }
    case kShapeHeightField:
    {
        const HeightField& field = *m_Desc.heightField;
        float low, high;
        HeightRange(field, m_Desc.heightScale, low, high);
        Vec3 h{0.5f * float(field.getNbRows() - 1) * m_Desc.rowScale, 0.5f * (high - low),
               0.5f * float(field.getNbColumns() - 1) * m_Desc.columnScale};
        Vec3 offset = Rotate(q, Vec3{h.x, 0.5f * (low + high), h.z});
        centre = Vec3{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z};
        extent.x = std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z;
        extent.y = std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z;
        extent.z = std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z;
        break;
    }
    case kShapeConvex:
    case kShapeTriangleMesh:
    {
        // The world box of the mesh's own box, turned with the shape.
        Vec3 min, max;
        if (m_Desc.type == kShapeConvex)
            m_Desc.convexMesh->GetBounds(min, max);
        else
            m_Desc.triangleMesh->GetBounds(min, max);
        Vec3 h{0.5f * (max.x - min.x), 0.5f * (max.y - min.y), 0.5f * (max.z - min.z)};
        Vec3 offset = Rotate(q, Vec3{0.5f * (min.x + max.x), 0.5f * (min.y + max.y), 0.5f * (min.z + max.z)});
        centre = Vec3{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z};
        extent.x = std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z;
        extent.y = std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z;
        extent.z = std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z;
        break;
    }
    }
    bounds.min = Vec3{centre.x - extent.x, centre.y - extent.y, centre.z - extent.z};
    bounds.max = Vec3{centre.x + extent.x, centre.y + extent.y, centre.z + extent.z};
}

bool Shape::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    // A ray without a direction (or with one that is not finite) crosses nothing.
    const Vec3& d0 = ray.direction;
    const float length2 = d0.x * d0.x + d0.y * d0.y + d0.z * d0.z;
    if (!(length2 > 1e-12f) || !std::isfinite(length2) || !(maxDistance >= 0))
        return false;
    Pose pose = getGlobalPose();
    Quat inverse = Conjugate(pose.rotation);
    Vec3 relative{ray.origin.x - pose.position.x, ray.origin.y - pose.position.y, ray.origin.z - pose.position.z};
    Vec3 o = Rotate(inverse, relative);
    Vec3 d = Rotate(inverse, ray.direction);
    float t = 0;
    Vec3 normal;
    bool found = false;
    uint32_t faceID = 0;
    float u = 0, v = 0;
    switch (m_Desc.type)
    {
    case kShapeBox:
        found = RayBox(o, d, m_Desc.halfExtents, maxDistance, t, normal);
        break;
    case kShapeSphere:
        found = RaySphere(o, d, m_Desc.radius, maxDistance, t, normal);
        break;
    case kShapeCapsule:
        found = RayCapsule(o, d, m_Desc.radius, m_Desc.height * 0.5f, maxDistance, t, normal);
        break;
    case kShapeHeightField:
        found = m_Desc.heightField->Raycast(o, d, m_Desc.heightScale, m_Desc.rowScale, m_Desc.columnScale,
                                            maxDistance, t, normal, faceID, u, v);
        break;
    case kShapeConvex:
        found = m_Desc.convexMesh->Raycast(o, d, maxDistance, t, normal);
        break;
    case kShapeTriangleMesh:
        found = m_Desc.triangleMesh->Raycast(o, d, maxDistance, t, normal, faceID, u, v);
        break;
    }
    if (!found)
        return false;
    hit.shape = const_cast<Shape*>(this);
    hit.distance = t;
    hit.worldImpact = Vec3{ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t,
                           ray.origin.z + ray.direction.z * t};
    hit.worldNormal = Rotate(pose.rotation, normal);
    hit.faceID = faceID;
    hit.u = u;
    hit.v = v;
    return true;
}

float Shape::GetVolume() const
{
    const float pi = 3.14159265f;
    switch (m_Desc.type)
    {
    case kShapeBox:
        return 8 * m_Desc.halfExtents.x * m_Desc.halfExtents.y * m_Desc.halfExtents.z;
    case kShapeSphere:
        return 4.0f / 3.0f * pi * m_Desc.radius * m_Desc.radius * m_Desc.radius;
    case kShapeCapsule:
        return pi * m_Desc.radius * m_Desc.radius * (m_Desc.height + 4.0f / 3.0f * m_Desc.radius);
    case kShapeHeightField:
        return 0;
    case kShapeConvex:
        return m_Desc.convexMesh->GetVolume();
    case kShapeTriangleMesh:
    {
        // An open mesh has no volume of its own: its box's stands in for sharing a body's mass.
        Vec3 min, max;
        m_Desc.triangleMesh->GetBounds(min, max);
        return (max.x - min.x) * (max.y - min.y) * (max.z - min.z);
    }
    }
    return 0;
}
} // namespace PhysicsKit
