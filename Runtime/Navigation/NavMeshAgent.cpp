/*
 * Keeps a component's settings, its Transform and one crowd agent in step. AddToManager registers
 * the component and creates the crowd agent at the feet point; SetDestination snaps a target to
 * the mesh and hands it to the crowd. UpdateState then decides on stopping and replanning, and
 * SyncTransform copies the crowd's result into the Transform. Moves made by others come back
 * through OnTransformChanged. An m_CrowdHandle of -1 means no crowd agent is held, and an
 * m_TargetPolygon of 0xFFFFFFFF means the next SetDestination must make a new path request.
 */
#include "Runtime/Navigation/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include <recastnavigation/DetourCrowd.h>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Navigation/Crowd/NavMeshCrowd.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(NavMeshAgent, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

namespace
{
// Marks a value as unset: a destination before an agent is placed, or a yaw that has to be read
// from the Transform again.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kMinimumSize = 1e-5f;
constexpr float kMaximumSpeed = 1e15f;
// Compared with a squared speed, so the heading is left alone below roughly 0.032 units per
// second, where the velocity gives no steady direction.
constexpr float kMovingSpeedSquared = 0.001f;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(int(data.value));
}

// Below the bound, or not a number at all.
bool BelowOrNaN(float value, float bound)
{
    // Each ordered comparison with NaN is false, so the negated form catches it, while value <
    // bound would let it through.
    return !(value >= bound);
}

NavMeshCrowd* Crowd()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager ? manager->GetCrowd() : nullptr;
}

void Warn(const char* message, int context)
{
    LogEngineMessage(message, 0, "", __LINE__, kLogModeWarning, context, 0);
}
} // namespace

NavMeshAgent::NavMeshAgent(int memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_Destination(kInfinity, kInfinity, kInfinity),
      m_RequestedDestination(kInfinity, kInfinity, kInfinity), m_Yaw(kInfinity)
{
}

NavMeshAgent::~NavMeshAgent()
{
    // Destroyed while still registered (without a deactivation first): the manager must not
    // keep a pointer to it.
    if (m_ManagerIndex >= 0)
        RemoveFromManager();
}

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(avoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // Pads after the three bools so that m_Height starts on an aligned position; the order of
    // these calls is the order of the fields in the stream.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

void NavMeshAgent::InitializeClass()
{
    // The callback is registered for the class, not for one agent, which is why SyncTransform can
    // mute it with a single bit.
    RegisterMessageCallback(ClassID, kOnTransformChanged, &HandleTransformChanged, kParamInt);
}

void NavMeshAgent::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    UpdateCrowdParameters();
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    avoidancePriority = avoidancePriority < 0 ? 0 : (avoidancePriority > 99 ? 99 : avoidancePriority);
    if (BelowOrNaN(m_Speed, 0.0f))
        m_Speed = 0.0f;
    else if (m_Speed > kMaximumSpeed)
        m_Speed = kMaximumSpeed;
    // A value that is not a number counts as below its bound.
    if (BelowOrNaN(m_StoppingDistance, 0.0f))
        m_StoppingDistance = 0.0f;
    if (BelowOrNaN(m_Acceleration, 0.0f))
        m_Acceleration = 0.0f;
    if (BelowOrNaN(m_AngularSpeed, 0.0f))
        m_AngularSpeed = 0.0f;
    if (BelowOrNaN(m_Height, kMinimumSize))
        m_Height = kMinimumSize;
    if (BelowOrNaN(m_Radius, kMinimumSize))
        m_Radius = kMinimumSize;
}

void NavMeshAgent::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    avoidancePriority = 50;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
}

// Fits the agent to the object's local bounds, measured from the pivot. Bounds centred on the
// pivot with extents (0.5, 1, 0.5) give radius 0.5, height 2 and base offset 1, which puts the
// feet at the bottom of the box. Without bounds the default size is used.
void NavMeshAgent::ResetWithContext()
{
    Super::ResetWithContext();
    AABB bounds;
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
    {
        const Vector3f c = bounds.GetCenter();
        const Vector3f e = bounds.GetExtent();
        m_Radius = std::fmax(kMinimumSize, std::fmax(c.x + e.x, c.z + e.z));
        m_Height = std::fmax(kMinimumSize, 2.0f * (c.y + e.y));
        UpdateCrowdParameters();
        SetBaseOffset(c.y + e.y);
        return;
    }
    m_Radius = 0.5f;
    m_Height = 2.0f;
    UpdateCrowdParameters();
    SetBaseOffset(0.0f);
}

void NavMeshAgent::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->AddAgent(*this, m_ManagerIndex);
    CreateCrowdAgent();
}

void NavMeshAgent::RemoveFromManager()
{
    // The crowd agent goes first, so the crowd no longer holds it when the manager forgets the
    // component.
    RemoveCrowdAgent();
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->RemoveAgent(m_ManagerIndex);
}

// The feet lie m_BaseOffset below the pivot in local space, so the Transform's rotation and scale
// apply to the offset too.
Vector3f NavMeshAgent::FeetWorldPoint()
{
    Transform* transform = GetGameObject() ? GetGameObject()->GetTransform() : nullptr;
    return transform ? transform->TransformPoint(Vector3f(0, -m_BaseOffset, 0)) : Vector3f(0, -m_BaseOffset, 0);
}

CrowdAgentParams NavMeshAgent::BuildCrowdParams()
{
    Vector3f scale(1, 1, 1);
    if (Transform* transform = GetGameObject() ? GetGameObject()->GetTransform() : nullptr)
        scale = transform->GetLossyScale();
    // The crowd agent has one radius, so the larger horizontal scale wins: radius 0.5 at scale (2,
    // 1, 3) becomes 1.5. Absolute values keep mirrored objects from getting a negative size.
    const float horizontal = std::fmax(std::fabs(scale.x), std::fabs(scale.z));
    const float vertical = std::fabs(scale.y);
    CrowdAgentParams params;
    params.radius = std::fmax(kMinimumSize, m_Radius * horizontal);
    params.height = std::fmax(kMinimumSize, m_Height * vertical);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The crowd's scale runs the other way: avoidancePriority 0 becomes 99 and 50 becomes 49.
    // CheckConsistency's clamp to 0..99 keeps the result in the same range.
    params.separationPriority = 99 - avoidancePriority;
    params.updateFlags = (UInt8)((m_ObstacleAvoidanceType != 0 ? CrowdAgentParams::kObstacleAvoidance : 0) |
                                 (m_AutoTraverseOffMeshLink ? CrowdAgentParams::kAutoTraverseOffMeshLink : 0) |
                                 (m_AutoBraking ? CrowdAgentParams::kAutoBraking : 0));
    params.obstacleAvoidanceType = (UInt8)(m_ObstacleAvoidanceType & 0xFF);
    params.walkableMask = m_WalkableMask;
    return params;
}

void NavMeshAgent::CreateCrowdAgent()
{
    // Outside a playing world the component stays registered without a crowd agent, and no warning
    // is given.
    if (!IsWorldPlaying())
        return;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    NavMeshCrowd* crowd = Crowd();
    if (!manager || !manager->HasNavMesh() || !crowd)
    {
        Warn("Failed to create agent because there is no valid NavMesh", 0);
        return;
    }
    const CrowdAgentParams params = BuildCrowdParams();
    const Vector3f feet = FeetWorldPoint();
    const float position[3] = {feet.x, feet.y, feet.z};
    m_CrowdHandle = crowd->AddAgent(position, params);
    if (m_CrowdHandle < 0)
    {
        m_CrowdHandle = -1;
        Warn("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    const dtCrowdAgent* agent = crowd->GetAgent(m_CrowdHandle);
    m_TargetPolygon = agent->corridor.getPathCount() > 0 ? agent->corridor.getFirstPoly() : 0;
    // Both destinations start at the position the crowd placed the agent on, which may differ from
    // the feet point asked for.
    m_Destination = m_RequestedDestination = Vector3f(agent->npos[0], agent->npos[1], agent->npos[2]);
    m_Yaw = kInfinity;
    float costs[NavMeshCrowd::kAreaCount];
    NavMeshLayers* layers = GetNavMeshLayersPtr();
    // Without a layers object each area costs 1, so no area is preferred over another.
    for (int i = 0; i < NavMeshCrowd::kAreaCount; ++i)
        costs[i] = layers ? layers->GetLayerCost(i) : 1.0f;
    crowd->SetAgentAreaCosts(m_CrowdHandle, costs, NavMeshCrowd::kAreaCount);
}

void NavMeshAgent::RemoveCrowdAgent()
{
    if (m_CrowdHandle < 0)
        return;
    if (NavMeshCrowd* crowd = Crowd())
        crowd->RemoveAgent(m_CrowdHandle);
    m_CrowdHandle = -1;
    m_TargetPolygon = 0xFFFFFFFFu;
}

void NavMeshAgent::ReplaceOrCreate()
{
    if (m_CrowdHandle < 0)
        CreateCrowdAgent();
    else
        ReplaceOnMesh();
}

// Puts the existing crowd agent back on the mesh. If the crowd cannot do so, the agent is removed
// and the handle returns to -1, so a later ReplaceOrCreate takes the create path.
void NavMeshAgent::ReplaceOnMesh()
{
    // Cleared first, so that the SetDestination below sends a full request instead of adjusting a
    // target on the earlier polygon.
    m_TargetPolygon = 0xFFFFFFFFu;
    NavMeshCrowd* crowd = Crowd();
    if (!crowd || !crowd->ReplaceAgentOnMesh(m_CrowdHandle))
    {
        RemoveCrowdAgent();
        return;
    }
    if (m_AutoRepath && (m_StateFlags & kDestinationRequested))
        SetDestination(m_RequestedDestination);
}

bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    NavMeshCrowd* crowd = Crowd();
    if (m_CrowdHandle < 0 || !crowd)
    {
        ErrorStringObject("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
                          GetInstanceID());
        return false;
    }
    // Recorded before the point is checked, so a target that fails now can be tried again from
    // ReplaceOnMesh or UpdateState when m_AutoRepath is on.
    m_RequestedDestination = target;
    m_StateFlags |= kDestinationRequested;
    const float point[3] = {target.x, target.y, target.z};
    if (!IsFinitePoint(point))
        return false;
    dtPolyRef polygon = 0;
    float nearest[3];
    crowd->GetQuery()->findNearestPoly(point, crowd->GetPlacementExtents(), crowd->GetAgentFilter(m_CrowdHandle),
                                       &polygon, nearest);
    if (!polygon)
        return false;
    // A target that stays on the same polygon of an unchanged mesh only has its end point
    // adjusted; a new polygon, a cleared one or a stale path needs a new request. m_TargetPolygon
    // is updated only after the crowd accepts, so a refused request is not mistaken for the
    // current one.
    if (m_TargetPolygon == 0xFFFFFFFFu || m_TargetPolygon != polygon || IsPathStale())
    {
        if (!crowd->RequestMoveTarget(m_CrowdHandle, polygon, nearest))
            return false;
        m_TargetPolygon = polygon;
    }
    else if (!crowd->AdjustMoveTarget(m_CrowdHandle, polygon, nearest))
        return false;
    // Holds the point snapped to the mesh, while m_RequestedDestination keeps the caller's own
    // point for replanning.
    m_Destination = Vector3f(nearest[0], nearest[1], nearest[2]);
    return true;
}

float NavMeshAgent::GetRemainingDistance()
{
    NavMeshCrowd* crowd = Crowd();
    if (m_CrowdHandle < 0 || !crowd)
    {
        ErrorStringObject(
            "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.",
            GetInstanceID());
        return kInfinity;
    }
    return crowd->GetRemainingDistance(m_CrowdHandle);
}

void NavMeshAgent::SetBaseOffset(float value)
{
    m_BaseOffset = value;
    NavMeshCrowd* crowd = Crowd();
    Transform* transform = GetGameObject() ? GetGameObject()->GetTransform() : nullptr;
    if (m_CrowdHandle < 0 || !crowd || !transform)
        return;
    const float* position = crowd->GetAgent(m_CrowdHandle)->npos;
    // Moves the object rather than the crowd agent: the new feet point is laid on the agent's
    // present position.
    transform->AlignLocalPointToWorld(Vector3f(0, -m_BaseOffset, 0), Vector3f(position[0], position[1], position[2]));
}

void NavMeshAgent::UpdateCrowdParameters()
{
    // Runs even without a crowd agent, so the settings are already clamped when one is created
    // later.
    CheckConsistency();
    if (m_CrowdHandle < 0)
        return;
    if (NavMeshCrowd* crowd = Crowd())
        crowd->UpdateAgentParameters(m_CrowdHandle, BuildCrowdParams());
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    NavMeshCrowd* crowd = Crowd();
    const dtCrowdAgent* agent = (crowd && m_CrowdHandle >= 0) ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    return agent && agent->state == DT_CROWDAGENT_STATE_OFFMESH;
}

bool NavMeshAgent::HasPath() const
{
    NavMeshCrowd* crowd = Crowd();
    const dtCrowdAgent* agent = (crowd && m_CrowdHandle >= 0) ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    if (!agent || m_TargetPolygon == 0xFFFFFFFFu)
        return false;
    // An agent crossing an off-mesh link counts as having a path even without corners; a walking
    // one needs at least one corner ahead.
    return agent->state == DT_CROWDAGENT_STATE_OFFMESH ||
           (agent->state == DT_CROWDAGENT_STATE_WALKING && agent->ncorners > 0);
}

bool NavMeshAgent::IsPathValid() const
{
    NavMeshCrowd* crowd = Crowd();
    const dtCrowdAgent* agent = (crowd && m_CrowdHandle >= 0) ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    return agent && agent->state != DT_CROWDAGENT_STATE_INVALID && agent->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::IsPathPartial() const
{
    NavMeshCrowd* crowd = Crowd();
    const dtCrowdAgent* agent = (crowd && m_CrowdHandle >= 0) ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    return agent && agent->partial;
}

// Compares the mesh's change counter with the one kept for the agent's path. A counter of 0 also
// counts as stale; without an agent or a mesh the answer is false.
bool NavMeshAgent::IsPathStale() const
{
    NavMeshCrowd* crowd = Crowd();
    if (!crowd || m_CrowdHandle < 0 || !crowd->GetNavMesh())
        return false;
    const unsigned int counter = crowd->GetAgentPathCounter(m_CrowdHandle);
    const auto* mesh = static_cast<const DetourMesh*>(crowd->GetNavMesh());
    return counter == 0 || counter != mesh->GetChangeCounter();
}

void NavMeshAgent::UpdateState()
{
    NavMeshCrowd* crowd = Crowd();
    if (m_CrowdHandle < 0 || !crowd)
        return;
    const float remaining = GetRemainingDistance();
    // The comparison is strict, so with a stopping distance of 0 a remaining distance of 0 does
    // not count as within. HasPath keeps an agent without a path from being taken for an arrived
    // one.
    const bool within = remaining < m_StoppingDistance && HasPath();
    m_StateFlags = (UInt8)(within ? (m_StateFlags | kWithinStoppingDistance) : (m_StateFlags & ~kWithinStoppingDistance));
    // Sent on each update with either value, so an agent moves on by itself once its target is
    // farther away again.
    crowd->SetAgentStopped(m_CrowdHandle, within);
    if (!m_AutoRepath || !(m_StateFlags & kDestinationRequested))
        return;
    const float radius = crowd->GetAgent(m_CrowdHandle)->params.radius;
    // Replans at once when the path is invalid. A partial path is first walked to its end and
    // retried only if the mesh has changed since: with radius 0.5, a remaining distance of 0.4
    // triggers it and 0.8 does not. An agent on a link is left to finish crossing.
    if (!IsPathValid() || (!IsOnOffMeshLink() && IsPathPartial() && IsPathStale() && remaining <= radius))
    {
        m_TargetPolygon = 0xFFFFFFFFu;
        SetDestination(m_RequestedDestination);
    }
}

// Turns the heading towards the crowd velocity. SyncTransform has already checked the handle, the
// crowd and the Transform, which are used here without a test.
void NavMeshAgent::UpdateRotation(float deltaTime)
{
    Transform* transform = GetGameObject()->GetTransform();
    if (std::isinf(m_Yaw))
        m_Yaw = QuaternionToEuler(transform->GetRotation()).y;
    const float* v = Crowd()->GetAgent(m_CrowdHandle)->vel;
    const float speedSquared = v[0] * v[0] + v[2] * v[2];
    if (speedSquared > kMovingSpeedSquared)
    {
        const float target = std::atan2(v[0], v[2]);
        float diff = target - m_Yaw;
        // Brings the difference into the range from -pi to pi so the turn takes the short way.
        // From yaw 3.0 to target -3.0 the raw -6.0 becomes about 0.28, a small positive turn
        // instead of nearly a full circle.
        diff = diff - std::floor(diff / kTwoPi) * kTwoPi;
        if (diff > kPi)
            diff -= kTwoPi;
        const float turnRate = m_AngularSpeed / 360.0f * kTwoPi;
        // The angular speed is the upper limit, 120 degrees being about 2.09 radians per second.
        // Near the target the turn eases off: at speed 1 and 0.1 radians to go, the rate is 0.2.
        const float step = deltaTime * std::fmin(turnRate, std::fabs(diff) * (std::sqrt(speedSquared) + 1.0f));
        // The step is capped at the remaining angle, so a long frame cannot swing past the target.
        m_Yaw += std::fmin(step, std::fabs(diff)) * (diff < 0 ? -1.0f : (diff > 0 ? 1.0f : 0.0f));
    }
    // Only the yaw is kept; pitch and roll are set to zero. The change is silent because
    // SyncTransform sends one notice for position and rotation together.
    transform->SetRotationSilently(EulerToQuaternion(Vector3f(0, m_Yaw, 0)));
}

void NavMeshAgent::SyncTransform(float deltaTime)
{
    NavMeshCrowd* crowd = Crowd();
    Transform* transform = GetGameObject() ? GetGameObject()->GetTransform() : nullptr;
    if (m_CrowdHandle < 0 || !crowd || !transform)
        return;
    const float* p = crowd->GetAgent(m_CrowdHandle)->npos;
    const Vector3f position = transform->GetPosition();
    // Shifts the pivot by the gap between the crowd position and the feet. With the pivot at
    // height 3, feet at 2 and the crowd at 2.5, the pivot goes to 3.5.
    transform->SetPositionSilently(Vector3f(p[0], p[1], p[2]) - FeetWorldPoint() + position);
    UpdateRotation(deltaTime);
    // Every listener hears of the move except the agents, which made it.
    MessageHandler* handler = GetMessageHandler();
    // Without this the agent would receive its own change: OnTransformChanged would push the
    // position back into the crowd and discard the yaw just computed. The bit must be set again
    // after the send, or later outside moves would go unheard.
    if (handler)
        handler->SetMessageCallbackBit(ClassID, kOnTransformChanged.messageIndex, false);
    transform->SendTransformChanged(3);
    if (handler)
        handler->SetMessageCallbackBit(ClassID, kOnTransformChanged.messageIndex, true);
}

void NavMeshAgent::OnTransformChanged(int flags)
{
    NavMeshCrowd* crowd = Crowd();
    if (m_CrowdHandle < 0 || !crowd)
        return;
    if (flags & 1)
    {
        const Vector3f feet = FeetWorldPoint();
        const float position[3] = {feet.x, feet.y, feet.z};
        crowd->MoveAgent(m_CrowdHandle, position);
    }
    // Forgetting the yaw makes the next UpdateRotation start from the rotation set from outside
    // instead of overwriting it with the old heading.
    if (flags & 2)
        m_Yaw = kInfinity;
    // Radius and height depend on the Transform's scale, so the crowd parameters are built again.
    if (flags & 8)
        UpdateCrowdParameters();
}
