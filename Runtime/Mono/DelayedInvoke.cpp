/*
 * Schedules script methods by name through the delayed-call manager, keyed by the behaviour's
 * instance ID plus the shared InvokeCallback. Scheduling passes a heap copy of the name along with
 * FreeName as its cleanup. When a call comes due, InvokeCallback runs the method by that name, and
 * cancelling uses the same ID and callback, adding a text comparison when one name is wanted.
 */
#include "Runtime/Mono/DelayedInvoke.h"

#include <mono/metadata/object.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// Mode flags of an invoke: the fixed-step and update passes.
constexpr int kInvokeModes = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate;
constexpr MemoryLabel kInvokeNameLabel = kMemMono;

char* CopyName(const std::string& name)
{
    // One byte more than the length, for the terminator that strcmp in NameEquals relies on:
    // "Fire" takes 5 bytes.
    char* copy = static_cast<char*>(MallocWithLabel(name.size() + 1, 16, kInvokeNameLabel, 0, __FILE__, __LINE__));
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

void FreeName(void* name)
{
    FreeWithLabel(name, kInvokeNameLabel);
}

bool NameEquals(void* callName, void* wanted)
{
    return std::strcmp(static_cast<const char*>(callName), static_cast<const char*>(wanted)) == 0;
}
} // namespace

void InvokeDelayed(MonoBehaviour& behaviour, MonoString* methodName, float delay, float repeatRate)
{
    // Written as a negated test so that NaN, which fails both comparisons, raises too; 0 and 0.5
    // pass, -1 and 0.000001 raise.
    if (!(repeatRate == 0.0f || repeatRate > 0.00001f))
        RaiseCorvaException("Invoke repeat rate has to be larger than 0.00001F)");
    char* name = CopyName(ScriptingStringToStd(methodName));
    GetDelayedCallManager().CallDelayed(&InvokeCallback, PPtr<Object>(behaviour.GetInstanceID()), delay, name,
                                        repeatRate, &FreeName, kInvokeModes);
}

void InvokeCallback(Object* object, void* methodName)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    // Does nothing when the behaviour is null or has no managed instance.
    if (behaviour && behaviour->GetInstance())
        behaviour->CallMethodByName(static_cast<const char*>(methodName));
}

void CancelInvoke(MonoBehaviour& behaviour, MonoString* methodName)
{
    const std::string name = ScriptingStringToStd(methodName);
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(behaviour.GetInstanceID()), &InvokeCallback, &NameEquals,
                                   const_cast<char*>(name.c_str()));
}

void CancelAllInvokes(MonoBehaviour& behaviour)
{
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(behaviour.GetInstanceID()), &InvokeCallback, nullptr, nullptr);
}
