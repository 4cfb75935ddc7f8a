// The scripting host's side of the unused-asset sweep: the liveness walk over managed objects.
#include <mono/metadata/object.h>

#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/Liveness.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptingComponentHost.h"

LivenessState* MonoScriptingComponentHost::LivenessStateCreate(int estimatedObjects, LivenessMarkCallback callback,
                                                               void* userData)
{
    return LivenessStateCreateForInstanceIDs(estimatedObjects, callback, userData);
}

// Statics, then every script component's managed instance: the sweep has no scan of its own for
// script components yet, and an instance's fields may be all that holds an asset. Walking from
// instances the sweep would not mark keeps more than needed, never less.
void MonoScriptingComponentHost::LivenessWalkFromStatics(LivenessState* state)
{
    ::LivenessWalkFromStatics(state);
    std::vector<MonoBehaviour*> behaviours;
    GetInstanceIDMap().ForEach([&behaviours](int, void* value) {
        Object* object = static_cast<Object*>(value);
        if (object->GetClassID() == MonoBehaviour::ClassID)
            behaviours.push_back(static_cast<MonoBehaviour*>(object));
    });
    for (MonoBehaviour* behaviour : behaviours)
        LivenessWalkFromObject(state, *behaviour);
}

// The script component's managed instance; its coroutines' enumerators are reached from there
// only where the instance holds them.
void MonoScriptingComponentHost::LivenessWalkFromObject(LivenessState* state, Object& behaviour)
{
    if (MonoObject* instance = static_cast<MonoBehaviour&>(behaviour).GetInstance())
        ::LivenessWalkFromObject(instance, state);
}

void MonoScriptingComponentHost::LivenessStateFree(LivenessState* state)
{
    ::LivenessStateFree(state);
}

void MonoScriptingComponentHost::LivenessSetClassFlag(ScriptingObject* managedObject)
{
    if (managedObject)
        ::LivenessSetClassFlag(mono_object_get_class((MonoObject*)managedObject));
}
