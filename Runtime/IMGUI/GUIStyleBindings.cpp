// CorvaEngine.RectOffset, GUIStyleState and GUISettings: handle objects whose first field points at
// their native record (owned, or inside a style that owns it), and the cursor's blink speed.
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
constexpr MemoryLabel kRecordLabel = kMemScriptManager;

template <class T>
T& Record(MonoObject* self)
{
    return *GetHandleRecordOrRaise<T>(self, "GetRef");
}

template <class T>
void DeleteRecord(void* record)
{
    DeleteObjectWithLabel(static_cast<T*>(record), kRecordLabel);
}

template <class T>
void InitRecord(MonoObject* self)
{
    if (self)
        SetHandleObjectRecord(self, NewObjectWithLabel<T>(kRecordLabel));
}

// The finaliser thread frees nothing: the release waits for the main thread.
template <class T>
void CleanupRecord(MonoObject* self)
{
    void* record = self ? GetHandleObjectRecord(self) : nullptr;
    if (!record)
        return;
    SetHandleObjectRecord(self, nullptr);
    ReleaseOnMainThread(&DeleteRecord<T>, record);
}

// ---- RectOffset ----

int RectOffset_get_left(MonoObject* self) { return Record<RectOffset>(self).left; }
void RectOffset_set_left(MonoObject* self, int value) { Record<RectOffset>(self).left = value; }
int RectOffset_get_right(MonoObject* self) { return Record<RectOffset>(self).right; }
void RectOffset_set_right(MonoObject* self, int value) { Record<RectOffset>(self).right = value; }
int RectOffset_get_top(MonoObject* self) { return Record<RectOffset>(self).top; }
void RectOffset_set_top(MonoObject* self, int value) { Record<RectOffset>(self).top = value; }
int RectOffset_get_bottom(MonoObject* self) { return Record<RectOffset>(self).bottom; }
void RectOffset_set_bottom(MonoObject* self, int value) { Record<RectOffset>(self).bottom = value; }

int RectOffset_get_horizontal(MonoObject* self)
{
    const RectOffset& offset = Record<RectOffset>(self);
    return offset.left + offset.right;
}

int RectOffset_get_vertical(MonoObject* self)
{
    const RectOffset& offset = Record<RectOffset>(self);
    return offset.top + offset.bottom;
}

void RectOffset_INTERNAL_CALL_Add(MonoObject* self, const Rectf* rect, Rectf* out)
{
    const RectOffset& o = Record<RectOffset>(self);
    *out = Rectf(rect->x - o.left, rect->y - o.top, rect->width + o.left + o.right, rect->height + o.top + o.bottom);
}

void RectOffset_INTERNAL_CALL_Remove(MonoObject* self, const Rectf* rect, Rectf* out)
{
    const RectOffset& o = Record<RectOffset>(self);
    *out = Rectf(rect->x + o.left, rect->y + o.top, rect->width - o.left - o.right, rect->height - o.top - o.bottom);
}

// ---- GUIStyleState ----

void GUIStyleState_SetBackgroundInternal(MonoObject* self, MonoObject* texture)
{
    GUIStyleState& state = Record<GUIStyleState>(self);
    state.background.instanceID = texture ? InstanceIDFromScriptingObject(texture) : 0;
}

void GUIStyleState_INTERNAL_set_textColor(MonoObject* self, const ColorRGBAf* value)
{
    Record<GUIStyleState>(self).textColor = *value;
}

float GUISettings_Internal_GetCursorFlashSpeed() { return 2.0f; }

#define STYLE_CALL(klass, name) {"CorvaEngine." #klass "::" #name, (const void*)&klass##_##name}

const InternalCallEntry kStyleCalls[] = {
    {"CorvaEngine.RectOffset::Init", (const void*)&InitRecord<RectOffset>},
    {"CorvaEngine.RectOffset::Cleanup", (const void*)&CleanupRecord<RectOffset>},
    STYLE_CALL(RectOffset, get_left),
    STYLE_CALL(RectOffset, set_left),
    STYLE_CALL(RectOffset, get_right),
    STYLE_CALL(RectOffset, set_right),
    STYLE_CALL(RectOffset, get_top),
    STYLE_CALL(RectOffset, set_top),
    STYLE_CALL(RectOffset, get_bottom),
    STYLE_CALL(RectOffset, set_bottom),
    STYLE_CALL(RectOffset, get_horizontal),
    STYLE_CALL(RectOffset, get_vertical),
    STYLE_CALL(RectOffset, INTERNAL_CALL_Add),
    STYLE_CALL(RectOffset, INTERNAL_CALL_Remove),
    {"CorvaEngine.GUIStyleState::Init", (const void*)&InitRecord<GUIStyleState>},
    {"CorvaEngine.GUIStyleState::Cleanup", (const void*)&CleanupRecord<GUIStyleState>},
    STYLE_CALL(GUIStyleState, SetBackgroundInternal),
    STYLE_CALL(GUIStyleState, INTERNAL_set_textColor),
    STYLE_CALL(GUISettings, Internal_GetCursorFlashSpeed),
};
} // namespace

void AddGUIStyleBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kStyleCalls));
}
