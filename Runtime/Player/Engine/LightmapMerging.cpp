/*
 * Merges the lightmaps of an additively loaded level into the current scene. The merge finds the
 * loaded settings object in the queue, asks the installed access object to append its lightmaps,
 * and on success moves the loaded renderers' indices past the old ones and messages the terrain
 * scripts. The loaded settings object is destroyed whether or not anything was appended. The
 * access object is a plain pointer that this code doesn't own, so it must outlive its
 * installation.
 */
#include "Runtime/Player/Engine/LightmapMerging.h"

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Null until installed; both the merge and the shift check it before use.
LevelLightmapAccess* g_Access = nullptr;
constexpr int kLightmapSettingsClassID = 157;
constexpr int kRendererClassID = 25;
constexpr int kManagersBucket = 0;
constexpr int kRenderersBucket = 4;
constexpr int kScriptsBucket = 7;

// Modes outside 0 to 3 get a fixed name instead of reading past the table.
const char* LightmapsModeName(int mode)
{
    static const char* const kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "Unknown";
}

// Returns the first match. Entries whose ID no longer resolves are passed over.
Object* FindLoadedSettings(LoadedObjectQueue& queue)
{
    for (size_t i = 0; i < queue.GetBucketSize(kManagersBucket); ++i)
    {
        Object* object = FindInstanceID(queue.GetEntry(kManagersBucket, i).instanceID);
        if (object && Object::IsDerivedFrom(object->GetClassID(), kLightmapSettingsClassID))
            return object;
    }
    return nullptr;
}

bool IsLightmapped(int index)
{
    return index < kFirstReservedLightmapIndex;
}
} // namespace

void SetLevelLightmapAccess(LevelLightmapAccess* access)
{
    g_Access = access;
}

// Does nothing when the current settings hold no lightmaps. The merge calls this after the append,
// so the count tested here already includes the loaded lightmaps.
void ShiftLoadedLightmapIndices(LoadedObjectQueue& queue, int offset)
{
    GameManager* current = GetGlobalManagerIfExists(kLightmapSettingsSlot);
    if (!g_Access || !current || g_Access->GetLightmapCount(*current) == 0)
        return;
    for (size_t i = 0; i < queue.GetBucketSize(kRenderersBucket); ++i)
    {
        Object* renderer = FindInstanceID(queue.GetEntry(kRenderersBucket, i).instanceID);
        if (!renderer || !Object::IsDerivedFrom(renderer->GetClassID(), kRendererClassID))
            continue;
        const int index = g_Access->GetLightmapIndex(*renderer);
        // Values of 254 and up carry a meaning rather than a position, so adding an offset would
        // corrupt them.
        if (!IsLightmapped(index))
            continue;
        // The appended total stays below the reserved values; an index read from a damaged
        // level that would land on them is left unlightmapped rather than made "special".
        const int shifted = index + offset;
        // With an offset of 60, index 193 becomes 253 and is kept, while 194 would become 254 and
        // is stored as 255.
        g_Access->SetLightmapIndex(*renderer, IsLightmapped(shifted) ? shifted : 255);
    }
    for (size_t i = 0; i < queue.GetBucketSize(kScriptsBucket); ++i)
    {
        Object* script = FindInstanceID(queue.GetEntry(kScriptsBucket, i).instanceID);
        if (!script || !g_Access->IsTerrainScript(*script))
            continue;
        // Terrain scripts hold their own indices, so they receive the offset as an integer
        // message, not a finished index.
        MessageData data;
        data.type = kParamInt;
        data.value = offset;
        static_cast<Corva::Component*>(script)->HandleMessage(kShiftLightmapIndex, data);
    }
}

void MergeLoadedLightmapSettings(LoadedObjectQueue& queue)
{
    Object* loaded = FindLoadedSettings(queue);
    if (!loaded)
        return;
    GameManager* current = GetGlobalManagerIfExists(kLightmapSettingsSlot);
    // Comparing the two pointers keeps a settings object already in the slot from being appended
    // to itself.
    if (g_Access && current && current != loaded && g_Access->GetLightmapCount(*loaded) > 0)
    {
        const int currentMode = g_Access->GetLightmapsMode(*current);
        const int loadedMode = g_Access->GetLightmapsMode(*loaded);
        if (loadedMode != currentMode)
            WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                       "Current: %s. Loaded: %s. Will use: %s.",
                                       LightmapsModeName(currentMode), LightmapsModeName(loadedMode),
                                       LightmapsModeName(currentMode)));
        // Shifting before the append is known to be accepted would leave renderers pointing at
        // lightmaps that were never added.
        const int offset = g_Access->GetLightmapCount(*current);
        // The offset was read before this call because the append raises the count: 3 current and
        // 2 loaded give 5, yet loaded index 0 must become 3.
        if (g_Access->AppendLightmaps(*current, *loaded))
            ShiftLoadedLightmapIndices(queue, offset);
    }
    DestroyObjectChecked(loaded, true);
}
