#include "Runtime/Navigation/Crowd/NavMeshCrowd.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <recastnavigation/DetourCommon.h>

#include "Runtime/Navigation/Crowd/CrowdProfiler.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/HeightMeshQuery.h"

namespace
{
// The corridor and the avoidance look this far around an agent, in radii.
constexpr float kCollisionQueryRadii = 12.0f;
constexpr float kPathOptimizationRadii = 30.0f;
constexpr float kSeparationWeight = 2.0f;
} // namespace

bool IsFinitePoint(const float* point)
{
    // NaN fails every comparison; beyond 1e7 squared distances overflow in Detour's searches.
    constexpr float kLimit = 1e7f;
    return std::fabs(point[0]) <= kLimit && std::fabs(point[1]) <= kLimit && std::fabs(point[2]) <= kLimit;
}

NavMeshCrowd::NavMeshCrowd()
{
    m_Slots.resize(kInitialCapacity);
    std::memset(m_Avoidance, 0, sizeof(m_Avoidance));
}

NavMeshCrowd::~NavMeshCrowd()
{
    Purge();
}

const dtNavMesh* NavMeshCrowd::GetNavMesh() const
{
    return m_Crowd ? m_Mesh : nullptr;
}

bool NavMeshCrowd::SetNavMesh(DetourMesh* mesh, float placementSize)
{
    if (!mesh)
        return false;
    Purge();
    m_Mesh = mesh;
    m_PlacementSize = placementSize;
    m_Extents[0] = placementSize * 2.0f;
    m_Extents[1] = placementSize * 1.5f;
    m_Extents[2] = placementSize * 2.0f;
    return Rebuild((int)m_Slots.size());
}

bool NavMeshCrowd::Rebuild(int agentCapacity)
{
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(agentCapacity, m_PlacementSize, m_Mesh))
    {
        dtFreeCrowd(crowd);
        return false;
    }
    // The first crowd's defaults become the kept avoidance records; later crowds take them over.
    for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
    {
        if (m_HaveAvoidance)
            crowd->setObstacleAvoidanceParams(i, &m_Avoidance[i]);
        else
            m_Avoidance[i] = *crowd->getObstacleAvoidanceParams(i);
    }
    m_HaveAvoidance = true;
    if (m_Crowd)
    {
        for (int f = 0; f < m_FilterCount; ++f)
            *crowd->getEditableFilter(f) = *m_Crowd->getFilter(f);
    }
    // Every agent moves over where it stands, with the target it had.
    dtCrowd* old = m_Crowd;
    m_Crowd = crowd;
    for (Slot& slot : m_Slots)
    {
        if (!slot.used || !old)
            continue;
        const dtCrowdAgent* before = old->getAgent(slot.crowdIndex);
        const dtCrowdAgentParams params = ToDetour(slot);
        slot.crowdIndex = crowd->addAgent(before->npos, &params);
        if (slot.crowdIndex >= 0 && before->targetRef)
            crowd->requestMoveTarget(slot.crowdIndex, before->targetRef, before->targetPos);
    }
    dtFreeCrowd(old);
    return true;
}

void NavMeshCrowd::Grow()
{
    const size_t capacity = m_Slots.size();
    m_Slots.resize(capacity * 2);
    if (m_Crowd)
        Rebuild((int)m_Slots.size());
}

const dtObstacleAvoidanceParams* NavMeshCrowd::GetObstacleAvoidanceParams(int type) const
{
    if (type < 0 || type >= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS)
        return nullptr;
    return &m_Avoidance[type];
}

void NavMeshCrowd::SetObstacleAvoidanceParams(int type, const dtObstacleAvoidanceParams& params)
{
    if (type < 0 || type >= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS)
        return;
    m_Avoidance[type] = params;
    if (m_Crowd)
        m_Crowd->setObstacleAvoidanceParams(type, &params);
}

unsigned char NavMeshCrowd::FilterFor(const Slot& slot)
{
    // Agents with the same costs and mask share one of the crowd's filters.
    const unsigned short include = (unsigned short)(slot.params.walkableMask & 0xFFFFu);
    for (int f = 0; f < m_FilterCount; ++f)
    {
        const dtQueryFilter& filter = *m_Crowd->getFilter(f);
        bool same = filter.getIncludeFlags() == include;
        for (int a = 0; same && a < kAreaCount; ++a)
            same = filter.getAreaCost(a) == slot.costs[a];
        if (same)
            return (unsigned char)f;
    }
    if (m_FilterCount >= DT_CROWD_MAX_QUERY_FILTER_TYPE)
        return 0;
    dtQueryFilter& filter = *m_Crowd->getEditableFilter(m_FilterCount);
    filter.setIncludeFlags(include);
    filter.setExcludeFlags(0);
    for (int a = 0; a < kAreaCount; ++a)
        filter.setAreaCost(a, slot.costs[a]);
    return (unsigned char)m_FilterCount++;
}

dtCrowdAgentParams NavMeshCrowd::ToDetour(const Slot& slot) const
{
    dtCrowdAgentParams params{};
    params.radius = slot.params.radius;
    params.height = slot.params.height;
    params.maxAcceleration = slot.params.maxAcceleration;
    params.maxSpeed = slot.stopped ? 0.0f : slot.params.maxSpeed;
    params.collisionQueryRange = slot.params.radius * kCollisionQueryRadii;
    params.pathOptimizationRange = slot.params.radius * kPathOptimizationRadii;
    params.separationWeight = kSeparationWeight;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (slot.params.updateFlags & CrowdAgentParams::kObstacleAvoidance)
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType =
        slot.params.obstacleAvoidanceType < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? slot.params.obstacleAvoidanceType : 0;
    params.queryFilterType = const_cast<NavMeshCrowd*>(this)->FilterFor(slot);
    return params;
}

const NavMeshCrowd::Slot* NavMeshCrowd::Find(int handle) const
{
    if (!m_Crowd || handle < 0 || handle >= (int)m_Slots.size() || !m_Slots[(size_t)handle].used)
        return nullptr;
    return &m_Slots[(size_t)handle];
}

dtCrowdAgent* NavMeshCrowd::Editable(int handle)
{
    const Slot* slot = Find(handle);
    return slot ? m_Crowd->getEditableAgent(slot->crowdIndex) : nullptr;
}

const dtCrowdAgent* NavMeshCrowd::GetAgent(int handle) const
{
    const Slot* slot = Find(handle);
    return slot ? m_Crowd->getAgent(slot->crowdIndex) : nullptr;
}

const dtQueryFilter* NavMeshCrowd::GetAgentFilter(int handle) const
{
    const dtCrowdAgent* agent = GetAgent(handle);
    return agent ? m_Crowd->getFilter(agent->params.queryFilterType) : nullptr;
}

void NavMeshCrowd::ApplyHeight(dtCrowdAgent& agent) const
{
    if (!m_HeightQuery || agent.state != DT_CROWDAGENT_STATE_WALKING)
        return;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(m_Mesh->getTileAndPolyByRef(agent.corridor.getFirstPoly(), &tile, &poly)) ||
        poly->getType() != DT_POLYTYPE_GROUND)
        return;
    float height = agent.npos[1];
    if (dtStatusSucceed(m_HeightQuery->GetHeight(tile, poly, agent.npos, &height)))
        agent.npos[1] = height;
}

int NavMeshCrowd::AddAgent(const float* position, const CrowdAgentParams& params)
{
    if (!m_Crowd || !IsFinitePoint(position))
        return -1;
    int handle = -1;
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        if (!m_Slots[i].used)
        {
            handle = (int)i;
            break;
        }
    }
    if (handle < 0)
    {
        // A full table doubles instead of refusing.
        handle = (int)m_Slots.size();
        Grow();
    }
    Slot& slot = m_Slots[(size_t)handle];
    slot = Slot();
    slot.params = params;
    for (float& cost : slot.costs)
        cost = 1.0f;
    const dtCrowdAgentParams detour = ToDetour(slot);
    dtPolyRef ref = 0;
    float nearest[3];
    m_Crowd->getNavMeshQuery()->findNearestPoly(position, m_Extents, m_Crowd->getFilter(detour.queryFilterType), &ref,
                                                nearest);
    if (!ref)
        return -1;
    slot.crowdIndex = m_Crowd->addAgent(position, &detour);
    if (slot.crowdIndex < 0)
        return -1;
    slot.used = true;
    ApplyHeight(*m_Crowd->getEditableAgent(slot.crowdIndex));
    return handle;
}

void NavMeshCrowd::RemoveAgent(int handle)
{
    const Slot* slot = Find(handle);
    if (!slot)
        return;
    m_Crowd->removeAgent(slot->crowdIndex);
    m_Slots[(size_t)handle] = Slot();
}

void NavMeshCrowd::UpdateAgentParameters(int handle, const CrowdAgentParams& params)
{
    if (!Find(handle))
        return;
    Slot& slot = m_Slots[(size_t)handle];
    slot.params = params;
    const dtCrowdAgentParams detour = ToDetour(slot);
    m_Crowd->updateAgentParameters(slot.crowdIndex, &detour);
}

void NavMeshCrowd::SetAgentAreaCosts(int handle, const float* costs, int count)
{
    if (!Find(handle))
        return;
    Slot& slot = m_Slots[(size_t)handle];
    for (int a = 0; a < count && a < kAreaCount; ++a)
        slot.costs[a] = costs[a];
    UpdateAgentParameters(handle, slot.params);
}

bool NavMeshCrowd::RequestMoveTarget(int handle, dtPolyRef polygon, const float* position)
{
    const Slot* slot = Find(handle);
    if (!slot || !IsFinitePoint(position) || !m_Crowd->requestMoveTarget(slot->crowdIndex, polygon, position))
        return false;
    m_Slots[(size_t)handle].pathCounter = m_Mesh->GetChangeCounter();
    return true;
}

bool NavMeshCrowd::AdjustMoveTarget(int handle, dtPolyRef polygon, const float* position)
{
    dtCrowdAgent* agent = Editable(handle);
    if (!agent)
        return false;
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->corridor.getLastPoly() != polygon)
        return RequestMoveTarget(handle, polygon, position);
    agent->corridor.moveTargetPosition(position, const_cast<dtNavMeshQuery*>(m_Crowd->getNavMeshQuery()),
                                      m_Crowd->getFilter(agent->params.queryFilterType));
    agent->targetRef = polygon;
    dtVcopy(agent->targetPos, position);
    return true;
}

bool NavMeshCrowd::MoveAgent(int handle, const float* position)
{
    dtCrowdAgent* agent = Editable(handle);
    if (!agent || !IsFinitePoint(position))
        return false;
    dtPolyRef ref = 0;
    float nearest[3];
    m_Crowd->getNavMeshQuery()->findNearestPoly(position, m_Extents, m_Crowd->getFilter(agent->params.queryFilterType),
                                                &ref, nearest);
    if (!ref)
        return false;
    agent->corridor.reset(ref, nearest);
    agent->boundary.reset();
    dtVcopy(agent->npos, nearest);
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    agent->ncorners = 0;
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    ApplyHeight(*agent);
    if (agent->targetRef)
        RequestMoveTarget(handle, agent->targetRef, agent->targetPos);
    return true;
}

bool NavMeshCrowd::ReplaceAgentOnMesh(int handle)
{
    dtCrowdAgent* agent = Editable(handle);
    if (!agent)
        return false;
    const dtNavMeshQuery* query = m_Crowd->getNavMeshQuery();
    const dtQueryFilter* filter = m_Crowd->getFilter(agent->params.queryFilterType);
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(agent->npos, m_Extents, filter, &ref, nearest);
    if (!ref)
    {
        agent->state = DT_CROWDAGENT_STATE_INVALID;
        agent->corridor.reset(0, agent->npos);
        return false;
    }
    agent->corridor.reset(ref, nearest);
    agent->boundary.reset();
    dtVcopy(agent->npos, nearest);
    agent->ncorners = 0;
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    ApplyHeight(*agent);
    // The old target polygon may have gone with its tile: find it again.
    if (agent->targetRef)
    {
        dtPolyRef target = 0;
        float targetPoint[3];
        query->findNearestPoly(agent->targetPos, m_Extents, filter, &target, targetPoint);
        if (target)
            RequestMoveTarget(handle, target, targetPoint);
        else
            m_Crowd->resetMoveTarget(m_Slots[(size_t)handle].crowdIndex);
    }
    return true;
}

float NavMeshCrowd::GetRemainingDistance(int handle) const
{
    const dtCrowdAgent* agent = GetAgent(handle);
    if (!agent)
        return std::numeric_limits<float>::infinity();
    if (agent->state == DT_CROWDAGENT_STATE_OFFMESH)
        return std::numeric_limits<float>::infinity();
    if (agent->ncorners == 0)
        return 0.0f;
    float distance = dtVdist(agent->npos, agent->cornerVerts);
    for (int i = 1; i < agent->ncorners; ++i)
        distance += dtVdist(&agent->cornerVerts[(i - 1) * 3], &agent->cornerVerts[i * 3]);
    // Past the corners the agent keeps in view, the rest of the way straight to the target.
    if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += dtVdist(&agent->cornerVerts[(agent->ncorners - 1) * 3], agent->corridor.getTarget());
    return distance;
}

void NavMeshCrowd::SetAgentStopped(int handle, bool stopped)
{
    if (!Find(handle) || m_Slots[(size_t)handle].stopped == stopped)
        return;
    m_Slots[(size_t)handle].stopped = stopped;
    UpdateAgentParameters(handle, m_Slots[(size_t)handle].params);
}

bool NavMeshCrowd::IsAgentStopped(int handle) const
{
    const Slot* slot = Find(handle);
    return slot && slot->stopped;
}

unsigned int NavMeshCrowd::GetAgentPathCounter(int handle) const
{
    const Slot* slot = Find(handle);
    return slot ? slot->pathCounter : 0;
}

void NavMeshCrowd::Update(float deltaTime, CrowdProfiler* profiler)
{
    if (!m_Crowd)
        return;
    if (profiler && profiler->timersEnabled)
        profiler->StartTimer(CrowdProfiler::kTimerPathRequests);
    m_Crowd->update(deltaTime, nullptr);
    if (profiler && profiler->timersEnabled)
        profiler->StopTimer(CrowdProfiler::kTimerPathRequests);
    for (const Slot& slot : m_Slots)
    {
        if (slot.used)
            ApplyHeight(*m_Crowd->getEditableAgent(slot.crowdIndex));
    }
}

void NavMeshCrowd::Purge()
{
    dtFreeCrowd(m_Crowd);
    m_Crowd = nullptr;
    m_Slots.assign(kInitialCapacity, Slot());
    m_FilterCount = 0;
}
