/*
 * Keeps a table of engine-side agent slots next to a crowd simulation, with one handle indexing
 * both. SetNavMesh has to succeed before agents can be added. Agent calls check their handle
 * through Find, so an unknown handle ends in false, null, infinity, 0 or no effect. Settings and
 * area costs live in the slot and are turned into Detour parameters and a filter whenever they
 * change. Update refreshes the filters, runs the simulation and then corrects the agents' heights,
 * in that order.
 */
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
}

NavMeshCrowd::~NavMeshCrowd()
{
    Purge();
}

const dtNavMesh* NavMeshCrowd::GetNavMesh() const
{
    return m_Simulation.IsReady() ? m_Mesh : nullptr;
}

// Purge comes before the new mesh is stored because it clears m_Mesh and drops the agents, whose
// polygon references belong to the old mesh. When Init fails, m_Mesh goes back to null, so the
// crowd is left empty and without a mesh.
bool NavMeshCrowd::SetNavMesh(DetourMesh* mesh, float placementSize)
{
    if (!mesh)
        return false;
    Purge();
    m_Mesh = mesh;
    // The mesh's counter starts at 1 and skips 0 when it wraps, so 0 here differs from it and
    // makes the next RefreshOverrideCosts rebuild the filters.
    m_CostCounter = 0;
    if (!m_Simulation.Init(mesh, placementSize))
    {
        m_Mesh = nullptr;
        return false;
    }
    return true;
}

const float* NavMeshCrowd::GetPlacementExtents() const
{
    return m_Simulation.GetPlacementExtents();
}

const dtObstacleAvoidanceParams* NavMeshCrowd::GetObstacleAvoidanceParams(int type) const
{
    return m_Simulation.GetObstacleAvoidanceParams(type);
}

void NavMeshCrowd::SetObstacleAvoidanceParams(int type, const dtObstacleAvoidanceParams& params)
{
    m_Simulation.SetObstacleAvoidanceParams(type, params);
}

// Builds the complete filter from the slot and the mesh, so a caller can simply overwrite the
// agent's old one. The first loop sets the areas below 32 from the slot's costs, the second those
// from 32 up from the mesh's overrides.
dtQueryFilter NavMeshCrowd::FilterFor(const Slot& slot) const
{
    dtQueryFilter filter;
    // Detour's polygon flags have 16 bits, so the upper half of the mask is dropped: 0x10001 acts
    // like 1.
    filter.setIncludeFlags((unsigned short)(slot.params.walkableMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    for (int a = 0; a < kAreaCount && a < DT_MAX_AREAS; ++a)
        filter.setAreaCost(a, slot.costs[a]);
    // The areas above the layers carry the off-mesh connections' cost overrides.
    for (int a = DetourMesh::kFirstOverrideArea; a < DT_MAX_AREAS; ++a)
        filter.setAreaCost(a, m_Mesh ? m_Mesh->GetOverrideAreaCost(a) : 1.0f);
    return filter;
}

dtCrowdAgentParams NavMeshCrowd::ToDetour(const Slot& slot) const
{
    dtCrowdAgentParams params{};
    params.radius = slot.params.radius;
    params.height = slot.params.height;
    params.maxAcceleration = slot.params.maxAcceleration;
    params.maxSpeed = slot.params.maxSpeed;
    // The ranges grow with the agent: a radius of 0.5 gives a collision query range of 6 and a
    // path optimization range of 15.
    params.collisionQueryRange = slot.params.radius * kCollisionQueryRadii;
    params.pathOptimizationRange = slot.params.radius * kPathOptimizationRadii;
    params.separationWeight = kSeparationWeight;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Separation has no setting of its own; it comes and goes with obstacle avoidance.
    if (slot.params.updateFlags & CrowdAgentParams::kObstacleAvoidance)
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // A type past Detour's parameter sets falls back to set 0, so the value stays a valid index.
    params.obstacleAvoidanceType =
        slot.params.obstacleAvoidanceType < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? slot.params.obstacleAvoidanceType : 0;
    params.queryFilterType = 0;
    return params;
}

// The gate for the agent calls: null before a mesh is set, for a handle outside the table and for
// a slot no agent holds. The pointer goes stale when AddAgent grows the table.
const NavMeshCrowd::Slot* NavMeshCrowd::Find(int handle) const
{
    if (!m_Simulation.IsReady() || handle < 0 || handle >= (int)m_Slots.size() || !m_Slots[(size_t)handle].used)
        return nullptr;
    return &m_Slots[(size_t)handle];
}

dtCrowdAgent* NavMeshCrowd::Editable(int handle)
{
    return Find(handle) ? m_Simulation.GetEditableAgent(handle) : nullptr;
}

const dtCrowdAgent* NavMeshCrowd::GetAgent(int handle) const
{
    return Find(handle) ? m_Simulation.GetAgent(handle) : nullptr;
}

const dtQueryFilter* NavMeshCrowd::GetAgentFilter(int handle) const
{
    return Find(handle) ? m_Simulation.GetAgentFilter(handle) : nullptr;
}

// Replaces only the y of the agent's position, and only while it walks on a ground polygon. If the
// height lookup fails, the y from the simulation stays. It reads the corridor's first polygon, so
// the corridor has to be up to date before the call.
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

// Searches for a polygon with the very filter the agent will get, so an agent whose mask admits no
// polygon nearby is refused before the simulation is touched.
int NavMeshCrowd::AddAgent(const float* position, const CrowdAgentParams& params)
{
    if (!m_Simulation.IsReady() || !IsFinitePoint(position))
        return -1;
    Slot slot;
    slot.params = params;
    for (float& cost : slot.costs)
        cost = 1.0f;
    const dtQueryFilter filter = FilterFor(slot);
    dtPolyRef ref = 0;
    float nearest[3];
    m_Simulation.GetQuery()->findNearestPoly(position, m_Simulation.GetPlacementExtents(), &filter, &ref, nearest);
    if (!ref)
        return -1;
    const int handle = m_Simulation.AddAgent(position, ToDetour(slot), filter);
    if (handle < 0)
        return -1;
    // The simulation's pool doubles as the table does, so a handle is the agent's pool index.
    if (handle >= (int)m_Slots.size())
        m_Slots.resize((size_t)m_Simulation.GetAgentCapacity());
    slot.used = true;
    // Overwrites the whole slot, so a reused handle starts not stopped and with a path counter of
    // 0.
    m_Slots[(size_t)handle] = slot;
    ApplyUpdateFlags(handle, params);
    ApplyHeight(*m_Simulation.GetEditableAgent(handle));
    return handle;
}

void NavMeshCrowd::RemoveAgent(int handle)
{
    if (!Find(handle))
        return;
    m_Simulation.RemoveAgent(handle);
    m_Slots[(size_t)handle] = Slot();
}

void NavMeshCrowd::UpdateAgentParameters(int handle, const CrowdAgentParams& params)
{
    if (!Find(handle))
        return;
    Slot& slot = m_Slots[(size_t)handle];
    // SetAgentAreaCosts passes the slot's own params in here, so this can be an assignment to
    // itself.
    slot.params = params;
    m_Simulation.UpdateAgentParameters(handle, ToDetour(slot));
    *m_Simulation.GetEditableAgentFilter(handle) = FilterFor(slot);
    ApplyUpdateFlags(handle, params);
}

void NavMeshCrowd::ApplyUpdateFlags(int handle, const CrowdAgentParams& params)
{
    m_Simulation.SetAgentAutoBraking(handle, (params.updateFlags & CrowdAgentParams::kAutoBraking) != 0);
    m_Simulation.SetAgentAutoTraverse(handle, (params.updateFlags & CrowdAgentParams::kAutoTraverseOffMeshLink) != 0);
}

bool NavMeshCrowd::TraverseOffMeshLink(int handle)
{
    return Find(handle) && m_Simulation.TraverseOffMeshLink(handle);
}

// Costs for areas past count keep their earlier values, and entries from 32 on are ignored. The
// update call then rebuilds the filter from the changed slot.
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
    if (!Find(handle) || !IsFinitePoint(position) || !m_Simulation.RequestMoveTarget(handle, polygon, position))
        return false;
    // Recorded only after the request was accepted, so a refused request leaves the counter of the
    // earlier path.
    m_Slots[(size_t)handle].pathCounter = m_Mesh->GetChangeCounter();
    return true;
}

bool NavMeshCrowd::AdjustMoveTarget(int handle, dtPolyRef polygon, const float* position)
{
    dtCrowdAgent* agent = Editable(handle);
    if (!agent)
        return false;
    // The short way works only while a finished path already ends on this polygon, since just its
    // end point is moved. In other cases a full request is made.
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->corridor.getLastPoly() != polygon)
        return RequestMoveTarget(handle, polygon, position);
    agent->corridor.moveTargetPosition(position, m_Simulation.GetEditableQuery(), m_Simulation.GetAgentFilter(handle));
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
    m_Simulation.GetQuery()->findNearestPoly(position, m_Simulation.GetPlacementExtents(),
                                             m_Simulation.GetAgentFilter(handle), &ref, nearest);
    if (!ref)
        return false;
    // A teleport lets go of any link the agent was crossing.
    m_Simulation.ReleaseLink(handle);
    // The corridor shrinks to the one polygon under the agent. The boundary, velocities and
    // corners are cleared with it, because they describe the place the agent left.
    agent->corridor.reset(ref, nearest);
    agent->boundary.reset();
    dtVcopy(agent->npos, nearest);
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    agent->ncorners = 0;
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    // Has to follow the corridor reset and the walking state: ApplyHeight reads the first and
    // returns early without the second.
    ApplyHeight(*agent);
    // The reset threw away the path, so the old target is requested again from the new place. The
    // teleport counts as done even if that request is refused.
    if (agent->targetRef)
        RequestMoveTarget(handle, agent->targetRef, agent->targetPos);
    return true;
}

// Snaps the agent to the nearest polygon its filter admits and searches for its target again. The
// result speaks for the agent only: a lost target is reset and the call still returns true. Unlike
// MoveAgent it leaves the velocities alone, so a walking agent keeps its motion.
bool NavMeshCrowd::ReplaceAgentOnMesh(int handle)
{
    dtCrowdAgent* agent = Editable(handle);
    if (!agent)
        return false;
    // An agent crossing an off-mesh link keeps crossing: the manager hands it the link's new
    // reference, and its corridor is checked again once it lands.
    if (agent->state == DT_CROWDAGENT_STATE_OFFMESH)
        return true;
    const dtNavMeshQuery* query = m_Simulation.GetQuery();
    const dtQueryFilter* filter = m_Simulation.GetAgentFilter(handle);
    const float* extents = m_Simulation.GetPlacementExtents();
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(agent->npos, extents, filter, &ref, nearest);
    if (!ref)
    {
        // With no polygon in reach the agent is parked as invalid on polygon 0 at its current
        // position, and its slot stays in use, so a later call can place it again.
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
        query->findNearestPoly(agent->targetPos, extents, filter, &target, targetPoint);
        if (target)
            RequestMoveTarget(handle, target, targetPoint);
        else
            m_Simulation.ResetMoveTarget(handle);
    }
    return true;
}

// Adds up the way through the known corners. From (0,0,0) over (3,0,0) to (3,0,4) that is 3 + 4 =
// 7; if the last corner is not the path's end and the target is at (3,0,10), another 6 makes 13.
// An unknown handle gives infinity.
float NavMeshCrowd::GetRemainingDistance(int handle) const
{
    const dtCrowdAgent* agent = GetAgent(handle);
    if (!agent)
        return std::numeric_limits<float>::infinity();
    if (agent->state == DT_CROWDAGENT_STATE_OFFMESH)
        return std::numeric_limits<float>::infinity();
    // Also the answer right after MoveAgent or ReplaceAgentOnMesh, which clear the corners.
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
    if (!Find(handle))
        return;
    // Kept in the slot as well, so IsAgentStopped can answer without asking the simulation.
    m_Slots[(size_t)handle].stopped = stopped;
    m_Simulation.SetAgentStopped(handle, stopped);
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

// Comparing counters makes this cheap to call on every update: the filters are rebuilt only after
// the mesh's counter has moved.
void NavMeshCrowd::RefreshOverrideCosts()
{
    if (!m_Mesh || m_Mesh->GetChangeCounter() == m_CostCounter)
        return;
    m_CostCounter = m_Mesh->GetChangeCounter();
    for (size_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i].used)
            *m_Simulation.GetEditableAgentFilter((int)i) = FilterFor(m_Slots[i]);
}

void NavMeshCrowd::Update(float deltaTime, CrowdProfiler* profiler, JobScheduler* scheduler)
{
    if (!m_Simulation.IsReady())
        return;
    // Comes before the simulation step, so that its searches already see the current connection
    // costs.
    RefreshOverrideCosts();
    m_Simulation.Update(deltaTime, scheduler, profiler);
    // The step moves the agents, so their heights are looked up again afterwards.
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        if (m_Slots[i].used)
            ApplyHeight(*m_Simulation.GetEditableAgent((int)i));
    }
}

// Shrinks the table back to its initial size and makes earlier handles unknown. The height query
// stays set.
void NavMeshCrowd::Purge()
{
    m_Simulation.Purge();
    m_Mesh = nullptr;
    m_Slots.assign(kInitialCapacity, Slot());
}
