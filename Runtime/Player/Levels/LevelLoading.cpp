/*
 * Turns a level name or index into a scene file and a shared-assets file, queues the load with the
 * preload manager, and carries out the scene change once a replacing load is ready. A streamed
 * level has no index, so its name waits in the shared level state from ResolveLevelPaths until
 * PlayerLevelWasLoaded, which receives -1, picks it up. Objects marked to survive are gathered
 * during that change, together with what they reference, and shielded from the unload by a flag
 * that is taken off again afterwards.
 */
#include "Runtime/Player/Levels/LevelLoading.h"

#include <set>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/Engine/LevelSteps.h"
#include "Runtime/Player/Levels/LevelLoadState.h"
#include "Runtime/Player/Preload/PreloadLevelOperation.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Serialize/ObjectCopy/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
std::string StreamedScenePath(const std::string& name)
{
    return FormatString("BuildPlayer-%s", name.c_str());
}

// The keep list's objects and everything they reference, in instance-ID order; entries whose
// objects are gone leave the list (the last entry moves into their place).
std::set<SInt32> CollectKeptObjects()
{
    dynamic_array<int>& keep = GetLevelLoadState().keepList;
    std::set<SInt32> ids;
    for (size_t i = 0; i < keep.size();)
    {
        Object* object = ResolvePPtr(keep[i], Object::ClassID);
        if (!object)
        {
            // The index stays put after this, because the entry moved in has not been examined:
            // [a, gone, b] becomes [a, b] with b next. A gone entry in last place is copied onto
            // itself and then cut off.
            keep[i] = keep[keep.size() - 1];
            keep.resize_uninitialized(keep.size() - 1);
            continue;
        }
        CollectReferencedIDs(*object, ids);
        ++i;
    }
    return ids;
}
} // namespace

bool CanStreamedLevelBeLoaded(const std::string& levelName)
{
    // Script names become file names: one that could climb out of the data folder names no level.
    if (levelName.find_first_of("/\\") != std::string::npos || levelName.find("..") != std::string::npos)
        return false;
    // Asks what the manager knows, not what is on disk, so a file that was never named to it does
    // not count.
    PersistentManager* persistent = GetPersistentManager();
    return persistent && persistent->IsFileKnown(StreamedScenePath(levelName));
}

bool ResolveLevelPaths(const std::string& levelName, int levelIndex, std::string& scenePath,
                       std::string& sharedAssetsPath, int& resolvedIndex)
{
    // Cleared up front, so a refusal leaves empty paths and -1 whatever the caller passed in.
    scenePath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;
    BuildSettings* build = GetBuildSettingsIfLoaded();
    if (levelIndex == -1)
    {
        if (CanStreamedLevelBeLoaded(levelName))
        {
            scenePath = StreamedScenePath(levelName);
            sharedAssetsPath = FormatString("BuildPlayer-%s.sharedAssets", levelName.c_str());
            // Read back by PlayerLevelWasLoaded, which gets just the index and the scene path.
            GetLevelLoadState().pendingLevelName = levelName;
            return true;
        }
        // Replaces the -1, so the error below prints the index the name was found at, if there was
        // one.
        levelIndex = build ? build->FindLevelIndex(levelName) : -1;
    }
    const std::string path = build ? build->GetLevelPathName(levelIndex) : std::string();
    // Being listed in the build settings is not enough; the scene file must exist too. The
    // shared-assets file is not checked here.
    if (!path.empty() && IsFileCreated(path))
    {
        scenePath = path;
        resolvedIndex = levelIndex;
        sharedAssetsPath = FormatString("sharedassets%d.assets", levelIndex);
        return true;
    }
    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                             levelName.c_str(), levelIndex));
    return false;
}

void MarkDontDestroyOnLoad(Object* object)
{
    // A null object is recorded as ID 0, which finds no object and leaves the list at the next
    // collection.
    GetLevelLoadState().keepList.push_back(object ? object->GetInstanceID() : 0);
}

void PlayerLevelWasLoaded(int levelIndex, const std::string& scenePath, LoadedObjectQueue& queue)
{
    GetPlayerShell().TouchScreenKeyboardHide();
    std::vector<int> marked;
    for (SInt32 id : CollectKeptObjects())
    {
        Object* object = FindInstanceID(id);
        // Objects that already carry the flag are left out of marked, so the clean-up after the
        // unload does not take away a flag that was not lent here.
        if (object && !(object->GetHideFlags() & kHideFlagDontDestroyOnLoad))
        {
            marked.push_back(id);
            object->SetHideFlags(object->GetHideFlags() | kHideFlagDontDestroyOnLoad);
        }
    }
    if (IAudio* audio = GetIAudio())
        audio->PauseVideoTextures();
    UnloadCurrentScene();
    // Goes by ID and looks each object up again, so no pointer has to stay valid across the
    // unload.
    for (int id : marked)
        if (Object* object = FindInstanceID(id))
            object->SetHideFlags(object->GetHideFlags() & ~kHideFlagDontDestroyOnLoad);

    // The state changes before integration and before the message, so a handler that asks for the
    // level's index or name gets the new one.
    LevelLoadState& state = GetLevelLoadState();
    state.loadedLevelIndex = levelIndex;
    state.loadedByName = false;
    if (levelIndex < 0)
    {
        state.loadedByName = true;
        state.loadedLevelName = state.pendingLevelName;
        state.pendingLevelName.clear();
    }
    // Comes before the broadcast, so the message goes out with the new level already integrated.
    IntegrateReplacingLevel(scenePath, queue);
    MessageData data;
    data.type = kParamInt;
    data.value = levelIndex;
    BroadcastMessageToAll(kOnLevelWasLoaded, data);
    GetGlobalCallbacks().Invoke(kCallbackLevelLoaded);
    if (TimeManager* time = GetTimeManager())
        time->OnLevelLoaded();
}

bool IsLoadingLevel()
{
    PreloadManager* preload = GetPreloadManagerIfExists();
    return preload && preload->IsLoading();
}

int GetLoadedLevelIndex()
{
    return GetLevelLoadState().loadedLevelIndex;
}

std::string GetLoadedLevelName()
{
    const LevelLoadState& state = GetLevelLoadState();
    // An index of -1 can mean a streamed level or no level yet; loadedByName tells the two apart.
    if (state.loadedLevelIndex >= 0)
    {
        BuildSettings* build = GetBuildSettingsIfLoaded();
        return build ? build->GetLevelName(state.loadedLevelIndex) : std::string();
    }
    return state.loadedByName ? state.loadedLevelName : std::string();
}

int GetLevelCount()
{
    BuildSettings* build = GetBuildSettingsIfLoaded();
    return build ? (int)build->levels.size() : 0;
}

AsyncOperation* LoadLevelAsync(const std::string& levelName, int levelIndex, bool additive,
                               bool mustCompleteNextFrame)
{
    std::string scenePath;
    std::string sharedAssetsPath;
    int resolvedIndex = -1;
    // Leaves before the preload manager is reached, so a refused level queues nothing.
    if (!ResolveLevelPaths(levelName, levelIndex, scenePath, sharedAssetsPath, resolvedIndex))
        return nullptr;
    PlayerShell& shell = GetPlayerShell();
    // The platform's mapping comes after resolution, so the file check above sees the plain name
    // and the loader the mapped one. The scene is asked for first, then the shared assets.
    const std::string scene = shell.PlatformLevelPath(scenePath);
    const std::string sharedAssets = shell.PlatformLevelPath(sharedAssetsPath);
    return GetPreloadManager().LoadLevel(scene, sharedAssets, resolvedIndex,
                                         additive ? kLoadLevelAdditive : kLoadLevelReplacing, mustCompleteNextFrame);
}
