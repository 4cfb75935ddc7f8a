#pragma once
// The scene's navigation settings (global manager slot 21): the scene's navigation-mesh asset.
// Loading the settings loads that asset and hands its mesh to the navigation manager; a scene
// without one detaches everything. Its class callbacks make and end the navigation manager.

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

class NavMesh;
class DetourMesh;

class NavMeshSettings : public LevelGameManager
{
    CORVA_OBJECT_CLASS(NavMeshSettings, LevelGameManager, 196)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    NavMeshSettings(int memoryLabel, ObjectCreationMode mode);
    ~NavMeshSettings() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override {}

    PPtr<NavMesh> GetNavMesh() const { return m_NavMesh; }
    void SetNavMesh(PPtr<NavMesh> navMesh) { m_NavMesh = navMesh; }
    // The Detour mesh of the resolved asset, or null.
    DetourMesh* GetDetourNavMesh() const;

    // The off-mesh link services; without a loaded mesh each does nothing and returns false or 0.
    // True when the polygon is one of the mesh's baked connections, whose user value becomes the
    // instance ID.
    bool ClaimOffMeshConnection(UInt32 polygon, int instanceID);
    // A negative cost is stored as -1: the layer's cost applies.
    UInt32 SetOffMeshConnectionCost(UInt32 polygon, float cost);
    UInt32 SetOffMeshConnectionActive(UInt32 polygon, bool active);

private:
    PPtr<NavMesh> m_NavMesh;
};

NavMeshSettings* GetNavMeshSettingsPtr();
