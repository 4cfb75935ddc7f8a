// The native side of the test internal calls of the engine assembly's test variant, registered like
// the engine's own tables before the runtime starts, with native values for the wrapped classes whose
// own registration is still pending.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
Mutex g_TestLock;
std::string g_LastEcho;

int Noop(int value)
{
    return value;
}

MonoString* EchoString(MonoString* text)
{
    g_LastEcho = ScriptingStringToStd(text);
    return CreateScriptingStringFromStd(g_LastEcho);
}

void RaiseAfterStringAndLock(MonoString* text)
{
    size_t length = 0;
    {
        // The engine string and the lock end with this scope, before the raise.
        std::string copy = ScriptingStringToStd(text);
        Mutex::AutoLock lock(g_TestLock);
        length = copy.size();
    }
    RaiseCorvaException("refused a string of %d characters", (int)length);
}

void RaiseLongMessage(int length, unsigned short fill)
{
    static char text[8192];
    if (length < 0 || length >= (int)sizeof(text))
        RaiseArgumentException("length %d out of range", length);
    std::memset(text, (char)fill, (size_t)length);
    text[length] = '\0';
    RaiseCorvaException("%s", text);
}

int TransformInstanceID(MonoObject* transform)
{
    return ScriptingObjectToObjectOrRaise<Transform>(transform)->GetInstanceID();
}

int BoolToInt(int value)
{
    return BoolToScriptingBool(ScriptingBoolToBool(value));
}

// The curve's pointer field, which comes first in the managed class.
void*& CurvePointerField(MonoObject* curve)
{
    void* iterator = nullptr;
    MonoClassField* first = mono_class_get_fields(mono_object_get_class(curve), &iterator);
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(curve) + mono_field_get_offset(first));
}

// The managed curve's own native curve with these keys (none for null), as the animation module's
// "Init" will make it, so that script fields holding curves serialize real keys meanwhile.
void AnimationCurveInit(MonoObject* self, MonoArray* keys)
{
    auto* curve = new AnimationCurve();
    const int count = keys ? ScriptingArrayLength(keys) : 0;
    if (count > 0)
    {
        const Keyframe* first = ScriptingArrayElements<Keyframe>(keys);
        curve->GetKeys().assign(first, first + count);
        curve->InvalidateCache();
    }
    CurvePointerField(self) = curve;
}

// Frees it when the managed curve is finalised.
void AnimationCurveCleanup(MonoObject* self)
{
    void*& field = CurvePointerField(self);
    delete static_cast<AnimationCurve*>(field);
    field = nullptr;
}

const InternalCallEntry kHostTestCalls[] = {
    {"CorvaEngine.HostTestCalls::Noop", (const void*)&Noop},
    {"CorvaEngine.HostTestCalls::EchoString", (const void*)&EchoString},
    {"CorvaEngine.HostTestCalls::RaiseAfterStringAndLock", (const void*)&RaiseAfterStringAndLock},
    {"CorvaEngine.HostTestCalls::RaiseLongMessage", (const void*)&RaiseLongMessage},
    {"CorvaEngine.HostTestCalls::TransformInstanceID", (const void*)&TransformInstanceID},
    {"CorvaEngine.HostTestCalls::BoolToInt", (const void*)&BoolToInt},
    {"CorvaEngine.AnimationCurve::Init", (const void*)&AnimationCurveInit},
    {"CorvaEngine.AnimationCurve::Cleanup", (const void*)&AnimationCurveCleanup},
};

const bool g_Added = (AddInternalCallTable(MakeInternalCallTable(kHostTestCalls)), true);
} // namespace

namespace MonoTesting
{
bool HostTestLockIsFree()
{
    bool free = false;
    std::thread other([&] {
        free = g_TestLock.TryLock();
        if (free)
            g_TestLock.Unlock();
    });
    other.join();
    return free;
}

// Referenced by the host so that the static registration above is linked in.
bool HostTestCallsAdded()
{
    return g_Added;
}

std::vector<std::string> HostTestCallNames()
{
    std::vector<std::string> names;
    for (const InternalCallEntry& entry : kHostTestCalls)
        names.push_back(entry.name);
    return names;
}
} // namespace MonoTesting
