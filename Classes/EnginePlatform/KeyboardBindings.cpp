// CorvaEngine.TouchScreenKeyboard and CorvaEngine.iPhoneKeyboard: each managed keyboard owns one
// request in its first field. There is one on-screen keyboard, so the queries answer for the
// device's keyboard; a keyboard whose request is gone answers neutral values and never raises.
#include "Classes/EnginePlatform/KeyboardBindings.h"

#include <atomic>
#include <cstddef>
#include <string>

#include "Classes/EnginePlatform/TouchScreenKeyboard.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

// The binding reads these arguments through a pointer into the managed caller's data, so the flags
// must sit at exactly these offsets. Two int32 fields swapped in the struct would still compile
// and exchange their meaning, for example secure with alert.
static_assert(offsetof(KeyboardArguments, autocorrection) == 4 && offsetof(KeyboardArguments, multiline) == 8 &&
                  offsetof(KeyboardArguments, secure) == 12 && offsetof(KeyboardArguments, alert) == 16,
              "the managed keyboard arguments' order");

namespace
{
// Null means the object is null, was never given a request, or has been destroyed; callers test
// for it before using the result.
KeyboardRequest* Request(MonoObject* self)
{
    return self ? static_cast<KeyboardRequest*>(GetHandleObjectRecord(self)) : nullptr;
}

// Atomic because the frees being counted may run off the main thread, the very case the second
// counter records.
std::atomic<int> g_RequestsFreed{0};
std::atomic<int> g_RequestsFreedOffMainThread{0};

// The keyboard model is the main thread's; a finaliser's release waits for it there.
void FreeRequest(void* record)
{
    // Counted at the free itself, so a release still waiting in the queue is not in the number
    // yet.
    ++g_RequestsFreed;
    if (!Thread::CurrentThreadIsMainThread())
        ++g_RequestsFreedOffMainThread;
    DeleteObjectWithLabel(static_cast<KeyboardRequest*>(record), kMemInput);
}

// Takes the request out of the handle first, so that a second Destroy finds nothing to free.
void DestroyRequestOf(MonoObject* self)
{
    KeyboardRequest* request = Request(self);
    if (!request)
        return;
    SetHandleObjectRecord(self, nullptr);
    // Only the request travels to the queue, not self: the managed object may be gone by the time
    // the free runs.
    ReleaseOnMainThread(&FreeRequest, request);
}

// The request's constructor opens the keyboard with the text; a type outside 0..7 opens the
// default keyboard.
void TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self,
                                                                       const KeyboardArguments* arguments,
                                                                       MonoString* text, MonoString* placeholder)
{
    // Without an object to hold the record a request would have no owner, so none is made and no
    // keyboard opens.
    if (!self || !arguments)
        return;
    KeyboardRequest* request = NewObjectWithLabel<KeyboardRequest>(
        kMemInput, ScriptingStringToStd(text), arguments->keyboardType, arguments->autocorrection != 0,
        arguments->multiline != 0, arguments->secure != 0, arguments->alert != 0, ScriptingStringToStd(placeholder));
    // From here the managed object owns the request, and Destroy is what gives it up.
    SetHandleObjectRecord(self, request);
}

void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    DestroyRequestOf(self);
}

MonoString* TouchScreenKeyboard_get_text(MonoObject* self)
{
    const KeyboardRequest* request = Request(self);
    return CreateScriptingStringFromStd(request ? TouchScreenKeyboardGetText(*request) : std::string());
}

void TouchScreenKeyboard_set_text(MonoObject* self, MonoString* text)
{
    // A write through a destroyed keyboard is dropped here and never reaches the device's
    // keyboard, which another request may be using by then.
    if (const KeyboardRequest* request = Request(self))
        TouchScreenKeyboardSetText(*request, ScriptingStringToStd(text));
}

// Takes no self, as the setting belongs to no single request: it is passed on even when no
// keyboard object exists.
void TouchScreenKeyboard_set_hideInput(int hide)
{
    TouchScreenKeyboardSetHideInput(ScriptingBoolToBool(hide));
}

int TouchScreenKeyboard_get_active(MonoObject* self)
{
    const KeyboardRequest* request = Request(self);
    return BoolToScriptingBool(request && TouchScreenKeyboardIsActive(*request));
}

void TouchScreenKeyboard_set_active(MonoObject* self, int active)
{
    if (const KeyboardRequest* request = Request(self))
        TouchScreenKeyboardSetActive(*request, ScriptingBoolToBool(active));
}

int TouchScreenKeyboard_get_done(MonoObject* self)
{
    const KeyboardRequest* request = Request(self);
    // A destroyed keyboard answers false here as it does for active and wasCanceled, so a script
    // loop that waits for done alone does not end through Destroy.
    return BoolToScriptingBool(request && TouchScreenKeyboardIsDone(*request));
}

int TouchScreenKeyboard_get_wasCanceled(MonoObject* self)
{
    const KeyboardRequest* request = Request(self);
    return BoolToScriptingBool(request && TouchScreenKeyboardWasCanceled(*request));
}

// Both managed classes keep the request in the same handle record, so one release path serves
// them.
void iPhoneKeyboard_Destroy(MonoObject* self)
{
    DestroyRequestOf(self);
}

// One token gives both the managed name and the function: get_text becomes
// "CorvaEngine.TouchScreenKeyboard::get_text" and &TouchScreenKeyboard_get_text, so a name without
// a matching function fails to compile.
#define CORVA_KEYBOARD_CALL(name) \
    {"CorvaEngine.TouchScreenKeyboard::" #name, (const void*)&TouchScreenKeyboard_##name}
// The constructor helper's managed name already starts with the class name, hence the doubled
// prefix on its function. The iPhoneKeyboard row is written out because the macro fixes the class.
const InternalCallEntry kKeyboardCalls[] = {
    CORVA_KEYBOARD_CALL(TouchScreenKeyboard_InternalConstructorHelper),
    CORVA_KEYBOARD_CALL(Destroy),
    CORVA_KEYBOARD_CALL(get_text),
    CORVA_KEYBOARD_CALL(set_text),
    CORVA_KEYBOARD_CALL(set_hideInput),
    CORVA_KEYBOARD_CALL(get_active),
    CORVA_KEYBOARD_CALL(set_active),
    CORVA_KEYBOARD_CALL(get_done),
    CORVA_KEYBOARD_CALL(get_wasCanceled),
    {"CorvaEngine.iPhoneKeyboard::Destroy", (const void*)&iPhoneKeyboard_Destroy},
};
#undef CORVA_KEYBOARD_CALL
} // namespace

int GetKeyboardRequestsFreed()
{
    return g_RequestsFreed.load();
}

int GetKeyboardRequestsFreedOffMainThread()
{
    return g_RequestsFreedOffMainThread.load();
}

void AddKeyboardBindings()
{
    static bool added = false;
    // A repeated call stops here, so the same names are not added twice.
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kKeyboardCalls));
}
