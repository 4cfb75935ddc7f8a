#pragma once
// The crowd the navigation manager runs its agents in. Its simulation step (steering, avoidance
// sampling, collision resolution, moving along the surface, off-mesh traversal) is Detour's own
// crowd; around it this class carries what the engine needs and that crowd lacks: handles that
// stay put while the agent table doubles, per-agent area costs and walkable masks, the height
// query applied wherever an agent is placed or moved, teleports and re-placement after the mesh
// changed, stopping, and the remaining distance.
//
// Not here yet: obstacles, the link records of off-mesh traversal and the job-parallel update.

#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "Runtime/Navigation/Crowd/CrowdAgentParams.h"

// Detour's searches misbehave on coordinates that are not finite numbers or beyond 1e7; nothing
// of the crowd takes such a point.
bool IsFinitePoint(const float* point);

class CrowdProfiler;
class DetourMesh;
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
    const dtNavMeshQuery* GetQuery() const { return m_Crowd ? m_Crowd->getNavMeshQuery() : nullptr; }
    const dtNavMesh* GetNavMesh() const;
    const float* GetPlacementExtents() const { return m_Extents; }

    const dtObstacleAvoidanceParams* GetObstacleAvoidanceParams(int type) const;
    void SetObstacleAvoidanceParams(int type, const dtObstacleAvoidanceParams& params);

    // -1 when no polygon lies within the placement extents of position.
    int AddAgent(const float* position, const CrowdAgentParams& params);
    void RemoveAgent(int handle);
    const dtCrowdAgent* GetAgent(int handle) const;
    int GetAgentCapacity() const { return (int)m_Slots.size(); }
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
    // The mesh change counter the agent's path was built against (0 when none).
    unsigned int GetAgentPathCounter(int handle) const;

    void Update(float deltaTime, CrowdProfiler* profiler);
    void Purge();

private:
    struct Slot
    {
        bool used = false;
        bool stopped = false;
        int crowdIndex = -1;
        CrowdAgentParams params;
        float costs[kAreaCount];
        unsigned int pathCounter = 0;
        dtPolyRef lastTargetRef = 0;
    };

    void Grow();
    bool Rebuild(int agentCapacity);
    dtCrowdAgentParams ToDetour(const Slot& slot) const;
    unsigned char FilterFor(const Slot& slot);
    void ApplyHeight(dtCrowdAgent& agent) const;
    dtCrowdAgent* Editable(int handle);
    const Slot* Find(int handle) const;

    dtCrowd* m_Crowd = nullptr;
    DetourMesh* m_Mesh = nullptr;
    float m_PlacementSize = 0.0f;
    float m_Extents[3] = {0, 0, 0};
    const HeightMeshQuery* m_HeightQuery = nullptr;
    std::vector<Slot> m_Slots;
    dtObstacleAvoidanceParams m_Avoidance[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
    bool m_HaveAvoidance = false;
    int m_FilterCount = 0;
};
