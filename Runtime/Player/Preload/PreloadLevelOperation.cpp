/*
 * Loads a level in two halves that meet in m_Queue. Perform, on the loader thread, gathers the
 * shared file's asset list and the wanted scene objects, has both read, and extracts the loaded
 * scene objects into m_Queue; IntegrateMainThread then hands that queue to the function for the
 * load mode. With an empty scene path there is no second half, so Perform has to report completion
 * itself. Reading accounts for progress up to 0.9, and integration supplies the rest.
 */
#include "Runtime/Player/Preload/PreloadLevelOperation.h"

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Engine/LevelSteps.h"
#include "Runtime/Player/Levels/LevelLoading.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
constexpr int kLightmapSettingsClassID = 157;
constexpr float kLoadedShare = 0.9f;

void UploadPendingTextures()
{
    if (PlayerLoopHook upload = GetPlayerLoopServices().uploadPendingTextures)
        upload();
}
} // namespace

PreloadLevelOperation::PreloadLevelOperation(const std::string& scenePath, const std::string& sharedAssetsPath,
                                             int levelIndex, int loadMode, bool mustCompleteNextFrame)
    : m_ScenePath(scenePath), m_SharedAssetsPath(sharedAssetsPath), m_LevelIndex(levelIndex), m_LoadMode(loadMode),
      m_MustCompleteNextFrame(mustCompleteNextFrame), m_Queue(kMemSerialization)
{
}

// Appends to selected without clearing it. For an additive load of a level manager with ID 5,
// lightmap settings with ID 6 and a plain object with ID 7, it yields 6 and 7; the replacing and
// first-scene modes take all three.
void PreloadLevelOperation::SelectSceneObjects(const std::vector<std::pair<SInt32, int>>& localIDsAndClasses,
                                               int loadMode, std::vector<SInt32>& selected)
{
    for (const auto& [localID, classID] : localIDsAndClasses)
    {
        if (Object::IsDerivedFrom(classID, GlobalGameManager::ClassID))
            continue;
        if (Object::IsDerivedFrom(classID, LevelGameManager::ClassID) && loadMode == kLoadLevelAdditive &&
            !Object::IsDerivedFrom(classID, kLightmapSettingsClassID))
            continue;
        selected.push_back(localID);
    }
}

void PreloadLevelOperation::Perform()
{
    PersistentManager* persistent = GetPersistentManager();
    if (!persistent)
    {
        SetProgress(1.0f);
        SetDone();
        return;
    }
    const PlayerLoopServices& services = GetPlayerLoopServices();
    if (services.substanceBeginLevelLoad)
        services.substanceBeginLevelLoad();
    if (!m_SharedAssetsPath.empty())
    {
        const int id = persistent->InstanceIDForPathAndLocalID(m_SharedAssetsPath, 1);
        // The list may already be in memory, so it is looked up first and loaded only when the
        // lookup finds nothing.
        Object* object = FindInstanceIDLocked(id);
        if (!object)
            object = persistent->LoadAndIntegrate(id);
        // The class check guards the static_cast: if local ID 1 holds some other class, the
        // preload list just stays empty.
        if (object && Object::IsDerivedFrom(object->GetClassID(), PreloadData::ClassID))
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(object)->m_Assets)
                m_PreloadList.push_back(asset.GetInstanceID());
    }

    std::vector<SInt32> selected;
    if (!m_ScenePath.empty())
    {
        // The lock covers the walk over the file's object table and is dropped before any reading
        // starts.
        persistent->Lock();
        if (SerializedFile* file = persistent->GetSerializedFileForPath(m_ScenePath))
        {
            std::vector<std::pair<SInt32, int>> objects;
            for (size_t i = 0; i < file->GetObjectCount(); ++i)
            {
                const SerializedObjectInfo& info = file->GetObjectInfo(i);
                if (!info.destroyed)
                    objects.push_back({(SInt32)info.localID, (int)info.classID});
            }
            SelectSceneObjects(objects, m_LoadMode, selected);
        }
        persistent->Unlock();
    }

    // Announced before the first read, so that a main-thread step can room the instance-ID map
    // before these objects are integrated.
    GetPreloadManager().AnnounceObjectsToLoad(m_PreloadList.size() + selected.size());
    float loaded = 0.0f;
    LoadProgress progress;
    progress.value = &loaded;
    progress.weight = kLoadedShare;
    // Both batches count towards one total: 30 listed assets and 60 scene objects give 90, and the
    // same progress record goes to both loads.
    progress.total = float(m_PreloadList.size() + selected.size());
    persistent->LoadObjectsThreaded(m_PreloadList.data(), (int)m_PreloadList.size(), &progress);
    SetProgress(loaded);

    if (!m_ScenePath.empty())
    {
        persistent->LoadFileCompletelyThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, nullptr);
        // Earlier batches must be integrated before the scene is read, so that the extraction
        // below collects the scene's objects. The main thread has to keep stepping meanwhile.
        persistent->WaitForThreadedIntegration();
        persistent->Lock();
        if (!selected.empty())
            persistent->LoadFileCompletelyThreaded(m_ScenePath, selected.data(), nullptr, (int)selected.size(),
                                                   true, &progress);
        persistent->ExtractThreadedObjects(m_Queue);
        persistent->Unlock();
        if (services.substanceWaitForQueue)
            services.substanceWaitForQueue(&progress);
        SetProgress(kLoadedShare);
    }
    else
    {
        // No main-thread step follows an assets-only load, so it is done only when its objects
        // have been integrated.
        persistent->WaitForThreadedIntegration();
        SetProgress(1.0f);
        SetDone();
    }
}

void PreloadLevelOperation::IntegrateMainThread()
{
    UploadPendingTextures();
    switch (m_LoadMode)
    {
    case kLoadLevelReplacing: PlayerLevelWasLoaded(m_LevelIndex, m_ScenePath, m_Queue); break;
    case kLoadLevelAdditive: IntegrateAdditiveLevel(m_ScenePath, m_Queue); break;
    case kLoadFirstScene: IntegrateFirstScene(m_Queue); break;
    default: break;
    }
    // The lists are emptied and progress is set before done, so code polling IsDone finds the
    // level integrated and progress at 1.
    m_PreloadList.clear();
    m_Queue.ClearAll();
    SetProgress(1.0f);
    SetDone();
}
