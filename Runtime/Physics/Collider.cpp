/*
 * Builds, moves and tears down the one kit shape behind a collider component and converts kit
 * query results to engine types. A kind's Create ends in FinalizeCreate, which attaches the shape
 * to a rigid body's actor or to a new static actor; Cleanup undoes either case. The actor's
 * userData tells the two apart everywhere: it holds the Rigidbody, and null means the static actor
 * belongs to this collider. Transform, layer and recreate messages arrive through the handlers
 * registered in InitClass. Most operations accept a null m_Shape, which is the normal state while
 * the collider is disabled or its object inactive.
 */
#include "Runtime/Physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Collider, true)

namespace
{
// Class compared in FinalizeCreate, where shapes of this class skip the mass update of the body.
constexpr int kRaycastColliderClassID = 140;
// The largest finite float, which Raycast passes to the kit in place of an infinite distance.
constexpr float kLargestDistance = 3.4028235e38f;

// Unpacks the change mask from the message and calls the virtual TransformChanged, so the override
// of the collider's kind runs.
void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(int(data.value));
}

void OnLayersChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->OnLayersChanged();
}

void ForceRecreateHandler(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->ForceRecreate();
}

} // namespace

int Collider::ActorGroupForMask(int mask)
{
    return mask & kSupportsCollisionStay ? 2 : (mask & kSupportsCollisionEnterExit ? 1 : 0);
}

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", 0x800);
    // A transfer that remaps object references has no use for the two bools below, so it ends
    // after the material.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Collider)

PhysicsKit::CCDSkeleton* CreateSkeleton(const PhysicsKit::Vec3* points, int pointCount, const UInt32* triangles,
                                        int triangleCount)
{
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    return sdk ? sdk->createCCDSkeleton(points, pointCount, triangles, triangleCount) : nullptr;
}

// Registers for the Collider class. The transform message is declared with an int parameter
// because its handler reads the change mask from the message data.
void Collider::InitClass()
{
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    RegisterMessageCallback(ClassID, kOnLayersChanged, &OnLayersChangedHandler, 0);
    RegisterMessageCallback(ClassID, kForceRecreateCollider, &ForceRecreateHandler, 0);
}

Collider::Collider(int memoryLabel, ObjectCreationMode mode) : Corva::Component(memoryLabel, mode)
{
}

Collider::~Collider()
{
    // Kinds clean up in their own destructors, where their overrides still run; this is the
    // base's own guard.
    Collider::Cleanup();
}

Transform* Collider::GetTransform() const
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

// Looks on the collider's own object first, then up the parents, and takes the nearest body on an
// active object. A skipped body does not end the search: with body A on the parent and B on the
// grandparent, ignoring A yields B. Null means the collider will get a static actor.
Rigidbody* Collider::FindRigidbody(Rigidbody* ignore)
{
    auto bodyOf = [ignore](Corva::GameObject* gameObject) -> Rigidbody* {
        if (!gameObject)
            return nullptr;
        Rigidbody* body = static_cast<Rigidbody*>(gameObject->GetComponentDerivedFrom(Rigidbody::ClassID));
        if (body && body != ignore && gameObject->IsActiveInHierarchy())
            return body;
        return nullptr;
    };
    Corva::GameObject* gameObject = GetGameObject();
    if (Rigidbody* body = bodyOf(gameObject))
        return body;
    Transform* transform = GetTransform();
    for (Transform* parent = transform ? transform->GetParent() : nullptr; parent; parent = parent->GetParent())
    {
        if (Rigidbody* body = bodyOf(parent->GetGameObject()))
            return body;
    }
    return nullptr;
}

// Reports the body the shape is attached to now, which can differ from what FindRigidbody finds
// after a change of parent. TransformChanged relies on that difference.
Rigidbody* Collider::GetRigidbody() const
{
    return m_Shape ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

// Index 0 stands in when there is no material or its index is not positive, so the conversion to
// UInt16 never sees a negative value.
UInt16 Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = m_Material.Resolve();
    return material && material->GetMaterialIndex() > 0 ? UInt16(material->GetMaterialIndex()) : 0;
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        ErrorStringObject(FormatString("Setting the Material property is not supported for Colliders of type %s.",
                                       Object::GetClassName(*this).c_str()),
                          GetInstanceID());
    m_Material = material;
    // The shape holds an index and not the material itself, so a live shape has to be told.
    // Without one, the index is looked up when FinalizeCreate next runs with setMaterial.
    if (m_Shape)
        m_Shape->setMaterial(GetMaterialIndex());
}

// Returns the existing shape or tries to build one. The result is still null when the object is
// inactive, the collider is disabled or Create fails, so callers must check it.
PhysicsKit::Shape* Collider::CreateIfNeeded()
{
    if (m_Shape)
        return m_Shape;
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
    return m_Shape;
}

// Unlike CreateIfNeeded, this calls Create even if a shape exists, passing on the body that the
// search must leave out.
void Collider::CreateWithBody(Rigidbody* ignore)
{
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy() && m_Enabled)
        Create(ignore);
}

void Collider::UpdateBodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassFromShapes();
}

// Completes the descriptor a kind has filled, then takes one of two paths. With a body found, the
// shape is created on the body's actor at a relative pose; otherwise a static actor is created
// around it and placed in the world. Failures are logged against this collider.
void Collider::FinalizeCreate(PhysicsKit::ShapeDesc& desc, bool setMaterial, Rigidbody* ignore)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_IsTrigger)
    {
        desc.flags |= PhysicsKit::kShapeTriggerMask;
        // Without a manager, triggers count as not hit by raycasts. SetIsTrigger applies the same
        // rule to a live shape.
        if (!(manager && manager->GetRaycastsHitTriggers()))
            desc.flags |= PhysicsKit::kShapeDisableRaycasting;
    }
    Rigidbody* body = FindRigidbody(ignore);
    // This back pointer is how ConvertRaycastHit gets from a kit shape to its collider.
    desc.userData = this;
    if (setMaterial)
        desc.materialIndex = GetMaterialIndex();
    Corva::GameObject* gameObject = GetGameObject();
    // Keeps the group within 0 to 31; a layer of 35 would become 3. OnLayersChanged must use the
    // same mask.
    desc.group = UInt16(gameObject ? gameObject->GetLayer() & 31 : 0);
    // Checked before the skeleton and the actor are made, so this return has neither to undo.
    if (!desc.IsValid())
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                          GetInstanceID());
        return;
    }
    const char* noActor = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
    if (body)
    {
        // Mode 0 gets no skeleton, every other mode gets one, and mode 2 also sets the
        // dynamic-dynamic flag. The skeleton may still be null, as the base CreateCCDSkeleton
        // returns none.
        if (body->GetCollisionDetectionMode() != 0)
        {
            if (body->GetCollisionDetectionMode() == 2)
                desc.flags |= PhysicsKit::kShapeDynamicDynamicCCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        Corva::GameObject* bodyObject = body->GetGameObject();
        // The body may not have an actor yet, so it is asked to create one before GetActor is
        // read.
        body->Create(bodyObject && bodyObject->IsActiveInHierarchy());
        PhysicsKit::Actor* actor = body->GetActor();
        if (!actor)
        {
            ErrorStringObject(noActor, GetInstanceID());
            return;
        }
        Transform* transform = GetTransform();
        Transform* bodyTransform = bodyObject ? bodyObject->GetTransform() : nullptr;
        PhysicsKit::Pose pose;
        if (transform && bodyTransform && ComputeLocalPose(*transform, *bodyTransform, pose))
        {
            desc.localPose = pose;
            m_Shape = actor->createShape(desc);
        }
        // No shape has taken the skeleton, and Cleanup can only reach skeletons through a shape,
        // so it is released here.
        if (!m_Shape && desc.ccdSkeleton)
        {
            if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
                sdk->releaseCCDSkeleton(*desc.ccdSkeleton);
        }
        // Triggers and the raycast class leave the body's mass data alone, and without a shape
        // there is nothing to account for.
        if (m_IsTrigger || GetClassID() == kRaycastColliderClassID || !m_Shape)
            return;
        actor->updateMassFromShapes(0, actor->getMass());
        return;
    }
    PhysicsKit::Scene* scene = GetDynamicsScene();
    PhysicsKit::ActorDesc actorDesc;
    actorDesc.shapes = &desc;
    actorDesc.shapeCount = 1;
    PhysicsKit::Actor* actor = scene ? scene->createActor(actorDesc) : nullptr;
    if (!actor)
    {
        ErrorStringObject(noActor, GetInstanceID());
        return;
    }
    // The actor was created from a single shape descriptor, so its first shape is this one.
    m_Shape = actor->getShapes()[0];
    // The actor descriptor carries no pose, so the shape is placed now. Both this call and the
    // message mask below need m_Shape to be set already.
    SetPoseFromTransform();
    if (gameObject)
        SetSupportedMessageMask(gameObject->GetSupportedMessages());
}

// Calling this again is harmless, as m_Shape is cleared before anything is released. The skeleton
// and actor are read from the shape first, because they cannot be asked for once it is gone.
void Collider::Cleanup()
{
    if (!m_Shape)
        return;
    PhysicsKit::Shape* shape = m_Shape;
    m_Shape = nullptr;
    PhysicsKit::CCDSkeleton* skeleton = shape->getCCDSkeleton();
    PhysicsKit::Actor& actor = shape->getActor();
    // A body's actor also carries other colliders' shapes, so it loses just this one. The
    // collider's own static actor is released whole.
    if (actor.userData)
        actor.releaseShape(*shape);
    else
        actor.getScene().releaseActor(actor);
    // Released last, after the shape that was using it.
    if (skeleton)
    {
        if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*skeleton);
    }
}

// Rebuilds only where a shape exists, so it never brings up a shape for a disabled or inactive
// collider. Create searches for the body afresh, which can move the shape to another actor.
void Collider::ReCreate()
{
    if (!m_Shape)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Must be stored before CreateIfNeeded, which tests it. When disabling, Cleanup removes the
    // shape and CreateIfNeeded then builds nothing.
    m_Enabled = enabled;
    Cleanup();
    CreateIfNeeded();
}

// Switches the flags on the live shape instead of rebuilding it. Without a shape the value is just
// stored and FinalizeCreate applies it later.
void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (!m_Shape)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    m_Shape->setFlag(PhysicsKit::kShapeTriggerMask, trigger);
    m_Shape->setFlag(PhysicsKit::kShapeDisableRaycasting, trigger && !(manager && manager->GetRaycastsHitTriggers()));
    UpdateBodyMass();
}

void Collider::RefreshCCDSkeleton()
{
    Rigidbody* body = GetRigidbody();
    if (!m_Shape || !body || body->GetCollisionDetectionMode() == 0)
        return;
    PhysicsKit::CCDSkeleton* old = m_Shape->getCCDSkeleton();
    // The new skeleton is set before the old one is released, so the shape does not refer to a
    // released skeleton in between.
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(0.5f));
    if (old)
    {
        if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*old);
    }
}

// Brings the shape in line with loaded values: it is removed if the collider should have none,
// updated in place if it exists, and created otherwise.
void Collider::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    if (m_Shape)
    {
        // The test keeps SetMaterial from logging its error for kinds that take no material.
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfNeeded();
}

void Collider::Deactivate(int operation)
{
    Cleanup();
    Super::Deactivate(operation);
}

// Sets the group on the collider's own static actor only. An actor with userData belongs to a
// rigid body and is left alone.
void Collider::SetSupportedMessageMask(int mask)
{
    if (!m_Shape || m_Shape->getActor().userData)
        return;
    m_Shape->getActor().setGroup(UInt16(ActorGroupForMask(mask)));
}

void Collider::OnLayersChanged()
{
    Corva::GameObject* gameObject = GetGameObject();
    if (m_Shape && gameObject)
        m_Shape->setGroup(UInt16(gameObject->GetLayer() & 31));
}

void Collider::ForceRecreate()
{
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
}

// Rebuilds when a change of parent leads to a different body. Moving from under body A to under
// body B recreates the shape; moving between two children of A keeps it.
void Collider::TransformChanged(int changeMask)
{
    if (m_Shape && (changeMask & kParentingChanged) && GetRigidbody() != FindRigidbody(nullptr))
        ReCreate();
}

void Collider::FollowTransform(int changeMask)
{
    // The qualified call runs the base version, so a kind whose TransformChanged override calls
    // FollowTransform does not recurse. It may recreate the shape and fail, hence the test that
    // follows.
    Collider::TransformChanged(changeMask);
    if (!m_Shape)
        return;
    PlaceShape(changeMask, kScaleChanged | kPropertyChanged);
}

void Collider::MoveCentre(Vector3f& stored, const Vector3f& centre, int changeMask)
{
    if (centre == stored)
        return;
    // Stored before TransformChanged, so an override that places the shape from the stored centre
    // sees the new value.
    stored = centre;
    if (m_Shape)
        TransformChanged(changeMask);
}

void Collider::PlaceShape(int changeMask, int massChanges)
{
    if (Rigidbody* body = GetRigidbody())
    {
        Transform* transform = GetTransform();
        Corva::GameObject* bodyObject = body->GetGameObject();
        Transform* bodyTransform = bodyObject ? bodyObject->GetTransform() : nullptr;
        PhysicsKit::Pose pose;
        // If the pose is not finite, the shape keeps its previous local pose.
        if (transform && bodyTransform && ComputeLocalPose(*transform, *bodyTransform, pose))
            m_Shape->setLocalPose(pose);
        // On the body's own object, a pure move has none of the massChanges bits as
        // FollowTransform passes them, so the mass stays. On a child object, any change can shift
        // the shape relative to the body, so the mass is updated.
        if (massChanges && (bodyObject != GetGameObject() || (changeMask & massChanges)))
            UpdateBodyMass();
    }
    else
        SetPoseFromTransform();
    if (changeMask & kScaleChanged)
        ScaleChanged();
}

bool Collider::ComputeLocalPose(Transform& colliderTransform, Transform& bodyTransform, PhysicsKit::Pose& pose)
{
    // A collider on the body's own object sits exactly at the identity, with no need to compose a
    // pose with its own inverse.
    if (&colliderTransform == &bodyTransform)
    {
        pose = PhysicsKit::Pose{};
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    colliderTransform.GetPositionAndRotation(position, rotation);
    return PoseRelativeToBody(PhysicsKit::Pose{ToKit(rotation), ToKit(position)}, bodyTransform, pose);
}

bool Collider::PoseRelativeToBody(const PhysicsKit::Pose& world, Transform& bodyTransform, PhysicsKit::Pose& pose)
{
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
    bodyTransform.GetPositionAndRotation(bodyPosition, bodyRotation);
    // The inverse body pose takes the world pose into the body's frame. With an unrotated body at
    // (10, 0, 0), a collider at (12, 1, 0) gets the local position (2, 1, 0).
    pose = PhysicsKit::Compose(PhysicsKit::Inverse(PhysicsKit::Pose{ToKit(bodyRotation), ToKit(bodyPosition)}), world);
    if (!PhysicsKit::IsFinite(pose))
    {
        ErrorStringObject("Invalid parameter because it was infinity or nan.", GetInstanceID());
        return false;
    }
    return true;
}

PhysicsKit::Pose Collider::CentredPose(Transform& transform, const Vector3f& centre)
{
    return PhysicsKit::Pose{ToKit(transform.GetRotation()), ToKit(transform.TransformPoint(centre))};
}

void Collider::SetPoseFromTransform()
{
    Transform* transform = GetTransform();
    if (!m_Shape || !transform)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_Shape->setGlobalPose(PhysicsKit::Pose{ToKit(rotation), ToKit(position)});
}

// Without a shape the result is a box of zero size at the transform's position, or at the origin
// if there is no transform.
AABB Collider::GetBounds()
{
    if (m_Shape)
    {
        PhysicsKit::Bounds bounds;
        m_Shape->getWorldBounds(bounds);
        Vector3f min = FromKit(bounds.min), max = FromKit(bounds.max);
        return AABB((min + max) * 0.5f, (max - min) * 0.5f);
    }
    Transform* transform = GetTransform();
    return AABB(transform ? transform->GetPosition() : Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

bool Collider::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit)
{
    // Writing the distance test as a negated comparison also rejects NaN. Summing the components
    // lets one check cover all three, because an infinity or NaN in any of them makes the sum
    // non-finite.
    if (!m_Shape || !(maxDistance >= 0) || !std::isfinite(origin.x + origin.y + origin.z) ||
        !std::isfinite(direction.x + direction.y + direction.z))
        return false;
    PhysicsKit::RaycastHit kitHit;
    PhysicsKit::Ray ray{ToKit(origin), ToKit(direction)};
    if (!m_Shape->raycast(ray, std::isinf(maxDistance) ? kLargestDistance : maxDistance, kitHit))
        return false;
    ConvertRaycastHit(kitHit, hit);
    return true;
}

// Clamps the offset from the box centre to the extents on each axis. For a box at the origin with
// extents (1, 1, 1), position (3, 0.5, 0) gives the point (1, 0.5, 0) and a squared distance of 4.
// Without a shape, the transform's position is the point.
void Collider::ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance)
{
    sqrDistance = INFINITY;
    if (!m_Shape)
    {
        Transform* transform = GetTransform();
        point = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
        Vector3f d = point - position;
        sqrDistance = Dot(d, d);
        return;
    }
    AABB bounds = GetBounds();
    Vector3f offset = position - bounds.m_Center;
    float sum = 0;
    // Walks x, y and z as an array, which relies on the three floats lying next to each other in
    // Vector3f.
    float* axes = &offset.x;
    const float* extents = &bounds.m_Extent.x;
    for (int i = 0; i < 3; ++i)
    {
        float clamped = std::fmax(-extents[i], std::fmin(extents[i], axes[i]));
        sum += (axes[i] - clamped) * (axes[i] - clamped);
        axes[i] = clamped;
    }
    // Nothing was clamped, so the position is inside or on the box. It is returned unchanged,
    // without rounding from subtracting and adding the centre.
    if (sum == 0)
    {
        point = position;
        sqrDistance = 0;
        return;
    }
    point = bounds.m_Center + offset;
    sqrDistance = sum;
}

// Maps face 1 to face 0 for a triangle mesh that holds the same triangle twice, such as indices 0,
// 1, 2, 0, 1, 2. Every other face number passes through unchanged.
UInt32 MeshFaceOfKitFace(const PhysicsKit::Shape* shape, UInt32 faceID)
{
    if (!shape || faceID != 1 || shape->getType() != PhysicsKit::kShapeTriangleMesh)
        return faceID;
    const PhysicsKit::TriangleMesh* mesh = shape->GetDesc().triangleMesh;
    if (!mesh)
        return faceID;
    const std::vector<uint32_t>& indices = mesh->GetIndices();
    // The size is tested first because the comparison reads six indices.
    if (indices.size() == 6 && std::equal(indices.begin(), indices.begin() + 3, indices.begin() + 3))
        return 0;
    return faceID;
}

void ConvertRaycastHit(const PhysicsKit::RaycastHit& kitHit, RaycastHit& hit)
{
    hit.point = FromKit(kitHit.worldImpact);
    hit.normal = FromKit(kitHit.worldNormal);
    hit.faceID = MeshFaceOfKitFace(kitHit.shape, kitHit.faceID);
    hit.distance = kitHit.distance;
    hit.barycentric = Vector2f(kitHit.u, kitHit.v);
    // Relies on userData having been set to the collider in FinalizeCreate. A hit without a shape
    // gives a null collider.
    hit.collider = kitHit.shape ? static_cast<Collider*>(kitHit.shape->userData) : nullptr;
}
