#pragma once
// One running managed enumerator of a script component, stepped whenever the value it yielded
// says so. Every wait is a continuation held by someone else (the delayed-call manager, an
// asynchronous operation, the coroutine waited for); the record lives while anything holds it,
// and while a managed Coroutine object still points to it.

#include "Runtime/Mono/ScriptingTypes.h"

class AsyncOperation;
class WWW;
class MonoBehaviour;
class Object;
class ScriptingInvocationNoArgs;
struct ScriptingMethod;

class Coroutine
{
public:
    // True only when the call threw nothing and the enumerator answered true.
    static bool InvokeMoveNext(ScriptingInvocationNoArgs& invocation, MonoObject** exception);

    // One step of the enumerator, then whatever its yielded value asks for.
    static void Run(Coroutine* coroutine);
    // Drops one holder; the last one ends the coroutine.
    static void Release(Coroutine* coroutine);
    static void ReleaseCallback(void* coroutine) { Release(static_cast<Coroutine*>(coroutine)); }
    // The managed Coroutine object is being finalised. Main thread only: the finaliser thread
    // goes through QueueReleaseFromScript.
    static void ReleaseFromScript(Coroutine* coroutine);
    // Called from any thread; off the main thread the release waits for ProcessMainThreadReleases.
    static void QueueReleaseFromScript(Coroutine* coroutine);
    // A stop: out of the list, no behaviour any more, and the wait it holds itself let go.
    static void Cleanup(Coroutine* coroutine);
    // The continuation every waiter is given.
    static void ContinueCallback(Object* object, void* coroutine);

    // The list links; both null when not listed.
    Coroutine* m_Previous = nullptr;
    Coroutine* m_Next = nullptr;
    struct CoroutineList* m_List = nullptr;
    MonoObject* m_Enumerator = nullptr;
    unsigned m_EnumeratorHandle = 0;
    ScriptingMethod* m_StartMethod = nullptr;
    ScriptingMethod* m_MoveNext = nullptr;
    ScriptingMethod* m_Current = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    int m_RefCount = 0;
    int m_IsReferencedByScript = 0;
    bool m_Done = false;
    // The coroutine that waits for this one, and the one this one waits for.
    Coroutine* m_WaitingCoroutine = nullptr;
    Coroutine* m_WaitedForCoroutine = nullptr;
    AsyncOperation* m_AsyncOperation = nullptr;

    bool IsInList() const { return m_List != nullptr; }
    void RemoveFromList();

private:
    static void ProcessCurrent(Coroutine* coroutine);
    static void HandleYieldedValue(Coroutine* coroutine, MonoObject* value);
    static void Schedule(Coroutine* coroutine, float delay, int mode);
    static void Free(Coroutine* coroutine);
};

// The coroutines of one behaviour, in start order.
struct CoroutineList
{
    Coroutine* first = nullptr;
    Coroutine* last = nullptr;

    void Append(Coroutine* coroutine);
    void Remove(Coroutine* coroutine);
    bool IsEmpty() const { return first == nullptr; }
};

// The web request's wait, which the web-request code installs: wait(www, callback, behaviour,
// record, cleanup) calls callback(behaviour, record) once the request is done, then cleanup(record);
// waitCallback is the delayed callback of that wait, cancelled with the behaviour's coroutines.
struct CoroutineWebRequestWait
{
    void (*wait)(WWW* www, void (*callback)(Object*, void*), Object* behaviour, void* record,
                 void (*cleanup)(void*)) = nullptr;
    void (*waitCallback)(Object*, void*) = nullptr;
};
void SetCoroutineWebRequestWait(const CoroutineWebRequestWait& wait);
const CoroutineWebRequestWait& GetCoroutineWebRequestWait();

// Counts records alive (tests check that nothing leaks).
int GetLiveCoroutineCount();
void NoteCoroutineCreated();

// The managed Coroutine object for a started record (null for null); marks the record as
// referenced by script.
MonoObject* CreateManagedCoroutine(Coroutine* coroutine);
// The record a managed Coroutine object points to.
Coroutine* GetCoroutineFromManaged(MonoObject* managed);
// A coroutine when the method returns IEnumerator, else null.
Coroutine* TryStartCoroutine(MonoBehaviour& behaviour, ScriptingMethod* method, MonoObject* returned);
