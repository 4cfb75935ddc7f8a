// Starting and stopping a script component's coroutines.
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
void LogCoroutineMessage(const std::string& message, int modeFlags, int context)
{
    LogEngineMessage(message, 0, "Runtime/Mono/MonoBehaviour", 0, modeFlags, context, 0);
}

// Has the untyped shape that CancelCallDelayed takes for its match function, so record must be a
// Coroutine and name a C string. A start method without a name matches nothing.
bool StartMethodHasName(void* record, void* name)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(record);
    const char* startName = ScriptingMethodGetName(coroutine->m_StartMethod);
    return startName && std::strcmp(startName, static_cast<const char*>(name)) == 0;
}
} // namespace

// Looks up MoveNext and Current for the enumerator once and keeps them in the record for the later
// steps. The first step runs before this returns, so script code is executed inside the call, and
// the coroutine may be over by the time the caller gets its result.
Coroutine* MonoBehaviour::CreateCoroutine(MonoObject* enumerator, ScriptingMethod* startMethod)
{
    ProcessMainThreadReleases();
    ScriptingManager* manager = GetScriptingManager();
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    ScriptingMethodRegistry& registry = manager->GetMethodRegistry();
    ScriptingMethod* moveNext = GetVirtualScriptingMethod(enumerator, common.iEnumeratorMoveNext, registry);
    ScriptingMethod* current = GetVirtualScriptingMethod(enumerator, common.iEnumeratorGetCurrent, registry);
    if (!moveNext || !current)
    {
        if (startMethod)
            LogCoroutineMessage(FormatString("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(startMethod)),
                                kLogModeLog, GetInstanceID());
        else
            LogCoroutineMessage("Coroutine couldn't be started!", kLogModeLog, GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = NewObjectWithLabel<Coroutine>(kMemMono);
    coroutine->m_Enumerator = enumerator;
    // The handle keeps the garbage collector from freeing the enumerator, because the pointer in
    // this native record alone would not.
    coroutine->m_EnumeratorHandle = ScriptingGCHandleNew(enumerator);
    coroutine->m_StartMethod = startMethod;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = this;
    // This reference belongs to the present call. It keeps the record alive through Run even if
    // the coroutine ends there, and is given back right after.
    coroutine->m_RefCount = 1;
    NoteCoroutineCreated();
    // The record joins the list before its first step, so that a script which stops its coroutines
    // during that step finds this one too.
    m_Coroutines.Append(coroutine);

    Coroutine::Run(coroutine);
    // The count has to be read before Release, which may free the record. 1 means that only this
    // call's reference was left; 2 means that something else holds the coroutine for a later step.
    const int count = coroutine->m_RefCount;
    Coroutine::Release(coroutine);
    // Nothing else holds it: it ended or failed in its first step.
    return count < 2 ? nullptr : coroutine;
}

// The declared return type decides, not the type of the returned object: a method declared to
// return object starts nothing, even if it hands back an enumerator.
Coroutine* TryStartCoroutine(MonoBehaviour& behaviour, ScriptingMethod* method, MonoObject* returned)
{
    MonoClass* enumeratorClass = GetScriptingManager()->GetCommonClasses().iEnumerator;
    if (!returned || !enumeratorClass || ScriptingMethodGetReturnClass(method) != enumeratorClass)
        return nullptr;
    return behaviour.CreateCoroutine(returned, method);
}

MonoObject* MonoBehaviour::StartCoroutineManaged(MonoObject* enumerator)
{
    if (!IsGameObjectActive())
    {
        LogCoroutineMessage(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()),
            kLogModeError, GetInstanceID());
        return nullptr;
    }
    // No start method is known for a bare enumerator, so a failure in CreateCoroutine is logged
    // without a name.
    return CreateManagedCoroutine(CreateCoroutine(enumerator, nullptr));
}

MonoObject* MonoBehaviour::StartCoroutineByName(const char* name, MonoObject* argument)
{
    if (!IsGameObjectActive())
    {
        LogCoroutineMessage(
            FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                         GetName()),
            kLogModeError, GetInstanceID());
        return nullptr;
    }
    ScriptingMethod* method = FindScriptMethod(name);
    if (!method)
    {
        LogCoroutineMessage(FormatString("Coroutine '%s' couldn't be started!", name), kLogModeError, GetInstanceID());
        return nullptr;
    }
    // The method is called whether or not it is a coroutine; one with another return type runs to
    // its end and only yields no coroutine.
    return CreateManagedCoroutine(CallMethodAndStartCoroutine(method, argument));
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    if (!name)
        return;
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(GetInstanceID()), &Coroutine::ContinueCallback, &StartMethodHasName,
                                   const_cast<char*>(name));
    for (Coroutine* coroutine = m_Coroutines.first; coroutine; coroutine = coroutine->m_Next)
    {
        if (StartMethodHasName(coroutine, const_cast<char*>(name)))
        {
            // The search ends here because a cleaned-up record may be gone, and its m_Next must
            // not be followed.
            Coroutine::Cleanup(coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.IsEmpty())
        return;
    // Pending continuations are cancelled before the records are cleaned up, so that no delayed
    // call is left for a coroutine that has ended. When a web request wait has its own callback,
    // that one is cancelled along with the ordinary continuation.
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
    {
        if (DelayedCallback* webWait = GetCoroutineWebRequestWait().waitCallback)
            delayed->CancelCallDelayed2(PPtr<Object>(GetInstanceID()), &Coroutine::ContinueCallback, webWait);
        else
            delayed->CancelCallDelayed(PPtr<Object>(GetInstanceID()), &Coroutine::ContinueCallback, nullptr, nullptr);
    }
    // Takes the head anew each time instead of following m_Next. The loop ends because Cleanup
    // takes the record out of the list.
    while (Coroutine* first = m_Coroutines.first)
        Coroutine::Cleanup(first);
}
