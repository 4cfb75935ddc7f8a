/*
 * Moves a pool of agents over a Detour navigation mesh, one Update per step. Update lists the
 * active agents, then alternates serial passes over the whole crowd with phases that RunPhase cuts
 * into slices for jobs, each step reading what the earlier ones left in the agent records. In a
 * phase a job writes only the agents of its own slice and uses the queries of its own slot;
 * whatever touches shared state, such as the path queue, the grid or the links, runs serially
 * between phases. Init has to succeed before agents can be added, and a pool index names an agent
 * until it is removed.
 */
#include "Runtime/Navigation/Crowd/CrowdSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourCommon.h>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/Crowd/CrowdJobSlices.h"
#include "Runtime/Navigation/Crowd/CrowdProfiler.h"

namespace
{
// The stock crowd's constants, which its behaviour (and so ours) is tuned to.
constexpr int kPathMaxAgents = 8;
// These two limit QuickSearch: a goal not reached within 20 iterations and 32 polygons is left to
// the path queue.
constexpr int kQuickSearchIterations = 20;
constexpr int kQuickSearchPolygons = 32;
constexpr float kTopologyOptimizationSeconds = 0.5f;
// Used twice in CheckPathValidity: as the number of corridor polygons tested ahead of the agent,
// and as the length below which a path counts as nearly walked.
constexpr int kCheckLookahead = 10;
constexpr float kTargetReplanDelay = 1.0f;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionIterations = 4;
// Caps what one grid query returns, the asking agent itself included, before the list is narrowed
// to the nearest neighbours.
constexpr int kMaxGridNeighbours = 32;
constexpr int kAvoidanceCircles = 6;
constexpr int kAvoidanceSegments = 8;

// Maps t from the span t0 to t1 onto 0 to 1 and clamps outside it: 1.15 between 0.3 and 2 gives
// 0.85 / 1.7 = 0.5. The two ends must differ.
float Tween(float t, float t0, float t1)
{
    return dtClamp((t - t0) / (t1 - t0), 0.0f, 1.0f);
}

// Brings vel towards the planned nvel and moves npos along the result. At an acceleration of 8 and
// a step of 0.05 s the velocity may change by 0.4, so an agent at rest that wants 3.5 gets 0.4 and
// moves 0.02. The position is not yet held to the mesh; Move does that later.
void Integrate(dtCrowdAgent& agent, float deltaTime)
{
    // The acceleration limit is a fake dynamic constraint on the change of velocity.
    const float maxDelta = agent.params.maxAcceleration * deltaTime;
    float change[3];
    dtVsub(change, agent.nvel, agent.vel);
    const float length = dtVlen(change);
    if (length > maxDelta)
        dtVscale(change, change, maxDelta / length);
    dtVadd(agent.vel, agent.vel, change);
    // A remainder this small is set to zero, so a stopping agent comes to rest instead of
    // creeping.
    if (dtVlen(agent.vel) > 0.0001f)
        dtVmad(agent.npos, agent.npos, agent.vel, deltaTime);
    else
        dtVset(agent.vel, 0, 0, 0);
}

// Only the last corner is looked at. The distance is taken in the ground plane and compared
// squared, so height differences play no part.
bool OverOffMeshConnection(const dtCrowdAgent& agent, float radius)
{
    if (!agent.ncorners)
        return false;
    if (!(agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION))
        return false;
    return dtVdist2DSqr(agent.npos, &agent.cornerVerts[(agent.ncorners - 1) * 3]) < radius * radius;
}

// Never more than range. Without corners, or when the last known corner is not the end of the
// path, the answer is range itself, which makes the braking factor in Steer exactly 1.
float DistanceToGoal(const dtCrowdAgent& agent, float range)
{
    if (!agent.ncorners)
        return range;
    if (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END)
        return dtMin(dtVdist2D(agent.npos, &agent.cornerVerts[(agent.ncorners - 1) * 3]), range);
    return range;
}

// Towards the first corner, bent towards the second so that turns are anticipated.
void SmoothSteerDirection(const dtCrowdAgent& agent, float* direction)
{
    if (!agent.ncorners)
    {
        dtVset(direction, 0, 0, 0);
        return;
    }
    const float* p0 = &agent.cornerVerts[0];
    // With a single corner p1 is p0 again; the subtraction below then just halves d0, and
    // normalising gives the straight direction.
    const float* p1 = &agent.cornerVerts[dtMin(1, agent.ncorners - 1) * 3];
    float d0[3], d1[3];
    dtVsub(d0, p0, agent.npos);
    dtVsub(d1, p1, agent.npos);
    d0[1] = 0;
    d1[1] = 0;
    const float length0 = dtVlen(d0);
    const float length1 = dtVlen(d1);
    // An agent standing on the second corner has no direction to it, and dividing by its length
    // would blow up.
    if (length1 > 0.001f)
        dtVscale(d1, d1, 1.0f / length1);
    direction[0] = d0[0] - d1[0] * length0 * 0.5f;
    direction[1] = 0;
    direction[2] = d0[2] - d1[2] * length0 * 0.5f;
    dtVnormalize(direction);
}

void StraightSteerDirection(const dtCrowdAgent& agent, float* direction)
{
    if (!agent.ncorners)
    {
        dtVset(direction, 0, 0, 0);
        return;
    }
    dtVsub(direction, &agent.cornerVerts[0], agent.npos);
    direction[1] = 0;
    dtVnormalize(direction);
}

// Keeps the nearest neighbours sorted by distance; later equals go after earlier ones.
int AddNeighbour(int index, float distance, dtCrowdNeighbour* neighbours, int count, int capacity)
{
    dtCrowdNeighbour* slot = nullptr;
    if (!count)
        slot = &neighbours[count];
    else if (distance >= neighbours[count - 1].dist)
    {
        if (count >= capacity)
            return count;
        slot = &neighbours[count];
    }
    else
    {
        int i = 0;
        for (; i < count; ++i)
            if (distance <= neighbours[i].dist)
                break;
        const int target = i + 1;
        // In a full list the last entry falls out. With capacity 6, six entries and a new one for
        // place 2, entries 2 to 4 move to 3 to 5 and the old entry 5 is overwritten.
        const int moved = dtMin(count - i, capacity - target);
        if (moved > 0)
            std::memmove(&neighbours[target], &neighbours[i], sizeof(dtCrowdNeighbour) * moved);
        slot = &neighbours[i];
    }
    slot->idx = index;
    slot->dist = distance;
    return dtMin(count + 1, capacity);
}

// The queue keeps the agents that waited longest first, by the key the member names.
template <class Slot, float dtCrowdAgent::*Key>
int AddToQueue(Slot* agent, Slot** queue, int count, int capacity)
{
    // Works like AddNeighbour with the order reversed. With a capacity of 1 and a waiting key of
    // 0.6, an agent with 0.8 takes the place and nothing is moved, while one with 0.5 or an equal
    // 0.6 is turned away.
    int slot = 0;
    if (!count)
        slot = count;
    else if (agent->agent.*Key <= queue[count - 1]->agent.*Key)
    {
        if (count >= capacity)
            return count;
        slot = count;
    }
    else
    {
        int i = 0;
        for (; i < count; ++i)
            if (agent->agent.*Key >= queue[i]->agent.*Key)
                break;
        const int target = i + 1;
        const int moved = dtMin(count - i, capacity - target);
        if (moved > 0)
            std::memmove(&queue[target], &queue[i], sizeof(Slot*) * moved);
        slot = i;
    }
    queue[slot] = agent;
    return dtMin(count + 1, capacity);
}

// A failed target still counts as a path target, so such an agent goes on having its corridor
// checked and its corners found. Agents without a target and those driven by a velocity do not
// count.
bool HasPathTarget(const dtCrowdAgent& agent)
{
    return agent.targetState != DT_CROWDAGENT_TARGET_NONE && agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

void SetDefaultAvoidance(dtObstacleAvoidanceParams& params)
{
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 5;
}
} // namespace

// One slot of the pool: Detour's agent record and what this simulation keeps beside it. The pool
// holds pointers, so a slot stays at its address while the pool grows, and it is reused rather
// than freed when its agent is removed.
struct CrowdSimulation::Agent
{
    dtCrowdAgent agent;
    dtCrowdAgentAnimation animation;
    // The off-mesh connection the agent is crossing (0: none); one agent crosses a link at a time.
    dtPolyRef linkPolygon = 0;
    // The agent's own copy, used for its searches, its corridor and its walls.
    dtQueryFilter filter;
    // The slot's place in m_Agents, set once when the slot is made. Neighbour lists name agents by
    // it.
    int index = 0;
    // Makes Steer ask for a speed of 0 while the path and the target are kept, so clearing it lets
    // the agent walk on.
    bool stopped = false;
    bool autoBraking = true;
    // Without automatic traversal the agent waits at a link's start until it is told to cross.
    bool autoTraverse = true;
    // Set by TraverseOffMeshLink and used up when the crossing starts. While the link is taken it
    // stays set.
    bool traverseRequested = false;
    // Where the agent stood before this update's integration; the integrated velocity the
    // displacement velocity replaced in the record, and that displacement velocity, to tell
    // whether someone set another velocity since.
    float startPosition[3] = {0, 0, 0};
    float integratedVelocity[3] = {0, 0, 0};
    float reportedVelocity[3] = {0, 0, 0};
    // Set by Move and cleared at the start of the next Update, so one report is used for at most
    // one step.
    bool velocityReported = false;
};

// The arguments of one slice for RunJob. RunPhase keeps these on its stack until the whole group
// has finished.
struct CrowdSimulation::Job
{
    CrowdSimulation* simulation;
    Phase phase;
    float deltaTime;
    int slot;
    int begin;
    int end;
};

CrowdSimulation::CrowdSimulation()
{
    std::memset(m_Avoidance, 0, sizeof(m_Avoidance));
    // Each avoidance type starts with the same values; they differ only after
    // SetObstacleAvoidanceParams.
    for (dtObstacleAvoidanceParams& params : m_Avoidance)
        SetDefaultAvoidance(params);
}

CrowdSimulation::~CrowdSimulation()
{
    Purge();
}

// Frees what Init built and returns to the state in which AddAgent and Update leave at once,
// because m_Query is null. It runs at the start of Init, after a failed Init and in the
// destructor, so it has to cope with a half-built simulation. The avoidance parameters are left
// alone and outlive a new Init, but indices and record pointers handed out before are dead.
void CrowdSimulation::Purge()
{
    for (int i = 0; i < kCrowdMaxJobs; ++i)
    {
        dtFreeNavMeshQuery(m_Slots[i].query);
        dtFreeObstacleAvoidanceQuery(m_Slots[i].avoidance);
        m_Slots[i] = JobSlot();
    }
    dtFreeNavMeshQuery(m_Query);
    m_Query = nullptr;
    DeleteObjectWithLabel(m_PathQueue, kMemNavigation);
    m_PathQueue = nullptr;
    dtFreeProximityGrid(m_Grid);
    m_Grid = nullptr;
    m_GridCapacity = 0;
    for (Agent* agent : m_Agents)
        DeleteObjectWithLabel(agent, kMemNavigation);
    m_Agents.clear();
    m_Obstacles.clear();
    m_Active.clear();
    m_Mesh = nullptr;
}

// Builds everything for one mesh, or nothing: the ready flag stops further work at the first
// failure, and Purge then clears what was already made. A null mesh leaves the simulation purged.
bool CrowdSimulation::Init(const dtNavMesh* mesh, float placementSize)
{
    Purge();
    if (!mesh)
        return false;
    m_Mesh = mesh;
    m_PlacementSize = placementSize;
    // Half sizes of the box searched for a nearby polygon. A placement size of 0.5 gives 1
    // sideways and 0.75 up and down.
    dtVset(m_Extents, placementSize * 2.0f, placementSize * 1.5f, placementSize * 2.0f);
    // One buffer serves the results of all agents, which works because UpdateMoveRequests runs
    // serially and handles one result at a time.
    m_PathResult.assign(kMaxPathPolygons, 0);
    m_PathQueue = NewObjectWithLabel<dtPathQueue>(kMemNavigation);
    m_Query = dtAllocNavMeshQuery();
    bool ready = m_PathQueue->init(kMaxPathPolygons, kPathQueueNodes, const_cast<dtNavMesh*>(mesh)) && m_Query &&
                 dtStatusSucceed(m_Query->init(mesh, kQueryNodes));
    // A query keeps the state of its search inside itself, so jobs running at the same time cannot
    // share one. Each possible job gets its own pair here.
    for (int i = 0; ready && i < kCrowdMaxJobs; ++i)
    {
        m_Slots[i].query = dtAllocNavMeshQuery();
        m_Slots[i].avoidance = dtAllocObstacleAvoidanceQuery();
        ready = m_Slots[i].query && m_Slots[i].avoidance &&
                dtStatusSucceed(m_Slots[i].query->init(mesh, kJobQueryNodes)) &&
                m_Slots[i].avoidance->init(kAvoidanceCircles, kAvoidanceSegments);
    }
    for (int i = 0; ready && i < kInitialCapacity; ++i)
        GrowAgents();
    // The grid comes after the agents, since its capacity is worked out from the size of the pool.
    if (!ready || !EnsureGrid())
    {
        Purge();
        return false;
    }
    return true;
}

void CrowdSimulation::GrowAgents()
{
    // One more slot; callers double the table by calling this as often as it has slots.
    Agent* agent = NewObjectWithLabel<Agent>(kMemNavigation);
    agent->agent.active = false;
    agent->agent.corridor.init(kMaxPathPolygons);
    agent->animation.active = false;
    // Read before the push, so it equals the place the agent is about to take.
    agent->index = (int)m_Agents.size();
    m_Agents.push_back(agent);
}

// Grows the grid with the pool and never shrinks it: 4 slots want room for 16 entries, 8 slots for
// 32. A replaced grid starts empty, which loses nothing, because RebuildGrid fills it anew in each
// update.
bool CrowdSimulation::EnsureGrid()
{
    // The grid holds every agent up to four times (an agent can span four cells).
    const int wanted = (int)m_Agents.size() * 4;
    if (m_Grid && m_GridCapacity >= wanted)
        return true;
    dtFreeProximityGrid(m_Grid);
    m_Grid = dtAllocProximityGrid();
    m_GridCapacity = wanted;
    return m_Grid && m_Grid->init(wanted, m_PlacementSize * 3.0f);
}

const dtObstacleAvoidanceParams* CrowdSimulation::GetObstacleAvoidanceParams(int type) const
{
    // Null for a type out of range; otherwise a pointer into the table that Plan reads, so later
    // changes to that type show through it.
    return type >= 0 && type < kAvoidanceTypeCount ? &m_Avoidance[type] : nullptr;
}

void CrowdSimulation::SetObstacleAvoidanceParams(int type, const dtObstacleAvoidanceParams& params)
{
    if (type >= 0 && type < kAvoidanceTypeCount)
        m_Avoidance[type] = params;
}

// The public calls that take an agent index go through here. Null means out of range or not
// active, and the callers then do nothing or return an empty answer. Indices are reused, so an old
// index can name a newer agent.
CrowdSimulation::Agent* CrowdSimulation::Find(int index) const
{
    if (index < 0 || index >= (int)m_Agents.size() || !m_Agents[(size_t)index]->agent.active)
        return nullptr;
    return m_Agents[(size_t)index];
}

// Puts an agent into the lowest free slot and returns its index, or -1 before Init or when the
// grid cannot grow. A position with no polygon nearby is still accepted: the agent takes a slot in
// the invalid state, and the movement phases pass over it.
int CrowdSimulation::AddAgent(const float* position, const dtCrowdAgentParams& params, const dtQueryFilter& filter)
{
    if (!m_Query)
        return -1;
    int index = -1;
    for (size_t i = 0; i < m_Agents.size(); ++i)
        if (!m_Agents[i]->agent.active)
        {
            index = (int)i;
            break;
        }
    if (index < 0)
    {
        // A full pool doubles instead of refusing.
        index = (int)m_Agents.size();
        // The count is read once before the loop, because GrowAgents changes the size it came
        // from. Four full slots become eight, and the new agent gets index 4.
        for (int i = 0, count = (int)m_Agents.size(); i < count; ++i)
            GrowAgents();
        if (!EnsureGrid())
            return -1;
    }
    Agent& slot = *m_Agents[(size_t)index];
    // The slot may have had an agent before, whose flags, link and velocities must not carry over
    // to this one.
    slot.filter = filter;
    slot.stopped = false;
    slot.autoBraking = true;
    slot.autoTraverse = true;
    slot.traverseRequested = false;
    slot.velocityReported = false;
    slot.animation.active = false;
    slot.linkPolygon = 0;
    dtCrowdAgent& agent = slot.agent;
    agent.params = params;
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, position);
    // Both outputs are preset, so a search that finds nothing leaves ref at 0 and the agent where
    // it was asked for.
    if (dtStatusFailed(m_Query->findNearestPoly(position, m_Extents, &slot.filter, &ref, nearest)))
    {
        dtVcopy(nearest, position);
        ref = 0;
    }
    agent.corridor.reset(ref, nearest);
    agent.boundary.reset();
    agent.partial = false;
    agent.topologyOptTime = 0;
    agent.targetReplanTime = 0;
    agent.nneis = 0;
    agent.ncorners = 0;
    dtVset(agent.dvel, 0, 0, 0);
    dtVset(agent.nvel, 0, 0, 0);
    dtVset(agent.vel, 0, 0, 0);
    dtVset(agent.disp, 0, 0, 0);
    dtVcopy(agent.npos, nearest);
    agent.desiredSpeed = 0;
    agent.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    agent.targetState = DT_CROWDAGENT_TARGET_NONE;
    agent.targetRef = 0;
    agent.targetPathqRef = DT_PATHQ_INVALID;
    agent.targetReplan = false;
    agent.active = true;
    return index;
}

// The slot stays in the pool for AddAgent to reuse. Clearing the link polygon opens the link to
// agents waiting for it.
void CrowdSimulation::RemoveAgent(int index)
{
    if (Agent* agent = Find(index))
    {
        agent->agent.active = false;
        agent->animation.active = false;
        agent->linkPolygon = 0;
    }
}

// Ends a crossing from outside. The agent's state is left as it is, and with the animation
// inactive UpdateOffMeshAnimations neither moves the agent nor puts it back to walking.
void CrowdSimulation::ReleaseLink(int index)
{
    if (Agent* agent = Find(index))
    {
        agent->animation.active = false;
        agent->linkPolygon = 0;
    }
}

dtPolyRef CrowdSimulation::GetAgentLinkPolygon(int index) const
{
    const Agent* agent = Find(index);
    return agent ? agent->linkPolygon : 0;
}

// Claims or frees a connection without starting an animation here; IsLinkTaken treats such a claim
// like any other.
void CrowdSimulation::SetAgentLinkPolygon(int index, dtPolyRef polygon)
{
    if (Agent* agent = Find(index))
        agent->linkPolygon = polygon;
}

const dtCrowdAgent* CrowdSimulation::GetAgent(int index) const
{
    const Agent* agent = Find(index);
    return agent ? &agent->agent : nullptr;
}

// The record stays at its address while the pool grows, but not past Purge or a new Init. A
// velocity written through it is noticed by the next Update, which then starts from it.
dtCrowdAgent* CrowdSimulation::GetEditableAgent(int index)
{
    Agent* agent = Find(index);
    return agent ? &agent->agent : nullptr;
}

void CrowdSimulation::UpdateAgentParameters(int index, const dtCrowdAgentParams& params)
{
    if (Agent* agent = Find(index))
        agent->agent.params = params;
}

const dtQueryFilter* CrowdSimulation::GetAgentFilter(int index) const
{
    const Agent* agent = Find(index);
    return agent ? &agent->filter : nullptr;
}

dtQueryFilter* CrowdSimulation::GetEditableAgentFilter(int index)
{
    Agent* agent = Find(index);
    return agent ? &agent->filter : nullptr;
}

void CrowdSimulation::SetAgentStopped(int index, bool stopped)
{
    if (Agent* agent = Find(index))
        agent->stopped = stopped;
}

void CrowdSimulation::SetAgentAutoBraking(int index, bool braking)
{
    if (Agent* agent = Find(index))
        agent->autoBraking = braking;
}

void CrowdSimulation::SetAgentAutoTraverse(int index, bool traverse)
{
    if (Agent* agent = Find(index))
        agent->autoTraverse = traverse;
}

// Only notes the wish; the crossing starts in a later Update, as soon as the link is free. False
// when the agent is not waiting at a link.
bool CrowdSimulation::TraverseOffMeshLink(int index)
{
    Agent* agent = Find(index);
    if (!agent || agent->agent.state != kStateWaitingAtLink)
        return false;
    agent->traverseRequested = true;
    return true;
}

// Records the goal without searching; QuickSearch picks it up in the next Update. Polygon 0 is
// refused and leaves the present target in place. Dropping the queue reference means that the
// result of an earlier search is not applied to the new goal.
bool CrowdSimulation::RequestMoveTarget(int index, dtPolyRef polygon, const float* position)
{
    Agent* slot = Find(index);
    if (!slot || !polygon)
        return false;
    dtCrowdAgent& agent = slot->agent;
    agent.targetRef = polygon;
    dtVcopy(agent.targetPos, position);
    agent.targetPathqRef = DT_PATHQ_INVALID;
    agent.targetReplan = false;
    agent.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    return true;
}

// The replanning form. Its flag makes QuickSearch keep to the existing corridor as far as it can,
// and polygon 0 marks the target as failed instead of being refused. The waiting time is not
// reset, so the agent keeps its rank in the queue.
bool CrowdSimulation::RequestMoveTargetReplan(Agent& slot, dtPolyRef polygon, const float* position)
{
    dtCrowdAgent& agent = slot.agent;
    agent.targetRef = polygon;
    dtVcopy(agent.targetPos, position);
    agent.targetPathqRef = DT_PATHQ_INVALID;
    agent.targetReplan = true;
    agent.targetState = agent.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    return true;
}

// Clears the wish but not the actual velocity, so the agent slows down in Integrate under its
// acceleration limit rather than stopping dead.
bool CrowdSimulation::ResetMoveTarget(int index)
{
    Agent* slot = Find(index);
    if (!slot)
        return false;
    dtCrowdAgent& agent = slot->agent;
    agent.targetRef = 0;
    dtVset(agent.targetPos, 0, 0, 0);
    dtVset(agent.dvel, 0, 0, 0);
    agent.targetPathqRef = DT_PATHQ_INVALID;
    agent.targetReplan = false;
    agent.targetState = DT_CROWDAGENT_TARGET_NONE;
    return true;
}

// Returns the lowest free slot. With all four in use the table grows to eight and the answer is 4.
// Growing may move the table, so a pointer from GetObstacle should not be kept across this call.
int CrowdSimulation::AddObstacle()
{
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        if (!m_Obstacles[i].used)
        {
            m_Obstacles[i] = CrowdObstacle();
            m_Obstacles[i].used = true;
            return (int)i;
        }
    // Slots start at four and double; new slots are zeroed.
    const size_t first = m_Obstacles.size();
    m_Obstacles.resize(first == 0 ? kInitialCapacity : first * 2);
    m_Obstacles[first].used = true;
    return (int)first;
}

void CrowdSimulation::RemoveObstacle(int index)
{
    if (index >= 0 && index < (int)m_Obstacles.size())
        m_Obstacles[(size_t)index] = CrowdObstacle();
}

CrowdObstacle* CrowdSimulation::GetObstacle(int index)
{
    return index >= 0 && index < (int)m_Obstacles.size() && m_Obstacles[(size_t)index].used
               ? &m_Obstacles[(size_t)index]
               : nullptr;
}

// Repairs what changed under the agents before anything searches or steers: first the polygon each
// agent stands on, then its target, then the corridor between. Tiles can be replaced between
// updates, which leaves old references invalid. A repair asks for a new path through
// RequestMoveTargetReplan, and QuickSearch takes that up in the same Update.
void CrowdSimulation::CheckPathValidity(float deltaTime)
{
    for (Agent* slot : m_Active)
    {
        dtCrowdAgent& agent = slot->agent;
        if (agent.state != DT_CROWDAGENT_STATE_WALKING)
            continue;
        // The same clock serves as the age of a valid path and as the waiting time that orders the
        // queue in UpdateMoveRequests.
        agent.targetReplanTime += deltaTime;
        bool replan = false;

        // The agent's own polygon first: gone with a tile, it is found again nearby.
        float agentPos[3];
        dtPolyRef agentRef = agent.corridor.getFirstPoly();
        dtVcopy(agentPos, agent.npos);
        if (!m_Query->isValidPolyRef(agentRef, &slot->filter))
        {
            float nearest[3];
            dtVcopy(nearest, agentPos);
            agentRef = 0;
            m_Query->findNearestPoly(agent.npos, m_Extents, &slot->filter, &agentRef, nearest);
            dtVcopy(agentPos, nearest);
            // No ground within reach: the corridor is emptied and the agent becomes invalid, so
            // the walking phases skip it.
            if (!agentRef)
            {
                agent.corridor.reset(0, agentPos);
                agent.partial = false;
                agent.boundary.reset();
                agent.state = DT_CROWDAGENT_STATE_INVALID;
                continue;
            }
            // Swaps only the start of the corridor, so there is still a path to follow while the
            // new one is planned.
            agent.corridor.fixPathStart(agentRef, agentPos);
            agent.boundary.reset();
            dtVcopy(agent.npos, agentPos);
            replan = true;
        }
        if (!HasPathTarget(agent))
            continue;

        // A failed target is not looked up again here, yet a broken corridor below still gives it
        // another try.
        if (agent.targetState != DT_CROWDAGENT_TARGET_FAILED)
        {
            if (!m_Query->isValidPolyRef(agent.targetRef, &slot->filter))
            {
                float nearest[3];
                dtVcopy(nearest, agent.targetPos);
                agent.targetRef = 0;
                m_Query->findNearestPoly(agent.targetPos, m_Extents, &slot->filter, &agent.targetRef, nearest);
                dtVcopy(agent.targetPos, nearest);
                replan = true;
            }
            // Nothing is left near the target either: the agent drops it and stays on its polygon.
            // The last test below then asks for no replan.
            if (!agent.targetRef)
            {
                agent.corridor.reset(agentRef, agentPos);
                agent.partial = false;
                agent.targetState = DT_CROWDAGENT_TARGET_NONE;
            }
        }
        // Only the next ten polygons are tested, which limits the cost; a break further on is
        // found as the agent gets nearer.
        if (!agent.corridor.isValid(kCheckLookahead, m_Query, &slot->filter))
            replan = true;
        // Near the end of a path that does not reach the target: plan again.
        if (agent.targetState == DT_CROWDAGENT_TARGET_VALID && agent.targetReplanTime > kTargetReplanDelay &&
            agent.corridor.getPathCount() < kCheckLookahead && agent.corridor.getLastPoly() != agent.targetRef)
            replan = true;
        // For the test above: a valid path 1.2 s old with 6 polygons left that ends elsewhere than
        // the target is planned again, while one with 12 left is not yet.
        if (replan && agent.targetState != DT_CROWDAGENT_TARGET_NONE)
            RequestMoveTargetReplan(*slot, agent.targetRef, agent.targetPos);
    }
}

// Gives a new request a path in the same update, whole or partial. If the target polygon is
// reached the request is done; otherwise the agent walks the partial path while the queue looks
// for the rest. It writes only its own agent and uses the job's own query, which is what lets it
// run in parallel.
void CrowdSimulation::QuickSearch(Agent& slot, dtNavMeshQuery& query)
{
    dtCrowdAgent& agent = slot.agent;
    if (agent.state == DT_CROWDAGENT_STATE_INVALID || agent.targetState != DT_CROWDAGENT_TARGET_REQUESTING)
        return;
    const dtPolyRef* path = agent.corridor.getPath();
    const int pathCount = agent.corridor.getPathCount();
    float requestPos[3];
    dtPolyRef requestPath[kQuickSearchPolygons];
    int requestCount = 0;
    // A short search towards the goal gets the agent going at once.
    query.initSlicedFindPath(path[0], agent.targetRef, agent.npos, agent.targetPos, &slot.filter);
    query.updateSlicedFindPath(kQuickSearchIterations, nullptr);
    // A replan is finished against the present path, aiming for the furthest polygon of it that
    // the search visited, so the agent does not turn away from its route without need.
    dtStatus status = agent.targetReplan
                          ? query.finalizeSlicedFindPathPartial(path, pathCount, requestPath, &requestCount,
                                                                kQuickSearchPolygons)
                          : query.finalizeSlicedFindPath(requestPath, &requestCount, kQuickSearchPolygons);
    if (!dtStatusFailed(status) && requestCount > 0)
    {
        if (requestPath[requestCount - 1] != agent.targetRef)
        {
            // Partial: the target moves inside the last polygon reached.
            status = query.closestPointOnPoly(requestPath[requestCount - 1], agent.targetPos, requestPos, nullptr);
            if (dtStatusFailed(status))
                requestCount = 0;
        }
        else
            dtVcopy(requestPos, agent.targetPos);
    }
    else
        requestCount = 0;
    // No usable result: a path of one polygon, ending where the agent stands, keeps the corridor
    // valid until the queue answers.
    if (!requestCount)
    {
        dtVcopy(requestPos, agent.npos);
        requestPath[0] = path[0];
        requestCount = 1;
    }
    agent.corridor.setCorridor(requestPos, requestPath, requestCount);
    agent.boundary.reset();
    agent.partial = false;
    // The clock is reset only for a finished path; an agent sent to the queue keeps the time it
    // has already waited.
    if (requestPath[requestCount - 1] == agent.targetRef)
    {
        agent.targetState = DT_CROWDAGENT_TARGET_VALID;
        agent.targetReplanTime = 0.0f;
    }
    else
        agent.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
}

// Runs in three passes: pick up to eight waiting agents and hand them to the path queue, let the
// queue search for a limited number of iterations, then collect finished paths. A search may take
// several updates, during which the agent's target state marks where it is.
void CrowdSimulation::UpdateMoveRequests()
{
    // The quick searches of new requests ran in the jobs' phase before; here the agents that
    // still need a full search queue up, those that waited longest first.
    Agent* queue[kPathMaxAgents];
    int queued = 0;
    for (Agent* slot : m_Agents)
    {
        dtCrowdAgent& agent = slot->agent;
        if (!agent.active || agent.state == DT_CROWDAGENT_STATE_INVALID || !HasPathTarget(agent))
            continue;
        if (agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            queued = AddToQueue<Agent, &dtCrowdAgent::targetReplanTime>(slot, queue, queued, kPathMaxAgents);
    }
    for (int i = 0; i < queued; ++i)
    {
        dtCrowdAgent& agent = queue[i]->agent;
        // The search starts at the end of the quick path, not at the agent, so the agent can walk
        // on while it runs and the result can be joined on.
        agent.targetPathqRef = m_PathQueue->request(agent.corridor.getLastPoly(), agent.targetRef,
                                                    agent.corridor.getTarget(), agent.targetPos, &queue[i]->filter);
        // If the queue takes no more requests the agent stays in the waiting state and is
        // considered again in the next update.
        if (agent.targetPathqRef != DT_PATHQ_INVALID)
            agent.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    m_PathQueue->update(kPathIterationsPerUpdate);

    for (Agent* slot : m_Agents)
    {
        dtCrowdAgent& agent = slot->agent;
        if (!agent.active || !HasPathTarget(agent) || agent.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            continue;
        dtStatus status = m_PathQueue->getRequestStatus(agent.targetPathqRef);
        if (dtStatusFailed(status))
        {
            // Retry while the target is still there.
            agent.targetPathqRef = DT_PATHQ_INVALID;
            // Back to requesting means that the next update starts over with a quick search.
            agent.targetState = agent.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            agent.targetReplanTime = 0.0f;
            continue;
        }
        // Neither failed nor finished: the search is still under way and is looked at again in the
        // next update.
        if (!dtStatusSucceed(status))
            continue;
        const dtPolyRef* path = agent.corridor.getPath();
        const int pathCount = agent.corridor.getPathCount();
        float targetPos[3];
        dtVcopy(targetPos, agent.targetPos);
        dtPolyRef* result = m_PathResult.data();
        const int capacity = (int)m_PathResult.size();
        bool valid = true;
        int count = 0;
        status = m_PathQueue->getPathResult(agent.targetPathqRef, result, &count, capacity);
        if (dtStatusFailed(status) || !count)
            valid = false;
        agent.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
        // The search started where the current path ends; the agent may have walked on meanwhile.
        if (valid && path[pathCount - 1] != result[0])
            valid = false;
        if (valid)
        {
            if (pathCount > 1)
            {
                // The walked part of the old path goes in front of the search's result.
                if ((pathCount - 1) + count > capacity)
                    count = capacity - (pathCount - 1);
                // The result is moved up first, as both share one buffer. The last old polygon
                // equals the first new one and is written once: A B C and C D E give A B C D E.
                std::memmove(result + pathCount - 1, result, sizeof(dtPolyRef) * count);
                std::memcpy(result, path, sizeof(dtPolyRef) * (pathCount - 1));
                count += pathCount - 1;
                // Back-and-forth steps cancel out.
                for (int j = 0; j < count; ++j)
                {
                    // In A B C B D the neighbours of C are equal, so C and one B go and A B D
                    // remains. Stepping j back lets the new join be tested as well.
                    if (j - 1 >= 0 && j + 1 < count && result[j - 1] == result[j + 1])
                    {
                        std::memmove(result + (j - 1), result + (j + 1), sizeof(dtPolyRef) * (count - (j + 1)));
                        count -= 2;
                        j -= 2;
                    }
                }
            }
            // The path stops short, so the corridor's end is pulled into the last polygon reached.
            // The agent's own targetPos and targetRef keep the real goal, which lets
            // CheckPathValidity see the difference later.
            if (result[count - 1] != agent.targetRef)
            {
                float nearest[3];
                status = m_Query->closestPointOnPoly(result[count - 1], targetPos, nearest, nullptr);
                if (dtStatusSucceed(status))
                    dtVcopy(targetPos, nearest);
                else
                    valid = false;
            }
        }
        if (valid)
        {
            agent.corridor.setCorridor(targetPos, result, count);
            agent.boundary.reset();
            agent.targetState = DT_CROWDAGENT_TARGET_VALID;
        }
        else
            agent.targetState = DT_CROWDAGENT_TARGET_FAILED;
        agent.targetReplanTime = 0.0f;
    }
}

// Shortens corridors by a local search, spread thinly over time. Agents become due after half a
// second; the one chosen starts again at 0 while the others go on counting, so they move up in
// later updates.
void CrowdSimulation::UpdateTopologyOptimization(float deltaTime)
{
    if (m_Active.empty())
        return;
    // One agent a frame, the one that waited longest.
    constexpr int kMaxAgents = 1;
    Agent* queue[kMaxAgents];
    int queued = 0;
    for (Agent* slot : m_Active)
    {
        dtCrowdAgent& agent = slot->agent;
        if (agent.state != DT_CROWDAGENT_STATE_WALKING || !HasPathTarget(agent) ||
            !(agent.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO))
            continue;
        agent.topologyOptTime += deltaTime;
        if (agent.topologyOptTime >= kTopologyOptimizationSeconds)
            queued = AddToQueue<Agent, &dtCrowdAgent::topologyOptTime>(slot, queue, queued, kMaxAgents);
    }
    for (int i = 0; i < queued; ++i)
    {
        queue[i]->agent.corridor.optimizePathTopology(m_Query, &queue[i]->filter);
        queue[i]->agent.topologyOptTime = 0;
    }
}

// Enters each active agent with the square around its radius. The ids are places in m_Active, so
// that list must not change before GatherNeighbours has turned them back into agents.
void CrowdSimulation::RebuildGrid()
{
    m_Grid->clear();
    for (size_t i = 0; i < m_Active.size(); ++i)
    {
        const dtCrowdAgent& agent = m_Active[i]->agent;
        const float* p = agent.npos;
        const float r = agent.params.radius;
        m_Grid->addItem((unsigned short)i, p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
}

// Refreshes the agent's walls and nearest neighbours for steering, planning and collisions.
// Reading other agents is fine here, because this phase changes no positions.
void CrowdSimulation::GatherNeighbours(Agent& slot, dtNavMeshQuery& query)
{
    dtCrowdAgent& agent = slot.agent;
    // Cleared before the early return, so that agents skipped here do not keep the list of an
    // earlier step. Without the avoidance flag an agent therefore has no neighbours for separation
    // or for its own collision push either.
    agent.nneis = 0;
    if (agent.state != DT_CROWDAGENT_STATE_WALKING || !(agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE))
        return;
    // The walls around are fetched again once the agent has gone a quarter of its reach.
    const float range = agent.params.collisionQueryRange;
    // With a range of 4 the walls are read again after more than 1 unit of travel, or sooner if a
    // polygon they came from is no longer valid.
    if (dtVdist2DSqr(agent.npos, agent.boundary.getCenter()) > dtSqr(range * 0.25f) ||
        !agent.boundary.isValid(&query, &slot.filter))
        agent.boundary.update(agent.corridor.getFirstPoly(), agent.npos, range, &query, &slot.filter);
    unsigned short ids[kMaxGridNeighbours];
    const int found = m_Grid->queryItems(agent.npos[0] - range, agent.npos[2] - range, agent.npos[0] + range,
                                         agent.npos[2] + range, ids, kMaxGridNeighbours);
    int count = 0;
    for (int i = 0; i < found; ++i)
    {
        const dtCrowdAgent& other = m_Active[ids[i]]->agent;
        if (&other == &agent)
            continue;
        float difference[3];
        dtVsub(difference, agent.npos, other.npos);
        // Agents on different floors ignore each other: two that are 2 high do so from a height
        // difference of 2 on.
        if (std::fabs(difference[1]) >= (agent.params.height + other.params.height) / 2.0f)
            continue;
        difference[1] = 0;
        const float distanceSquared = dtVlenSqr(difference);
        if (distanceSquared > dtSqr(range))
            continue;
        count = AddNeighbour(ids[i], distanceSquared, agent.neis, count, DT_CROWDAGENT_MAX_NEIGHBOURS);
    }
    // Grid entries are places in the active list; the records keep pool indices.
    agent.nneis = count;
    // The places are translated only after the list is sorted and trimmed, since the lookup above
    // needs them as they came from the grid.
    for (int j = 0; j < agent.nneis; ++j)
        agent.neis[j].idx = m_Active[(size_t)agent.neis[j].idx]->index;
}

void CrowdSimulation::FindCorners(Agent& slot, dtNavMeshQuery& query)
{
    dtCrowdAgent& agent = slot.agent;
    if (agent.state != DT_CROWDAGENT_STATE_WALKING || !HasPathTarget(agent))
        return;
    agent.ncorners = agent.corridor.findCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, &query, &slot.filter);
    // Where the corner after next is in plain view, the path is cut short towards it.
    if ((agent.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && agent.ncorners > 0)
    {
        // The second corner, or the only one there is. The corners just found stay as they are;
        // the shortened corridor shows in the next update.
        const float* target = &agent.cornerVerts[dtMin(1, agent.ncorners - 1) * 3];
        agent.corridor.optimizePathVisibility(target, agent.params.pathOptimizationRange, &query, &slot.filter);
    }
}

// The asking agent is left out, so a claim of its own does not block it.
bool CrowdSimulation::IsLinkTaken(dtPolyRef connection, const Agent& asking) const
{
    for (const Agent* slot : m_Active)
        if (slot != &asking && slot->linkPolygon == connection)
            return true;
    return false;
}

// Starts link crossings, or holds agents at the start of a link. It runs serially because it reads
// and writes the claims of all agents: of two arriving in the same step, the one with the lower
// pool index gets the link and the other waits. It has to come after the corners are found and
// before steering, which then skips the agents that have begun to cross.
void CrowdSimulation::TriggerOffMeshConnections()
{
    for (Agent* slot : m_Active)
    {
        dtCrowdAgent& agent = slot->agent;
        if ((agent.state != DT_CROWDAGENT_STATE_WALKING && agent.state != kStateWaitingAtLink) ||
            !HasPathTarget(agent))
            continue;
        // A radius of 0.5 triggers within 1.125 of the link's start. FindCorners skips waiting
        // agents, so these are tested against the corners they arrived with.
        if (!OverOffMeshConnection(agent, agent.params.radius * 2.25f))
            continue;
        // Another agent on the link, or one that crosses only when told and has not been: wait at
        // its start, standing still.
        const dtPolyRef connection = agent.cornerPolys[agent.ncorners - 1];
        if (IsLinkTaken(connection, *slot) || (!slot->autoTraverse && !slot->traverseRequested))
        {
            // The later phases work on walking agents only, so this state together with the zeroed
            // velocities keeps the agent in place. The test is repeated in each update until the
            // link can be crossed.
            agent.state = kStateWaitingAtLink;
            dtVset(agent.vel, 0, 0, 0);
            dtVset(agent.dvel, 0, 0, 0);
            dtVset(agent.nvel, 0, 0, 0);
            agent.nneis = 0;
            continue;
        }
        // Set before the attempt, so that an agent whose crossing fails is walking again and gets
        // checked in the next update.
        agent.state = DT_CROWDAGENT_STATE_WALKING;
        dtCrowdAgentAnimation& animation = slot->animation;
        dtPolyRef refs[2];
        // A connection the corridor cannot cross is left to the validity check's replanning.
        if (!agent.corridor.moveOverOffmeshConnection(connection, refs, animation.startPos, animation.endPos, m_Query))
            continue;
        dtVcopy(animation.initPos, agent.npos);
        animation.polyRef = refs[1];
        animation.active = true;
        animation.t = 0.0f;
        // Half the time the distance would take at top speed: 7 units at 3.5 last 1 s.
        animation.tmax = (dtVdist2D(animation.startPos, animation.endPos) / agent.params.maxSpeed) * 0.5f;
        slot->linkPolygon = connection;
        slot->traverseRequested = false;
        agent.state = DT_CROWDAGENT_STATE_OFFMESH;
        // The link was the last corner; leaving it in the list would show it to later steps as
        // still ahead.
        agent.ncorners = 0;
        agent.nneis = 0;
    }
}

// Works out the velocity the agent would like, dvel, before others are avoided. An agent without a
// target returns early and keeps the dvel it has, which AddAgent and ResetMoveTarget set to zero.
void CrowdSimulation::Steer(Agent& slot)
{
    dtCrowdAgent& agent = slot.agent;
    if (agent.state != DT_CROWDAGENT_STATE_WALKING || agent.targetState == DT_CROWDAGENT_TARGET_NONE)
        return;
    float desired[3] = {0, 0, 0};
    if (agent.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
    {
        // For this kind of target targetPos holds a velocity, not a place.
        dtVcopy(desired, agent.targetPos);
        agent.desiredSpeed = dtVlen(agent.targetPos);
    }
    else
    {
        if (agent.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
            SmoothSteerDirection(agent, desired);
        else
            StraightSteerDirection(agent, desired);
        // Braking agents slow down within two radii of the end of their path.
        const float slowDownRadius = agent.params.radius * 2;
        // With a radius of 0.5 braking starts 1 unit before the end; at 0.25 from it the factor is
        // 0.25, and a top speed of 3.5 becomes 0.875.
        const float speedScale = slot.autoBraking ? DistanceToGoal(agent, slowDownRadius) / slowDownRadius : 1.0f;
        agent.desiredSpeed = slot.stopped ? 0.0f : agent.params.maxSpeed;
        dtVscale(desired, desired, agent.desiredSpeed * speedScale);
    }
    if (agent.params.updateFlags & DT_CROWD_SEPARATION)
    {
        const float separationDistance = agent.params.collisionQueryRange;
        const float inverseSeparation = 1.0f / separationDistance;
        const float separationWeight = agent.params.separationWeight;
        float weight = 0;
        float push[3] = {0, 0, 0};
        for (int j = 0; j < agent.nneis; ++j)
        {
            const dtCrowdAgent& other = m_Agents[(size_t)agent.neis[j].idx]->agent;
            float difference[3];
            dtVsub(difference, agent.npos, other.npos);
            difference[1] = 0;
            const float distanceSquared = dtVlenSqr(difference);
            // Agents on the same spot give no direction to push in, and dividing by their distance
            // would fail; ResolveCollisions parts them instead.
            if (distanceSquared < 0.00001f || distanceSquared > dtSqr(separationDistance))
                continue;
            const float distance = std::sqrt(distanceSquared);
            // The push falls from the full weight at no distance to 0 at the edge of the range;
            // halfway it is still 0.75 of the weight.
            const float w = separationWeight * (1.0f - dtSqr(distance * inverseSeparation));
            dtVmad(push, push, difference, w / distance);
            weight += 1.0f;
        }
        if (weight > 0.0001f)
        {
            // The mean of the pushes is added, so a crowd on one side does not push harder than
            // its members do. A stopped agent has a desired speed of 0, and the scaling below
            // takes the push away again.
            dtVmad(desired, desired, push, 1.0f / weight);
            const float speedSquared = dtVlenSqr(desired);
            const float desiredSquared = dtSqr(agent.desiredSpeed);
            if (speedSquared > desiredSquared)
                dtVscale(desired, desired, desiredSquared / speedSquared);
        }
    }
    dtVcopy(agent.dvel, desired);
}

// Chooses nvel, the velocity to aim for, by sampling candidates against neighbours, walls and
// obstacles. It reads the positions and velocities of others and writes only nvel, so the order in
// which jobs run makes no difference.
void CrowdSimulation::Plan(Agent& slot, dtObstacleAvoidanceQuery& avoidance)
{
    dtCrowdAgent& agent = slot.agent;
    if (agent.state != DT_CROWDAGENT_STATE_WALKING)
        return;
    if (!(agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE))
    {
        dtVcopy(agent.nvel, agent.dvel);
        return;
    }
    avoidance.reset();
    // Neighbours are added as circles before the obstacles, so they come first when the number of
    // circles runs out.
    for (int j = 0; j < agent.nneis; ++j)
    {
        const dtCrowdAgent& other = m_Agents[(size_t)agent.neis[j].idx]->agent;
        avoidance.addCircle(other.npos, other.params.radius, other.vel, other.dvel);
    }
    for (int j = 0; j < agent.boundary.getSegmentCount(); ++j)
    {
        const float* segment = agent.boundary.getSegment(j);
        // Walls that face away from the agent are left out.
        if (dtTriArea2D(agent.npos, segment, segment + 3) < 0.0f)
            continue;
        avoidance.addSegment(segment, segment + 3);
    }
    // Obstacles within reach, after the agents (the query keeps the first six circles).
    const float range = agent.params.collisionQueryRange;
    for (const CrowdObstacle& entry : m_Obstacles)
    {
        if (!entry.used)
            continue;
        const CrowdObstacle* obstacle = &entry;
        float difference[3];
        dtVsub(difference, agent.npos, obstacle->position);
        if (std::fabs(difference[1]) >= (agent.params.height + obstacle->height) / 2.0f)
            continue;
        difference[1] = 0;
        // The obstacle's radius is added, so what counts is the distance to its edge rather than
        // to its centre.
        if (dtVlenSqr(difference) > dtSqr(range + obstacle->radius))
            continue;
        avoidance.addCircle(obstacle->position, obstacle->radius, obstacle->velocity, obstacle->velocity);
    }
    // A type beyond the table falls back to the first entry.
    const int type = agent.params.obstacleAvoidanceType < kAvoidanceTypeCount ? agent.params.obstacleAvoidanceType : 0;
    avoidance.sampleVelocityAdaptive(agent.npos, agent.params.radius, agent.desiredSpeed, agent.vel, agent.dvel,
                                     agent.nvel, &m_Avoidance[type], nullptr);
}

// Pushes overlapping agents apart in four rounds. Each round first works out the displacements and
// then applies them together, so no agent sees a neighbour already moved in the same round. The
// neighbours are those found before integration, and Move later brings positions pushed off the
// mesh back onto it.
void CrowdSimulation::ResolveCollisions()
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (Agent* slot : m_Active)
        {
            dtCrowdAgent& agent = slot->agent;
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            dtVset(agent.disp, 0, 0, 0);
            float weight = 0;
            for (int j = 0; j < agent.nneis; ++j)
            {
                const Agent& otherSlot = *m_Agents[(size_t)agent.neis[j].idx];
                const dtCrowdAgent& other = otherSlot.agent;
                float difference[3];
                dtVsub(difference, agent.npos, other.npos);
                difference[1] = 0;
                float distance = dtVlenSqr(difference);
                if (distance > dtSqr(agent.params.radius + other.params.radius))
                    continue;
                distance = std::sqrt(distance);
                float penetration = (agent.params.radius + other.params.radius) - distance;
                if (distance < 0.0001f)
                {
                    // On top of each other: part along directions that differ by the agents' order.
                    if (slot->index > otherSlot.index)
                        dtVset(difference, -agent.dvel[2], 0, agent.dvel[0]);
                    else
                        dtVset(difference, agent.dvel[2], 0, -agent.dvel[0]);
                    penetration = 0.01f;
                }
                else
                    penetration = (1.0f / distance) * (penetration * 0.5f) * kCollisionResolveFactor;
                dtVmad(agent.disp, agent.disp, difference, penetration);
                weight += 1.0f;
            }
            if (weight > 0.0001f)
                dtVscale(agent.disp, agent.disp, 1.0f / weight);
        }
        for (Agent* slot : m_Active)
            if (slot->agent.state == DT_CROWDAGENT_STATE_WALKING)
                dtVadd(slot->agent.npos, slot->agent.npos, slot->agent.disp);
    }
    ResolveObstacleCollisions();
}

void CrowdSimulation::ResolveObstacleCollisions()
{
    // Obstacles do not give way: an agent inside one (within the sum of the radii, their heights
    // overlapping) is put back on the circle round it, after the agents have parted.
    for (Agent* slot : m_Active)
    {
        dtCrowdAgent& agent = slot->agent;
        if (agent.state != DT_CROWDAGENT_STATE_WALKING)
            continue;
        // The obstacles are handled one after another on the moved position, so where two overlap
        // the later one has the last word.
        for (const CrowdObstacle& obstacle : m_Obstacles)
        {
            if (!obstacle.used)
                continue;
            float difference[3];
            dtVsub(difference, agent.npos, obstacle.position);
            if (std::fabs(difference[1]) >= (agent.params.height + obstacle.height) / 2.0f)
                continue;
            difference[1] = 0;
            const float reach = agent.params.radius + obstacle.radius;
            const float distanceSquared = dtVlenSqr(difference);
            if (distanceSquared >= reach * reach)
                continue;
            float distance = std::sqrt(distanceSquared);
            if (distance < 0.0001f)
            {
                // Dead centre: out sideways to the way it wanted to go, else along +x.
                dtVset(difference, agent.dvel[2], 0, -agent.dvel[0]);
                distance = dtVlen(difference);
                if (distance < 0.0001f)
                {
                    dtVset(difference, 1, 0, 0);
                    distance = 1;
                }
            }
            // The new position is built from the obstacle's centre and would take over its height,
            // so the agent's own is put back. With a reach of 1.5 and an agent 0.5 from the
            // centre, the offset is stretched by 3 and ends on the circle.
            const float height = agent.npos[1];
            dtVmad(agent.npos, obstacle.position, difference, reach / distance);
            agent.npos[1] = height;
        }
    }
}

// Carries the crossing agents along their links by time alone, without the corridor or avoidance.
// They are in the off-mesh state, so the walking phases have not touched them in this step.
void CrowdSimulation::UpdateOffMeshAnimations(float deltaTime)
{
    for (Agent* slot : m_Active)
    {
        dtCrowdAgent& agent = slot->agent;
        dtCrowdAgentAnimation& animation = slot->animation;
        if (!animation.active)
            continue;
        animation.t += deltaTime;
        if (animation.t > animation.tmax)
        {
            // The corridor was already moved to the far side when the crossing began, so ending it
            // only frees the link and sets the agent walking for the next update.
            animation.active = false;
            slot->linkPolygon = 0;
            agent.state = DT_CROWDAGENT_STATE_WALKING;
            continue;
        }
        // A short approach to the connection's start, then across.
        const float ta = animation.tmax * 0.15f;
        const float tb = animation.tmax;
        if (animation.t < ta)
            dtVlerp(agent.npos, animation.initPos, animation.startPos, Tween(animation.t, 0.0f, ta));
        else
            dtVlerp(agent.npos, animation.startPos, animation.endPos, Tween(animation.t, ta, tb));
        // The agent lands at rest, and neighbours plan around one that stands still.
        dtVset(agent.vel, 0, 0, 0);
        dtVset(agent.dvel, 0, 0, 0);
    }
}

// Brings the agent back onto the mesh: the corridor follows the integrated and pushed position
// along the surface, and npos becomes the point it really reached.
void CrowdSimulation::Move(Agent& slot, dtNavMeshQuery& query, float deltaTime)
{
    dtCrowdAgent& agent = slot.agent;
    if (agent.state != DT_CROWDAGENT_STATE_WALKING)
        return;
    agent.corridor.movePosition(agent.npos, &query, &slot.filter);
    dtVcopy(agent.npos, agent.corridor.getPos());
    // The velocity is what the agent really did this step: collisions and the surface may have
    // moved it off its integrated course. The integrated one is kept to start the next step from.
    if (deltaTime > 0.0f)
    {
        dtVcopy(slot.integratedVelocity, agent.vel);
        // Moving 0.1 in a step of 0.05 s is reported as a speed of 2. A step of zero length leaves
        // the velocity alone and reports nothing.
        dtVsub(agent.vel, agent.npos, slot.startPosition);
        dtVscale(agent.vel, agent.vel, 1.0f / deltaTime);
        dtVcopy(slot.reportedVelocity, agent.vel);
        slot.velocityReported = true;
    }
    // Without a path the corridor shrinks to the polygon the agent stands on.
    if (!HasPathTarget(agent))
    {
        agent.corridor.reset(agent.corridor.getFirstPoly(), agent.npos);
        agent.partial = false;
    }
}

// Runs one phase for a range of places in m_Active. The slot index picks the queries, so two
// slices running at the same time must not have the same one.
void CrowdSimulation::RunSlice(Phase phase, float deltaTime, int slotIndex, int begin, int end)
{
    JobSlot& slot = m_Slots[slotIndex];
    for (int i = begin; i < end; ++i)
    {
        Agent& agent = *m_Active[(size_t)i];
        switch (phase)
        {
        case kPhaseNeighboursAndCorners:
            GatherNeighbours(agent, *slot.query);
            FindCorners(agent, *slot.query);
            break;
        case kPhaseQuickSearch:
            QuickSearch(agent, *slot.query);
            break;
        case kPhaseSteering:
            Steer(agent);
            break;
        case kPhasePlanning:
            Plan(agent, *slot.avoidance);
            break;
        case kPhaseIntegration:
            // Taken before integration, so the velocity reported by Move covers the step, the
            // collision and the surface together.
            dtVcopy(agent.startPosition, agent.agent.npos);
            if (agent.agent.state == DT_CROWDAGENT_STATE_WALKING)
                Integrate(agent.agent, deltaTime);
            break;
        case kPhaseMovement:
            Move(agent, *slot.query, deltaTime);
            break;
        }
    }
}

// The plain function the scheduler calls; it unpacks the job and passes it on to RunSlice.
void* CrowdSimulation::RunJob(void* data)
{
    const Job& job = *static_cast<const Job*>(data);
    job.simulation->RunSlice(job.phase, job.deltaTime, job.slot, job.begin, job.end);
    return nullptr;
}

// Runs one phase over all slices and returns only when each has finished, so a phase can rely on
// the results of the one before it. Slices of 53 and 54 agents become the ranges 0 to 53 and 53 to
// 107, the end not included.
void CrowdSimulation::RunPhase(Phase phase, float deltaTime, JobScheduler* scheduler, const std::vector<int>& slices)
{
    const int count = (int)slices.size();
    int group = -1;
    if (count > 1 && scheduler)
        group = scheduler->BeginGroup(count);
    // Taken for a single slice, without a scheduler, or when no group could be opened.
    if (group < 0)
    {
        // Inline, slice by slice, with each slice's own queries as the jobs would.
        int begin = 0;
        for (int i = 0; i < count; ++i)
        {
            RunSlice(phase, deltaTime, i, begin, begin + slices[(size_t)i]);
            begin += slices[(size_t)i];
        }
        return;
    }
    // CrowdJobSlices never makes more than kCrowdMaxJobs slices, so the array holds them all. The
    // jobs point into it, which is why the wait below must come before the return.
    Job jobs[kCrowdMaxJobs];
    int begin = 0;
    for (int i = 0; i < count; ++i)
    {
        jobs[i] = Job{this, phase, deltaTime, i, begin, begin + slices[(size_t)i]};
        begin += slices[(size_t)i];
        // A slice the scheduler does not accept is run right here, so none is left out.
        if (!scheduler->SubmitJob(group, &CrowdSimulation::RunJob, &jobs[i], nullptr))
            RunSlice(phase, deltaTime, i, jobs[i].begin, jobs[i].end);
    }
    scheduler->WaitForGroup(group);
}

// One step of the crowd. The order matters: paths are repaired before they are searched,
// neighbours and corners are found before they are used, velocities are planned before positions
// change, and collisions are resolved before Move puts the agents back on the mesh. Without Init
// or active agents it does nothing.
void CrowdSimulation::Update(float deltaTime, JobScheduler* scheduler, CrowdProfiler* profiler)
{
    if (!m_Query)
        return;
    // Built once per step in pool order and not changed afterwards; the grid ids and the slices
    // both refer to places in this list.
    m_Active.clear();
    for (Agent* agent : m_Agents)
        if (agent->agent.active)
            m_Active.push_back(agent);
    m_LastJobCount = 0;
    if (m_Active.empty())
        return;

    // The step starts from the integrated velocity, as the stock crowd's does, unless the
    // velocity was set from outside since (a teleport starts at rest).
    for (Agent* slot : m_Active)
    {
        // An exact comparison, as any write from outside that changes a bit is meant to win. If
        // nothing changed, the integrated velocity returns, so a push from a collision does not
        // count as the agent's own motion when the acceleration limit is applied.
        if (slot->velocityReported && std::memcmp(slot->agent.vel, slot->reportedVelocity, sizeof(float) * 3) == 0)
            dtVcopy(slot->agent.vel, slot->integratedVelocity);
        slot->velocityReported = false;
    }

    // Read once, so that each started timer is also stopped.
    const bool timed = profiler && profiler->timersEnabled;
    if (timed)
        profiler->StartTimer(CrowdProfiler::kTimerPathRequests);
    // The same slices serve all phases of the step, because the active list stays the same.
    // Without a scheduler there are no workers and thus one slice.
    const std::vector<int> slices =
        CrowdJobSlices((int)m_Active.size(), scheduler ? scheduler->GetWorkerCount() : 0);
    m_LastJobCount = (int)slices.size();
    CheckPathValidity(deltaTime);
    // Each new request's short search touches only its own agent: it runs in the jobs.
    RunPhase(kPhaseQuickSearch, deltaTime, scheduler, slices);
    UpdateMoveRequests();
    UpdateTopologyOptimization(deltaTime);
    if (timed)
    {
        profiler->StopTimer(CrowdProfiler::kTimerPathRequests);
        profiler->StartTimer(CrowdProfiler::kTimerProximityGrid);
    }
    RebuildGrid();
    if (timed)
        profiler->StopTimer(CrowdProfiler::kTimerProximityGrid);

    RunPhase(kPhaseNeighboursAndCorners, deltaTime, scheduler, slices);
    // Agents that start to cross here leave the walking state, so the phases below pass over them.
    TriggerOffMeshConnections();
    RunPhase(kPhaseSteering, deltaTime, scheduler, slices);
    // Planning reads the neighbours' velocities and positions, which integration writes: two groups.
    RunPhase(kPhasePlanning, deltaTime, scheduler, slices);
    RunPhase(kPhaseIntegration, deltaTime, scheduler, slices);
    // Comes between integration and movement: it needs the new positions, and what it pushes aside
    // must still be held to the mesh.
    ResolveCollisions();
    RunPhase(kPhaseMovement, deltaTime, scheduler, slices);
    // Last, so an agent whose crossing ends in this step first walks in the next one.
    UpdateOffMeshAnimations(deltaTime);
}
