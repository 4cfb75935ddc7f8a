/*
 * Connects the scene's mesh asset to the navigation manager and gives off-mesh links a
 * null-checked way to the Detour mesh. After a load the asset is resolved, its data read, and its
 * mesh and height query passed on. The link calls resolve the asset anew each time, so they act on
 * whatever the reference names at that moment.
 */
#include "Runtime/Navigation/NavMeshSettings.h"

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(NavMeshSettings, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

NavMeshSettings* GetNavMeshSettingsPtr()
{
    return static_cast<NavMeshSettings*>(GetGlobalManagerIfExists(kNavMeshSettingsSlot));
}

NavMeshSettings::NavMeshSettings(int memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode)
{
}

NavMeshSettings::~NavMeshSettings()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->Cleanup();
}

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

void NavMeshSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (NavMesh* navMesh = m_NavMesh.Resolve())
    {
        // Reloaded even when the asset loaded itself: the settings hand over a fresh mesh.
        navMesh->LoadData();
        // Both pointers are read after LoadData, so the manager gets those of the reloaded data
        // and not earlier ones.
        if (manager)
            manager->LoadNavMesh(navMesh->GetDetourMesh(), navMesh->GetHeightQuery());
        return;
    }
    if (manager)
    {
        manager->Cleanup();
        manager->LoadNavMesh(nullptr, nullptr);
    }
}

DetourMesh* NavMeshSettings::GetDetourNavMesh() const
{
    NavMesh* navMesh = m_NavMesh.Resolve();
    return navMesh ? navMesh->GetDetourMesh() : nullptr;
}

bool NavMeshSettings::ClaimOffMeshConnection(UInt32 polygon, int instanceID)
{
    DetourMesh* mesh = GetDetourNavMesh();
    // The user value is unsigned, so a negative ID keeps its bit pattern: -2 is stored as
    // 0xFFFFFFFE.
    return mesh && mesh->SetConnectionUserId(polygon, (UInt32)instanceID);
}

UInt32 NavMeshSettings::SetOffMeshConnectionCost(UInt32 polygon, float cost)
{
    DetourMesh* mesh = GetDetourNavMesh();
    // The comparison is also false for NaN, which therefore becomes -1 too; a cost of 0 is kept.
    return mesh ? mesh->SetConnectionCost(polygon, cost >= 0 ? cost : -1.0f) : 0;
}

UInt32 NavMeshSettings::SetOffMeshConnectionActive(UInt32 polygon, bool active)
{
    DetourMesh* mesh = GetDetourNavMesh();
    return mesh ? mesh->SetConnectionActive(polygon, active) : 0;
}
