// CorvaEngine.Event: a managed handle whose first field points at its input-event record, read and
// written field by field, typed through the GUI state's filter, filled from the GUI event queue.
#include <mono/metadata/object.h>

#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/IMGUI/GUIEventQueue.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
constexpr MemoryLabel kEventLabel = kMemDefault;
constexpr int kEventUsed = 12;

struct ManagedEvent
{
    MonoObject object;
    // The record; its low bit set when the event only views a record another event owns.
    uintptr_t record;
};

constexpr uintptr_t kViewTag = 1;
static_assert(alignof(InputEvent) > 1, "records leave the low bit of their address free");

uintptr_t& Field(MonoObject* self)
{
    return reinterpret_cast<ManagedEvent*>(self)->record;
}

InputEvent* RecordOf(uintptr_t field)
{
    return reinterpret_cast<InputEvent*>(field & ~kViewTag);
}

// The records Init and InitCopy made and not yet released: the only addresses a script may hand
// back (InitPtr, Internal_SetNativeEvent). Finalisers release records on the collector's thread.
std::mutex& MadeRecordsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<const InputEvent*>& MadeRecords()
{
    static std::unordered_set<const InputEvent*> records;
    return records;
}

InputEvent* MakeRecord(const InputEvent* source)
{
    InputEvent* record = source ? NewObjectWithLabel<InputEvent>(kEventLabel, *source)
                                : NewObjectWithLabel<InputEvent>(kEventLabel);
    std::lock_guard<std::mutex> hold(MadeRecordsMutex());
    MadeRecords().insert(record);
    return record;
}

bool IsMadeRecord(const InputEvent* record)
{
    std::lock_guard<std::mutex> hold(MadeRecordsMutex());
    return record && MadeRecords().count(record) != 0;
}

// A script's address: accepted only when it names a live record the engine made.
InputEvent* CheckedRecord(uintptr_t address, const char* call)
{
    InputEvent* record = RecordOf(address);
    if (!IsMadeRecord(record))
        RaiseArgumentException("Event.%s: the address is no event record the engine made.", call);
    return record;
}

// Every member that touches the record: a missing object or record is the script's null reference.
InputEvent& Record(MonoObject* self)
{
    if (!self || !Field(self))
        RaiseNullReferenceException("GetRef");
    return *RecordOf(Field(self));
}

void Event_Init(MonoObject* self)
{
    if (self)
        Field(self) = reinterpret_cast<uintptr_t>(MakeRecord(nullptr));
}

void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    const InputEvent& source = Record(other);
    if (self)
        Field(self) = reinterpret_cast<uintptr_t>(MakeRecord(&source));
}

void Event_InitPtr(MonoObject* self, uintptr_t address)
{
    InputEvent* record = CheckedRecord(address, "InitPtr");
    if (self)
        Field(self) = reinterpret_cast<uintptr_t>(record) | kViewTag;
}

// On the main thread. The GUI state never keeps a freed record as its current event.
void DeleteRecord(void* pointer)
{
    InputEvent* record = static_cast<InputEvent*>(pointer);
    GUIState& state = GetGUIState();
    if (&state.GetCurrentEvent() == record)
        state.SetCurrentEvent(&state.GetOwnEvent());
    DeleteObjectWithLabel(record, kEventLabel);
}

// From the finaliser too: the record goes on the main thread. Only a record this event made is
// freed (a view leaves it to its owner); the field is cleared in every case, so that a second call
// cannot free it again.
void Event_Cleanup(MonoObject* self)
{
    if (!self || !Field(self))
        return;
    const uintptr_t field = Field(self);
    Field(self) = 0;
    if (field & kViewTag)
        return;
    InputEvent* record = RecordOf(field);
    {
        std::lock_guard<std::mutex> hold(MadeRecordsMutex());
        MadeRecords().erase(record);
    }
    ReleaseOnMainThread(&DeleteRecord, record);
}

int Event_get_rawType(MonoObject* self) { return Record(self).type; }
int Event_get_type(MonoObject* self)
{
    const InputEvent& record = Record(self);
    return GetGUIState().GetEventType(record);
}
void Event_set_type(MonoObject* self, int value) { Record(self).type = value; }
int Event_GetTypeForControl(MonoObject* self, int controlID)
{
    const InputEvent& record = Record(self);
    return GetGUIState().GetTypeForControl(record, controlID);
}
void Event_Internal_GetMousePosition(MonoObject* self, Vector2f* out)
{
    const InputEvent& record = Record(self);
    *out = Vector2f(record.mousePositionX, record.mousePositionY);
}
void Event_INTERNAL_CALL_Internal_SetMousePosition(MonoObject* self, const Vector2f* value)
{
    InputEvent& record = Record(self);
    record.mousePositionX = value->x;
    record.mousePositionY = value->y;
}
void Event_Internal_GetMouseDelta(MonoObject* self, Vector2f* out)
{
    const InputEvent& record = Record(self);
    *out = Vector2f(record.deltaX, record.deltaY);
}
void Event_INTERNAL_CALL_Internal_SetMouseDelta(MonoObject* self, const Vector2f* value)
{
    InputEvent& record = Record(self);
    record.deltaX = value->x;
    record.deltaY = value->y;
}
int Event_get_button(MonoObject* self) { return Record(self).button; }
void Event_set_button(MonoObject* self, int value) { Record(self).button = value; }
int Event_get_modifiers(MonoObject* self) { return Record(self).modifiers; }
void Event_set_modifiers(MonoObject* self, int value) { Record(self).modifiers = value; }
float Event_get_pressure(MonoObject* self) { return Record(self).pressure; }
void Event_set_pressure(MonoObject* self, float value) { Record(self).pressure = value; }
int Event_get_clickCount(MonoObject* self) { return Record(self).clickCount; }
void Event_set_clickCount(MonoObject* self, int value) { Record(self).clickCount = value; }
UInt16 Event_get_character(MonoObject* self) { return Record(self).character; }
void Event_set_character(MonoObject* self, int value) { Record(self).character = (UInt16)value; }
int Event_get_keyCode(MonoObject* self) { return Record(self).keyCode; }
void Event_set_keyCode(MonoObject* self, int value) { Record(self).keyCode = (UInt16)value; }

MonoString* Event_get_commandName(MonoObject* self)
{
    const InputEvent& record = Record(self);
    return CreateScriptingString(record.commandName ? record.commandName : "");
}

void Event_set_commandName(MonoObject* self, MonoString* value)
{
    InputEvent& record = Record(self);
    record.SetCommandName(value ? ScriptingStringToStd(value).c_str() : nullptr);
}

void Event_Internal_SetNativeEvent(uintptr_t address)
{
    InputEvent* record = CheckedRecord(address, "Internal_SetNativeEvent");
    GetGUIState().SetCurrentEvent(record);
}

void Event_Use(MonoObject* self) { Record(self).type = kEventUsed; }

int Event_PopEvent(MonoObject* target)
{
    InputEvent& record = Record(target);
    return BoolToScriptingBool(GetGUIEventQueue().PopFront(record));
}

#define EVENT_CALL(name) {"CorvaEngine.Event::" #name, (const void*)&Event_##name}

const InternalCallEntry kEventCalls[] = {
    EVENT_CALL(Init),
    EVENT_CALL(InitCopy),
    EVENT_CALL(InitPtr),
    EVENT_CALL(Cleanup),
    EVENT_CALL(get_rawType),
    EVENT_CALL(get_type),
    EVENT_CALL(set_type),
    EVENT_CALL(GetTypeForControl),
    EVENT_CALL(Internal_GetMousePosition),
    EVENT_CALL(INTERNAL_CALL_Internal_SetMousePosition),
    EVENT_CALL(Internal_GetMouseDelta),
    EVENT_CALL(INTERNAL_CALL_Internal_SetMouseDelta),
    EVENT_CALL(get_button),
    EVENT_CALL(set_button),
    EVENT_CALL(get_modifiers),
    EVENT_CALL(set_modifiers),
    EVENT_CALL(get_pressure),
    EVENT_CALL(set_pressure),
    EVENT_CALL(get_clickCount),
    EVENT_CALL(set_clickCount),
    EVENT_CALL(get_character),
    EVENT_CALL(set_character),
    EVENT_CALL(get_commandName),
    EVENT_CALL(set_commandName),
    EVENT_CALL(get_keyCode),
    EVENT_CALL(set_keyCode),
    EVENT_CALL(Internal_SetNativeEvent),
    EVENT_CALL(Use),
    EVENT_CALL(PopEvent),
};
} // namespace

void AddGUIEventBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kEventCalls));
}
