// The native side of the test internal calls of the engine assembly's test variant, registered like
// the engine's own tables before the runtime starts, with native values for the wrapped classes whose
// own registration is still pending.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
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

// The wrapped classes' native values; they live as long as the test binary.
template <class T>
void* CreateWrappedNative()
{
    return new T();
}

// The gradient's own calls wait for their bindings; until then the managed gradient owns a real
// native one, so that script fields of gradient type keep native values. The finaliser's release
// runs on the main thread, as every release a finaliser asks for.
void DeleteGradient(void* gradient)
{
    delete static_cast<Gradient*>(gradient);
}

void GradientInit(MonoObject* self)
{
    SetHandleObjectRecord(self, new Gradient());
}

// The field is left as it is: the finaliser's call is the object's last.
void GradientCleanup(MonoObject* self)
{
    if (void* gradient = GetHandleObjectRecord(self))
        ReleaseOnMainThread(&DeleteGradient, gradient);
}

// The screen calls wait for their bindings over the screen manager, which these binaries do not
// link: until then a screen of no size in portrait whose allowed orientations are bits of one
// mask (1 portrait, 2 upside down, 4 landscape left, 8 landscape right), as the manager keeps them.
int g_TestAllowedOrientations = 0;

int ScreenZero()
{
    return 0;
}

int ScreenPortrait()
{
    return 1;
}

template <int kBit>
int ScreenAllowed()
{
    return BoolToScriptingBool((g_TestAllowedOrientations & kBit) != 0);
}

template <int kBit>
void ScreenSetAllowed(int allowed)
{
    g_TestAllowedOrientations =
        ScriptingBoolToBool(allowed) ? (g_TestAllowedOrientations | kBit) : (g_TestAllowedOrientations & ~kBit);
}

const InternalCallEntry kHostTestCalls[] = {
    {"CorvaEngine.HostTestCalls::Noop", (const void*)&Noop},
    {"CorvaEngine.HostTestCalls::EchoString", (const void*)&EchoString},
    {"CorvaEngine.HostTestCalls::RaiseAfterStringAndLock", (const void*)&RaiseAfterStringAndLock},
    {"CorvaEngine.HostTestCalls::RaiseLongMessage", (const void*)&RaiseLongMessage},
    {"CorvaEngine.HostTestCalls::TransformInstanceID", (const void*)&TransformInstanceID},
    {"CorvaEngine.HostTestCalls::BoolToInt", (const void*)&BoolToInt},
    {"CorvaEngine.AnimationCurve::Internal_Create", (const void*)&CreateWrappedNative<AnimationCurve>},
    {"CorvaEngine.Gradient::Init", (const void*)&GradientInit},
    {"CorvaEngine.Gradient::Cleanup", (const void*)&GradientCleanup},
    {"CorvaEngine.RectOffset::Internal_Create", (const void*)&CreateWrappedNative<RectOffset>},
    {"CorvaEngine.GUIStyle::Internal_Create", (const void*)&CreateWrappedNative<GUIStyle>},
    {"CorvaEngine.Screen::get_width", (const void*)&ScreenZero},
    {"CorvaEngine.Screen::get_height", (const void*)&ScreenZero},
    {"CorvaEngine.Screen::get_orientation", (const void*)&ScreenPortrait},
    {"CorvaEngine.Screen::get_autorotateToPortrait", (const void*)&ScreenAllowed<1>},
    {"CorvaEngine.Screen::set_autorotateToPortrait", (const void*)&ScreenSetAllowed<1>},
    {"CorvaEngine.Screen::get_autorotateToPortraitUpsideDown", (const void*)&ScreenAllowed<2>},
    {"CorvaEngine.Screen::set_autorotateToPortraitUpsideDown", (const void*)&ScreenSetAllowed<2>},
    {"CorvaEngine.Screen::get_autorotateToLandscapeLeft", (const void*)&ScreenAllowed<4>},
    {"CorvaEngine.Screen::set_autorotateToLandscapeLeft", (const void*)&ScreenSetAllowed<4>},
    {"CorvaEngine.Screen::get_autorotateToLandscapeRight", (const void*)&ScreenAllowed<8>},
    {"CorvaEngine.Screen::set_autorotateToLandscapeRight", (const void*)&ScreenSetAllowed<8>},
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
