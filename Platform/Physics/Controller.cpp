/*
 * Moves an upright capsule through a scene by sweeping it and sliding along what it meets, with a
 * kinematic actor kept at its position. A move runs up, side and down passes; they go through
 * Probe, which asks Sweep for the closest solid shape and stops short of it by the skin width.
 * Touched shapes are collected on the way and reported after the new position is stored and the
 * actor has followed. The manager creates actor and controller together, and destroying the
 * controller releases the actor, so the scene must outlive it.
 */
#include "Platform/Physics/Controller.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/BulletMath.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"

namespace PhysicsKit
{
namespace
{
constexpr int kObjectTrigger = 1;  // the collision objects' user index (Actor.cpp)
// Lengths up to this count as no motion, which keeps directions from being made by dividing by
// almost nothing.
constexpr float kTiny = 1e-6f;

// Rejects NaN, infinities and huge values. At the limit of 1e18 a square is 1e36, so the sum of
// three squares in Dot still fits a float.
bool Usable(float value)
{
    return std::isfinite(value) && std::fabs(value) <= 1e18f;
}

bool Usable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= 1e18;
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3 Scale(const Vec3& a, float s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}

float Length(const Vec3& a)
{
    return std::sqrt(Dot(a, a));
}

// Sweeps hit solid shapes of other actors in the active groups.
struct ControllerSweep : public btCollisionWorld::ClosestConvexResultCallback
{
    ControllerSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self, uint32_t groups)
        : ClosestConvexResultCallback(from, to), m_Self(self), m_Groups(groups)
    {
    }
    const btCollisionObject* m_Self;
    uint32_t m_Groups;
    // The base class records the object that was hit but not the compound's child, so the child is
    // kept here.
    Shape* m_HitShape = nullptr;

    // A first filter on the whole object's group bits; addSingleResult then checks the group of
    // the shape itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == m_Self || object->getUserIndex() == kObjectTrigger)
            return false;
        return (uint32_t(proxy->m_collisionFilterGroup) & m_Groups) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btCollisionShape* collision = result.m_hitCollisionObject->getCollisionShape();
        Shape* shape = nullptr;
        if (collision->isCompound())
        {
            const btCompoundShape* compound = static_cast<const btCompoundShape*>(collision);
            int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
            if (child >= 0 && child < compound->getNumChildShapes())
                shape = static_cast<Shape*>(compound->getChildShape(child)->getUserPointer());
        }
        // Returning without calling the base class leaves the closest fraction as it was, so a
        // refused shape does not hide one behind it. The shift binds before the mask: group 3
        // passes when m_Groups has the value 8.
        if (!shape || shape->isTrigger() || !(m_Groups >> shape->getGroup() & 1u))
            return 1;
        m_HitShape = shape;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};
} // namespace

// The slope limit is compared with the y of a unit normal, so it is a cosine: 0.5 allows slopes up
// to 60 degrees. The up direction must be 1 because the passes treat y as up. A height of 0 is
// valid and leaves a sphere.
bool CapsuleControllerDesc::IsValid() const
{
    return Usable(position.x) && Usable(position.y) && Usable(position.z) && Usable(slopeLimit) &&
           Usable(skinWidth) && Usable(stepOffset) && Usable(radius) && Usable(height) && radius > 0 && height >= 0 &&
           skinWidth >= 0 && stepOffset >= 0 && slopeLimit >= 0 && slopeLimit <= 1 && upDirection == 1;
}

Controller::Controller(Scene& scene, Actor& actor, const CapsuleControllerDesc& desc)
    : userData(desc.userData), m_Scene(scene), m_Actor(&actor), m_Position(desc.position), m_Radius(desc.radius),
      m_Height(desc.height), m_SkinWidth(desc.skinWidth), m_StepOffset(desc.stepOffset), m_SlopeLimit(desc.slopeLimit),
      m_Callback(desc.callback)
{
}

Controller::~Controller()
{
    if (m_Actor)
        m_Scene.releaseActor(*m_Actor);
}

void Controller::SyncActor()
{
    m_Actor->setGlobalPosition(Vec3{float(m_Position.x), float(m_Position.y), float(m_Position.z)});
}

// Places the capsule directly, with no sweep and no touch reports. A position that is not usable
// changes nothing and returns false.
bool Controller::setPosition(const ExtendedVec3& position)
{
    if (!Usable(position.x) || !Usable(position.y) || !Usable(position.z))
        return false;
    m_Position = position;
    SyncActor();
    return true;
}

// Changes both the radius used by the sweeps and the actor's shape, so the two stay equal.
// Unusable values are ignored.
void Controller::setRadius(float radius)
{
    if (!Usable(radius) || !(radius > 0))
        return;
    m_Radius = radius;
    if (m_Actor->getNbShapes() > 0)
        m_Actor->getShapes()[0]->setRadius(radius);
}

// The height excludes the round ends. The centre stays put, so growing from 1.0 to 1.4 lowers the
// foot by 0.2.
void Controller::setHeight(float height)
{
    if (!Usable(height) || height < 0)
        return;
    m_Height = height;
    if (m_Actor->getNbShapes() > 0)
        m_Actor->getShapes()[0]->setHeight(height);
}

// Finds the closest hit along the motion. A tiny motion or an empty group mask gives no hit, and
// hit is written only when the result is true.
bool Controller::Sweep(const Vec3& centre, const Vec3& motion, uint32_t groups, Hit& hit) const
{
    const float length = Length(motion);
    if (!(length > kTiny) || groups == 0)
        return false;
    // Built for each sweep from the current size. Both transforms have no rotation, so the capsule
    // stays upright along y.
    btCapsuleShape capsule(m_Radius, m_Height);
    btTransform from(btQuaternion::getIdentity(), ToBt(centre));
    btTransform to(btQuaternion::getIdentity(), ToBt(Add(centre, motion)));
    ControllerSweep callback(from.getOrigin(), to.getOrigin(), m_Actor->GetBulletBody(), groups);
    m_Scene.GetWorld().convexSweepTest(&capsule, from, to, callback, 0);
    if (!callback.hasHit() || !callback.m_HitShape)
        return false;
    hit.shape = callback.m_HitShape;
    hit.point = FromBt(callback.m_hitPointWorld);
    btVector3 normal = callback.m_hitNormalWorld;
    // The normal faces the capsule: against the motion.
    if (normal.dot(ToBt(motion)) > 0)
        normal = -normal;
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    // The library gives a fraction of the sweep: 0.25 of a motion of length 2 is a distance of
    // 0.5.
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

// Keeps the first hit of each shape, so a shape met in several passes is reported once per move.
void Controller::Touch(const Hit& hit)
{
    for (const Hit& touched : m_Touched)
    {
        if (touched.shape == hit.shape)
            return;
    }
    m_Touched.push_back(hit);
}

void Controller::ReportTouches()
{
    if (!m_Callback)
        return;
    // Reached by index: a report that moves the controller again starts a new list.
    std::vector<Hit> touched;
    touched.swap(m_Touched);
    for (const Hit& hit : touched)
    {
        ControllerShapeHit report;
        report.controller = this;
        report.shape = hit.shape;
        report.worldPos = ExtendedVec3{hit.point.x, hit.point.y, hit.point.z};
        report.worldNormal = hit.normal;
        report.dir = m_MoveDirection;
        report.length = m_MoveLength;
        m_Callback->onShapeHit(report);
    }
}

// True when a surface shortens the move; travel is then the allowed distance, otherwise the full
// length. With a skin of 0.1 and a length of 1, a head-on hit at 0.8 gives a travel of 0.7, while
// one at 1.15 lies far enough off and gives false. On false, hit may still have been written and
// must not be used.
bool Controller::Probe(const Vec3& centre, const Vec3& direction, float length, uint32_t groups, float minTravel,
                       Hit& hit, float& travel) const
{
    // The sweep reaches past the move, so that a surface standing off at the skin width is found.
    const float reach = 2 * m_SkinWidth;
    travel = length;
    if (!Sweep(centre, Scale(direction, length + reach), groups, hit))
        return false;
    // The skin is kept along the surface's normal.
    const float along = std::fabs(Dot(direction, hit.normal));
    // At an angle the stop has to be earlier to keep the same gap along the normal: with along at
    // 0.8 a skin of 0.1 needs 0.125. Grazing hits would need ever more, so it is capped at the
    // reach, which is also the value at 0.5.
    const float backOff = along > 0.5f ? m_SkinWidth / along : reach;
    const float stop = hit.distance - backOff;
    if (stop >= length)
        return false;
    // With a minimum of 0 a surface already inside the skin stops the capsule without pushing it
    // back; the down pass gives a negative minimum to allow that.
    travel = std::max(minTravel, stop);
    return true;
}

// Both the slope and the height of the contact count: a gentle surface touched higher than the
// step offset above the ground is treated as a wall.
bool Controller::Walkable(const Hit& hit, float groundY) const
{
    return hit.normal.y > 0 && hit.normal.y >= m_SlopeLimit && hit.point.y - groundY <= m_StepOffset;
}

void Controller::move(const Vec3& motion, uint32_t activeGroups, float minDistance, uint32_t& collisionFlags, float)
{
    collisionFlags = 0;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z))
        return;
    m_MoveLength = Length(motion);
    // A move this short does nothing at all: flags stay 0, the position stays and nothing is
    // reported.
    if (m_MoveLength < minDistance)
        return;
    m_MoveDirection = m_MoveLength > 0 ? Scale(motion, 1.0f / m_MoveLength) : Vec3{};
    m_Touched.clear();
    Vec3 centre{float(m_Position.x), float(m_Position.y), float(m_Position.z)};
    if (!m_Collision)
        centre = Add(centre, motion);
    else if (!Passes(motion, activeGroups, true, centre, collisionFlags))
    {
        // The step lift carried the capsule onto a surface too steep to stand on: the move again
        // without it.
        m_Touched.clear();
        centre = Vec3{float(m_Position.x), float(m_Position.y), float(m_Position.z)};
        // The retry starts again from the stored position, which the first attempt did not change.
        // Its result needs no test, because without a lift stepRaised is 0 and Passes cannot
        // return false.
        Passes(motion, activeGroups, false, centre, collisionFlags);
    }
    m_Position = ExtendedVec3{centre.x, centre.y, centre.z};
    SyncActor();
    // Comes last, so a callback sees the final position and may move the controller itself.
    ReportTouches();
}

bool Controller::Passes(const Vec3& motion, uint32_t activeGroups, bool allowLift, Vec3& centre,
                        uint32_t& collisionFlags)
{
    // Cleared here as well, so that a retry drops the flags of the attempt it replaces.
    collisionFlags = 0;
    const Vec3 side{motion.x, 0, motion.z};
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);
    const bool sideways = Length(side) > kTiny;
    // The capsule already floats by the skin width, so the lift is that much smaller: a step of
    // 0.5 with a skin of 0.1 lifts by 0.4.
    const float lift = sideways && allowLift ? std::max(0.0f, m_StepOffset - m_SkinWidth) : 0.0f;
    // The surface the capsule stands on when it stands at the skin width.
    const float groundY = centre.y - m_Height / 2 - m_Radius - m_SkinWidth;
    const Vec3 kUp{0, 1, 0}, kDown{0, -1, 0};
    Hit hit;
    float travel = 0;

    // Up pass.
    float raised = 0;
    if (up + lift > 0)
    {
        if (Probe(centre, kUp, up + lift, activeGroups, 0, hit, travel))
        {
            // Set when the requested upward motion was cut short; a ceiling that limits just the
            // step lift does not count.
            if (up > 0 && travel < up)
                collisionFlags |= kCollisionUp;
            Touch(hit);
        }
        raised = travel;
        centre.y += raised;
    }
    // The part of the rise that came from the lift and has to be taken back by the down pass. With
    // up 0.2 and lift 0.4, a stop at 0.5 leaves 0.3.
    const float stepRaised = std::max(0.0f, raised - up);

    // Side pass.
    Vec3 remaining = side;
    // At most four slides; motion still left after them, as in a tight corner, is dropped.
    for (int i = 0; i < 4; ++i)
    {
        const float length = Length(remaining);
        if (!(length > kTiny))
            break;
        const Vec3 direction = Scale(remaining, 1.0f / length);
        const bool touched = Probe(centre, direction, length, activeGroups, 0, hit, travel);
        centre = Add(centre, Scale(direction, travel));
        if (!touched)
            break;
        Touch(hit);
        Vec3 left = Scale(direction, length - travel);
        const Vec3& n = hit.normal;
        // Removing the part along the normal turns the motion up the slope: (1, 0, 0) against the
        // normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
        if (Walkable(hit, groundY))
            left = Add(left, Scale(n, -Dot(left, n)));
        else
        {
            collisionFlags |= kCollisionSides;
            // For a wall just the horizontal part of the normal is used, so that a steep face
            // cannot turn sideways motion into a climb.
            Vec3 flat{n.x, 0, n.z};
            const float flatLength = Length(flat);
            if (flatLength > kTiny)
            {
                flat = Scale(flat, 1.0f / flatLength);
                left = Add(left, Scale(flat, -Dot(left, flat)));
            }
            // Drops height gained from a walkable slope earlier in this loop.
            left.y = 0;
        }
        remaining = left;
    }

    // Down pass; a landing within the skin width rises back to it.
    const float fall = stepRaised + down;
    if (fall > 0)
    {
        // The negative minimum lets travel go below zero: with a skin of 0.1 and flat ground 0.04
        // below, travel is -0.06 and the capsule rises by 0.06.
        const bool touched = Probe(centre, kDown, fall, activeGroups, -m_SkinWidth, hit, travel);
        centre.y -= travel;
        if (touched)
        {
            Touch(hit);
            if (hit.normal.y > 0 && hit.normal.y >= m_SlopeLimit)
                collisionFlags |= kCollisionDown;
            else
            {
                // The centre and flags are left half done here; the caller discards them and runs
                // the passes without the lift.
                if (stepRaised > 0)
                    return false;
                // Too steep to stand on: the rest of the pass slides down it once.
                collisionFlags |= kCollisionSides;
                Vec3 slide{0, -std::max(0.0f, fall - travel), 0};
                // Turns the unused fall along the surface: (0, -0.6, 0) on the normal (0.8, 0.6,
                // 0) becomes (0.288, -0.384, 0).
                slide = Add(slide, Scale(hit.normal, -Dot(slide, hit.normal)));
                const float length = Length(slide);
                if (length > kTiny)
                {
                    const Vec3 direction = Scale(slide, 1.0f / length);
                    const bool slid = Probe(centre, direction, length, activeGroups, 0, hit, travel);
                    centre = Add(centre, Scale(direction, travel));
                    if (slid)
                    {
                        Touch(hit);
                        if (hit.normal.y > 0 && hit.normal.y >= m_SlopeLimit)
                            collisionFlags |= kCollisionDown;
                    }
                }
            }
        }
    }
    return true;
}

Controller* ControllerManager::createController(Scene& scene, const CapsuleControllerDesc& desc)
{
    if (!desc.IsValid())
    {
        scene.getPhysicsSDK().ReportError(OutputStream::kErrorInvalidParameter,
                                          "createController: the controller descriptor is not valid", __FILE__, __LINE__);
        return nullptr;
    }
    ShapeDesc shape;
    shape.type = kShapeCapsule;
    shape.radius = desc.radius;
    shape.height = desc.height;
    BodyDesc body;
    body.mass = 1;
    // Kinematic, so the actor goes where SyncActor puts it and is not pushed by contacts or
    // gravity.
    body.flags = kBodyKinematic | kBodyDisableGravity;
    ActorDesc actorDesc;
    actorDesc.globalPose.position = Vec3{float(desc.position.x), float(desc.position.y), float(desc.position.z)};
    actorDesc.body = &body;
    actorDesc.shapes = &shape;
    actorDesc.shapeCount = 1;
    Actor* actor = scene.createActor(actorDesc);
    if (!actor)
        return nullptr;
    void* memory = m_Allocator.Allocate(sizeof(Controller));
    if (!memory)
    {
        // Without a controller nothing would own the actor, so it is given back before failing.
        scene.releaseActor(*actor);
        return nullptr;
    }
    Controller* controller = new (memory) Controller(scene, *actor, desc);
    m_Controllers.push_back(controller);
    return controller;
}

// A controller that is not in the list is ignored. The destructor is called by hand because the
// memory came from m_Allocator; it also releases the actor.
void ControllerManager::releaseController(Controller& controller)
{
    auto it = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
    if (it == m_Controllers.end())
        return;
    m_Controllers.erase(it);
    controller.~Controller();
    m_Allocator.Free(&controller);
}

// Releases the newest first. Each call removes its controller from the list, which is what ends
// the loop.
void ControllerManager::purgeControllers()
{
    while (!m_Controllers.empty())
        releaseController(*m_Controllers.back());
}
} // namespace PhysicsKit
