#pragma once
// The crowd simulation the navigation crowd steps its agents with, built from Detour's crowd
// parts (path corridors, local boundaries, the obstacle avoidance query, the proximity grid, the
// path queue and navigation queries). Its steering, avoidance sampling, collision resolution and
// off-mesh traversal are those of Detour's stock crowd, agent for agent and in the same order, so
// that the stock crowd is its reference; what it adds is what the engine needs of a crowd:
//   - agent and obstacle pools that start small and double when full, with stable indices;
//   - a query filter of its own for every agent (32 area costs and the include mask);
//   - stopping (a stopped agent's desired speed is 0, so it brakes on its path) and braking near
//     the target only for agents that ask for it;
//   - one agent at a time on an off-mesh link: the others wait at its start (state 3), and so do
//     agents that cross links only when told;
//   - a walking agent's velocity after an update is its displacement over the step once it was
//     moved along the surface; the next step starts from the integrated velocity, as the stock
//     crowd's does, so that positions stay the stock crowd's;
//   - obstacles: circles every agent within reach avoids, and that collision resolution keeps
//     agents out of;
//   - an update whose per-agent phases run as job groups over contiguous slices of the active
//     agents, each slice with its own query and avoidance query, on the engine's job scheduler.
// Results do not depend on the number of jobs: within a phase an agent reads only what earlier
// phases wrote, and writes only its own record.

#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "Runtime/Navigation/Crowd/CrowdJobSlices.h"

class CrowdProfiler;
class JobScheduler;

struct CrowdObstacle
{
    bool used = false;
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float radius = 0.0f;
    float height = 0.0f;
};

class CrowdSimulation
{
public:
    static constexpr int kInitialCapacity = 4;
    static constexpr int kAvoidanceTypeCount = DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS;
    // Beside Detour's agent states: waiting at an off-mesh link another agent is crossing.
    static constexpr unsigned char kStateWaitingAtLink = 3;
    // Path queue: paths of up to 256 polygons and 4096 search nodes; 100 search iterations an update.
    static constexpr int kMaxPathPolygons = 256;
    static constexpr int kPathQueueNodes = 4096;
    static constexpr int kPathIterationsPerUpdate = 100;
    // The crowd's own query searches locally only.
    static constexpr int kQueryNodes = 512;
    // The jobs' queries run the new requests' short searches, which must find what the crowd's
    // own query would: the same node pool.
    static constexpr int kJobQueryNodes = kQueryNodes;

    CrowdSimulation();
    ~CrowdSimulation();
    CrowdSimulation(const CrowdSimulation&) = delete;
    CrowdSimulation& operator=(const CrowdSimulation&) = delete;

    // Targets the simulation at mesh, dropping every agent and obstacle. Every nearest-polygon
    // search looks within the half-extents (2a, 1.5a, 2a) for the placement size a, and the
    // proximity grid's cells are 3a wide.
    bool Init(const dtNavMesh* mesh, float placementSize);
    void Purge();
    bool IsReady() const { return m_Query != nullptr; }
    const dtNavMeshQuery* GetQuery() const { return m_Query; }
    dtNavMeshQuery* GetEditableQuery() { return m_Query; }
    const float* GetPlacementExtents() const { return m_Extents; }

    const dtObstacleAvoidanceParams* GetObstacleAvoidanceParams(int type) const;
    void SetObstacleAvoidanceParams(int type, const dtObstacleAvoidanceParams& params);

    // The agent is placed on the nearest polygon its filter accepts (state invalid when none).
    int AddAgent(const float* position, const dtCrowdAgentParams& params, const dtQueryFilter& filter);
    void RemoveAgent(int index);
    int GetAgentCapacity() const { return (int)m_Agents.size(); }
    const dtCrowdAgent* GetAgent(int index) const;
    dtCrowdAgent* GetEditableAgent(int index);
    // Parameters take effect in the next update; the filter's type field is not used.
    void UpdateAgentParameters(int index, const dtCrowdAgentParams& params);
    const dtQueryFilter* GetAgentFilter(int index) const;
    dtQueryFilter* GetEditableAgentFilter(int index);
    void SetAgentStopped(int index, bool stopped);
    void SetAgentAutoBraking(int index, bool braking);
    // An agent that does not cross off-mesh links by itself waits at a link's start (state 3)
    // until TraverseOffMeshLink, which starts the crossing in the next update when the link is free;
    // false when the agent is not waiting at a link.
    void SetAgentAutoTraverse(int index, bool traverse);
    bool TraverseOffMeshLink(int index);

    // The off-mesh connection the agent is crossing, 0 when none; set again after a tile holding
    // it was rebuilt and the connection got a new reference.
    dtPolyRef GetAgentLinkPolygon(int index) const;
    void SetAgentLinkPolygon(int index, dtPolyRef polygon);
    // Lets go of the link (a teleport): the crossing ends where the agent is.
    void ReleaseLink(int index);

    bool RequestMoveTarget(int index, dtPolyRef polygon, const float* position);
    bool ResetMoveTarget(int index);

    int AddObstacle();
    void RemoveObstacle(int index);
    int GetObstacleCapacity() const { return (int)m_Obstacles.size(); }
    // Null for a free slot.
    CrowdObstacle* GetObstacle(int index);

    // One step. Without a scheduler, or below the job threshold, the phases run inline.
    void Update(float deltaTime, JobScheduler* scheduler, CrowdProfiler* profiler);
    // The job count of the last update.
    int GetLastJobCount() const { return m_LastJobCount; }

private:
    struct Agent;
    struct Job;
    // Each slice's own searches, so that jobs never share a query's state.
    struct JobSlot
    {
        dtNavMeshQuery* query = nullptr;
        dtObstacleAvoidanceQuery* avoidance = nullptr;
    };

    enum Phase
    {
        kPhaseQuickSearch,
        kPhaseNeighboursAndCorners,
        kPhaseSteering,
        kPhasePlanning,
        kPhaseIntegration,
        kPhaseMovement,
    };

    Agent* Find(int index) const;
    bool RequestMoveTargetReplan(Agent& agent, dtPolyRef polygon, const float* position);
    void CheckPathValidity(float deltaTime);
    void QuickSearch(Agent& agent, dtNavMeshQuery& query);
    void UpdateMoveRequests();
    void UpdateTopologyOptimization(float deltaTime);
    void RebuildGrid();
    bool IsLinkTaken(dtPolyRef connection, const Agent& asking) const;
    void TriggerOffMeshConnections();
    void ResolveCollisions();
    void ResolveObstacleCollisions();
    void UpdateOffMeshAnimations(float deltaTime);
    void RunPhase(Phase phase, float deltaTime, JobScheduler* scheduler, const std::vector<int>& slices);
    void RunSlice(Phase phase, float deltaTime, int slot, int begin, int end);
    static void* RunJob(void* job);
    void GatherNeighbours(Agent& agent, dtNavMeshQuery& query);
    void FindCorners(Agent& agent, dtNavMeshQuery& query);
    void Steer(Agent& agent);
    void Plan(Agent& agent, dtObstacleAvoidanceQuery& avoidance);
    void Move(Agent& agent, dtNavMeshQuery& query, float deltaTime);
    void GrowAgents();
    bool EnsureGrid();

    const dtNavMesh* m_Mesh = nullptr;
    float m_Extents[3] = {0, 0, 0};
    dtNavMeshQuery* m_Query = nullptr;
    dtPathQueue* m_PathQueue = nullptr;
    dtProximityGrid* m_Grid = nullptr;
    int m_GridCapacity = 0;
    float m_PlacementSize = 0.0f;
    dtObstacleAvoidanceParams m_Avoidance[kAvoidanceTypeCount];
    std::vector<Agent*> m_Agents;
    std::vector<CrowdObstacle> m_Obstacles;
    std::vector<Agent*> m_Active;
    std::vector<dtPolyRef> m_PathResult;
    JobSlot m_Slots[kCrowdMaxJobs];
    int m_LastJobCount = 0;
};
