/*
 * Builds the collision library's shape from a descriptor, answers bounds, ray and volume queries
 * for it, and works out suspension and tire forces for wheels. The descriptor is the source of
 * truth: queries read it together with the actor's pose, never the library shape. Setters drop a
 * value that fails their test; those that affect collision then hand over to the actor through
 * ShapeChanged, except that a trigger box is resized in place. A wheel has no library shape and
 * instead casts a ray, carrying its contact and compression from one UpdateWheel call to the next.
 * Height fields and meshes are shared, so the constructor registers as their user and the
 * destructor signs off.
 */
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
// The serial comes from the scene's running counter, so a shape made later in the same scene has a
// higher one. The users are registered before the library shape is built from the shared geometry.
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
    // The scene's report pass may still remember this shape, so it is told first, while the shape
    // is whole.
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
    // A negative scale swaps the two ends, hence the sorting: heights -100 to 300 at scale -0.01
    // give a = 1 and b = -3, so low is -3 and high is 1.
    float a = float(field.getMinHeight()) * heightScale, b = float(field.getMaxHeight()) * heightScale;
    low = std::min(a, b);
    high = std::max(a, b);
}
} // namespace

namespace
{
// The margin lies inside the box; a thin box needs a thinner one.
float BoxMargin(const Vec3& h)
{
    float smallest = std::min({h.x, h.y, h.z});
    // A fifth of the smallest half extent, capped at 0.04: a smallest half extent of 0.5 gives
    // 0.04, one of 0.05 gives 0.01.
    return std::min(0.04f, std::max(0.0f, smallest * 0.2f));
}
} // namespace

// Frees the old library shape at once, so no body or compound may still point at it when this is
// called. Type, dimensions and flags are read afresh from the descriptor.
void Shape::RebuildBulletShape()
{
    delete m_BulletShape;
    // Only the height field needs an offset between the shape's frame and the library's; the
    // others must not inherit a stale one.
    m_BulletFrame = Pose();
    switch (m_Desc.type)
    {
    case kShapeBox:
    {
        const Vec3& h = m_Desc.halfExtents;
        btBoxShape* box = new btBoxShape(btVector3(h.x, h.y, h.z));
        // The box's own setMargin shrinks its inner dimensions to match, so the outer size stays
        // at the half extents.
        box->setMargin(BoxMargin(h));
        m_BulletShape = box;
        break;
    }
    case kShapeSphere:
        m_BulletShape = new btSphereShape(m_Desc.radius);
        break;
    case kShapeCapsule:
        // Both sides measure the height between the centres of the two caps, along local y, so it
        // passes through unchanged.
        m_BulletShape = new btCapsuleShape(m_Desc.radius, m_Desc.height);
        break;
    case kShapeHeightField:
    {
        // The library keeps a pointer to the heights and does not copy them, so the field must
        // outlive the terrain shape.
        const HeightField& field = *m_Desc.heightField;
        float low, high;
        HeightRange(field, m_Desc.heightScale, low, high);
        // Flipped quad edges: the library's cells split from (x, z) to (x + 1, z + 1), the
        // diagonal the kit's rays cross.
        btHeightfieldTerrainShape* terrain = new btHeightfieldTerrainShape(
            int(field.getNbRows()), int(field.getNbColumns()), field.GetHeights(), m_Desc.heightScale, low, high, 1,
            true);
        // Rows run along x and columns along z. The height scale already went into the
        // constructor, so y stays at 1.
        terrain->setLocalScaling(btVector3(m_Desc.rowScale, 1, m_Desc.columnScale));
        // The library centres a terrain on the middle of its box, while the kit's origin is the
        // corner at row 0, column 0. With 5 rows at a row scale of 2 the four cells span 8, so the
        // terrain moves by 4 along x.
        m_BulletFrame.position = Vec3{0.5f * float(field.getNbRows() - 1) * m_Desc.rowScale, 0.5f * (low + high),
                                      0.5f * float(field.getNbColumns() - 1) * m_Desc.columnScale};
        m_BulletShape = terrain;
        break;
    }
    case kShapeConvex:
        m_BulletShape = m_Desc.convexMesh->CreateBulletShape();
        break;
    case kShapeTriangleMesh:
        if (m_Desc.meshFlags & kMeshSmoothSphereCollisions)
            m_Desc.triangleMesh->PrepareNeighbours();
        // The tree suits static and kinematic actors; a moving body's mesh needs GImpact.
        m_BulletShape = m_Desc.triangleMesh->CreateBulletShape(m_Actor.isDynamic() &&
                                                               !m_Actor.readBodyFlag(kBodyKinematic));
        break;
    case kShapeWheel:
        // Returns early because there is no library shape to take the user pointer below.
        m_BulletShape = nullptr;
        return;
    }
    // Leads from a library shape back to its kit shape.
    m_BulletShape->setUserPointer(this);
}

void Shape::setGroup(uint16_t group)
{
    // Groups index the scene's 32 rows and the bits of a 32-bit mask, so 32 and above are ignored.
    if (group >= 32 || group == m_Desc.group)
        return;
    m_Desc.group = group;
    // The second argument is false where the dimensions are untouched, as here and for flags,
    // poses and the skeleton, and true for a new size or radius.
    m_Actor.ShapeChanged(*this, false);
}

void Shape::setFlag(uint32_t flag, bool value)
{
    uint32_t flags = value ? (m_Desc.flags | flag) : (m_Desc.flags & ~flag);
    // Setting a flag to the value it already has costs the actor no update.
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

// What moves depends on the actor. For a static one the whole actor moves, its other shapes with
// it; for a dynamic one the body stays and only this shape's local pose changes.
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
    // Without rotation, an actor at x = 4 and a wanted pose at x = 5 give a local x of 1, and the
    // body does not move.
    setLocalPose(Compose(Inverse(m_Actor.getGlobalPose()), pose));
}

Pose Shape::getGlobalPose() const
{
    return Compose(m_Actor.getGlobalPose(), m_Desc.localPose);
}

void Shape::setDimensions(const Vec3& halfExtents)
{
    // The new size is tried on a copy, so a refused one leaves the descriptor as it was.
    ShapeDesc changed = m_Desc;
    changed.halfExtents = halfExtents;
    if (m_Desc.type != kShapeBox || !changed.IsValid())
        return;
    m_Desc = changed;
    // A trigger box keeps its library box and its broad-phase object and is resized where it is
    // (controls resize theirs every time they are clipped or shown); the box takes exactly the
    // dimensions and margin a new one would.
    if (m_TriggerObject && m_BulletShape)
    {
        const Vec3& h = m_Desc.halfExtents;
        btBoxShape fresh(btVector3(h.x, h.y, h.z));
        fresh.setMargin(BoxMargin(h));
        btBoxShape* box = static_cast<btBoxShape*>(m_BulletShape);
        // The inner dimensions have the margin already taken off, so they must be copied together
        // with the matching margin.
        box->setImplicitShapeDimensions(fresh.getImplicitShapeDimensions());
        // Calls the base class setter on purpose: the box's own override would adjust the inner
        // dimensions just copied for the change of margin, and the box would end up the wrong
        // size.
        box->btConvexInternalShape::setMargin(fresh.getMargin());
        m_Actor.TriggerResized(*this);
        return;
    }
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

// Each type gives a centre and a half extent along the world axes. For boxes, a world axis's
// extent is the sum of the half extents weighted by the absolute rotation entries: half extents
// (2, 1, 1) turned 90 degrees about y give (1, 1, 2).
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
        // Only the segment between the cap centres turns; the radius reaches equally far in all
        // directions. Upright, height 2 and radius 0.5 give 1.5 along y and 0.5 along x and z.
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
        // The field's origin is a corner, so the centre of its box is turned with the shape before
        // it is added.
        Vec3 offset = Rotate(q, Vec3{h.x, 0.5f * (low + high), h.z});
        centre = Vec3{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z};
        extent.x = std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z;
        extent.y = std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z;
        extent.z = std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z;
        break;
    }
    case kShapeWheel:
        // A ball around the hub, which leaves out the suspension travel.
        extent = Vec3{m_Desc.radius, m_Desc.radius, m_Desc.radius};
        break;
    case kShapeConvex:
    case kShapeTriangleMesh:
    {
        // The world box of the mesh's own box, turned with the shape.
        Vec3 min, max;
        if (m_Desc.type == kShapeConvex)
            m_Desc.convexMesh->GetBounds(min, max);
        else
            m_Desc.triangleMesh->GetBounds(min, max);
        // Turning the box rather than the vertices is cheap but can give bounds larger than the
        // turned mesh needs.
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

// Moves the ray into the shape's frame, tests it there and turns the result back. The hit is
// written only on success, so a miss leaves the caller's record untouched.
bool Shape::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    // A ray without a direction (or with one that is not finite) crosses nothing.
    const Vec3& d0 = ray.direction;
    const float length2 = d0.x * d0.x + d0.y * d0.y + d0.z * d0.z;
    // The comparisons are negated so that a NaN fails them too. Directions shorter than about 1e-6
    // are refused, as are those so long that the squared length overflows.
    if (!(length2 > 1e-12f) || !std::isfinite(length2) || !(maxDistance >= 0))
        return false;
    Pose pose = getGlobalPose();
    Quat inverse = Conjugate(pose.rotation);
    Vec3 relative{ray.origin.x - pose.position.x, ray.origin.y - pose.position.y, ray.origin.z - pose.position.z};
    // Rotation keeps lengths, so t means the same in both frames.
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
    // Rays pass through wheels.
    case kShapeWheel:
        break;
    }
    if (!found)
        return false;
    hit.shape = const_cast<Shape*>(this);
    // The direction is not normalised here: t counts multiples of it, as the impact point below
    // shows, and is a length only for a unit direction.
    hit.distance = t;
    hit.worldImpact = Vec3{ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t,
                           ray.origin.z + ray.direction.z * t};
    hit.worldNormal = Rotate(pose.rotation, normal);
    // Stays 0, like u and v, for the types whose ray tests do not fill it in.
    hit.faceID = faceID;
    hit.u = u;
    hit.v = v;
    return true;
}

namespace
{
// Checks only that the values are finite. The order of the two slips is not checked, and
// CurveValue copes with either order.
bool UsableCurve(const TireFunctionDesc& c)
{
    const float values[] = {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffnessFactor};
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// The tire force curve's value at a slip (absolute), before the stiffness factor.
float CurveValue(const TireFunctionDesc& c, float slip)
{
    // Rises linearly to the extremum, falls linearly to the asymptote, then stays flat. With the
    // extremum at slip 1, value 100, and the asymptote at slip 2, value 50, slips of 0.5, 1.5 and
    // 3 give 50, 75 and 50. An extremum slip of 0 would divide by zero, hence its own case.
    if (slip <= c.extremumSlip)
        return c.extremumSlip > 0 ? c.extremumValue * slip / c.extremumSlip : c.extremumValue;
    if (slip < c.asymptoteSlip)
    {
        // Reaching this line means the asymptote slip is above the extremum slip, so the divisor
        // is positive.
        const float t = (slip - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
        return c.extremumValue + t * (c.asymptoteValue - c.extremumValue);
    }
    return c.asymptoteValue;
}
} // namespace

// The wheel setters only store their value: UpdateWheel reads the descriptor at its next call, so
// the actor need not be told.
void Shape::setSuspensionTravel(float travel)
{
    if (std::isfinite(travel) && travel >= 0)
        m_Desc.suspensionTravel = travel;
}

void Shape::setSuspension(const SpringDesc& spring)
{
    if (std::isfinite(spring.spring) && std::isfinite(spring.damper) && std::isfinite(spring.targetValue))
        m_Desc.suspension = spring;
}

void Shape::setLongitudalTireForceFunction(const TireFunctionDesc& curve)
{
    if (UsableCurve(curve))
        m_Desc.longitudalTireForceFunction = curve;
}

void Shape::setLateralTireForceFunction(const TireFunctionDesc& curve)
{
    if (UsableCurve(curve))
        m_Desc.lateralTireForceFunction = curve;
}

void Shape::setInverseWheelMass(float inverse)
{
    if (std::isfinite(inverse) && inverse > 0)
        m_Desc.inverseWheelMass = inverse;
}

// Casts a ray from the hub along the wheel's down axis, turns the hit distance into a spring and
// damper load, then adds tire forces at the same point. The actor itself is left out of the cast,
// or the wheel could rest on its own body.
void Shape::UpdateWheel(float dt, int wheelsOfActor)
{
    const Pose pose = getGlobalPose();
    const Vec3 down = Rotate(pose.rotation, Vec3{0, -1, 0});
    const float reach = m_Desc.radius + m_Desc.suspensionTravel;
    RaycastHit hit;
    // A step that is not positive counts as no contact, because the damper speed and the sideways
    // limit both divide by dt.
    if (!(dt > 0) || !m_Actor.getScene().RaycastExcept(Ray{pose.position, down}, reach, m_Actor, hit))
    {
        m_WheelContact = false;
        m_WheelCompression = 0;
        return;
    }
    const float travel = m_Desc.suspensionTravel;
    // With radius 0.5 and travel 0.3 the reach is 0.8, so a hit at 0.6 gives a compression of 0.2.
    const float compression = std::min(travel, std::max(0.0f, reach - hit.distance));
    // On the first step of contact there is no earlier compression to compare with, so the damper
    // stays out instead of answering a jump from 0.
    const float speed = m_WheelContact ? (compression - m_WheelCompression) / dt : 0.0f;
    m_WheelContact = true;
    m_WheelCompression = compression;
    const SpringDesc& s = m_Desc.suspension;
    // The target is a fraction of the travel: 0.5 of 0.3 puts the spring's rest point at 0.15, so
    // at 0.2 a spring of 20000 gives 1000. The load never goes below 0, as the ground cannot pull
    // the wheel down.
    const float load = std::max(0.0f, s.spring * (compression - s.targetValue * travel) + s.damper * speed);
    const Vec3 up{-down.x, -down.y, -down.z};
    m_Actor.AddForceAtPosition(Vec3{up.x * load, up.y * load, up.z * load}, hit.worldImpact);
    // Tire forces in the ground's plane. The wheel rolls freely (nothing drives or brakes it), so
    // its longitudinal slip is 0; the lateral slip is the sideways speed over the rolling speed.
    const Vec3 n = hit.worldNormal;
    // Projects an axis into the ground's plane and normalises it. An axis along the normal leaves
    // almost nothing, and the zero vector then removes its force instead of dividing by zero.
    auto flat = [&](Vec3 a) {
        const float along = a.x * n.x + a.y * n.y + a.z * n.z;
        Vec3 b{a.x - n.x * along, a.y - n.y * along, a.z - n.z * along};
        const float length = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
        return length > 1e-6f ? Vec3{b.x / length, b.y / length, b.z / length} : Vec3{0, 0, 0};
    };
    const Vec3 forward = flat(Rotate(pose.rotation, Vec3{0, 0, 1}));
    const Vec3 side = flat(Rotate(pose.rotation, Vec3{1, 0, 0}));
    const Vec3 v = m_Actor.GetPointVelocity(hit.worldImpact);
    const float along = v.x * forward.x + v.y * forward.y + v.z * forward.z;
    const float across = v.x * side.x + v.y * side.y + v.z * side.z;
    const float longitudinal = CurveValue(m_Desc.longitudalTireForceFunction, 0) *
                               m_Desc.longitudalTireForceFunction.stiffnessFactor;
    // The rolling speed counts as at least 1, which keeps the slip finite at a standstill: 0.5
    // sideways gives slip 0.5 at rest and 0.05 at a speed of 10.
    float lateral = CurveValue(m_Desc.lateralTireForceFunction, std::fabs(across) / std::max(std::fabs(along), 1.0f)) *
                    m_Desc.lateralTireForceFunction.stiffnessFactor;
    // At most half of what stops the sideways motion of this wheel's share of the body in one step:
    // the force acts below the centre of mass, and the whole of it would overshoot.
    const float stopping = 0.5f * std::fabs(across) * m_Actor.getMass() / (dt * float(std::max(1, wheelsOfActor)));
    // The sign turns the force against the sideways motion. At 2 sideways, mass 1000, dt 0.02 and
    // four wheels, the limit is 0.5 * 2 * 1000 / 0.08 = 12500.
    lateral = std::min(lateral, stopping) * (across > 0 ? -1.0f : 1.0f);
    const Vec3 tire{forward.x * longitudinal + side.x * lateral, forward.y * longitudinal + side.y * lateral,
                    forward.z * longitudinal + side.z * lateral};
    m_Actor.AddForceAtPosition(tire, hit.worldImpact);
}

float Shape::GetVolume() const
{
    const float pi = 3.14159265f;
    switch (m_Desc.type)
    {
    case kShapeBox:
        // The factor 8 comes from the half extents: three of 0.5 give a volume of 1.
        return 8 * m_Desc.halfExtents.x * m_Desc.halfExtents.y * m_Desc.halfExtents.z;
    case kShapeSphere:
        return 4.0f / 3.0f * pi * m_Desc.radius * m_Desc.radius * m_Desc.radius;
    case kShapeCapsule:
        // A cylinder between the cap centres plus one full sphere for the two caps.
        return pi * m_Desc.radius * m_Desc.radius * (m_Desc.height + 4.0f / 3.0f * m_Desc.radius);
    case kShapeHeightField:
        // A height field is a surface, so like a wheel it adds no volume.
        return 0;
    case kShapeWheel:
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
