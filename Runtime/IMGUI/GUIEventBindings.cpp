// CorvaEngine.Event: a managed handle whose first field points at its input-event record, read and
// written field by field, typed through the GUI state's filter, filled from the GUI event queue.
#include <mono/metadata/object.h>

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
    InputEvent* record;
};

InputEvent*& Field(MonoObject* self)
{
    return reinterpret_cast<ManagedEvent*>(self)->record;
}

// Every member that touches the record: a missing object or record is the script's null reference.
InputEvent& Record(MonoObject* self)
{
    if (!self || !Field(self))
        RaiseNullReferenceException("GetRef");
    return *Field(self);
}

void Event_Init(MonoObject* self)
{
    if (self)
        Field(self) = NewObjectWithLabel<InputEvent>(kEventLabel);
}

void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    const InputEvent& source = Record(other);
    if (self)
        Field(self) = NewObjectWithLabel<InputEvent>(kEventLabel, source);
}

void Event_InitPtr(MonoObject* self, InputEvent* record)
{
    if (self)
        Field(self) = record;
}

void DeleteRecord(void* record)
{
    DeleteObjectWithLabel(static_cast<InputEvent*>(record), kEventLabel);
}

// From the finaliser: the record goes on the main thread. The field is cleared so that a second
// call cannot free it again.
void Event_Cleanup(MonoObject* self)
{
    if (!self || !Field(self))
        return;
    InputEvent* record = Field(self);
    Field(self) = nullptr;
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

void Event_Internal_SetNativeEvent(InputEvent* record)
{
    // A null record would leave the GUI without an event: the state's own record stands in.
    GUIState& state = GetGUIState();
    state.SetCurrentEvent(record ? record : &state.GetOwnEvent());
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
