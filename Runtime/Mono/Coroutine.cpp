/*
 * Steps managed enumerators and arranges when each continues. Run calls the enumerator's
 * move-next, ProcessCurrent reads what it yielded, and HandleYieldedValue registers a continuation
 * that leads back to Run through ContinueCallback. Each pending wait owns one reference on the
 * record. A record is deleted when its count is zero and no managed object refers to it, whichever
 * comes last. The counts and links are not locked, so they belong to the main thread; other
 * threads go through QueueReleaseFromScript.
 */
#include "Runtime/Mono/Coroutine.h"

#include "Runtime/Mono/MainThreadReleaseQueue.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <atomic>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
constexpr MemoryLabel kCoroutineLabel = kMemMono;
// Delayed-call modes: the update passes from the next frame on, the fixed-step pass, the
// end-of-frame pass.
constexpr int kNextFrameUpdate = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;
constexpr int kFixedStep = DelayedCallManager::kRunFixedFrameRate;
constexpr int kEndOfFrame = DelayedCallManager::kEndOfFrame;

// Atomic, so the count can be read or changed from any thread. NoteCoroutineCreated adds one and
// Free takes one away, so each new record must be noted exactly once.
std::atomic<int> g_LiveCoroutines{0};

// Installed by the web-request code; empty without it.
CoroutineWebRequestWait g_WebRequestWait;

void LogPlain(const std::string& message, int context)
{
    LogEngineMessage(message, 0, "Runtime/Mono/Coroutine", 0, kLogModeLog, context, 0);
}

void LogError(const std::string& message, int context)
{
    LogEngineMessage(message, 0, "Runtime/Mono/Coroutine", 0, kLogModeError, context, 0);
}

// Gives 0 once Cleanup has detached the behaviour, so log messages and invocations then carry no
// context object.
int BehaviourID(const Coroutine* coroutine)
{
    return coroutine->m_Behaviour ? coroutine->m_Behaviour->GetInstanceID() : 0;
}

// A fresh iterator yields the first field the class declares. Callers rely on that being the delay
// or the native pointer, so a managed field added ahead of it would be read instead.
MonoClassField* FirstField(MonoClass* klass)
{
    void* iterator = nullptr;
    return klass ? mono_class_get_fields(klass, &iterator) : nullptr;
}
} // namespace

void SetCoroutineWebRequestWait(const CoroutineWebRequestWait& wait)
{
    g_WebRequestWait = wait;
}

const CoroutineWebRequestWait& GetCoroutineWebRequestWait()
{
    return g_WebRequestWait;
}

int GetLiveCoroutineCount()
{
    return g_LiveCoroutines.load();
}

void NoteCoroutineCreated()
{
    g_LiveCoroutines.fetch_add(1);
}

// The coroutine must not be in a list already, because its old links are overwritten without being
// unhooked.
void CoroutineList::Append(Coroutine* coroutine)
{
    coroutine->m_Previous = last;
    coroutine->m_Next = nullptr;
    if (last)
        last->m_Next = coroutine;
    else
        first = coroutine;
    last = coroutine;
    coroutine->m_List = this;
}

// The coroutine must be in this list. Removing the sole element sets both first and last to null.
void CoroutineList::Remove(Coroutine* coroutine)
{
    if (coroutine->m_Previous)
        coroutine->m_Previous->m_Next = coroutine->m_Next;
    else
        first = coroutine->m_Next;
    if (coroutine->m_Next)
        coroutine->m_Next->m_Previous = coroutine->m_Previous;
    else
        last = coroutine->m_Previous;
    coroutine->m_Previous = nullptr;
    coroutine->m_Next = nullptr;
    // A null list marks the coroutine as unlinked, which lets RemoveFromList be called again
    // without effect.
    coroutine->m_List = nullptr;
}

void Coroutine::RemoveFromList()
{
    if (m_List)
        m_List->Remove(this);
}

// False means either finished or failed, so callers must look at the exception before trusting the
// result.
bool Coroutine::InvokeMoveNext(ScriptingInvocationNoArgs& invocation, MonoObject** exception)
{
    MonoObject* result = invocation.InvokeWithException(exception);
    if (*exception)
        return false;
    return ScriptingInvokeResultIsTrue(invocation.method, result);
}

void Coroutine::Free(Coroutine* coroutine)
{
    DeleteObjectWithLabel(coroutine, kCoroutineLabel);
    g_LiveCoroutines.fetch_sub(1);
}

void Coroutine::Run(Coroutine* coroutine)
{
    // The step runs script code that may stop this very coroutine. This extra reference keeps the
    // record alive until the step returns.
    ++coroutine->m_RefCount;
    ScriptingInvocation moveNext(coroutine->m_MoveNext);
    moveNext.object = coroutine->m_Enumerator;
    moveNext.contextInstanceID = BehaviourID(coroutine);
    MonoObject* exception = nullptr;
    const bool keepGoing = InvokeMoveNext(moveNext, &exception);

    // Read before Release, which may delete the record. With one pending reference the count is 2
    // here and 1 afterwards; if the step dropped that reference it is 1 here, and the record must
    // not be touched again.
    const int countBefore = coroutine->m_RefCount;
    Release(coroutine);
    // Stopped during the step with nobody else holding it: it is gone.
    if (countBefore == 1)
        return;
    // After an exception nothing is scheduled. A coroutine waiting for this one is let go when the
    // last reference here is released.
    if (exception)
        return;
    if (keepGoing)
    {
        // Cleanup clears the behaviour, so a coroutine stopped during its step schedules nothing
        // more.
        if (coroutine->m_Behaviour)
            ProcessCurrent(coroutine);
        return;
    }
    if (Coroutine* waiting = coroutine->m_WaitingCoroutine)
    {
        // Both links are cleared before the waiter runs, because its step may yield another
        // coroutine and set a new link that a later clear would wipe out.
        waiting->m_WaitedForCoroutine = nullptr;
        coroutine->m_WaitingCoroutine = nullptr;
        // The waiter continues at once, within this call, and not in the next frame. The reference
        // its wait held is dropped afterwards, so the record lasts through the step.
        if (waiting->m_Behaviour)
            Run(waiting);
        Release(waiting);
    }
}

void Coroutine::ProcessCurrent(Coroutine* coroutine)
{
    ScriptingInvocation current(coroutine->m_Current);
    current.object = coroutine->m_Enumerator;
    current.contextInstanceID = BehaviourID(coroutine);
    MonoObject* exception = nullptr;
    MonoObject* value = current.InvokeWithException(&exception);
    if (exception)
        return;
    if (value)
    {
        HandleYieldedValue(coroutine, value);
        return;
    }
    // A null yield waits for the next frame. The new reference belongs to the delayed call.
    ++coroutine->m_RefCount;
    Schedule(coroutine, 0.0f, kNextFrameUpdate);
}

// Takes no reference itself, so callers add one first. The behaviour travels as an instance ID,
// and ContinueCallback compares the object it gets back with m_Behaviour.
void Coroutine::Schedule(Coroutine* coroutine, float delay, int mode)
{
    GetDelayedCallManager().CallDelayed(&ContinueCallback, PPtr<Object>(BehaviourID(coroutine)), delay, coroutine,
                                        0.0f, &ReleaseCallback, mode);
}

// Picks the wait from the yielded object's class. A branch that waits takes one reference and
// registers one continuation; a type not recognised here waits for the next frame.
void Coroutine::HandleYieldedValue(Coroutine* coroutine, MonoObject* value)
{
    const CommonScriptingClasses& common = GetScriptingManager()->GetCommonClasses();
    MonoClass* klass = mono_object_get_class(value);
    const int context = BehaviourID(coroutine);
    if (ScriptingClassIsSubclassOf(klass, common.waitForSeconds))
    {
        float seconds = 0.0f;
        mono_field_get_value(value, FirstField(common.waitForSeconds), &seconds);
        ++coroutine->m_RefCount;
        // The next-frame flag applies along with the delay, so even a wait of 0 seconds doesn't
        // continue within the current pass.
        Schedule(coroutine, seconds, kNextFrameUpdate);
        return;
    }
    if (ScriptingClassIsSubclassOf(klass, common.waitForFixedUpdate))
    {
        ++coroutine->m_RefCount;
        Schedule(coroutine, 0.0f, kFixedStep);
        return;
    }
    if (ScriptingClassIsSubclassOf(klass, common.waitForEndOfFrame))
    {
        ++coroutine->m_RefCount;
        Schedule(coroutine, 0.0f, kEndOfFrame);
        return;
    }
    if (ScriptingClassIsSubclassOf(klass, common.coroutine))
    {
        Coroutine* other = GetCoroutineFromManaged(value);
        if (!other || other->m_Done)
        {
            // Nothing is left to wait for, so the next step runs immediately, nested inside this
            // one. No reference is added because Run takes its own.
            ContinueCallback(coroutine->m_Behaviour, coroutine);
            return;
        }
        // There is room for one waiter. A second one is logged and gets no continuation, so it
        // doesn't resume.
        if (other->m_WaitingCoroutine)
        {
            LogPlain("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait "
                     "for another coroutine!",
                     context);
            return;
        }
        // This reference belongs to the link between the two records. Run, Release or Cleanup
        // gives it back when the link is broken.
        ++coroutine->m_RefCount;
        other->m_WaitingCoroutine = coroutine;
        coroutine->m_WaitedForCoroutine = other;
        return;
    }
    if (common.www && ScriptingClassIsSubclassOf(klass, common.www))
    {
        // Without a native request, or without the web-request code, there is nothing to wait for:
        // the coroutine ends.
        WWW* request = nullptr;
        mono_field_get_value(value, FirstField(common.www), &request);
        if (!request || !g_WebRequestWait.wait)
            return;
        ++coroutine->m_RefCount;
        g_WebRequestWait.wait(request, &ContinueCallback, coroutine->m_Behaviour, coroutine, &ReleaseCallback);
        return;
    }
    if (common.asyncOperation && ScriptingClassIsSubclassOf(klass, common.asyncOperation))
    {
        AsyncOperation* operation = nullptr;
        mono_field_get_value(value, FirstField(common.asyncOperation), &operation);
        if (operation)
        {
            // Taken once for all three outcomes below: already done, completion callback free, or
            // callback already in use. Each of them registers exactly one continuation.
            ++coroutine->m_RefCount;
            if (operation->IsDone())
            {
                Schedule(coroutine, 0.0f, kNextFrameUpdate);
                return;
            }
            if (!operation->HasCompletionCallback())
            {
                operation->SetCompletionCallback(&ContinueCallback, coroutine->m_Behaviour, coroutine,
                                                 &ReleaseCallback);
                coroutine->m_AsyncOperation = operation;
                // Keeps the operation alive until Release has removed the callback from it.
                operation->Retain();
                return;
            }
            LogError("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                     "operation can only be yielded once.",
                     context);
            Schedule(coroutine, 0.0f, kNextFrameUpdate);
            return;
        }
    }
    // Also reached by an asynchronous operation whose native pointer is null.
    ++coroutine->m_RefCount;
    Schedule(coroutine, 0.0f, kNextFrameUpdate);
}

void Coroutine::ContinueCallback(Object* object, void* record)
{
    // Releases queued by other threads are handled first. They can't delete this record, since the
    // pending continuation still holds a reference.
    ProcessMainThreadReleases();
    Coroutine* coroutine = static_cast<Coroutine*>(record);
    if (object && object == coroutine->m_Behaviour)
        Run(coroutine);
    else
        LogError("Coroutine continue failure", 0);
}

// The last reference ends the coroutine: it breaks the links in both directions, leaves the list,
// and drops the operation and the enumerator. The record itself goes too, unless a managed object
// still points to it.
void Coroutine::Release(Coroutine* coroutine)
{
    if (--coroutine->m_RefCount > 0)
        return;
    // A record kept for its managed object stays readable, and this flag tells a coroutine that
    // yields it later not to wait.
    coroutine->m_Done = true;
    if (Coroutine* waiting = coroutine->m_WaitingCoroutine)
    {
        // Unlinked before the waiter is released, because its own Release would otherwise reach
        // back into this record. The waiter is let go without being resumed.
        coroutine->m_WaitingCoroutine = nullptr;
        waiting->m_WaitedForCoroutine = nullptr;
        Release(waiting);
    }
    if (Coroutine* waitedFor = coroutine->m_WaitedForCoroutine)
    {
        // Just the links are cleared. The reference that went with them was on this record, whose
        // count is already zero.
        waitedFor->m_WaitingCoroutine = nullptr;
        coroutine->m_WaitedForCoroutine = nullptr;
    }
    coroutine->RemoveFromList();
    if (AsyncOperation* operation = coroutine->m_AsyncOperation)
    {
        coroutine->m_AsyncOperation = nullptr;
        // The operation may outlive this coroutine, so its callback must be removed before the
        // record can go away.
        operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    ScriptingGCHandleFree(coroutine->m_EnumeratorHandle);
    coroutine->m_EnumeratorHandle = 0;
    coroutine->m_Enumerator = nullptr;
    // The managed object still holds the address, so deletion is left to ReleaseFromScript.
    if (coroutine->m_IsReferencedByScript)
        return;
    Free(coroutine);
}

// Gives up the managed object's hold. With references left it merely clears the flag and the last
// Release deletes the record; with none left it deletes the record here.
void Coroutine::ReleaseFromScript(Coroutine* coroutine)
{
    if (!coroutine || !coroutine->m_IsReferencedByScript)
        return;
    if (coroutine->m_RefCount > 0)
    {
        coroutine->m_IsReferencedByScript = 0;
        return;
    }
    if (coroutine->IsInList())
    {
        LogError("coroutine->IsInList()", 0);
        // The final Release normally unlinks the record. Unlinking it here as well keeps the list
        // from pointing at deleted memory.
        coroutine->RemoveFromList();
    }
    Free(coroutine);
}

void Coroutine::QueueReleaseFromScript(Coroutine* coroutine)
{
    if (!coroutine)
        return;
    // The record's links and counts belong to the main thread.
    ReleaseOnMainThread([](void* record) { ReleaseFromScript(static_cast<Coroutine*>(record)); }, coroutine);
}

// Detaches a coroutine from its behaviour so that it takes no further step. The reference of a
// coroutine link or an operation wait is dropped here. Delayed calls and web requests keep theirs,
// to be given back through ReleaseCallback.
void Coroutine::Cleanup(Coroutine* coroutine)
{
    coroutine->RemoveFromList();
    coroutine->m_Behaviour = nullptr;
    if (Coroutine* waitedFor = coroutine->m_WaitedForCoroutine)
    {
        waitedFor->m_WaitingCoroutine = nullptr;
        coroutine->m_WaitedForCoroutine = nullptr;
        // Release may delete the record, so nothing may use it after this call.
        Release(coroutine);
    }
    else if (coroutine->m_AsyncOperation)
    {
        Release(coroutine);
    }
}

// Marks the record as referenced once the managed object exists, so a failed allocation leaves it
// governed by its count alone. The mark is a flag, not a count, so a record can have just one
// managed object.
MonoObject* CreateManagedCoroutine(Coroutine* coroutine)
{
    if (!coroutine)
        return nullptr;
    MonoClass* klass = GetScriptingManager()->GetCommonClasses().coroutine;
    MonoObject* managed = ScriptingObjectNew(klass);
    if (!managed)
        return nullptr;
    coroutine->m_IsReferencedByScript = 1;
    // The runtime takes the address of the value to store, hence the address of the pointer
    // variable.
    mono_field_set_value(managed, FirstField(klass), &coroutine);
    return managed;
}

Coroutine* GetCoroutineFromManaged(MonoObject* managed)
{
    if (!managed)
        return nullptr;
    Coroutine* coroutine = nullptr;
    mono_field_get_value(managed, FirstField(mono_object_get_class(managed)), &coroutine);
    return coroutine;
}
