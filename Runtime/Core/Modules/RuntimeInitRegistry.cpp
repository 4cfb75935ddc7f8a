/*
 * Collects the initialise routines of the engine's modules in a fixed array and runs them in the
 * order they were added. The first run on an empty registry asks every listed module to add its
 * pair; modules left out of the build add an empty one through weak defaults. Separately, it keeps
 * rows of callback slots that other code registers into, removes itself from and invokes by row
 * number.
 */
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"

#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
struct Registry
{
    int count = 0;
    RuntimeInitPair entries[RuntimeInitCleanupRegistry::kCapacity] = {};
};

Registry g_Registry;
CallbackArray g_GlobalCallbacks;
typedef void (*NativePluginEventCallback)(int eventID);
std::vector<NativePluginEventCallback> g_PluginEvents;

// An absent module still takes up an entry, so the count and the positions of later modules do not
// depend on which modules are linked.
void AddEmptyPair()
{
    RuntimeInitCleanupRegistry::Add({nullptr, nullptr});
}
} // namespace

// Defaults for modules that are not part of the build.
__attribute__((weak)) void RegisterNavMeshModule() { AddEmptyPair(); }
// A strong definition of the same function replaces the weak one at link time.
__attribute__((weak)) void RegisterAnimationModule() { AddEmptyPair(); }
__attribute__((weak)) void RegisterPhysicsModule() { AddEmptyPair(); }
__attribute__((weak)) void RegisterTerrainModule() { AddEmptyPair(); }
__attribute__((weak)) void RegisterPhysics2DModule() { AddEmptyPair(); }
__attribute__((weak)) void RegisterAudioModule() { AddEmptyPair(); }
__attribute__((weak)) void RegisterUIModule() { AddEmptyPair(); }

namespace RuntimeInitCleanupRegistry
{
int Add(const RuntimeInitPair& pair)
{
    // Past the capacity the pair would overwrite neighbouring memory: refuse it instead.
    if (g_Registry.count >= kCapacity)
    {
        ErrorString("The runtime initialisation registry is full: a module pair was refused");
        return g_Registry.count;
    }
    g_Registry.entries[g_Registry.count++] = pair;
    // The result is the new count, one more than the pair's index: the first pair is stored at 0
    // and returns 1.
    return g_Registry.count;
}

void RunInitializers()
{
    // Modules register only while the registry is empty, so a repeated call adds no duplicates but
    // does run the stored initialisers again.
    if (g_Registry.count == 0)
    {
        const ModuleRoutine modules[] = {RegisterNavMeshModule, RegisterAnimationModule, RegisterPhysicsModule,
                                         RegisterTerrainModule, RegisterPhysics2DModule, RegisterAudioModule,
                                         RegisterUIModule};
        for (ModuleRoutine module : modules)
            module();
    }
    // The count is read on each pass, so a pair added by an initialiser is run in this same loop.
    for (int i = 0; i < g_Registry.count; ++i)
    {
        if (ModuleRoutine initialize = g_Registry.entries[i].initialize)
            initialize();
    }
}

int GetCount()
{
    return g_Registry.count;
}

// The index is not checked; it must lie between 0 and GetCount() - 1.
const RuntimeInitPair& Get(int index)
{
    return g_Registry.entries[index];
}
} // namespace RuntimeInitCleanupRegistry

// Takes the first free slot of the row. A callback registered twice occupies two slots and is
// invoked twice; in a full row nothing is stored.
void CallbackArray::Register(int row, ModuleRoutine callback)
{
    if (row < 0 || row >= kGlobalCallbackRows)
        return;
    for (ModuleRoutine& slot : m_Slots[row])
    {
        if (!slot)
        {
            slot = callback;
            return;
        }
    }
}

void CallbackArray::Unregister(int row, ModuleRoutine callback)
{
    if (row < 0 || row >= kGlobalCallbackRows)
        return;
    for (ModuleRoutine& slot : m_Slots[row])
    {
        // Clears every match and leaves a gap that the next registration fills: after A, B, C,
        // removing A and adding D gives the call order D, B, C.
        if (slot == callback)
            slot = nullptr;
    }
}

void CallbackArray::Invoke(int row) const
{
    if (row < 0 || row >= kGlobalCallbackRows)
        return;
    // Each slot is read just before its turn, so a callback removed by an earlier one in the row
    // is skipped.
    for (ModuleRoutine slot : m_Slots[row])
    {
        if (slot)
            slot();
    }
}

CallbackArray& GetGlobalCallbacks()
{
    return g_GlobalCallbacks;
}

void InvokeNativePluginEvents(int eventID)
{
    for (NativePluginEventCallback callback : g_PluginEvents)
    {
        if (callback)
            callback(eventID);
    }
}
