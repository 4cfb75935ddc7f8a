#pragma once
// The live objects by instance ID, the object-registry lock, runtime instance IDs, event
// callbacks and the final destruction step.

#include <cstddef>
#include <vector>

class Object;
class DenseHashMapInt;

// Event kinds handed to event callbacks.
enum ObjectEventKind
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventDestroyed = 2,
    kObjectEventAnimatorClearBindings = 3,
};

typedef void (*ObjectEventCallback)(void* userData, Object* object, int eventKind);

void LockObjectRegistry();
void UnlockObjectRegistry();

// Map lookup only: no lock, no loading.
inline Object* FindInstanceID(int instanceID);
// The engine's lookup of an instance ID: none for 0 (nothing else is looked at); else the live
// object in the map, or, when the map holds none or does not exist yet, the object loaded from
// its file (LoadObjectByInstanceID). The camera, light and render code use this one too.
Object* ResolveInstanceID(int instanceID);
Object* FindInstanceIDLocked(int instanceID);
// Main thread: lookup, else load; other threads: lookup under the lock, else load and integrate.
Object* InstanceIDToObjectThreadSafe(int instanceID);
bool IsObjectAvailable(int instanceID);
void FilterOutLoadedInstanceIDs(int* instanceIDs, int count);
// Null for IDs <= 0 without asking the persistent manager.
Object* LoadObjectByInstanceID(int instanceID);
// Counts (and, with an output, collects) the live objects of classID or derived; sortFlag 1 sorts by ID.
int FindAllDerivedObjects(int classID, std::vector<Object*>* out, int sortFlag);
int FindAllDerivedObjectIDs(int classID, std::vector<int>* out, int sortFlag);

// The caller holds the lock.
void RegisterInstanceID(Object& object);
void RegisterInstanceIDLocked(Object& object);
void SetClassIDAndRegister(Object& object);
void AssignRuntimeInstanceID(Object& object);
// With the lock held by the caller.
void AssignRuntimeInstanceIDRegistryLocked(Object& object);
void EnsureRuntimeInstanceIDRange();
// Writes instance ID and class ID bits without registering (objects kept out of the map).
void SetInstanceIDAndClassID(Object& object, int instanceID);

void UnregisterInstanceID(Object& object);
void DestroySingleObject(Object* object);
void DestroyObjectMemory(Object* object);

void AddEventCallback(Object& object, ObjectEventCallback callback, void* userData);
void RemoveEventCallback(Object& object, ObjectEventCallback callback, void* userData);
bool HasEventCallback(Object& object, ObjectEventCallback callback, void* userData);
void InvokeEventCallbacks(Object& object, int eventKind);

unsigned char GetDisallowImmediateDestroy();
void SetDisallowImmediateDestroy(unsigned char value);

// Rooms the instance-ID map for this many more objects than it holds, so that registering a
// loaded batch never grows it mid-way; main thread only (its readers there take no lock).
void ReserveInstanceIDs(size_t moreObjects);
// The instance-ID map itself (for tests and the registry's own users).
DenseHashMapInt& GetInstanceIDMap();
extern DenseHashMapInt* g_InstanceIDMap;
// Creates and frees the map and the event pool (the static initialisation list runs them).
void StaticInitializeObjectRegistry();
void StaticDestroyObjectRegistry();

#include "Runtime/Core/Objects/DenseHashMapInt.h"

inline Object* FindInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return static_cast<Object*>(GetInstanceIDMap().Find(instanceID));
}
