// The scripting host's side of the unused-asset sweep: the liveness walk over managed objects.
#include <mono/metadata/object.h>

#include "Runtime/Mono/Liveness.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptingComponentHost.h"

LivenessState* MonoScriptingComponentHost::LivenessStateCreate(int estimatedObjects, LivenessMarkCallback callback,
                                                               void* userData)
{
    return LivenessStateCreateForInstanceIDs(estimatedObjects, callback, userData);
}

void MonoScriptingComponentHost::LivenessWalkFromStatics(LivenessState* state)
{
    ::LivenessWalkFromStatics(state);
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
