/*
 * Mirrors a component's saved settings onto a kit actor and passes poses from the transform to it.
 * Create builds the actor or carries it to the other scene, Release tears it down together with
 * its colliders' shapes, and OnAfterLoad runs the whole sequence: actor, settings, pose, depth
 * list. Setters of saved settings write the field and, when an actor exists, the actor too, so a
 * body without one keeps its values for the next Create. Transform changes and root motion arrive
 * as messages and branch on the actor's kinematic flag.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <cmath>
#include <vector>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/InterpolationNode.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Rigidbody, false)

namespace
{
constexpr float kWakeCounter = 0.39999998f;
constexpr int kRaycastColliderClassID = 140;

void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(int(data.value));
}

void OnAnimatorMoveHandler(Object* receiver, int, MessageData& data)
{
    // The message value is a pointer to the sender's record, passed on by reference so that
    // ApplyRootMotion can mark it handled.
    if (data.value)
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*reinterpret_cast<AnimatorMoveRecord*>(data.value));
}

// Drags from a file that the kit cannot use become 0.
float UsableDrag(float drag)
{
    // NaN fails the first test and infinity the second, so both give 0, as does -0.5. SetDrag and
    // SetAngularDrag pass through here as well.
    return drag >= 0 && std::isfinite(drag) ? drag : 0.0f;
}
} // namespace

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // None of the fields below refers to another object, so a pass that remaps references has
    // nothing to visit.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Three byte-sized fields come just before, so the stream is realigned ahead of the integer
    // constraints.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    if constexpr (TransferFunction::IsReading())
    {
        m_Drag = UsableDrag(m_Drag);
        m_AngularDrag = UsableDrag(m_AngularDrag);
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

void Rigidbody::InitClass()
{
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    RegisterMessageCallback(ClassID, kOnAnimatorMoveBuiltin, &OnAnimatorMoveHandler, kParamRootMotion);
}

Rigidbody::Rigidbody(int memoryLabel, ObjectCreationMode mode) : Corva::Component(memoryLabel, mode), m_DepthListNode(this)
{
}

Rigidbody::~Rigidbody()
{
    // The colliders are cleaned up but not attached again, since the body they would be given is
    // going away.
    Release(false);
    m_DepthListNode.RemoveFromList();
}

// Asks the actor, not m_IsKinematic, so the answer matches how the kit treats the body now.
// Without an actor it is false.
bool Rigidbody::IsKinematicActor() const
{
    return m_Actor && m_Actor->readBodyFlag(PhysicsKit::kBodyKinematic);
}

// Ensures that an actor exists in the scene that matches the active state. A second call with the
// same state returns at once, which is why OnAfterLoad pushes changed settings itself. If the
// wanted scene is missing, an existing actor stays where it is.
void Rigidbody::Create(bool active)
{
    if (m_Actor && m_InMainScene == active)
        return;
    PhysicsKit::Scene* scene = active ? GetDynamicsScene() : GetInactiveScene();
    if (!scene)
        return;
    PhysicsKit::BodyDesc body;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    body.solverIterationCount = manager ? manager->GetSolverIterationCount() : 6;
    if (m_Actor)
    {
        // Moving between scenes: the body state comes along.
        m_Actor->saveBodyToDesc(body);
        // Comes after the save because the actor is gone once this returns. Release also takes the
        // body off the depth list and deletes the interpolation node; the node is made again at
        // the end of Create if still wanted, but a caller must see to the depth list.
        Release(true);
    }
    else
    {
        // No shapes are attached yet to derive an inertia from, so the body starts with a unit
        // tensor. UpdateMassFromShapes can replace it later.
        body.massSpaceInertia = PhysicsKit::Vec3{1, 1, 1};
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        body.flags = 0;
        if (!m_UseGravity)
            body.flags |= PhysicsKit::kBodyDisableGravity;
        if (m_IsKinematic)
            body.flags |= PhysicsKit::kBodyKinematic;
        body.flags |= UInt32(m_Constraints);
    }
    PhysicsKit::ActorDesc desc;
    desc.body = &body;
    // The contact report casts this pointer back to a Rigidbody, so it must be the component
    // itself.
    desc.userData = this;
    m_Actor = scene->createActor(desc);
    if (!m_Actor)
        return;
    m_InMainScene = active;
    if (active)
    {
        // The contact group belongs to the actor and is not a saved setting, so a new actor in the
        // main scene has to be given it again.
        if (Corva::GameObject* gameObject = GetGameObject())
            SetSupportedMessageMask(gameObject->GetSupportedMessages());
    }
    UpdateInterpolationNode();
}

void Rigidbody::Release(bool reattachColliders)
{
    if (m_Actor)
    {
        // Collected before anything is torn down, because Cleanup may change the actor's shape
        // list and the list is gone after releaseActor. Shapes without user data are passed over.
        std::vector<Collider*> colliders;
        for (int i = 0; i < m_Actor->getNbShapes(); ++i)
        {
            if (Collider* collider = static_cast<Collider*>(m_Actor->getShapes()[i]->userData))
                colliders.push_back(collider);
        }
        for (Collider* collider : colliders)
            collider->Cleanup();
        m_Actor->getScene().releaseActor(*m_Actor);
        m_Actor = nullptr;
        if (reattachColliders)
        {
            for (Collider* collider : colliders)
                collider->CreateWithBody(this);
        }
        if (m_InterpolationNode)
        {
            DeleteObjectWithLabel(m_InterpolationNode, kMemPhysics);
            m_InterpolationNode = nullptr;
        }
        // Wanted and applied mode now agree, so setting the same mode again does not rebuild the
        // colliders.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    m_DepthListNode.RemoveFromList();
}

// Brings the node in line with the current state: it exists while interpolation is on and the
// actor is in the main scene. Changing between the two interpolating modes keeps the existing
// node. Call this after anything that changes the mode, the actor or its scene.
void Rigidbody::UpdateInterpolationNode()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate != kNoInterpolation && m_Actor && m_InMainScene && manager)
    {
        if (!m_InterpolationNode)
        {
            m_InterpolationNode = NewObjectWithLabel<InterpolationNode>(kMemPhysics, this);
            manager->GetInterpolatedBodies().push_back(m_InterpolationNode->link);
        }
        return;
    }
    if (m_InterpolationNode)
    {
        DeleteObjectWithLabel(m_InterpolationNode, kMemPhysics);
        m_InterpolationNode = nullptr;
    }
}

void Rigidbody::AddToDepthList()
{
    // Leaves the old list first, so a body whose transform depth changed is not left under the
    // former depth. Bodies that do not qualify below end up in no list.
    m_DepthListNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!m_Actor || !m_InMainScene || !manager)
        return;
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    manager->AddToDepthList(transform ? transform->GetDepth() : 0, m_DepthListNode);
}

float Rigidbody::GetMass() const
{
    return m_Actor ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    // In automatic mode the mass goes through the shapes, so that the inertia is brought up to
    // date along with it. Otherwise the actor's mass alone changes.
    if (m_AutomaticMass)
        UpdateMassFromShapes();
    else if (m_Actor)
        m_Actor->setMass(mass);
}

// Looks for one shape that counts towards the mass, meaning neither a trigger nor a raycast
// collider. The first such shape is enough to let the kit spread m_Mass over the actor's shapes;
// the loop is a search, not a sum.
void Rigidbody::UpdateMassFromShapes()
{
    if (!m_Actor || !m_AutomaticMass)
        return;
    for (int i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        PhysicsKit::Shape* shape = m_Actor->getShapes()[i];
        Collider* collider = static_cast<Collider*>(shape->userData);
        if (shape->isTrigger() || (collider && collider->GetClassID() == kRaycastColliderClassID))
            continue;
        m_Actor->updateMassFromShapes(0, m_Mass);
        return;
    }
    // Only triggers or raycast colliders: the mass alone, at the body's origin.
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(PhysicsKit::Vec3{0, 0, 0});
    m_Actor->setMassSpaceInertiaTensor(PhysicsKit::Vec3{1, 1, 1});
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = UsableDrag(drag);
    if (m_Actor)
        m_Actor->setLinearDamping(m_Drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = UsableDrag(drag);
    if (m_Actor)
        m_Actor->setAngularDamping(m_AngularDrag);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (m_Actor)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(PhysicsKit::kBodyKinematic);
        else
            m_Actor->clearBodyFlag(PhysicsKit::kBodyKinematic);
    }
    // The flag also takes effect on the actor above, if there is one. Clearing m_TransformDriven
    // forgets a move target that the transform gave under the earlier setting.
    m_IsKinematic = kinematic;
    UpdateInterpolationNode();
    m_TransformDriven = 0;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor)
    {
        if (useGravity)
        {
            m_Actor->clearBodyFlag(PhysicsKit::kBodyDisableGravity);
            // A sleeping body is not simulated, so without this it would hang in place after
            // gravity is switched on.
            m_Actor->wakeUp(kWakeCounter);
        }
        else
            m_Actor->raiseBodyFlag(PhysicsKit::kBodyDisableGravity);
    }
    m_UseGravity = useGravity;
}

bool Rigidbody::GetUseGravity() const
{
    // The kit's flag means that gravity is off, hence the negation.
    return m_Actor ? !m_Actor->readBodyFlag(PhysicsKit::kBodyDisableGravity) : m_UseGravity;
}

void Rigidbody::SetConstraints(int constraints)
{
    if (m_Actor)
    {
        // Wakes the body only if some constraint is being lifted, so that it can move along the
        // freed axis. Going from 6 to 2 gives 6 & ~2 = 4 and wakes it; going from 2 to 6 gives 0
        // and does not. The test needs the old m_Constraints, so the field is written last.
        if (m_Constraints & ~constraints)
            m_Actor->wakeUp(kWakeCounter);
        // Raising a flag only adds bits, so the old constraints are cleared first. The mask keeps
        // bits outside the constraints from reaching other body flags.
        m_Actor->clearBodyFlag(PhysicsKit::kBodyFrozenMask);
        m_Actor->raiseBodyFlag(UInt32(constraints) & PhysicsKit::kBodyFrozenMask);
    }
    m_Constraints = constraints & PhysicsKit::kBodyFrozenMask;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compares with the applied mode, not the wanted one: after a load m_CollisionDetection
    // already holds the new value, and comparing with it would skip the rebuild.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (!m_Actor)
        return;
    // Copied out first, since ReCreate may change the shape list that this loop walks.
    std::vector<Collider*> colliders;
    for (int i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        if (Collider* collider = static_cast<Collider*>(m_Actor->getShapes()[i]->userData))
            colliders.push_back(collider);
    }
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetInterpolation(int interpolation)
{
    m_Interpolate = UInt8(interpolation);
    UpdateInterpolationNode();
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor ? FromKit(m_Actor->getGlobalPosition()) : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor ? FromKit(m_Actor->getGlobalOrientationQuat()) : Quaternionf::identity();
}

// Places the body at once, unlike MovePosition for a kinematic body. Does nothing without an
// actor.
void Rigidbody::SetPosition(const Vector3f& position)
{
    if (!m_Actor)
        return;
    if (IsKinematicActor())
    {
        m_Actor->setGlobalPosition(ToKit(position));
        // The move target is set to the same place, so that an earlier target does not carry the
        // body off again in the next step.
        m_Actor->moveGlobalPosition(ToKit(position));
        m_TransformDriven = 0;
        return;
    }
    // Marks the jump for the interpolation node, so that it is not treated as motion to be
    // smoothed.
    if (m_InterpolationNode)
        m_InterpolationNode->skip = 1;
    m_Actor->setGlobalPosition(ToKit(position));
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (!m_Actor)
        return;
    if (IsKinematicActor())
    {
        m_Actor->setGlobalOrientationQuat(ToKit(rotation));
        m_Actor->moveGlobalOrientationQuat(ToKit(rotation));
        m_TransformDriven = 0;
        return;
    }
    if (m_InterpolationNode)
        m_InterpolationNode->skip = 1;
    m_Actor->setGlobalOrientationQuat(ToKit(rotation));
}

// A kinematic body only gets a target and travels there during the step. Any other body is put
// there directly, as in SetPosition but without marking the interpolation node.
void Rigidbody::MovePosition(const Vector3f& position)
{
    if (!m_Actor)
        return;
    if (IsKinematicActor())
    {
        m_Actor->moveGlobalPosition(ToKit(position));
        m_TransformDriven = 0;
    }
    else
        m_Actor->setGlobalPosition(ToKit(position));
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!m_Actor)
        return;
    // Normalized here because callers may pass a quaternion that is not of unit length;
    // SetRotation passes its argument on as it is.
    Quaternionf q = Normalize(rotation);
    if (IsKinematicActor())
    {
        m_Actor->moveGlobalOrientationQuat(ToKit(q));
        m_TransformDriven = 0;
    }
    else
        m_Actor->setGlobalOrientationQuat(ToKit(q));
}

void Rigidbody::SetPoseFromTransform()
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    if (!m_Actor || !transform)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    PhysicsKit::Pose pose{ToKit(rotation), ToKit(position)};
    m_Actor->setGlobalPose(pose);
    if (IsKinematicActor())
    {
        // The pose above puts the body in place and this makes its target agree. The flag records
        // that the target came from the transform, until a direct move or SetIsKinematic clears
        // it.
        m_Actor->moveGlobalPose(pose);
        m_TransformDriven = 1;
    }
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor)
        m_Actor->setLinearVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor)
        m_Actor->setAngularVelocity(ToKit(velocity));
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Kinematic bodies are moved by targets, not forces, so the call is dropped for them. The
    // three methods below follow the same rule.
    if (m_Actor && !IsKinematicActor())
        m_Actor->addForce(ToKit(force), mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor && !IsKinematicActor())
        m_Actor->addLocalForce(ToKit(force), mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor && !IsKinematicActor())
        m_Actor->addTorque(ToKit(torque), mode, true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor && !IsKinematicActor())
        m_Actor->addLocalTorque(ToKit(torque), mode, true);
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor ? m_Actor->isSleeping() : true;
}

// Carries a transform change over to the actor. A dynamic body is placed directly and marks its
// interpolation node; a kinematic one gets a move target.
void Rigidbody::TransformChanged(int mask)
{
    if (!m_Actor)
        return;
    bool kinematic = IsKinematicActor();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While the manager has collider transform messages turned off, an awake dynamic body ignores
    // its transform. Kinematic and sleeping bodies still follow it.
    if (manager && !manager->GetColliderTransformMessages() && !kinematic && !m_Actor->isSleeping())
        return;
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    if (!transform)
        return;
    bool fromAnimation = (mask & 16) != 0;
    // Position and rotation together go over as one pose. A change of scale alone also lands here,
    // and resends the full pose.
    if (((mask & kPositionChanged) && (mask & kRotationChanged)) || (mask & kScaleChanged))
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        PhysicsKit::Pose pose{ToKit(rotation), ToKit(position)};
        if (!kinematic)
        {
            m_Actor->setGlobalPose(pose);
            if (m_InterpolationNode)
                m_InterpolationNode->skip = 1;
            return;
        }
        // Without animation the kinematic body jumps to the pose and the target matches it. With
        // animation it is left where it is and only the target moves, so it travels there in the
        // step and can push what it meets.
        if (!fromAnimation)
            m_Actor->setGlobalPose(pose);
        m_Actor->moveGlobalPose(pose);
        m_TransformDriven = 1;
    }
    else if (mask & kPositionChanged)
    {
        PhysicsKit::Vec3 position = ToKit(transform->GetPosition());
        if (!kinematic)
        {
            m_Actor->setGlobalPosition(position);
            if (m_InterpolationNode)
                m_InterpolationNode->skip = 1;
            return;
        }
        if (!fromAnimation)
            m_Actor->setGlobalPosition(position);
        m_Actor->moveGlobalPosition(position);
        m_TransformDriven = 1;
    }
    else if (mask & kRotationChanged)
    {
        PhysicsKit::Quat rotation = ToKit(transform->GetRotation());
        if (!kinematic)
        {
            m_Actor->setGlobalOrientationQuat(rotation);
            if (m_InterpolationNode)
                m_InterpolationNode->skip = 1;
            return;
        }
        if (!fromAnimation)
            m_Actor->setGlobalOrientationQuat(rotation);
        m_Actor->moveGlobalOrientationQuat(rotation);
        m_TransformDriven = 1;
    }
}

// Applies one animator move to the body, at most once per record. A kinematic body is placed at
// the new pose; a dynamic one gets a velocity that covers the distance in one time step, so that
// collisions still act on it.
void Rigidbody::ApplyRootMotion(AnimatorMoveRecord& record)
{
    if (!m_Actor || record.handled)
        return;
    if (IsKinematicActor())
    {
        SetPosition(GetPosition() + record.deltaPosition);
        SetRotation(record.targetRotation);
    }
    else
    {
        Quaternionf rotation = GetRotation();
        Vector3f velocity = GetVelocity();
        TimeManager* time = GetTimeManager();
        // Distance per step becomes speed: a delta of 0.1 with an inverse time step of 50 gives 5
        // units per second. Without a time manager the wanted velocity is zero.
        Vector3f wanted = record.deltaPosition * (time ? time->GetInvDeltaTime() : 0.0f);
        float w = record.gravityWeight;
        Quaternionf inverse = Conjugate(rotation);
        Vector3f localVelocity = RotateVectorByQuat(inverse, velocity);
        Vector3f localWanted = RotateVectorByQuat(inverse, wanted);
        // Blended in the body's own frame: sideways and forward motion come from the animation
        // alone, and only the local y mixes in the present velocity. With w = 0.25, a local
        // velocity of -4 and a wanted 2, y becomes 0.25 * -4 + 0.75 * 2 = 0.5.
        Vector3f newLocal(localWanted.x, w * localVelocity.y + (1 - w) * localWanted.y, localWanted.z);
        if (!m_Actor->readBodyFlag(PhysicsKit::kBodyDisableGravity))
        {
            // The animation carries the body for the share (1 - w): gravity is taken off as an
            // acceleration, the same for every mass.
            PhysicsManager* manager = GetPhysicsManagerPtr();
            Vector3f gravity = manager ? manager->GetGravity() : Vector3f(0, 0, 0);
            // With w = 0.25, mass 2 and gravity -9.81 this adds -9.81 * -1.5 = 14.715 upwards
            // against a weight of 19.62, leaving a quarter of gravity in effect.
            m_Actor->addForce(ToKit(gravity * (-(1 - w) * m_Actor->getMass())), 0, true);
        }
        // Turned back with the same rotation used for the inverse, read before MoveRotation
        // changes it.
        m_Actor->setLinearVelocity(ToKit(RotateVectorByQuat(rotation, newLocal)));
        MoveRotation(record.targetRotation);
    }
    record.handled = true;
}

void Rigidbody::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    Corva::GameObject* gameObject = GetGameObject();
    bool active = gameObject && gameObject->IsActiveInHierarchy();
    Create(active);
    // Create does nothing when the actor is already in the right scene, so the values just loaded
    // are pushed to it here through the setters.
    if (!(mode & 1) && m_Actor)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    // An inactive body keeps its pose until it is activated.
    if (active)
        SetPoseFromTransform();
    if (!IsKinematicActor())
        m_TransformDriven = 0;
    if ((mode & 8) && gameObject)
    {
        if (Transform* transform = gameObject->GetTransform())
        {
            MessageData data;
            transform->BroadcastMessage(kForceRecreateCollider, data);
        }
    }
    // Last, because Create may have gone through Release, which takes the body off its list.
    AddToDepthList();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN is caught as well as zero and negative masses.
    if (!(m_Mass > 1e-7f))
        m_Mass = 1e-7f;
}

void Rigidbody::ResetToDefaults()
{
    Super::ResetToDefaults();
    // With an actor the setters are used, so that the kit's body changes along with the fields.
    // Without one the fields are enough, as Create reads them later.
    if (m_Actor)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_TransformDriven = 0;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = kNoInterpolation;
}

void Rigidbody::SetSupportedMessageMask(int mask)
{
    if (!m_Actor)
        return;
    // Stay outranks enter and exit: a mask with both gives group 2, enter or exit alone gives 1,
    // and neither gives 0.
    m_Actor->setGroup(mask & kSupportsCollisionStay ? 2 : (mask & kSupportsCollisionEnterExit ? 1 : 0));
}

void Rigidbody::Deactivate(int operation)
{
    // Deactivation moves the body to the inactive scene. When the game object is being destroyed
    // that move would be wasted, and the destructor releases the actor instead.
    if (operation != kWillDestroyGameObjectDeactivate)
        Create(false);
    m_DepthListNode.RemoveFromList();
    Super::Deactivate(operation);
}
