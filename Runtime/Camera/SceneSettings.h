#pragma once
// The per-scene manager of the baked occlusion data: the tome loaded from its bytes (owned here;
// the culling scene borrows it), the renderer each tome object stands for and the portal each
// gate stands for. Its class callbacks create and destroy the culling scene.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

class Renderer;
struct OcclusionTome;

// A portal reference as the file holds it; the portal class is not part of this build, so the
// reference stays an instance ID that nothing resolves.
struct OcclusionPortalReference
{
    SInt32 instanceID = 0;

    int GetInstanceID() const { return instanceID; }
    void SetInstanceID(int id) { instanceID = id; }
    static const char* GetTypeString() { return "PPtr<OcclusionPortal>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SceneSettings : public LevelGameManager
{
    CORVA_OBJECT_CLASS(SceneSettings, LevelGameManager, 29)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    SceneSettings(int memoryLabel, ObjectCreationMode mode);
    ~SceneSettings() override;

    void OnAfterLoad(int mode) override;

    // Null when the scene has no occlusion data this build can use.
    OcclusionTome* GetTome() const { return m_Tome; }
    // Entry u: the renderer of the tome object with user ID u.
    const dynamic_array<PPtr<Renderer>>& GetObjects() const { return m_PVSObjectsArray; }
    // Entry u - object count: the portal of the gate with user ID u.
    const dynamic_array<OcclusionPortalReference>& GetPortals() const { return m_PVSPortalsArray; }
    // The occlusion bytes read that did not become a tome, written back unchanged.
    const dynamic_array<UInt8>& GetKeptOcclusionBytes() const { return m_KeptPVSData; }

private:
    void ReleaseTome();
    void LoadTome(const dynamic_array<UInt8>& bytes);

    OcclusionTome* m_Tome = nullptr;
    void* m_SecondTomeWord = nullptr;
    dynamic_array<PPtr<Renderer>> m_PVSObjectsArray;
    dynamic_array<OcclusionPortalReference> m_PVSPortalsArray;
    dynamic_array<UInt8> m_KeptPVSData;
};

// The current scene's settings (global manager slot 17), or null.
SceneSettings* GetSceneSettings();
void RegisterSceneSettingsClass();
