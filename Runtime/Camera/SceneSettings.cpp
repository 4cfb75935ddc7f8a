/*
 * Keeps a scene's baked occlusion data between its serialized bytes and the culling scene that
 * uses it. Transfer reads the bytes and passes them to LoadTome, which ends with either a loaded
 * tome or the raw bytes kept for writing back, never both. The culling scene borrows the tome, so
 * a path that frees one first asks that scene to rebuild if it still holds it.
 * GetSceneOcclusionData hands out the tome with raw views of the two ID arrays.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(SceneSettings, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

static_assert(sizeof(PPtr<Renderer>) == sizeof(int32_t), "renderer references are bare instance IDs in memory");

template <class TransferFunction>
void OcclusionPortalReference::Transfer(TransferFunction& transfer)
{
    // Goes through the common reference path, so the portal ID is stored like other object
    // references.
    TransferReferenceID(*this, transfer);
}

SceneSettings::SceneSettings(int memoryLabel, ObjectCreationMode mode)
    : LevelGameManager(memoryLabel, mode),
      m_PVSObjectsArray(kMemDynamicArray),
      m_PVSPortalsArray(kMemDynamicArray),
      m_KeptPVSData(kMemDynamicArray)
{
}

SceneSettings::~SceneSettings()
{
    // Must run before ReleaseTome: the comparison needs m_Tome, and the culling scene would
    // otherwise go on using a freed tome.
    if (m_Tome && HasCullingScene() && GetCullingScene().GetTome() == m_Tome)
        GetCullingScene().RequestRebuild();
    ReleaseTome();
}

void SceneSettings::ReleaseTome()
{
    if (m_Tome)
        GetOcclusionKit().ReleaseTome(m_Tome);
    m_Tome = nullptr;
    m_SecondTomeWord = nullptr;
}

void SceneSettings::LoadTome(const dynamic_array<UInt8>& bytes)
{
    // Whatever the tome was before, the culling scene must not keep using it.
    if (m_Tome && HasCullingScene() && GetCullingScene().GetTome() == m_Tome)
        GetCullingScene().RequestRebuild();
    ReleaseTome();
    m_KeptPVSData.clear();
    if (bytes.empty())
        return;
    OcclusionKit& kit = GetOcclusionKit();
    OcclusionTome* tome = kit.LoadTome(bytes.data(), bytes.size());
    // A nonzero status means the kit produced a tome that cannot be used. It is released here and
    // nulled, so the bytes take the keep path below.
    if (tome && kit.GetTomeStatus(tome) != 0)
    {
        WarningString("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.");
        kit.ReleaseTome(tome);
        tome = nullptr;
    }
    m_Tome = tome;
    m_SecondTomeWord = nullptr;
    // Bytes this build cannot load are kept, so that writing the scene loses nothing.
    if (!m_Tome)
        m_KeptPVSData.assign(bytes.begin(), bytes.end());
}

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    dynamic_array<UInt8> bytes(kMemDynamicArray);
    if constexpr (TransferFunction::IsWriting())
    {
        if (m_Tome)
        {
            OcclusionKit& kit = GetOcclusionKit();
            const UInt8* data = static_cast<const UInt8*>(kit.GetTomeBytes(m_Tome));
            // Copied out of the tome, because m_KeptPVSData is empty whenever a tome is loaded.
            bytes.assign(data, data + kit.GetTomeByteSize(m_Tome));
        }
        else
            bytes = m_KeptPVSData;
    }
    transfer.Transfer(bytes, "m_PVSData");
    // Runs before the two ID arrays are read, so tome and arrays match only once Transfer has
    // finished. OnAfterLoad then requests the rebuild that picks them up together.
    if constexpr (TransferFunction::IsReading())
        LoadTome(bytes);
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

void SceneSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (HasCullingScene())
        GetCullingScene().RequestRebuild();
}

SceneSettings* GetSceneSettings()
{
    GameManager* manager = GetGlobalManagerIfExists(kSceneSettingsSlot);
    // The slot holds a plain GameManager pointer, so the class is checked before the static_cast.
    if (manager == nullptr || !Object::IsDerivedFrom(manager->GetClassID(), SceneSettings::ClassID))
        return nullptr;
    return static_cast<SceneSettings*>(manager);
}

bool GetSceneOcclusionData(SceneOcclusionData& out)
{
    // Reset first, so a false return leaves default values and no stale pointers.
    out = SceneOcclusionData();
    SceneSettings* settings = GetSceneSettings();
    if (!settings || !settings->GetTome())
        return false;
    out.tome = settings->GetTome();
    // Reads the array as plain integers, which the static_assert on the size of PPtr<Renderer>
    // permits. The pointers are borrowed and last only until the arrays change or the settings
    // object dies.
    out.objectInstanceIDs = reinterpret_cast<const int32_t*>(settings->GetObjects().data());
    out.objectCount = (int32_t)settings->GetObjects().size();
    out.portalInstanceIDs = reinterpret_cast<const int32_t*>(settings->GetPortals().data());
    out.portalCount = (int32_t)settings->GetPortals().size();
    return true;
}

void RegisterSceneSettingsClass()
{
    // The check makes repeated calls harmless, as the callbacks are registered once.
    if (!Object::HasClassCallbacks(SceneSettings::ClassID))
        Object::RegisterClassCallbacks(SceneSettings::ClassID, &SceneSettings::RegisterClass, nullptr,
                                       &CreateCullingScene, &DestroyCullingScene);
}
