#pragma once
// The liveness walk: which managed objects the roots reach (script instances, coroutine
// enumerators) and the static fields of the engine and script assemblies reach, reported in
// batches to the caller. It runs on the main thread over the runtime's reflection; the visited
// set and the flagged classes are the engine's own. Every object found is held by a pinned
// collector handle for the life of the state, so that the addresses reported and kept stay valid
// while other attached threads (the finaliser thread among them) collect during a walk.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Mono/ScriptingTypes.h"

struct LivenessState;

constexpr int kLivenessBatchSize = 64;

// values: each object's address, OR 1 when its class is flagged; at most 64 per call.
typedef void (*LivenessReportCallback)(const uintptr_t* values, int count, void* userData);

// filter: objects of this class or a class derived from it are reported; null reports every object.
LivenessState* LivenessStateCreate(MonoClass* filter, int estimatedObjects, LivenessReportCallback callback,
                                   void* userData);
void LivenessWalkFromStatics(LivenessState* state);
// Walks from the root and reports what this walk found (an object found before is not again).
void LivenessWalkFromObject(MonoObject* root, LivenessState* state);
// Drops every handle and frees the state.
void LivenessStateFree(LivenessState* state);
// Objects of this class are reported with bit 0 set.
void LivenessSetClassFlag(MonoClass* klass);
bool LivenessClassIsFlagged(MonoClass* klass);

// The unused-asset sweep's walk: the engine's Object class as the filter, and each reported
// object's instance ID handed to the callback. Null before the engine assembly is loaded.
LivenessState* LivenessStateCreateForInstanceIDs(int estimatedObjects, LivenessMarkCallback callback, void* userData);

// Watches the runtime's registration of static-field storage; before the runtime starts.
void InstallLivenessStaticRootTracking();

// Type attributes of a class: interface (0x20) or a generic type or method parameter; abstract (0x80).
bool ScriptingClassIsInterfaceOrGenericParameter(MonoClass* klass);
bool ScriptingClassIsAbstract(MonoClass* klass);
