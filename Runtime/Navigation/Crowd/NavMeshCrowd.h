#pragma once
// The crowd the navigation manager runs its agents in, over the crowd simulation of our own
// (CrowdSimulation: Detour's stock crowd behaviour, with per-agent filters, stopping, braking on
// request, obstacles and a job-parallel update). Around it this class carries what the engine needs:
// handles that stay put while the tables double, the agents' settings turned into crowd
// parameters, the height query applied wherever an agent is placed or moved, teleports and
// re-placement after the mesh changed, and the remaining distance.
//

#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "Runtime/Navigation/Crowd/CrowdAgentParams.h"
#include "Runtime/Navigation/Crowd/CrowdSimulation.h"

// Detour's searches misbehave on coordinates that are not finite numbers or beyond 1e7; nothing
// of the crowd takes such a point.
bool IsFinitePoint(const float* point);

class CrowdProfiler;
class DetourMesh;
class JobScheduler;
class HeightMeshQuery;

class NavMeshCrowd
{
public:
    static constexpr int kInitialCapacity = 4;
    static constexpr int kAreaCount = 32;

    NavMeshCrowd();
    ~NavMeshCrowd();
    NavMeshCrowd(const NavMeshCrowd&) = delete;
    NavMeshCrowd& operator=(const NavMeshCrowd&) = delete;

    // Targets the crowd at mesh; a = the placement size (half-extents 2a, 1.5a, 2a). Agents
    // already in the crowd are dropped.
    bool SetNavMesh(DetourMesh* mesh, float placementSize);
    void SetHeightQuery(const HeightMeshQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const dtNavMeshQuery* GetQuery() const { return m_Simulation.GetQuery(); }
    const dtNavMesh* GetNavMesh() const;
    DetourMesh* GetDetourMesh() const { return m_Mesh; }
    const float* GetPlacementExtents() const;

    const dtObstacleAvoidanceParams* GetObstacleAvoidanceParams(int type) const;
    void SetObstacleAvoidanceParams(int type, const dtObstacleAvoidanceParams& params);

    // -1 when no polygon lies within the placement extents of position.
    int AddAgent(const float* position, const CrowdAgentParams& params);
    void RemoveAgent(int handle);
    const dtCrowdAgent* GetAgent(int handle) const;
    int GetAgentCapacity() const { return (int)m_Slots.size(); }
    // The simulation's obstacle slots (written directly by the obstacle component).
    int AddObstacle() { return m_Simulation.AddObstacle(); }
    void RemoveObstacle(int handle) { m_Simulation.RemoveObstacle(handle); }
    CrowdObstacle* GetObstacle(int handle) { return m_Simulation.GetObstacle(handle); }
    // The off-mesh link the agent is crossing (0: none), and its new reference after a rebuild.
    dtPolyRef GetAgentLinkPolygon(int handle) const { return Find(handle) ? m_Simulation.GetAgentLinkPolygon(handle) : 0; }
    void SetAgentLinkPolygon(int handle, dtPolyRef polygon)
    {
        if (Find(handle))
            m_Simulation.SetAgentLinkPolygon(handle, polygon);
    }
    // The job count of the last update.
    int GetLastJobCount() const { return m_Simulation.GetLastJobCount(); }
    void UpdateAgentParameters(int handle, const CrowdAgentParams& params);
    void SetAgentAreaCosts(int handle, const float* costs, int count);
    const dtQueryFilter* GetAgentFilter(int handle) const;

    bool RequestMoveTarget(int handle, dtPolyRef polygon, const float* position);
    // Moves the end of the current path to the point without a new search.
    bool AdjustMoveTarget(int handle, dtPolyRef polygon, const float* position);
    // Teleports: snaps to the nearest polygon and starts the corridor there.
    bool MoveAgent(int handle, const float* position);
    // After the mesh changed; false (and the agent inactive) when no polygon is found.
    bool ReplaceAgentOnMesh(int handle);
    // Along the path to the target; +∞ while crossing an off-mesh link.
    float GetRemainingDistance(int handle) const;
    void SetAgentStopped(int handle, bool stopped);
    bool IsAgentStopped(int handle) const;
    // An agent without automatic off-mesh traversal waits at a link's start until this; false
    // when it is not waiting at one.
    bool TraverseOffMeshLink(int handle);
    // The mesh change counter the agent's path was built against (0 when none).
    unsigned int GetAgentPathCounter(int handle) const;

    // Every agent's filter takes the mesh's cost overrides when its change counter moved (also
    // at the start of every update).
    void RefreshOverrideCosts();
    // The phases run as jobs on the scheduler when one is given (and there are enough agents).
    void Update(float deltaTime, CrowdProfiler* profiler, JobScheduler* scheduler);
    void Purge();

private:
    void ApplyUpdateFlags(int handle, const CrowdAgentParams& params);

    struct Slot
    {
        bool used = false;
        bool stopped = false;
        CrowdAgentParams params;
        float costs[kAreaCount];
        unsigned int pathCounter = 0;
    };

    dtCrowdAgentParams ToDetour(const Slot& slot) const;
    dtQueryFilter FilterFor(const Slot& slot) const;
    void ApplyHeight(dtCrowdAgent& agent) const;
    dtCrowdAgent* Editable(int handle);
    const Slot* Find(int handle) const;

    CrowdSimulation m_Simulation;
    DetourMesh* m_Mesh = nullptr;
    const HeightMeshQuery* m_HeightQuery = nullptr;
    std::vector<Slot> m_Slots;
    unsigned int m_CostCounter = 0;
};
