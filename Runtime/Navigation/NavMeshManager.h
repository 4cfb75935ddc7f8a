#pragma once
// The owner of the run-time navigation state: the crowd on the mesh the scene's settings handed
// over, the registered agents, and the per-frame step the player loop's navigation hook runs.
// Made by the navigation classes' initialisation, gone at their cleanup. It also keeps the
// registered obstacles and off-mesh links and the carving state, made by the first mesh load.

#include "Runtime/Core/Containers/dynamic_array.h"

class CrowdProfiler;
class DetourMesh;
class HeightMeshQuery;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;
class NavMeshCrowd;
class dtNavMesh;

class NavMeshManager
{
public:
    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The class callbacks of the scene settings: make the manager and install the hook, and undo it.
    static void InitClass();
    static void CleanupClass();

    // Unordered membership with swap-remove; the component keeps its index (−1 when out).
    void AddAgent(NavMeshAgent& agent, int& index);
    void RemoveAgent(int& index);
    int GetAgentCount() const { return (int)m_Agents.size(); }
    void AddObstacle(NavMeshObstacle& obstacle, int& index);
    void RemoveObstacle(int& index);
    int GetObstacleCount() const { return (int)m_Obstacles.size(); }
    void AddOffMeshLink(OffMeshLink& link, int& index);
    void RemoveOffMeshLink(int& index);
    int GetOffMeshLinkCount() const { return (int)m_Links.size(); }
    // Null until the first LoadNavMesh.
    NavMeshCarving* GetCarving() const { return m_Carving; }

    // A null mesh, one without tiles or with tile slot 0 empty counts as no mesh.
    void LoadNavMesh(DetourMesh* mesh, HeightMeshQuery* heightQuery);
    // Detaches every agent and destroys the crowd; the agents stay registered.
    void Cleanup();
    // Run by an asset before its Detour mesh goes: cleans up when the crowd runs on that mesh.
    void OnNavMeshUnloading(const dtNavMesh* mesh);

    bool HasNavMesh() const;
    const dtNavMesh* GetDetourNavMesh() const;
    NavMeshCrowd* GetCrowd() const { return m_Crowd; }

    // The per-frame step with the time manager's frame delta; nothing while no crowd exists.
    virtual void Update();
    // The same step with the given delta: a delta of 0 moves no agent and writes no transform.
    void UpdateWithDelta(float delta);

private:
    struct LinkRecord
    {
        int agent;
        int tile;
        int connection;
        int owner;
    };
    void ReplaceAgents();
    void CollectLinkRecords(dynamic_array<LinkRecord>& records);
    void RestoreLinkRecords(const dynamic_array<LinkRecord>& records);
    void Relink();
    void UpdateOffMeshLinks();
    bool InitCrowd(DetourMesh* mesh, HeightMeshQuery* heightQuery, float walkableRadius);
    void SetupAvoidanceTypes();

    dynamic_array<NavMeshAgent*> m_Agents{kMemDynamicArray};
    dynamic_array<NavMeshObstacle*> m_Obstacles{kMemDynamicArray};
    dynamic_array<OffMeshLink*> m_Links{kMemDynamicArray};
    NavMeshCarving* m_Carving = nullptr;
    NavMeshCrowd* m_Crowd = nullptr;
    CrowdProfiler* m_Profiler = nullptr;
};

NavMeshManager& GetNavMeshManager();
// Null outside the navigation classes' lifetime.
NavMeshManager* GetNavMeshManagerPtr();
