/*
 * Moves a game object by sweeping an upright kit capsule through the scene and writing the result
 * to the transform. Create makes the kit controller from the shared manager, so
 * CreateControllerManager has to run before it. Move sweeps, sends the hit messages, then stores
 * flags and velocity and places the transform. ApplyRootMotion adds gravity to an animator's step
 * and passes it to Move. Changes of the transform from elsewhere come back through
 * TransformChanged, which repositions the controller.
 */
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Controller.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/ControllerManagerAllocator.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(CharacterController, false)

namespace
{
constexpr float kMinimumDimension = 0.00001f;

struct ControllerShared
{
    ControllerManagerAllocator allocator;
    PhysicsKit::ControllerManager* manager = nullptr;
};

ControllerShared g_Controllers;
ScriptingControllerHitConversion g_HitConversion = nullptr;

// The message carries the record's address in its value field, so the animator's record is changed
// in place.
void OnAnimatorMoveHandler(Object* receiver, int, MessageData& data)
{
    static_cast<CharacterController*>(receiver)->ApplyRootMotion(*reinterpret_cast<AnimatorMoveRecord*>(data.value));
}

// The callback bit belongs to the class, not to one object: while it is off, no
// CharacterController gets the transform message.
void SetControllerTransformMessages(bool enabled)
{
    if (MessageHandler* handler = GetMessageHandler())
        handler->SetMessageCallbackBit(CharacterController::ClassID, kOnTransformChanged.messageIndex, enabled);
}

// Looks the ID up and compares addresses without reading through self, so it can be asked after
// the object is gone.
bool Alive(int instanceID, const CharacterController* self)
{
    return FindInstanceID(instanceID) == self;
}
} // namespace

PhysicsKit::ControllerManager* GetControllerManager()
{
    return g_Controllers.manager;
}

void CreateControllerManager()
{
    // A second call keeps the existing manager, since live controllers were made by it.
    if (!g_Controllers.manager)
        g_Controllers.manager = NewObjectWithLabel<PhysicsKit::ControllerManager>(kMemPhysics, g_Controllers.allocator);
}

void ReleaseControllerManager()
{
    DeleteObjectWithLabel(g_Controllers.manager, kMemPhysics);
    // With the pointer cleared, Create returns early and Cleanup drops its controller without
    // calling the manager.
    g_Controllers.manager = nullptr;
}

void SetScriptingControllerHitConversion(ScriptingControllerHitConversion conversion)
{
    g_HitConversion = conversion;
}

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // No collider field is written for this class: the component's, then its own.
    Corva::Component::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

void CharacterController::InitClass()
{
    RegisterMessageCallback(ClassID, kOnAnimatorMoveBuiltin, &OnAnimatorMoveHandler, kParamRootMotion);
}

CharacterController::CharacterController(int memoryLabel, ObjectCreationMode mode) : Collider(memoryLabel, mode)
{
}

CharacterController::~CharacterController()
{
    Cleanup();
}

void CharacterController::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MinMoveDistance = 0;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45;
    m_StepOffset = 0.3f;
    m_Height = 2;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

void CharacterController::OnAfterLoad(int mode)
{
    Corva::GameObject* gameObject = GetGameObject();
    // Only an object active in the hierarchy gets a controller on load; Create replaces one that
    // already exists.
    if (gameObject && gameObject->IsActiveInHierarchy())
        Create(nullptr);
    Super::OnAfterLoad(mode);
}

float CharacterController::GetScaledRadius()
{
    Transform* transform = GetTransform();
    Vector3f scale = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    float scaled = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    return std::max(kMinimumDimension, scaled);
}

float CharacterController::GetScaledHeight()
{
    Transform* transform = GetTransform();
    Vector3f scale = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    float radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    float height = std::max(kMinimumDimension, std::fabs(m_Height * scale.y));
    // The caps come off the full height: the defaults 2 and 0.3 at unit scale give 1.4. A capsule
    // shorter than its two caps ends at the minimum instead of a negative height.
    return std::max(kMinimumDimension, height - 2 * radius);
}

Vector3f CharacterController::WorldCenter()
{
    Transform* transform = GetTransform();
    return transform ? transform->TransformPoint(m_Center) : m_Center;
}

void CharacterController::Create(Rigidbody*)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    PhysicsKit::ControllerManager* manager = GetControllerManager();
    if (!scene || !manager)
        return;
    Vector3f centre = WorldCenter();
    PhysicsKit::CapsuleControllerDesc desc;
    desc.position = PhysicsKit::ExtendedVec3{centre.x, centre.y, centre.z};
    desc.upDirection = 1;
    // The kit takes the cosine of the limit: 45 degrees becomes about 0.707. Beyond 90 degrees the
    // cosine is negative and is held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit / 360.0f * 2 * 3.1415927f));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &GetControllerHitReport();
    desc.interactionFlag = 2;
    desc.userData = this;
    desc.radius = GetScaledRadius();
    desc.height = GetScaledHeight();
    desc.climbingMode = 1;
    // The old controller goes just before the new one is made. If creation then fails, the
    // controller and shape fields are both null, which the other methods test for.
    Cleanup();
    m_Controller = manager->createController(*scene, desc);
    if (!m_Controller)
    {
        // The kit refuses values that are not finite: no controller, and moves answer 0.
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                          GetInstanceID());
        return;
    }
    PhysicsKit::Actor* actor = m_Controller->getActor();
    // The shape belongs to the controller's actor. Cleanup therefore releases only the controller
    // and merely clears this pointer.
    m_Shape = actor->getShapes()[0];
    m_Shape->userData = this;
    Corva::GameObject* gameObject = GetGameObject();
    // The mask keeps the group within 0 to 31.
    m_Shape->setGroup(UInt16(gameObject ? gameObject->GetLayer() & 31 : 0));
    m_Controller->setCollision(m_Collide);
    if (gameObject)
        SetSupportedMessageMask(gameObject->GetSupportedMessages());
}

void CharacterController::Cleanup()
{
    if (m_Controller)
    {
        // After the manager is gone there is nothing to release through, so the pointer is only
        // cleared.
        if (PhysicsKit::ControllerManager* manager = GetControllerManager())
            manager->releaseController(*m_Controller);
    }
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void CharacterController::PushDimensions()
{
    if (!m_Controller)
        return;
    m_Controller->setRadius(GetScaledRadius());
    m_Controller->setHeight(GetScaledHeight());
}

void CharacterController::ScaleChanged()
{
    PushDimensions();
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    PushDimensions();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    PushDimensions();
}

void CharacterController::TransformChanged(int changeMask)
{
    if (!m_Controller)
        return;
    if (changeMask & kScaleChanged)
        PushDimensions();
    if (changeMask & kPositionChanged)
    {
        Vector3f centre = WorldCenter();
        m_Controller->setPosition(PhysicsKit::ExtendedVec3{centre.x, centre.y, centre.z});
        // A move from outside starts the fall afresh, so speed gathered before a teleport is not
        // carried on. Move switches this message off for its own write.
        m_VerticalSpeed = 0;
    }
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    // False is stored whatever was asked for; asking for true also logs the error.
    m_IsTrigger = false;
}

AABB CharacterController::GetBounds()
{
    if (!m_Shape)
        return Collider::GetBounds();
    const float r = GetScaledRadius(), h = GetScaledHeight();
    // The capsule stays upright, so no rotation enters. With the defaults at unit scale the half
    // height is 1.4 / 2 + 0.3 = 1, half of the full height 2.
    return AABB(WorldCenter(), Vector3f(r, h / 2 + r, r));
}

int CharacterController::Move(const Vector3f& motion)
{
    if (!m_Controller)
        return 0;
    const PhysicsKit::ExtendedVec3 old = m_Controller->getPosition();
    m_Controller->reportSceneChanged();
    Corva::GameObject* gameObject = GetGameObject();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager or a game object all bits are set, so no layer is filtered out.
    const UInt32 groups = manager && gameObject ? manager->GetLayerCollisionWord(gameObject->GetLayer() & 31) : 0xFFFFFFFFu;
    UInt32 flags = 0;
    // Discards records left from earlier, so that the list taken after the sweep holds this move's
    // hits.
    GetControllerHitReport().TakeRecords();
    m_Controller->move(ToKit(motion), groups, m_MinMoveDistance, flags, 1.0f);

    // Hit handlers run script code that may destroy this object. Immediate destruction is held off
    // during the loop, and the former value is put back on both ways out, so nested moves restore
    // correctly.
    const unsigned char disallow = GetDisallowImmediateDestroy();
    SetDisallowImmediateDestroy(1);
    // The loop walks its own list, so a handler that calls Move again does not change it underway.
    const std::vector<ControllerHitRecord> records = GetControllerHitReport().TakeRecords();
    const int instanceID = GetInstanceID();
    for (const ControllerHitRecord& record : records)
    {
        void* hit = g_HitConversion ? g_HitConversion(*this, record) : nullptr;
        if (!hit)
            continue;
        MessageData data;
        data.type = kParamScriptObject;
        data.scriptObject = hit;
        SendMessageToGameObject(kOnControllerColliderHit, data);
        // A script that disabled or removed the controller ends the move here.
        if (!Alive(instanceID, this) || !m_Controller)
        {
            SetDisallowImmediateDestroy(disallow);
            return int(flags);
        }
    }
    SetDisallowImmediateDestroy(disallow);

    m_CollisionFlags = int(flags);
    // Landing ends the fall, while an upward speed is kept.
    if ((flags & PhysicsKit::kCollisionDown) && m_VerticalSpeed < 0)
        m_VerticalSpeed = 0;
    const PhysicsKit::ExtendedVec3 now = m_Controller->getFilteredPosition();
    const Vector3f position(float(now.x), float(now.y), float(now.z));
    TimeManager* time = GetTimeManager();
    const float inverseDelta = time ? time->GetInvDeltaTime() : 0.0f;
    // Distance covered divided by frame time: 0.1 units at an inverse delta of 50 gives 5 units
    // per second. Without a time manager the velocity is 0.
    m_Velocity = (position - Vector3f(float(old.x), float(old.y), float(old.z))) * inverseDelta;
    if (Transform* transform = GetTransform())
    {
        // Otherwise this write would return through TransformChanged, which sets the controller's
        // position again and zeroes the vertical speed, so gravity could never build up.
        SetControllerTransformMessages(false);
        transform->AlignLocalPointToWorld(m_Center, position);
        SetControllerTransformMessages(true);
    }
    return int(flags);
}

bool CharacterController::ApplyRootMotion(AnimatorMoveRecord& record)
{
    // A disabled controller leaves the record's handled field as it was and adds no gravity.
    if (!m_Enabled)
        return false;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManager();
    const float dt = time ? time->GetDeltaTime() : 0.0f;
    // Speed gathers over calls: gravity -9.81 and a step of 0.02 add -0.1962 each time, until a
    // landing or an outside move resets it.
    m_VerticalSpeed += (manager ? manager->GetGravity().y : 0.0f) * dt;
    const float weight = std::clamp(record.gravityWeight, 0.0f, 1.0f);
    Vector3f motion = record.deltaPosition;
    // The weight blends falling with the animation's own vertical step. With dt 0.02, speed -5,
    // weight 0.5 and an animated step of 0.04, the result is -0.05 + 0.02 = -0.03.
    motion.y = dt * m_VerticalSpeed * weight + record.deltaPosition.y * (1 - weight);
    Move(motion);
    if (Transform* transform = GetTransform())
        transform->SetRotation(record.targetRotation);
    record.handled = true;
    return true;
}
