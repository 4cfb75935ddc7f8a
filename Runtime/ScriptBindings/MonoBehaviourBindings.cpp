// CorvaEngine.MonoBehaviour (delayed invokes and coroutines), CorvaEngine.Coroutine's release
// from its finaliser and CorvaEngine.ScriptableObject's native side of `new`.
#include <mono/metadata/object.h>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/DelayedInvoke.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Empty, but it must stay registered: the runtime looks up a native function for a constructor
// declared as an internal call, and construction would fail without one.
void MonoBehaviour_ctor(MonoObject*)
{
}

// Shares InvokeDelayed with InvokeRepeating and passes a repeat rate of 0, so InvokeRepeating with
// a rate of 0 behaves exactly like this call.
void MonoBehaviour_Invoke(MonoObject* self, MonoString* methodName, float time)
{
    InvokeDelayed(*ScriptingObjectToObjectOrRaise<MonoBehaviour>(self), methodName, time, 0.0f);
}

void MonoBehaviour_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate)
{
    InvokeDelayed(*ScriptingObjectToObjectOrRaise<MonoBehaviour>(self), methodName, time, repeatRate);
}

// The method name is passed on as a managed string, in the same form InvokeDelayed received it.
void MonoBehaviour_CancelInvoke(MonoObject* self, MonoString* methodName)
{
    CancelInvoke(*ScriptingObjectToObjectOrRaise<MonoBehaviour>(self), methodName);
}

void MonoBehaviour_Internal_CancelInvokeAll(MonoObject* self)
{
    CancelAllInvokes(*ScriptingObjectToObjectOrRaise<MonoBehaviour>(self));
}

// A missing native object raises the null-reference exception as every call here does; a live one
// that is no script object (only unverified code can pass one) is refused by name, not taken for
// a missing one.
MonoBehaviour* CoroutineOwnerOrRaise(MonoObject* self)
{
    Object* owner = ScriptingObjectToObjectOrRaise<Object>(self);
    // The owner was converted as a plain Object so that a wrong type can be told from a missing
    // object; this test is what makes the cast below valid.
    if (!Object::IsDerivedFrom(owner->GetClassID(), MonoBehaviour::ClassID))
        RaiseArgumentException("Coroutines can only be started from a MonoBehaviour");
    return static_cast<MonoBehaviour*>(owner);
}

MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    // The routine is checked before the owner, so a null routine raises even when the behaviour is
    // gone as well.
    RaiseNullIfNull(routine);
    MonoBehaviour* behaviour = CoroutineOwnerOrRaise(self);
    return behaviour->StartCoroutineManaged(routine);
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    // Both checks come before the name is converted, so an exception raised by them cannot leave
    // the allocated text behind. The value is not checked: null is passed through.
    RaiseNullIfNull(methodName);
    MonoBehaviour* behaviour = CoroutineOwnerOrRaise(self);
    // Mono allocates this text and the caller owns it, hence the mono_free once the coroutine has
    // been started.
    char* name = mono_string_to_utf8(methodName);
    MonoObject* coroutine = behaviour->StartCoroutineByName(name, value);
    mono_free(name);
    return coroutine;
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToObjectOrRaise<MonoBehaviour>(self);
    // The temporary string lives until the end of the full expression, so the pointer stays valid
    // throughout the call but must not be kept after it.
    behaviour->StopCoroutineByName(ScriptingStringToStd(methodName).c_str());
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self)
{
    ScriptingObjectToObjectOrRaise<MonoBehaviour>(self)->StopAllCoroutines();
}

// Runs on the collector's finaliser thread: the release waits for the main thread.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    // The native coroutine is taken from the managed object right away, and it is this pointer
    // that gets queued: the managed object is being finalised and cannot be relied on later. A
    // null object queues a null pointer.
    Coroutine::QueueReleaseFromScript(self ? GetCoroutineFromManaged(self) : nullptr);
}

// The managed instance already exists; this attaches the native side to it.
void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    CreateScriptableObjectForManagedInstance(self);
}

// One table serves three managed classes, which works because each row carries its full class
// name.
const InternalCallEntry kMonoBehaviourCalls[] = {
    {"CorvaEngine.MonoBehaviour::.ctor", (const void*)&MonoBehaviour_ctor},
    {"CorvaEngine.MonoBehaviour::Invoke", (const void*)&MonoBehaviour_Invoke},
    {"CorvaEngine.MonoBehaviour::InvokeRepeating", (const void*)&MonoBehaviour_InvokeRepeating},
    {"CorvaEngine.MonoBehaviour::CancelInvoke", (const void*)&MonoBehaviour_CancelInvoke},
    {"CorvaEngine.MonoBehaviour::Internal_CancelInvokeAll", (const void*)&MonoBehaviour_Internal_CancelInvokeAll},
    {"CorvaEngine.MonoBehaviour::StartCoroutine_Auto", (const void*)&MonoBehaviour_StartCoroutine_Auto},
    {"CorvaEngine.MonoBehaviour::StartCoroutine", (const void*)&MonoBehaviour_StartCoroutine},
    {"CorvaEngine.MonoBehaviour::StopCoroutine", (const void*)&MonoBehaviour_StopCoroutine},
    {"CorvaEngine.MonoBehaviour::StopAllCoroutines", (const void*)&MonoBehaviour_StopAllCoroutines},
    {"CorvaEngine.Coroutine::ReleaseCoroutine", (const void*)&Coroutine_ReleaseCoroutine},
    {"CorvaEngine.ScriptableObject::Internal_CreateScriptableObject",
     (const void*)&ScriptableObject_Internal_CreateScriptableObject},
};
} // namespace

void AddMonoBehaviourBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kMonoBehaviourCalls));
}
