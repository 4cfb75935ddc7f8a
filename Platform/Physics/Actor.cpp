/*
 * Wraps one Bullet rigid body whose compound shape holds the actor's solid shapes, while triggers
 * become separate collision objects and wheels stay out of the world. Callers speak in actor
 * poses; Bullet works in the centre-of-mass frame, so poses pass through m_CenterOfMass on the way
 * in and out. Changes to mass or flags go through ApplyMassProperties, and changes to the shapes
 * end in RefreshBroadphase. Per step, ApplyPendingTarget, UpdateWheels and PreStep feed the body.
 * The actor owns its shapes, body and compound, and takes them out of the scene's world before
 * deleting them.
 */
#include "Platform/Physics/Actor.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/BulletMath.h"
#include "Platform/Physics/CCDSkeleton.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"

namespace PhysicsKit
{
namespace
{
// Guards the setters: one NaN or infinity stored in the body would spread through its later
// velocities and poses.
bool Finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Collision objects tell the kit what they are through their user index.
enum
{
    kObjectActor = 0,
    kObjectTrigger = 1
};

} // namespace

// Builds the body first, then the shapes, then the mass derived from them. The body enters the
// world with an empty compound, so the closing RefreshBroadphase is what gives it its real bounds
// and collision groups.
Actor::Actor(Scene& scene, const ActorDesc& desc) : userData(desc.userData), m_Scene(scene), m_Dynamic(desc.body)
{
    m_Compound = new btCompoundShape(true, desc.shapeCount);
    // Mass 0 for now, and no motion state: the pose is read from and written to the body's world
    // transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, m_Compound);
    info.m_friction = 0.6f;
    m_Body = new btRigidBody(info);
    m_Body->setUserPointer(this);
    m_Body->setUserIndex(kObjectActor);
    // Bullet calls the contact-added callback just for objects that carry this flag.
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    m_Body->setDamping(0, 0);
    m_Group = desc.group;
    if (desc.body)
    {
        const BodyDesc& body = *desc.body;
        // The 1 is a fallback. updateMassFromShapes below gets the descriptor's own mass, so a
        // mass of 0 still lets density decide: density 2 and volume 3 give 6.
        m_Mass = body.mass > 0 ? body.mass : 1.0f;
        m_Inertia = body.massSpaceInertia;
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_BodyFlags = body.flags & (kBodyDisableGravity | kBodyFrozenMask | kBodyKinematic);
        m_SolverIterations = std::clamp(body.solverIterationCount, 1, 255);
    }
    SetBodyPose(desc.globalPose, true);
    // Runs before the body has a broadphase handle, so it sets the mass and flags without moving
    // the body between world lists.
    ApplyMassProperties();
    m_Scene.GetWorld().addRigidBody(m_Body);
    for (int i = 0; i < desc.shapeCount; ++i)
    {
        Shape* shape = new Shape(*this, desc.shapes[i]);
        m_Shapes.push_back(shape);
        AttachShape(*shape);
    }
    if (desc.body)
    {
        const BodyDesc& body = *desc.body;
        // An all-zero inertia asks for mass and inertia from the shapes; any non-zero component
        // keeps the descriptor's values.
        bool noInertia = body.massSpaceInertia.x == 0 && body.massSpaceInertia.y == 0 && body.massSpaceInertia.z == 0;
        if (noInertia && !m_Shapes.empty())
            updateMassFromShapes(desc.density, body.mass);
        m_Body->setLinearVelocity(ToBt(body.linearVelocity));
        m_Body->setAngularVelocity(ToBt(body.angularVelocity));
        // Comes after the velocities because putToSleep zeroes them: a body described as sleeping
        // starts at rest whatever its velocities say.
        if (body.sleeping)
            putToSleep();
    }
    RefreshBroadphase();
}

Actor::~Actor()
{
    // The scene drops its references first, while the actor and its shapes are still whole.
    m_Scene.ForgetActor(*this);
    for (Shape* shape : m_Shapes)
    {
        DetachShape(*shape);
        delete shape;
    }
    m_Shapes.clear();
    // The body leaves the world before it is deleted, and the compound goes last because the body
    // points to it.
    m_Scene.GetWorld().removeRigidBody(m_Body);
    delete m_Body;
    delete m_Compound;
}

// Reports an error and returns null for an invalid descriptor or for a height field on a dynamic
// actor. The new shape joins the collision bounds at once, but the mass stays as it was until
// updateMassFromShapes is called.
Shape* Actor::createShape(const ShapeDesc& desc)
{
    if (!desc.IsValid())
    {
        m_Scene.getPhysicsSDK().ReportError(OutputStream::kErrorInvalidParameter,
                                            "createShape: the shape descriptor is not valid", __FILE__, __LINE__);
        return nullptr;
    }
    if (desc.type == kShapeHeightField && m_Dynamic)
    {
        m_Scene.getPhysicsSDK().ReportError(OutputStream::kErrorInvalidOperation,
                                            "createShape: a height field belongs to a static actor", __FILE__,
                                            __LINE__);
        return nullptr;
    }
    Shape* shape = new Shape(*this, desc);
    m_Shapes.push_back(shape);
    AttachShape(*shape);
    RefreshBroadphase();
    return shape;
}

// Ignores a shape that is not this actor's. Otherwise the shape is deleted, so the caller's
// reference is dead on return; the mass is not recomputed.
void Actor::releaseShape(Shape& shape)
{
    auto it = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (it == m_Shapes.end())
        return;
    DetachShape(shape);
    m_Shapes.erase(it);
    delete &shape;
    RefreshBroadphase();
}

// A trigger gets its own collision object, placed in world space; a solid shape becomes a child of
// the compound, placed relative to the centre of mass. Callers follow up with RefreshBroadphase,
// as the body's bounds and group bits are not updated here.
void Actor::AttachShape(Shape& shape)
{
    // A wheel meets the world through its own ray.
    if (shape.isWheel())
        return;
    btSoftRigidDynamicsWorld& world = m_Scene.GetWorld();
    if (shape.isTrigger())
    {
        btCollisionObject* trigger = new btCollisionObject();
        trigger->setCollisionShape(shape.GetBulletShape());
        // Overlaps are still detected, but nothing is pushed apart.
        trigger->setCollisionFlags(trigger->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        trigger->setUserPointer(&shape);
        // The user pointer is a Shape here but an Actor on the body, so whoever reads it must
        // check this index before casting.
        trigger->setUserIndex(kObjectTrigger);
        trigger->setWorldTransform(
            ToBt(Compose(Compose(getGlobalPose(), shape.getLocalPose()), shape.GetBulletFrame())));
        shape.SetTriggerObject(trigger);
        // The filter group is one bit per shape group, so group 3 gives 8, and the mask -1 accepts
        // all groups. The shift needs a group from 0 to 31.
        world.addCollisionObject(trigger, int(1u << shape.getGroup()), -1);
        return;
    }
    // With the centre of mass at (0,1,0), a shape at (0,3,0) and no rotations or frame offset, the
    // child sits at (0,2,0).
    m_Compound->addChildShape(ToBt(Compose(Compose(Inverse(m_CenterOfMass), shape.getLocalPose()), shape.GetBulletFrame())),
                              shape.GetBulletShape());
}

// Undoes AttachShape. It goes by the trigger object that exists rather than by isTrigger, so it
// removes the shape the way it was put in.
void Actor::DetachShape(Shape& shape)
{
    if (shape.isWheel())
        return;
    if (btCollisionObject* trigger = shape.GetTriggerObject())
    {
        m_Scene.GetWorld().removeCollisionObject(trigger);
        delete trigger;
        shape.SetTriggerObject(nullptr);
        return;
    }
    // The child is found by its Bullet shape pointer, so this must still be the shape that was
    // attached.
    m_Compound->removeChildShape(shape.GetBulletShape());
}

void Actor::ShapeChanged(Shape& shape, bool geometry)
{
    // Detaching comes before the rebuild, which may replace the Bullet shape that the compound or
    // trigger object still points to.
    DetachShape(shape);
    if (geometry)
        shape.RebuildBulletShape();
    AttachShape(shape);
    RefreshBroadphase();
}

// The shape must be an attached trigger, since its collision object is used without a check.
void Actor::TriggerResized(Shape& shape)
{
    btCollisionObject* trigger = shape.GetTriggerObject();
    btSoftRigidDynamicsWorld& world = m_Scene.GetWorld();
    if (btBroadphaseProxy* proxy = trigger->getBroadphaseHandle())
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
    world.updateSingleAabb(trigger);
}

// Collects the groups of the solid shapes, as the whole body has a single broadphase entry: shapes
// in groups 0 and 3 give 1 | 8 = 9. With no solid shape the result is 0.
uint32_t Actor::GetGroupBits() const
{
    uint32_t bits = 0;
    for (const Shape* shape : m_Shapes)
    {
        if (!shape->isTrigger() && !shape->isWheel())
            bits |= 1u << shape->getGroup();
    }
    return bits;
}

// Brings the world up to date after the shapes changed. The compound's local bounds come first
// because updateSingleAabb reads them.
void Actor::RefreshBroadphase()
{
    btSoftRigidDynamicsWorld& world = m_Scene.GetWorld();
    m_Compound->recalculateLocalAabb();
    if (btBroadphaseProxy* proxy = m_Body->getBroadphaseHandle())
    {
        proxy->m_collisionFilterGroup = int(GetGroupBits());
        proxy->m_collisionFilterMask = -1;
        // Drops the collision algorithms cached for this body's pairs, along with their contacts,
        // which may refer to shapes that have changed or gone.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
    }
    world.updateSingleAabb(m_Body);
    SyncTriggers();
}

// Trigger objects are not tied to the body in Bullet, so they have to be moved after it each time
// its pose changes.
void Actor::SyncTriggers()
{
    Pose pose = getGlobalPose();
    for (Shape* shape : m_Shapes)
    {
        if (btCollisionObject* trigger = shape->GetTriggerObject())
        {
            trigger->setWorldTransform(ToBt(Compose(Compose(pose, shape->getLocalPose()), shape->GetBulletFrame())));
            m_Scene.GetWorld().updateSingleAabb(trigger);
        }
    }
}

// Turns an actor pose into the body's: an actor at (5,0,0) with its centre of mass at (0,1,0) and
// no rotation puts the body at (5,1,0). A teleport also moves the interpolation transform, so that
// the jump is not taken for motion.
void Actor::SetBodyPose(const Pose& pose, bool teleport)
{
    btTransform transform = ToBt(Compose(pose, m_CenterOfMass));
    m_Body->setWorldTransform(transform);
    if (teleport)
        m_Body->setInterpolationWorldTransform(transform);
}

Pose Actor::getGlobalPose() const
{
    // The inverse of SetBodyPose: body (5,1,0) with centre of mass (0,1,0) gives back (5,0,0).
    return Compose(FromBt(m_Body->getWorldTransform()), Inverse(m_CenterOfMass));
}

// Teleports the actor and its triggers. Velocities are kept and a sleeping body is not woken; a
// pose that is not finite is ignored.
void Actor::setGlobalPose(const Pose& pose)
{
    if (!IsFinite(pose))
        return;
    SetBodyPose(pose, true);
    // A target still pending would pull the body away from the new pose in the next step.
    if (m_BodyFlags & kBodyKinematic)
        m_HasTarget = false;
    m_Scene.GetWorld().updateSingleAabb(m_Body);
    SyncTriggers();
}

void Actor::setGlobalPosition(const Vec3& position)
{
    Pose pose = getGlobalPose();
    pose.position = position;
    setGlobalPose(pose);
}

void Actor::setGlobalOrientationQuat(const Quat& rotation)
{
    Pose pose = getGlobalPose();
    pose.rotation = rotation;
    setGlobalPose(pose);
}

// Just stores the target; ApplyPendingTarget moves the body later. A second call before that
// replaces the first.
void Actor::moveGlobalPose(const Pose& pose)
{
    if (!(m_BodyFlags & kBodyKinematic) || !IsFinite(pose))
        return;
    m_Target = pose;
    m_HasTarget = true;
}

void Actor::moveGlobalPosition(const Vec3& position)
{
    // Starts from the pending target, if there is one, so that a position and an orientation set
    // one after the other combine instead of the second undoing the first.
    Pose pose = m_HasTarget ? m_Target : getGlobalPose();
    pose.position = position;
    moveGlobalPose(pose);
}

void Actor::moveGlobalOrientationQuat(const Quat& rotation)
{
    Pose pose = m_HasTarget ? m_Target : getGlobalPose();
    pose.rotation = rotation;
    moveGlobalPose(pose);
}

void Actor::ApplyPendingTarget()
{
    if (!m_HasTarget)
        return;
    // Cleared so that a target is used once; without a new one the body then stays where it is.
    m_HasTarget = false;
    // Only the current transform moves: the library derives the kinematic velocity over the step
    // from the previous one, and the body arrives at the target at the end of the step.
    SetBodyPose(m_Target, false);
    m_Body->activate(true);
}

// Wakes the body just for a non-zero velocity, so zeroing the velocity of a sleeping body leaves
// it asleep.
void Actor::setLinearVelocity(const Vec3& velocity)
{
    if (!m_Dynamic || !Finite(velocity))
        return;
    m_Body->setLinearVelocity(ToBt(velocity));
    if (velocity.x != 0 || velocity.y != 0 || velocity.z != 0)
        m_Body->activate(true);
}

void Actor::setAngularVelocity(const Vec3& velocity)
{
    if (!m_Dynamic || !Finite(velocity))
        return;
    m_Body->setAngularVelocity(ToBt(velocity));
    if (velocity.x != 0 || velocity.y != 0 || velocity.z != 0)
        m_Body->activate(true);
}

Vec3 Actor::getLinearVelocity() const
{
    return FromBt(m_Body->getLinearVelocity());
}

Vec3 Actor::getAngularVelocity() const
{
    return FromBt(m_Body->getAngularVelocity());
}

// For mass 2 and a vector of 10 along one free axis: mode 0 accelerates by 5, mode 1 adds 5 to the
// velocity at once, mode 2 adds 10 at once, mode 3 accelerates by 10. Forces gather in the body
// until the step uses them. Unknown modes count as mode 0.
void Actor::addForce(const Vec3& force, int mode, bool wake)
{
    if (!m_Dynamic || (m_BodyFlags & kBodyKinematic) || !Finite(force))
        return;
    btVector3 f = ToBt(force);
    switch (mode)
    {
    case 1:
        m_Body->applyCentralImpulse(f);
        break;
    case 2:
        // setLinearVelocity does not apply the linear factor as the force and impulse calls do, so
        // it is multiplied in here to keep frozen axes still.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + f * m_Body->getLinearFactor());
        break;
    case 3:
        m_Body->applyCentralForce(f * m_Mass);
        break;
    default:
        m_Body->applyCentralForce(f);
        break;
    }
    if (wake)
        m_Body->activate(true);
}

// Turns the vector from the actor's axes to world axes; the force still acts at the centre of
// mass.
void Actor::addLocalForce(const Vec3& force, int mode, bool wake)
{
    addForce(Rotate(getGlobalOrientationQuat(), force), mode, wake);
}

void Actor::addTorque(const Vec3& torque, int mode, bool wake)
{
    if (!m_Dynamic || (m_BodyFlags & kBodyKinematic) || !Finite(torque))
        return;
    btVector3 t = ToBt(torque);
    switch (mode)
    {
    case 1:
        m_Body->applyTorqueImpulse(t);
        break;
    case 2:
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
        break;
    case 3:
    {
        // Inverting the inverse gives the world-space inertia; inertia times the wanted angular
        // acceleration is the torque that yields it.
        btMatrix3x3 inverse = m_Body->getInvInertiaTensorWorld();
        m_Body->applyTorque(inverse.inverse() * t);
        break;
    }
    default:
        m_Body->applyTorque(t);
        break;
    }
    if (wake)
        m_Body->activate(true);
}

void Actor::addLocalTorque(const Vec3& torque, int mode, bool wake)
{
    addTorque(Rotate(getGlobalOrientationQuat(), torque), mode, wake);
}

// Leaves the inertia tensor as it is. On a kinematic body the value is stored and takes effect
// once the kinematic flag is cleared.
void Actor::setMass(float mass)
{
    if (!m_Dynamic || !(mass > 0) || !std::isfinite(mass))
        return;
    m_Mass = mass;
    ApplyMassProperties();
}

// Derives mass, inertia and centre of mass from the solid shapes. Without such shapes, or when the
// mass comes out as not positive or not finite, the previous values stay.
void Actor::updateMassFromShapes(float density, float totalMass)
{
    if (!m_Dynamic)
        return;
    std::vector<Shape*> solids;
    float volume = 0;
    for (Shape* shape : m_Shapes)
    {
        if (!shape->isTrigger() && !shape->isWheel())
        {
            solids.push_back(shape);
            volume += shape->GetVolume();
        }
    }
    if (solids.empty())
        return;
    // A positive total mass wins over density.
    float mass = totalMass > 0 ? totalMass : density * volume;
    if (!(mass > 0) || !std::isfinite(mass))
        return;
    // The compound's children are in the order they were attached, which is the solid shapes'.
    std::vector<btScalar> masses(m_Compound->getNumChildShapes(), 0);
    for (int i = 0; i < m_Compound->getNumChildShapes(); ++i)
    {
        const Shape* shape = static_cast<const Shape*>(m_Compound->getChildShape(i)->getUserPointer());
        // Total mass 12 over volumes 1 and 3 gives 3 and 9. If the volumes sum to 0, the shapes
        // share the mass equally. The shape comes from the child's user pointer, so the result
        // does not depend on the child order.
        masses[i] = volume > 0 ? mass * shape->GetVolume() / volume : mass / float(solids.size());
    }
    btTransform principal;
    btVector3 inertia;
    m_Compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    m_Mass = mass;
    m_Inertia = FromBt(inertia);
    // The children are placed relative to the current centre of mass, and so is the frame found
    // from them; composing the two expresses it in the actor's frame.
    SetCenterOfMassFrame(Compose(m_CenterOfMass, FromBt(principal)));
    ApplyMassProperties();
}

// Moves the centre of mass without moving the actor. For an actor at (5,0,0) and a frame going
// from (0,1,0) to (0,2,0), the body goes from (5,1,0) to (5,2,0), while a shape at (0,3,0) goes
// from 2 to 1 above it.
void Actor::SetCenterOfMassFrame(const Pose& frame)
{
    // Read before m_CenterOfMass changes, as the conversion needs the old frame.
    Pose actorPose = getGlobalPose();
    Pose previous = FromBt(m_Body->getInterpolationWorldTransform());
    Pose interpolatedActor = Compose(previous, Inverse(m_CenterOfMass));
    m_CenterOfMass = frame;
    Pose inverse = Inverse(frame);
    for (int i = 0; i < m_Compound->getNumChildShapes(); ++i)
    {
        const Shape* shape = static_cast<const Shape*>(m_Compound->getChildShape(i)->getUserPointer());
        // The false puts off the bounds, which are recalculated once after the loop instead of per
        // child.
        m_Compound->updateChildTransform(i, ToBt(Compose(Compose(inverse, shape->getLocalPose()), shape->GetBulletFrame())),
                                          false);
    }
    m_Compound->recalculateLocalAabb();
    m_Body->setWorldTransform(ToBt(Compose(actorPose, frame)));
    // The previous transform shifts along with the current one, or the change of frame would look
    // like movement.
    m_Body->setInterpolationWorldTransform(ToBt(Compose(interpolatedActor, frame)));
    m_Scene.GetWorld().updateSingleAabb(m_Body);
}

void Actor::setCMassOffsetLocalPosition(const Vec3& position)
{
    if (!m_Dynamic || !Finite(position))
        return;
    // Keeps the frame's rotation, and with it the axes the inertia refers to.
    Pose frame = m_CenterOfMass;
    frame.position = position;
    SetCenterOfMassFrame(frame);
}

Vec3 Actor::getCMassLocalPosition() const
{
    return m_CenterOfMass.position;
}

// The three values are the diagonal along the axes of the centre-of-mass frame. Bullet treats a
// component of 0 as infinite inertia, so the body does not turn about that axis.
void Actor::setMassSpaceInertiaTensor(const Vec3& inertia)
{
    if (!m_Dynamic || !Finite(inertia))
        return;
    m_Inertia = inertia;
    ApplyMassProperties();
}

// Pushes the stored mass, inertia and body flags to Bullet. Static and kinematic actors get mass 0
// there, while m_Mass and m_Inertia keep their values for when the body moves freely again.
void Actor::ApplyMassProperties()
{
    bool wasInWorld = m_Body->getBroadphaseHandle() != nullptr;
    bool wasStatic = m_Body->isStaticOrKinematicObject();
    bool moving = m_Dynamic && !(m_BodyFlags & kBodyKinematic);
    if (moving)
        m_Body->setMassProps(m_Mass, ToBt(m_Inertia));
    else
        m_Body->setMassProps(0, btVector3(0, 0, 0));
    // Read after setMassProps, which sets the static bit for mass 0 and clears it otherwise.
    int flags = m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (m_Dynamic && (m_BodyFlags & kBodyKinematic))
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m_Body->setCollisionFlags(flags);
    m_Body->updateInertiaTensor();
    ApplyFactors();
    bool isStatic = m_Body->isStaticOrKinematicObject();
    if (wasInWorld && wasStatic != isStatic)
    {
        // The world keeps moving bodies in a list of their own: move the body between lists.
        btSoftRigidDynamicsWorld& world = m_Scene.GetWorld();
        world.removeRigidBody(m_Body);
        world.addRigidBody(m_Body);
        // Adding the body again gives it Bullet's default filter group, so the group bits of the
        // shapes have to be restored.
        RefreshBroadphase();
    }
    // A kinematic body must not fall asleep. When it stops being kinematic that state has to be
    // lifted, and forceActivationState is needed because setActivationState does not leave
    // DISABLE_DEACTIVATION.
    if (m_Dynamic && (m_BodyFlags & kBodyKinematic))
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
    else if (m_Dynamic && m_Body->getActivationState() == DISABLE_DEACTIVATION)
        m_Body->forceActivationState(ACTIVE_TAG);
}

// A factor of 0 locks an axis: freezing position Y alone gives (1,0,1).
void Actor::ApplyFactors()
{
    uint32_t f = m_BodyFlags;
    m_Body->setLinearFactor(btVector3(f & kBodyFrozenPositionX ? 0 : 1, f & kBodyFrozenPositionY ? 0 : 1,
                                      f & kBodyFrozenPositionZ ? 0 : 1));
    m_Body->setAngularFactor(btVector3(f & kBodyFrozenRotationX ? 0 : 1, f & kBodyFrozenRotationY ? 0 : 1,
                                       f & kBodyFrozenRotationZ ? 0 : 1));
}

void Actor::raiseBodyFlag(uint32_t flag)
{
    if (!m_Dynamic)
        return;
    uint32_t before = m_BodyFlags;
    // Other bits are dropped. Properties are applied again only on a real change, which spares the
    // body a needless trip out of the world and back.
    m_BodyFlags |= flag & (kBodyDisableGravity | kBodyFrozenMask | kBodyKinematic);
    if (before != m_BodyFlags)
        ApplyMassProperties();
}

void Actor::clearBodyFlag(uint32_t flag)
{
    if (!m_Dynamic)
        return;
    uint32_t before = m_BodyFlags;
    m_BodyFlags &= ~flag;
    if (before != m_BodyFlags)
    {
        // ApplyPendingTarget does not check the kinematic flag, so a leftover target would make
        // the now freely moving body jump.
        if ((before & kBodyKinematic) && !(m_BodyFlags & kBodyKinematic))
            m_HasTarget = false;
        ApplyMassProperties();
    }
}

// A static actor counts as sleeping. A body that merely wants to deactivate still counts as awake.
bool Actor::isSleeping() const
{
    return !m_Dynamic || m_Body->getActivationState() == ISLAND_SLEEPING;
}

void Actor::wakeUp(float)
{
    if (m_Dynamic)
        m_Body->activate(true);
}

// Velocities are cleared so that the body starts from rest when something wakes it.
void Actor::putToSleep()
{
    if (!m_Dynamic || (m_BodyFlags & kBodyKinematic))
        return;
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

// A constructor given a saved non-zero inertia takes mass and inertia as they are and skips
// updateMassFromShapes.
void Actor::saveBodyToDesc(BodyDesc& desc) const
{
    desc.mass = m_Mass;
    desc.massSpaceInertia = m_Inertia;
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.flags = m_BodyFlags;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    desc.solverIterationCount = m_SolverIterations;
    desc.sleeping = m_Dynamic && isSleeping();
}

void Actor::AddForceAtPosition(const Vec3& force, const Vec3& point)
{
    if (!m_Dynamic || (m_BodyFlags & kBodyKinematic) || !Finite(force) || !Finite(point))
        return;
    // Bullet wants the arm from the centre of mass in world axes: point (2,1,0) and centre (0,1,0)
    // give (2,0,0), so a force of (0,10,0) adds a torque of (0,0,20). The body is not woken.
    m_Body->applyForce(ToBt(force), ToBt(point) - m_Body->getCenterOfMassPosition());
}

Vec3 Actor::GetPointVelocity(const Vec3& point) const
{
    // Linear velocity plus angular velocity crossed with the arm from the centre of mass.
    return FromBt(m_Body->getVelocityInLocalPoint(ToBt(point) - m_Body->getCenterOfMassPosition()));
}

void Actor::UpdateWheels(float dt)
{
    if (!m_Dynamic || (m_BodyFlags & kBodyKinematic) || isSleeping())
        return;
    // Counted in a pass of its own because each wheel is given the total.
    int wheels = 0;
    for (const Shape* shape : m_Shapes)
        wheels += shape->isWheel() ? 1 : 0;
    for (Shape* shape : m_Shapes)
    {
        if (shape->isWheel())
            shape->UpdateWheel(dt, wheels);
    }
}

// Applies damping, frozen axes and the spin limit to the velocities before the step; sleeping
// bodies are left alone.
void Actor::PreStep(float dt, float maxAngularVelocity)
{
    if (!m_Dynamic || (m_BodyFlags & kBodyKinematic) || !m_Body->isActive())
        return;
    // Damping 0.5 with dt 0.02 keeps 0.99 of the velocity. The floor of 0 stops a large damping *
    // dt from reversing it.
    btVector3 v = m_Body->getLinearVelocity() * std::max(0.0f, 1.0f - m_LinearDamping * dt);
    btVector3 w = m_Body->getAngularVelocity() * std::max(0.0f, 1.0f - m_AngularDamping * dt);
    v *= m_Body->getLinearFactor();
    w *= m_Body->getAngularFactor();
    float speed = w.length();
    // A negative maximum means no limit. Scaling the whole vector keeps the axis of rotation:
    // speed 14 with a maximum of 7 is halved.
    if (maxAngularVelocity >= 0 && speed > maxAngularVelocity)
        w *= maxAngularVelocity / speed;
    m_Body->setLinearVelocity(v);
    m_Body->setAngularVelocity(w);
}

void Actor::UpdateSleepThresholds(float linear, float angular)
{
    m_Body->setSleepingThresholds(linear, angular);
}

// Takes the smallest positive inscribed radius among the shapes' skeletons, so 0.5 and 0.2 give
// 0.2. Bullet then sweeps a sphere of that size once the motion in a step exceeds it; a radius of
// 0, when disabled or without a skeleton, turns the sweep off.
void Actor::UpdateContinuousCollision(bool enabled)
{
    float radius = 0;
    if (enabled)
    {
        for (const Shape* shape : m_Shapes)
        {
            if (const CCDSkeleton* skeleton = shape->getCCDSkeleton())
            {
                float r = skeleton->GetInscribedRadius();
                if (r > 0)
                    radius = radius > 0 ? std::min(radius, r) : r;
            }
        }
    }
    m_Body->setCcdSweptSphereRadius(radius);
    m_Body->setCcdMotionThreshold(radius);
}
} // namespace PhysicsKit
