/*
 * A run copies the object registry into an entry array, marks the roots there, builds a mapping
 * from instance IDs to array indices and then drains a stack of marked entries until no reference
 * leads to an unmarked one. Entries left unmarked are destroyed by ID, but only if the registry
 * still has its starting size. Order matters: roots are marked by index while the array is still
 * being compacted, so the mapping can only follow that step, and marking by ID needs the mapping.
 * The reference visitor, the per-class scans and the managed liveness walk all feed the same
 * collector.
 */
#include "Runtime/Player/AssetUnloading/UnloadUnusedAssets.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObjectDestruction.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/DenseHashMapInt.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Player/AssetUnloading/GarbageCollectorScans.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"

namespace
{
constexpr int kGameObjectClassID = 1;
constexpr int kComponentClassID = 2;
constexpr int kTransformClassID = 4;
constexpr int kHideFlagDontUnload = 4;
constexpr UInt32 kReferenceVisitFlags = 0x2002000;
// Positive instance IDs below this are mapped through a direct array instead of hashing.
constexpr int kDirectMappingLimit = 64000;

// The low 29 bits of an entry's flags hold the class ID, with the two state bits above it. A
// marked persistent transform (class 4) thus reads 0x60000004, and the mask gives back 4.
constexpr UInt32 kClassIDMask = (1u << 29) - 1;
constexpr UInt32 kMarkedBit = 1u << 29;
constexpr UInt32 kPersistentBit = 1u << 30;

struct GarbageCollectorEntry
{
    Object* object;
    UInt32 flags;  // class ID, marked bit, persistent bit
};

typedef std::chrono::steady_clock Clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The collector of one run: entries of the live objects, the mapping from instance IDs to
// entries and the stack of marked entries whose references are still to be visited.
class GenericSlowGarbageCollector final : public GenerateIDFunctor, public GarbageCollectorMarker
{
public:
    // Reserving the live count is enough for the stack too, because the marked bit lets each entry
    // onto it at most once.
    explicit GenericSlowGarbageCollector(size_t count)
        : m_Entries(kMemTempAlloc), m_Direct(kMemTempAlloc), m_Stack(kMemTempAlloc), m_Hashed(32, INT_MIN, INT_MIN + 1)
    {
        m_Entries.reserve(count);
        m_Stack.reserve(count);
    }

    // The caller fills and compacts this array in place. Once CreateMapping has run, entries must
    // not move, since the mapping and the stack both refer to them by index.
    dynamic_array<GarbageCollectorEntry>& Entries() { return m_Entries; }

    // Leaf classes are marked but never scanned; the classes say so themselves, by exact class ID.
    bool IsLeafClass(Object& object)
    {
        const int classID = object.GetClassID();
        // The array starts zeroed, which is kUnknown, so QueryClassFlag runs once per class ID and
        // collector, on the first object of that class to be marked. The class ID is used as an
        // index without a check and must be below kClassIDCount.
        if (m_LeafClass[classID] == kUnknown)
            m_LeafClass[classID] = object.QueryClassFlag() ? kLeaf : kScanned;
        return m_LeafClass[classID] == kLeaf;
    }

    // Does not test the marked bit, so callers must pass an unmarked entry or it would be scanned
    // twice. The bit is set on push, not on pop, which ends reference cycles: if A and B refer to
    // each other, A is already marked when B is visited.
    void MarkEntry(size_t index)
    {
        GarbageCollectorEntry& entry = m_Entries[index];
        entry.flags |= kMarkedBit;
        if (!IsLeafClass(*entry.object))
            m_Stack.push_back((int)index);
    }

    void CreateMapping()
    {
        // Starting at 0 keeps the table size valid when there are no positive IDs. The choice
        // below covers all positive IDs at once: with a largest ID of 500 the table gets 501
        // slots, while with 70000 it stays empty and even ID 500 is hashed. Negative IDs are
        // hashed in both cases.
        int largest = 0;
        for (const GarbageCollectorEntry& entry : m_Entries)
            largest = std::max(largest, entry.object->GetInstanceID());
        const bool direct = largest < kDirectMappingLimit;
        if (direct)
            m_Direct.resize_initialized((size_t)largest + 1, -1);
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            const int id = m_Entries[i].object->GetInstanceID();
            // The hash map stores index + 1 so that entry 0 does not become a null pointer, which
            // Mark takes for a missing ID. Entry 0 is stored as 1 and Mark subtracts the 1 again.
            if (id > 0 && direct)
                m_Direct[(size_t)id] = (int)i;
            else
                m_Hashed.Insert(id, reinterpret_cast<void*>((uintptr_t)i + 1));
        }
    }

    void Mark(int instanceID) override
    {
        // ID 0 is the null reference.
        if (instanceID == 0)
            return;
        int index = -1;
        // In hashed mode the table is empty, so this test fails for every positive ID and the
        // lookup goes to the map, as it does for negative IDs and for IDs beyond the table's end.
        if (instanceID > 0 && (size_t)instanceID < m_Direct.size())
            index = m_Direct[(size_t)instanceID];
        else if (void* found = m_Hashed.Find(instanceID))
            index = (int)((uintptr_t)found - 1);
        // IDs without an entry were never loaded or were created during the run.
        if (index >= 0 && !(m_Entries[(size_t)index].flags & kMarkedBit))
            MarkEntry((size_t)index);
    }

    // Handing back the same ID turns the remapping transfer into a plain visitor: each reference
    // is marked and keeps its value.
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32) override
    {
        Mark(instanceID);
        return instanceID;
    }

    LivenessState* GetLivenessState() override { return m_Liveness; }
    void SetLivenessState(LivenessState* state) { m_Liveness = state; }

    // Uses an explicit stack instead of recursion, so a long chain of references cannot exhaust
    // the call stack. The mapping must exist, because every reference found comes back through
    // Mark.
    void MarkAll()
    {
        PPtrRemapTransfer visitor(kReferenceVisitFlags, false);
        visitor.SetIDFunctor(this);
        while (!m_Stack.empty())
        {
            const int index = m_Stack.back();
            // Popped before the visit, because visiting pushes newly marked indices onto the same
            // stack.
            m_Stack.pop_back();
            Object& object = *m_Entries[(size_t)index].object;
            const int classID = (int)(m_Entries[(size_t)index].flags & kClassIDMask);
            GarbageCollectorScan scan = FindGarbageCollectorScan(classID);
            // A script component's own scan follows its managed references: only with them included.
            if (scan && (classID != kMonoBehaviourClassID || m_Liveness))
                scan(object, *this);
            else
                object.RemapReferences(visitor);
        }
    }

private:
    enum LeafState : UInt8
    {
        kUnknown = 0,
        kLeaf,
        kScanned
    };

    dynamic_array<GarbageCollectorEntry> m_Entries;
    dynamic_array<int> m_Direct;
    dynamic_array<int> m_Stack;
    DenseHashMapInt m_Hashed;
    // Borrowed: UnloadUnusedAssets creates and frees the state. While it is null, script
    // components are visited through RemapReferences.
    LivenessState* m_Liveness = nullptr;
    UInt8 m_LeafClass[kClassIDCount] = {};
};

// Callback for the liveness walk. The user data must be the collector given to
// LivenessStateCreate, with its mapping already built.
void MarkWrappedObject(void* userData, int instanceID)
{
    static_cast<GenericSlowGarbageCollector*>(userData)->Mark(instanceID);
}

// A scene component is a root by itself, except that a script component must also belong to a game
// object. A script component with game object ID 0 needs a reference or the hide flag to survive,
// and so does anything persistent.
bool IsRoot(const GarbageCollectorEntry& entry)
{
    Object& object = *entry.object;
    const int classID = (int)(entry.flags & kClassIDMask);
    if (!(entry.flags & kPersistentBit) && Object::IsDerivedFrom(classID, kComponentClassID))
    {
        if (!Object::IsDerivedFrom(classID, kMonoBehaviourClassID))
            return true;
        if (static_cast<Corva::Component&>(object).GetGameObjectInstanceID() != 0)
            return true;
    }
    return (object.GetHideFlags() & kHideFlagDontUnload) != 0;
}
} // namespace

void UnloadUnusedAssets(bool includeScriptReferences)
{
    const Clock::time_point start = Clock::now();
    const size_t liveCount = GetInstanceIDMap().size();
    GenericSlowGarbageCollector collector(liveCount);
    dynamic_array<GarbageCollectorEntry>& entries = collector.Entries();

    // 1. Live objects.
    GetInstanceIDMap().ForEach([&entries](int, void* value) {
        Object* object = static_cast<Object*>(value);
        // Class ID and persistence are cached in the flags for the later steps. The raw pointers
        // stay usable up to the deletion step, which goes by instance ID instead.
        entries.push_back(GarbageCollectorEntry{object, (UInt32)object->GetClassID() | (object->IsPersistent() ? kPersistentBit : 0u)});
    });

    // 2. Roots. Scene game objects and transforms are reached only through their components.
    for (size_t j = 0; j < entries.size();)
    {
        const int classID = (int)(entries[j].flags & kClassIDMask);
        // Dropping these entries also exempts them from the sweep, since only objects with an
        // entry can be destroyed. The last entry fills the gap and j stays put so that it is
        // tested next: [T, A, B] becomes [B, A] with B examined at index 0. Marked entries all lie
        // below j, so the indices already on the stack remain right.
        if (!(entries[j].flags & kPersistentBit) && (classID == kGameObjectClassID || classID == kTransformClassID))
        {
            entries[j] = entries.back();
            entries.pop_back();
            continue;
        }
        if (IsRoot(entries[j]))
            collector.MarkEntry(j);
        ++j;
    }
    const Clock::time_point mappingStart = Clock::now();

    // 3. Mapping.
    collector.CreateMapping();
    const Clock::time_point markStart = Clock::now();

    // 4. Marking.
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        if (GameManager* manager = GetGlobalManagerIfExists(slot))
            collector.Mark(manager->GetInstanceID());
    }
    ScriptingComponentHost* host = includeScriptReferences ? GetScriptingComponentHost() : nullptr;
    // May be null even with a host. That case and a missing host both take the fallback below when
    // script references were asked for.
    LivenessState* liveness = host ? host->LivenessStateCreate((int)liveCount, &MarkWrappedObject, &collector) : nullptr;
    if (liveness)
    {
        // Set before the walk and kept until marking ends, because the scans of script components
        // depend on it.
        collector.SetLivenessState(liveness);
        host->LivenessWalkFromStatics(liveness);
    }
    else if (includeScriptReferences)
    {
        // Without a walk of the managed objects, whatever has a managed wrapper may be referenced
        // from script: keep it rather than free what a script still holds.
        for (size_t j = 0; j < entries.size(); ++j)
        {
            if (entries[j].object->GetCachedScriptingObject() && !(entries[j].flags & kMarkedBit))
                collector.MarkEntry(j);
        }
    }
    collector.MarkAll();
    // Freed only after MarkAll, whose script component scans still use the state. The collector's
    // pointer is then cleared so that it does not dangle.
    if (liveness)
        host->LivenessStateFree(liveness);
    collector.SetLivenessState(nullptr);

    // 5. Marking must not load: newly loaded objects may reference unmarked ones, so nothing is
    // deleted in a run whose object count changed.
    const bool consistent = GetInstanceIDMap().size() == liveCount;
    if (!consistent)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
    const Clock::time_point deleteStart = Clock::now();

    // 6. Deletion.
    if (consistent)
    {
        // IDs are gathered first, so that every script component is notified before the first
        // object is destroyed.
        dynamic_array<int> unused(kMemTempAlloc), behaviours(kMemTempAlloc);
        for (const GarbageCollectorEntry& entry : entries)
        {
            if (entry.flags & kMarkedBit)
                continue;
            unused.push_back(entry.object->GetInstanceID());
            if (Object::IsDerivedFrom((int)(entry.flags & kClassIDMask), kMonoBehaviourClassID))
                behaviours.push_back(entry.object->GetInstanceID());
        }
        // Fetched again because host is null when script references are excluded, yet script
        // components must be notified in that case too.
        if (ScriptingComponentHost* scripting = GetScriptingComponentHost())
        {
            for (int id : behaviours)
            {
                if (Object* behaviour = FindInstanceID(id))
                    scripting->NotifyBeforeUnload(*behaviour);
            }
        }
        DestroyObjectsByInstanceIDs(unused.data(), (int)unused.size());
    }
    const Clock::time_point deleteEnd = Clock::now();

    // 7. Files.
    if (PersistentManager* manager = GetPersistentManager())
        manager->UnloadUnusedStreams();

    // 8. Report.
    const Clock::time_point end = Clock::now();
    // The reported number is the drop in registry size, not the length of the unused list: 1200
    // objects before and 1150 after give 50.
    const int remaining = (int)GetInstanceIDMap().size();
    PrintfToConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                    (int)liveCount - remaining, remaining);
    // FindLiveObjects covers collecting the entries and choosing the roots. The total also
    // includes closing files, so it can exceed the sum of the four parts.
    PrintfToConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                    Milliseconds(start, end), Milliseconds(start, mappingStart), Milliseconds(mappingStart, markStart),
                    Milliseconds(markStart, deleteStart), Milliseconds(deleteStart, deleteEnd));
}

// Does nothing when there is no scripting host.
void RegisterObjectForAssetGC(ScriptingObject* managedObject)
{
    if (ScriptingComponentHost* host = GetScriptingComponentHost())
        host->LivenessSetClassFlag(managedObject);
}
