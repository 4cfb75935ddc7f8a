#pragma once
// Loading a level: the loader thread reads the shared-assets file's preload list, the shared
// assets and the scene's objects; the main thread integrates them by load mode once scene
// activation is allowed (or forced).

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"

enum LevelLoadMode
{
    kLoadLevelReplacing = 0,
    kLoadLevelAdditive = 1,
    kLoadFirstScene = 2,
};

class PreloadLevelOperation final : public PreloadManagerOperation
{
public:
    PreloadLevelOperation(const std::string& scenePath, const std::string& sharedAssetsPath, int levelIndex,
                          int loadMode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow); }

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_ScenePath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // The local IDs of the scene objects a load of the mode takes, in file order (class IDs
    // beside them): never global managers; level managers only when replacing, except the
    // lightmap settings, which an additive load merges.
    static void SelectSceneObjects(const std::vector<std::pair<SInt32, int>>& localIDsAndClasses, int loadMode,
                                   std::vector<SInt32>& selected);

private:
    std::string m_ScenePath;
    std::string m_SharedAssetsPath;
    int m_LevelIndex;
    int m_LoadMode;
    bool m_MustCompleteNextFrame;
    std::atomic<bool> m_AllowSceneActivation{true};
    std::vector<SInt32> m_PreloadList;
    LoadedObjectQueue m_Queue;
};
