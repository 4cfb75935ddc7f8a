#pragma once
// Optional modules hook into start-up and a few engine events without the core naming them.

typedef void (*ModuleRoutine)();

struct RuntimeInitPair
{
    ModuleRoutine registerClasses;
    ModuleRoutine initialize;
};

namespace RuntimeInitCleanupRegistry
{
constexpr int kCapacity = 10;
// Returns the new count; a pair past the capacity is refused (the count stays).
int Add(const RuntimeInitPair& pair);
// Fills the registry from the module list when it is empty, then runs every initialiser in order.
void RunInitializers();
int GetCount();
const RuntimeInitPair& Get(int index);
} // namespace RuntimeInitCleanupRegistry

// The modules' registration routines, in the order the registry runs them. A module that is built
// defines its own; a module left out of the build keeps the default, which adds an empty pair.
void RegisterNavMeshModule();
void RegisterAnimationModule();
void RegisterPhysicsModule();
void RegisterTerrainModule();
void RegisterPhysics2DModule();
void RegisterAudioModule();
void RegisterUIModule();

// Engine events, each a row of up to six callbacks.
enum GlobalCallbackRow
{
    kCallbackLevelLoaded = 0,
    kCallbackAnimator = 1,
    kCallbackAfterLevelUnload = 2,
    kCallbackInitializeGraphics = 5,
    kGlobalCallbackRows = 8,
};

class CallbackArray
{
public:
    static constexpr int kSlots = 6;
    // The first free slot of the row; dropped when all six are taken.
    void Register(int row, ModuleRoutine callback);
    void Unregister(int row, ModuleRoutine callback);
    void Invoke(int row) const;
    ModuleRoutine GetSlot(int row, int slot) const { return m_Slots[row][slot]; }

private:
    ModuleRoutine m_Slots[kGlobalCallbackRows][kSlots] = {};
};

CallbackArray& GetGlobalCallbacks();

// Plugin events: nothing in this build adds entries, so invoking them has no effect.
void InvokeNativePluginEvents(int eventID);
