#pragma once
// The owner of the run-time navigation state: the mesh the scene's settings handed over with its
// height query, and the per-frame step the player loop's navigation hook runs. Made by the
// navigation classes' initialisation, gone at their cleanup.
//
// The crowd, the agent, obstacle and link lists and the carving state are not part of this build
// yet; the manager keeps the mesh so that they have one place to attach to.

class DetourMesh;
class HeightMeshQuery;
class dtNavMesh;

class NavMeshManager
{
public:
    NavMeshManager() = default;
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The class callbacks of the scene settings: make the manager and install the hook, and undo it.
    static void InitClass();
    static void CleanupClass();

    // A null mesh, one without tiles or with tile slot 0 empty counts as no mesh.
    void LoadNavMesh(DetourMesh* mesh, HeightMeshQuery* heightQuery);
    // Detaches everything from the mesh.
    void Cleanup();
    // Run by an asset before its Detour mesh goes: cleans up when that is the mesh in use.
    void OnNavMeshUnloading(const dtNavMesh* mesh);

    bool HasNavMesh() const { return m_Mesh != nullptr; }
    DetourMesh* GetDetourNavMesh() const { return m_Mesh; }
    HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery; }

    // The per-frame step; nothing while no mesh is loaded.
    virtual void Update();

private:
    DetourMesh* m_Mesh = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};

NavMeshManager& GetNavMeshManager();
// Null outside the navigation classes' lifetime.
NavMeshManager* GetNavMeshManagerPtr();
