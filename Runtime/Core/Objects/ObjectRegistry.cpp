/*
 * Keeps live objects findable by instance ID, hands out runtime IDs and runs the last steps of an
 * object's life. An ID is written into the object before the object is mapped, because the map key
 * is read back from it. Lookups try the map first, and some fall back to the installed persistent
 * source for positive IDs. Destruction runs event callbacks, removes the map entry, then destroys
 * and frees the object. The map and runtime counter are shared state: some functions take the
 * registry lock, others such as RegisterInstanceID leave that to the caller.
 */
#include "Runtime/Core/Objects/ObjectRegistry.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/DenseHashMapInt.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PersistentObjectSource.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

// One registered callback in an object's singly linked list, newest first. The pair of callback
// and userData identifies it, and nothing stops the same pair from being added twice.
struct EventCallbackNode
{
    void* userData;
    EventCallbackNode* next;
    ObjectEventCallback callback;
};

EventCallbackNode*& EventCallbackList(Object& object);
void ClearInstanceID(Object& object);

DenseHashMapInt* g_InstanceIDMap = nullptr;

namespace
{
constexpr size_t kInstanceIDMapBucketHint = 131072;
constexpr int kInitialRuntimeCounter = -10;
constexpr int kReservedRuntimeCounter = -10000;

// The last runtime ID handed out. It is lowered before use, so the first object gets -12, and it
// is changed only with the registry lock held.
int g_RuntimeCounter = kInitialRuntimeCounter;
// Event-callback nodes: fixed-size blocks, so registering a callback costs no heap allocation.
MemoryPool* g_EventPool = nullptr;
constexpr int kEventPoolBubbleSize = 4096;

MemoryPool& EventPool()
{
    if (!g_EventPool)
        g_EventPool = new MemoryPool(false, "EventManager", (int)sizeof(EventCallbackNode), kEventPoolBubbleSize);
    return *g_EventPool;
}
unsigned char g_DisallowImmediateDestroy = 0;
PersistentObjectSource* g_PersistentSource = nullptr;

Mutex& RegistryLock()
{
    // Made on first use, so it exists before any static constructor can need it.
    static Mutex lock;
    return lock;
}

DenseHashMapInt& Map()
{
    // Static constructors may register objects before the initialisation list has run, so the map
    // is also made on demand.
    if (!g_InstanceIDMap)
        StaticInitializeObjectRegistry();
    return *g_InstanceIDMap;
}

CORVA_REGISTER_STATIC_INIT(StaticInitializeObjectRegistry, StaticDestroyObjectRegistry, 1);
} // namespace

void SetPersistentObjectSource(PersistentObjectSource* source)
{
    g_PersistentSource = source;
}

PersistentObjectSource* GetPersistentObjectSource()
{
    return g_PersistentSource;
}

void StaticInitializeObjectRegistry()
{
    // The null check lets first use and the initialisation list both call this without replacing a
    // filled map.
    if (!g_InstanceIDMap)
        g_InstanceIDMap = new DenseHashMapInt(kInstanceIDMapBucketHint, -1, -2);
}

void StaticDestroyObjectRegistry()
{
    delete g_InstanceIDMap;
    g_InstanceIDMap = nullptr;
    delete g_EventPool;
    g_EventPool = nullptr;
}

void ReserveInstanceIDs(size_t moreObjects)
{
    LockObjectRegistry();
    // Reserve takes a total, not an increment: with 100 objects mapped and 50 to come it is asked
    // for 150.
    Map().Reserve(Map().size() + moreObjects);
    UnlockObjectRegistry();
}

DenseHashMapInt& GetInstanceIDMap()
{
    if (!g_InstanceIDMap)
        StaticInitializeObjectRegistry();
    return *g_InstanceIDMap;
}

void LockObjectRegistry()
{
    RegistryLock().Lock();
}

void UnlockObjectRegistry()
{
    RegistryLock().Unlock();
}

Object* FindInstanceIDLocked(int instanceID)
{
    LockObjectRegistry();
    Object* object = FindInstanceID(instanceID);
    UnlockObjectRegistry();
    return object;
}

Object* ResolveInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // Tests the pointer directly instead of calling Map(), so a lookup never creates the map.
    if (g_InstanceIDMap)
    {
        if (Object* object = static_cast<Object*>(g_InstanceIDMap->Find(instanceID)))
            return object;
    }
    return LoadObjectByInstanceID(instanceID);
}

Object* LoadObjectByInstanceID(int instanceID)
{
    if (instanceID <= 0 || !g_PersistentSource)
        return nullptr;
    return g_PersistentSource->LoadObject(instanceID);
}

Object* InstanceIDToObjectThreadSafe(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Thread::CurrentThreadIsMainThread())
    {
        Object* object = FindInstanceID(instanceID);
        return object ? object : LoadObjectByInstanceID(instanceID);
    }
    // The lock is released again before any loading starts, so LoadAndIntegrate is not entered
    // with the lock taken here.
    if (Object* object = FindInstanceIDLocked(instanceID))
        return object;
    if (instanceID <= 0 || !g_PersistentSource)
        return nullptr;
    return g_PersistentSource->LoadAndIntegrate(instanceID);
}

bool IsObjectAvailable(int instanceID)
{
    if (FindInstanceID(instanceID))
        return true;
    return instanceID > 0 && g_PersistentSource && g_PersistentSource->IsInstanceIDAvailable(instanceID);
}

void FilterOutLoadedInstanceIDs(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Zeroes entries in place and keeps the array's length and order: with only 12 live, {12,
        // 34, 0} becomes {0, 34, 0}.
        if (instanceIDs[i] != 0 && Map().Contains(instanceIDs[i]))
            instanceIDs[i] = 0;
    }
}

namespace
{
// Shared body of the two searches; select turns a matching object into the stored value, a pointer
// or an ID. A null out only counts.
template <class Output>
int CollectDerived(int classID, std::vector<Output>* out, int sortFlag, Output (*select)(Object*))
{
    int count = 0;
    const size_t before = out ? out->size() : 0;
    Map().ForEach([&](int32_t, void* value) {
        Object* object = static_cast<Object*>(value);
        if (object && Object::IsDerivedFrom(object->GetClassID(), classID))
        {
            ++count;
            if (out)
                out->push_back(select(object));
        }
    });
    // Sorts only what this call appended: if out already held 3 entries, sorting starts at index
    // 3. IDs compare as signed numbers, so -14 comes before -12, and both before 8.
    if (out && sortFlag == 1 && count > 0)
        std::sort(out->begin() + (ptrdiff_t)before, out->end(), [](const Output& a, const Output& b) {
            auto id = [](const auto& value) {
                if constexpr (std::is_pointer_v<std::decay_t<decltype(value)>>)
                    return value->GetInstanceID();
                else
                    return value;
            };
            return id(a) < id(b);
        });
    return count;
}
} // namespace

int FindAllDerivedObjects(int classID, std::vector<Object*>* out, int sortFlag)
{
    return CollectDerived<Object*>(classID, out, sortFlag, [](Object* object) { return object; });
}

int FindAllDerivedObjectIDs(int classID, std::vector<int>* out, int sortFlag)
{
    return CollectDerived<int>(classID, out, sortFlag, [](Object* object) { return object->GetInstanceID(); });
}

void RegisterInstanceID(Object& object)
{
    Map().Insert(object.GetInstanceID(), &object);
}

void RegisterInstanceIDLocked(Object& object)
{
    LockObjectRegistry();
    RegisterInstanceID(object);
    UnlockObjectRegistry();
}

void SetClassIDAndRegister(Object& object)
{
    SetInstanceIDAndClassID(object, object.GetInstanceID());
    RegisterInstanceID(object);
}

void AssignRuntimeInstanceIDRegistryLocked(Object& object)
{
    // Steps of two from an even start keep every runtime ID even. CachedObjectRef needs that,
    // since it uses bit 0 as its unresolved mark and masks it off when reading the ID.
    g_RuntimeCounter -= 2;
    SetInstanceIDAndClassID(object, g_RuntimeCounter);
    RegisterInstanceID(object);
}

void AssignRuntimeInstanceID(Object& object)
{
    LockObjectRegistry();
    AssignRuntimeInstanceIDRegistryLocked(object);
    UnlockObjectRegistry();
}

void EnsureRuntimeInstanceIDRange()
{
    LockObjectRegistry();
    // Only ever lowers the counter: from -10 it drops to -10000 and the next ID is -10002, while a
    // counter already at -12000 stays, so no ID is handed out twice.
    if (g_RuntimeCounter > kReservedRuntimeCounter)
        g_RuntimeCounter = kReservedRuntimeCounter;
    UnlockObjectRegistry();
}

void AddEventCallback(Object& object, ObjectEventCallback callback, void* userData)
{
    EventCallbackNode*& head = EventCallbackList(object);
    // The new node takes the old head as its next before it becomes the head itself.
    head = new (EventPool().Allocate()) EventCallbackNode{userData, head, callback};
}

void RemoveEventCallback(Object& object, ObjectEventCallback callback, void* userData)
{
    // Walks the links rather than the nodes, so removing the head needs no special case. Only the
    // first match goes, which is the newest of any duplicates.
    for (EventCallbackNode** link = &EventCallbackList(object); *link; link = &(*link)->next)
    {
        EventCallbackNode* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            EventPool().Deallocate(node);
            return;
        }
    }
}

bool HasEventCallback(Object& object, ObjectEventCallback callback, void* userData)
{
    for (EventCallbackNode* node = EventCallbackList(object); node; node = node->next)
    {
        if (node->callback == callback && node->userData == userData)
            return true;
    }
    return false;
}

void InvokeEventCallbacks(Object& object, int eventKind)
{
    // A callback added during the walk goes in at the head, behind the current position, and is
    // not called in this round.
    EventCallbackNode* node = EventCallbackList(object);
    while (node)
    {
        // Read the next node first: the callback may remove its own node.
        EventCallbackNode* next = node->next;
        node->callback(node->userData, &object, eventKind);
        node = next;
    }
}

void UnregisterInstanceID(Object& object)
{
    EventCallbackNode*& head = EventCallbackList(object);
    if (head)
    {
        // Callbacks run while the object is still mapped and has its ID, so they can still look it
        // up.
        InvokeEventCallbacks(object, kObjectEventDestroyed);
        // The head is a reference into the object's list, so this loop sees nodes that callbacks
        // removed or added; added ones are freed without being called.
        while (head)
        {
            EventCallbackNode* next = head->next;
            EventPool().Deallocate(head);
            head = next;
        }
    }
    // Erase needs the ID as its key, so it must come before ClearInstanceID.
    Map().Erase(object.GetInstanceID());
    ClearInstanceID(object);
}

void DestroyObjectMemory(Object* object)
{
    if (!object)
        return;
    // The label is read first because the object cannot be asked once its destructor has run.
    const int label = object->GetMemoryLabel();
    object->~Object();
    FreeObjectMemory(object, label);
}

void DestroySingleObject(Object* object)
{
    if (!object)
        return;
    if (object->IsPersistent())
    {
        // The source is told while the object still has its instance ID, which
        // UnregisterInstanceID clears below.
        if (g_PersistentSource)
            g_PersistentSource->MakeObjectUnpersistent(object->GetInstanceID());
        object->SetIsPersistent(false);
    }
    // The lock is held from unmapping until the memory is freed, so a lookup under the lock cannot
    // return a half-destroyed object. Destroy callbacks and the destructor therefore run with it
    // held.
    LockObjectRegistry();
    UnregisterInstanceID(*object);
    DestroyObjectMemory(object);
    UnlockObjectRegistry();
}

unsigned char GetDisallowImmediateDestroy()
{
    return g_DisallowImmediateDestroy;
}

void SetDisallowImmediateDestroy(unsigned char value)
{
    // Only stored here; DestroySingleObject does not consult it.
    g_DisallowImmediateDestroy = value;
}
