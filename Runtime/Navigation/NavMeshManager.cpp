#include "Runtime/Navigation/NavMeshManager.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
NavMeshManager* g_NavMeshManager = nullptr;

void NavMeshUpdateHook()
{
    if (g_NavMeshManager)
        g_NavMeshManager->Update();
}
} // namespace

NavMeshManager& GetNavMeshManager()
{
    return *g_NavMeshManager;
}

NavMeshManager* GetNavMeshManagerPtr()
{
    return g_NavMeshManager;
}

void NavMeshManager::InitClass()
{
    if (!g_NavMeshManager)
        g_NavMeshManager = NewObjectWithLabel<NavMeshManager>(kMemNavigation);
    GetPlayerLoopHooks().navMeshUpdate = &NavMeshUpdateHook;
}

void NavMeshManager::CleanupClass()
{
    DeleteObjectWithLabel(g_NavMeshManager, kMemNavigation);
    g_NavMeshManager = nullptr;
}

NavMeshManager::~NavMeshManager()
{
    Cleanup();
}

void NavMeshManager::LoadNavMesh(DetourMesh* mesh, HeightMeshQuery* heightQuery)
{
    const dtNavMesh* constMesh = mesh;
    const dtMeshTile* first = (mesh && mesh->getMaxTiles() > 0) ? constMesh->getTile(0) : nullptr;
    if (!first || !first->header)
    {
        Cleanup();
        return;
    }
    m_Mesh = mesh;
    m_HeightQuery = heightQuery;
}

void NavMeshManager::Cleanup()
{
    m_Mesh = nullptr;
    m_HeightQuery = nullptr;
}

void NavMeshManager::OnNavMeshUnloading(const dtNavMesh* mesh)
{
    if (mesh == m_Mesh)
        Cleanup();
}

void NavMeshManager::Update()
{
    if (!m_Mesh)
        return;
}
