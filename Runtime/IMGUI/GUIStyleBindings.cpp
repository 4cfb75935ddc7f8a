// CorvaEngine.GUIStyle, RectOffset, GUIStyleState and GUISettings: handle objects whose first field
// points at their native record (owned, or inside a style that owns it), the style's drawing with
// content read from the managed GUIContent, and the cursor's blink speed.
#include <cstddef>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIContentFromManaged.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIStyleMeasuring.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Player/AssetUnloading/UnloadUnusedAssets.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Where the GUIContent class keeps its three fields (offsets, object header included; -1 where
// the class lacks one, which reads as null), found by name once per class and assembly load:
// every control call reads them, and each runtime lookup or field read costs a thread-state
// transition. The object's vtable names its class in the loaded domain.
struct ContentFields
{
    // Both keys must match before the offsets are used. The vtable alone would not do, since a
    // reloaded domain could place another one at the same address. The null start value matches no
    // object, so the first call fills the cache.
    unsigned reloadCount = 0;
    MonoVTable* vtable = nullptr;
    int text = -1;
    int tooltip = -1;
    int image = -1;
};

int FieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field ? (int)mono_field_get_offset(field) : -1;
}

// Remembers one class only: an object with a different vtable, such as one of a derived class,
// refills the entry, and so does switching back. The reference returned is to the static entry
// itself, so a later call can change what it shows.
const ContentFields& FieldsOf(MonoObject* object)
{
    static ContentFields fields;
    const unsigned reloadCount = GetDomainReloadCount();
    if (fields.vtable != object->vtable || fields.reloadCount != reloadCount)
    {
        MonoClass* klass = mono_object_get_class(object);
        fields.vtable = object->vtable;
        fields.reloadCount = reloadCount;
        fields.text = FieldOffset(klass, "m_Text");
        fields.tooltip = FieldOffset(klass, "m_Tooltip");
        fields.image = FieldOffset(klass, "m_Image");
    }
    return fields;
}

// A reference field read in place: the copy mono_field_get_value makes, without its thread-state
// transition (the collector needs no read barrier).
MonoObject* FieldValue(MonoObject* object, int offset)
{
    // The object itself must not be null; only a missing field is handled here.
    return offset < 0 ? nullptr : *reinterpret_cast<MonoObject**>(reinterpret_cast<char*>(object) + offset);
}
} // namespace

// ---- GUIContent ----

// The one native content of a call, borrowing the managed strings for the call's length.
const GUIContent& GUIContentFromManaged(MonoObject* managed)
{
    // Static, so the returned reference holds good only until the next call overwrites it. Two
    // contents cannot be kept side by side; each caller below uses its content within a single
    // drawing or measuring call.
    static GUIContent content;
    // A null content does not raise: it is treated as empty text, an empty tooltip and no image,
    // after a warning. The old strings are let go here as well, so nothing from the previous call
    // shows through.
    if (!managed)
    {
        content.text.BorrowString(nullptr);
        content.tooltip.BorrowString(nullptr);
        content.image = 0;
        WarningString("GUIContent is null. Use GUIContent.none.");
        return content;
    }
    // Each borrow releases what the content held before.
    const ContentFields& fields = FieldsOf(managed);
    content.text.BorrowString(reinterpret_cast<MonoString*>(FieldValue(managed, fields.text)));
    content.tooltip.BorrowString(reinterpret_cast<MonoString*>(FieldValue(managed, fields.tooltip)));
    MonoObject* image = FieldValue(managed, fields.image);
    // The image is carried as an instance ID, with 0 for none, so the native content holds no
    // managed reference to it.
    content.image = image ? InstanceIDFromScriptingObject(image) : 0;
    return content;
}

namespace
{
// InitRecord allocates and DeleteRecord frees under this one label; the two must stay the same.
constexpr MemoryLabel kRecordLabel = kMemScriptManager;

// Turns a handle object into its native record. Callers use the reference without a check of their
// own, because a missing record raises a managed exception instead of coming back as null.
template <class T>
T& Record(MonoObject* self)
{
    return *GetHandleRecordOrRaise<T>(self, "GetRef");
}

// Has the plain void* signature the release queue takes. The type is lost on the way, so T must be
// the one the record was created with: it decides which destructor runs.
template <class T>
void DeleteRecord(void* record)
{
    DeleteObjectWithLabel(static_cast<T*>(record), kRecordLabel);
}

// Gives the handle object a default-constructed record that it then owns until CleanupRecord. The
// previous handle value is not looked at, so the object should not own a record yet.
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
    // Cleared before the release is queued, so a second Cleanup finds null and returns, and the
    // record is queued once. Managed calls made after this raise in Record instead of reaching
    // memory about to be freed.
    SetHandleObjectRecord(self, nullptr);
    ReleaseOnMainThread(&DeleteRecord<T>, record);
}

// ---- RectOffset ----

int RectOffset_get_left(MonoObject* self) { return Record<RectOffset>(self).left; }
// The edge setters store the value as given, negative ones included.
void RectOffset_set_left(MonoObject* self, int value) { Record<RectOffset>(self).left = value; }
int RectOffset_get_right(MonoObject* self) { return Record<RectOffset>(self).right; }
void RectOffset_set_right(MonoObject* self, int value) { Record<RectOffset>(self).right = value; }
int RectOffset_get_top(MonoObject* self) { return Record<RectOffset>(self).top; }
void RectOffset_set_top(MonoObject* self, int value) { Record<RectOffset>(self).top = value; }
int RectOffset_get_bottom(MonoObject* self) { return Record<RectOffset>(self).bottom; }
void RectOffset_set_bottom(MonoObject* self, int value) { Record<RectOffset>(self).bottom = value; }

// The total by which Add widens a rectangle and Remove narrows it: left 2 and right 3 give 5.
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

// The four edges in one call, for managed code that reads several of them: each call is a
// thread-state transition.
void RectOffset_INTERNAL_CALL_GetEdges(MonoObject* self, int* left, int* right, int* top, int* bottom)
{
    // Fetched once and before any output is written, so a missing record raises with the caller's
    // four values untouched.
    const RectOffset& o = Record<RectOffset>(self);
    *left = o.left;
    *right = o.right;
    *top = o.top;
    *bottom = o.bottom;
}

// Grows the rectangle outwards by the four edges. With left 2, right 3, top 4 and bottom 5, the
// rectangle (10, 20, 100, 50) becomes (8, 16, 105, 59): the corner moves by left and top only,
// while the size takes both sides.
void RectOffset_INTERNAL_CALL_Add(MonoObject* self, const Rectf* rect, Rectf* out)
{
    const RectOffset& o = Record<RectOffset>(self);
    *out = Rectf(rect->x - o.left, rect->y - o.top, rect->width + o.left + o.right, rect->height + o.top + o.bottom);
}

// The reverse of Add: the same edges turn (10, 20, 100, 50) into (12, 24, 95, 41). The size is not
// clamped, so a width of 4 would come out as -1.
void RectOffset_INTERNAL_CALL_Remove(MonoObject* self, const Rectf* rect, Rectf* out)
{
    const RectOffset& o = Record<RectOffset>(self);
    *out = Rectf(rect->x + o.left, rect->y + o.top, rect->width - o.left - o.right, rect->height - o.top - o.bottom);
}

// ---- GUIStyleState ----

void GUIStyleState_SetBackgroundInternal(MonoObject* self, MonoObject* texture)
{
    GUIStyleState& state = Record<GUIStyleState>(self);
    // A null texture clears the background. Only the ID is stored, so this reference alone is not
    // one the managed collector can see.
    state.background.instanceID = texture ? InstanceIDFromScriptingObject(texture) : 0;
}

// The colour arrives by address and is copied into the record, so the caller's variable need not
// outlive the call.
void GUIStyleState_INTERNAL_set_textColor(MonoObject* self, const ColorRGBAf* value)
{
    Record<GUIStyleState>(self).textColor = *value;
}

// A fixed value; no setting is consulted.
float GUISettings_Internal_GetCursorFlashSpeed() { return 2.0f; }

// ---- GUIStyle ----

// The draw block: the style's record pointer, then the rectangle and four int flags.
struct GUIStyleDrawBlock
{
    // A raw record pointer, not the handle object, so StyleAt can check it only for null. The
    // managed side has to keep the owning style alive until the call returns.
    GUIStyle* style;
    Rectf rect;
    // The flags are four-byte ints to match the managed struct; any non-zero value counts as set.
    int isHover;
    int isActive;
    int on;
    int hasKeyboardFocus;
};
// The sum is 8 for the pointer, 16 for the rectangle and 4 × 4 for the flags. It holds only with
// 8-byte pointers, so a 32-bit build stops here. A field moved or added on one side must be
// changed on the other too.
static_assert(sizeof(GUIStyleDrawBlock) == 40, "the managed GUIStyleDrawArguments");
static_assert(offsetof(GUIStyleDrawBlock, rect) == 8, "the rectangle after the pointer");
static_assert(offsetof(GUIStyleDrawBlock, isHover) == 24, "the flags after the rectangle");

// Styles hold textures and fonts by instance ID: the asset walk reads them through the class flag.
void GUIStyle_RegisterObjectForAssetGarbageCollection(MonoObject* self)
{
    if (self)
        RegisterObjectForAssetGC(reinterpret_cast<ScriptingObject*>(self));
}

MonoString* GUIStyle_get_name(MonoObject* self) { return CreateScriptingString(Record<GUIStyle>(self).m_Name.c_str()); }
void GUIStyle_set_name(MonoObject* self, MonoString* value) { Record<GUIStyle>(self).m_Name = ScriptingStringToStd(value); }

// Indexes follow the order of m_States: 0 to 3 are normal, hover, active and focused, 4 to 7 the
// same for the "on" look, so 5 is m_OnHover. The pointer leads into the style's own memory: it is
// valid while the style's record lives and must never go to CleanupRecord, which would delete it
// as a separate allocation.
GUIStyleState* GUIStyle_GetStyleStatePtr(MonoObject* self, int index)
{
    GUIStyle& style = Record<GUIStyle>(self);
    if (index < 0 || index >= GUIStyle::kStateCount)
        RaiseArgumentException("A style has 8 states (0 to 7); %d is none of them.", index);
    return &style.m_States[index];
}

// Fixes the numbering shared by GetRectOffsetPtr and AssignRectOffset: 0 border, 1 margin, 2
// padding, 3 overflow. The managed side passes these numbers, so the order cannot change here
// alone.
RectOffset* RectOffsetAt(GUIStyle& style, int index)
{
    // Holds addresses, not copies, so that writing through the result changes the style itself.
    RectOffset* offsets[4] = {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow};
    if (index < 0 || index > 3)
        RaiseArgumentException("A style has 4 offsets (0 to 3); %d is none of them.", index);
    return offsets[index];
}

RectOffset* GUIStyle_GetRectOffsetPtr(MonoObject* self, int index) { return RectOffsetAt(Record<GUIStyle>(self), index); }

// Copies the edges into the style, which keeps its own offset: later changes to the source do not
// reach it, and the source's owner still has to release it. The index is checked first, so a bad
// index raises even when the source is null.
void GUIStyle_AssignRectOffset(MonoObject* self, int index, const RectOffset* source)
{
    RectOffset* target = RectOffsetAt(Record<GUIStyle>(self), index);
    if (!source)
        RaiseNullReferenceException("GetRef");
    *target = *source;
}

int GUIStyle_get_imagePosition(MonoObject* self) { return Record<GUIStyle>(self).m_ImagePosition; }
// Alignment and font style cross as plain ints and are stored without a range check.
void GUIStyle_set_alignment(MonoObject* self, int value) { Record<GUIStyle>(self).m_Alignment = value; }
// Booleans cross the boundary as ints, with the conversion helpers on both the way in and the way
// out.
int GUIStyle_get_wordWrap(MonoObject* self) { return BoolToScriptingBool(Record<GUIStyle>(self).m_WordWrap); }
void GUIStyle_set_wordWrap(MonoObject* self, int value) { Record<GUIStyle>(self).m_WordWrap = ScriptingBoolToBool(value); }
// Gives out a copy; managed code that changes the vector must set it again for the style to see
// it.
void GUIStyle_INTERNAL_get_contentOffset(MonoObject* self, Vector2f* out) { *out = Record<GUIStyle>(self).m_ContentOffset; }
void GUIStyle_INTERNAL_set_contentOffset(MonoObject* self, const Vector2f* value) { Record<GUIStyle>(self).m_ContentOffset = *value; }
void GUIStyle_INTERNAL_set_Internal_clipOffset(MonoObject* self, const Vector2f* value) { Record<GUIStyle>(self).clipOffset = *value; }
float GUIStyle_get_fixedWidth(MonoObject* self) { return Record<GUIStyle>(self).m_FixedWidth; }
void GUIStyle_set_fixedWidth(MonoObject* self, float value) { Record<GUIStyle>(self).m_FixedWidth = value; }
float GUIStyle_get_fixedHeight(MonoObject* self) { return Record<GUIStyle>(self).m_FixedHeight; }
void GUIStyle_set_fixedHeight(MonoObject* self, float value) { Record<GUIStyle>(self).m_FixedHeight = value; }
int GUIStyle_get_stretchWidth(MonoObject* self) { return BoolToScriptingBool(Record<GUIStyle>(self).m_StretchWidth); }
void GUIStyle_set_stretchWidth(MonoObject* self, int value) { Record<GUIStyle>(self).m_StretchWidth = ScriptingBoolToBool(value); }
int GUIStyle_get_stretchHeight(MonoObject* self) { return BoolToScriptingBool(Record<GUIStyle>(self).m_StretchHeight); }
void GUIStyle_set_stretchHeight(MonoObject* self, int value) { Record<GUIStyle>(self).m_StretchHeight = ScriptingBoolToBool(value); }
void GUIStyle_set_fontStyle(MonoObject* self, int value) { Record<GUIStyle>(self).m_FontStyle = value; }

// The counterpart of Record for calls that pass the style's record pointer directly. It catches
// null only; a pointer to a record already released would pass.
GUIStyle& StyleAt(GUIStyle* style)
{
    if (!style)
        RaiseNullReferenceException("GetRef");
    return *style;
}

void GUIStyle_Internal_Draw(MonoObject* content, const GUIStyleDrawBlock* block)
{
    // The style is resolved before the content, so a null style raises before any managed string
    // is borrowed. The calls below keep the same order.
    const GUIStyle& style = StyleAt(block->style);
    DrawGUIStyle(style, block->rect, GUIContentFromManaged(content), block->isHover != 0, block->isActive != 0,
                 block->on != 0, block->hasKeyboardFocus != 0);
}

// Takes a control ID where Internal_Draw takes the hover, active and focus flags; of the look,
// only the "on" flag comes from the caller.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(GUIStyle* target, const Rectf* rect, MonoObject* content, int controlID,
                                           int on)
{
    const GUIStyle& style = StyleAt(target);
    DrawGUIStyleForControl(style, *rect, GUIContentFromManaged(content), controlID, ScriptingBoolToBool(on));
}

// The selection block: the style's record pointer, the rectangle, the selected range, the cursor
// and selection colours, five int flags.
struct GUIStyleSelectionDrawBlock
{
    // As in the draw block, a bare pointer whose owner must stay alive for the call.
    GUIStyle* style;
    Rectf rect;
    int firstSelected;
    int lastSelected;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int isHover;
    int isActive;
    int on;
    int hasKeyboardFocus;
    int drawSelectionAsComposition;
};
// The fields end at byte 84: 8 for the pointer, 16 for the rectangle, 8 for the range, 32 for the
// two colours and 20 for the five flags. The pointer's alignment of 8 then rounds the size up to
// 88, so the managed struct needs those 4 bytes of padding as well.
static_assert(sizeof(GUIStyleSelectionDrawBlock) == 88, "the managed GUIStyleSelectionDrawArguments");
static_assert(offsetof(GUIStyleSelectionDrawBlock, rect) == 8, "the rectangle after the pointer");
static_assert(offsetof(GUIStyleSelectionDrawBlock, firstSelected) == 24, "the range after the rectangle");
static_assert(offsetof(GUIStyleSelectionDrawBlock, cursorColor) == 32, "the colours after the range");
static_assert(offsetof(GUIStyleSelectionDrawBlock, selectionColor) == 48, "the selection colour second");
static_assert(offsetof(GUIStyleSelectionDrawBlock, isHover) == 64, "the flags last");
static_assert(offsetof(GUIStyleSelectionDrawBlock, drawSelectionAsComposition) == 80, "five flags");

void GUIStyle_Internal_DrawWithTextSelection(MonoObject* content, const GUIStyleSelectionDrawBlock* block)
{
    const GUIStyle& style = StyleAt(block->style);
    GUITextSelectionDraw how;
    how.isHover = block->isHover != 0;
    how.isActive = block->isActive != 0;
    how.on = block->on != 0;
    how.hasKeyboardFocus = block->hasKeyboardFocus != 0;
    how.drawSelectionAsComposition = block->drawSelectionAsComposition != 0;
    // The range is passed on as it comes, neither sorted nor limited to the text's length here.
    how.firstSelected = block->firstSelected;
    how.lastSelected = block->lastSelected;
    how.cursorColor = block->cursorColor;
    how.selectionColor = block->selectionColor;
    DrawGUIStyleWithTextSelection(style, block->rect, GUIContentFromManaged(content), how);
}

// The one measuring call that needs no content: the line height comes from the style alone.
float GUIStyle_Internal_GetLineHeight(GUIStyle* target) { return GetGUIStyleLineHeight(StyleAt(target)); }

void GUIStyle_Internal_CalcSize(GUIStyle* target, MonoObject* content, Vector2f* out)
{
    const GUIStyle& style = StyleAt(target);
    *out = CalcGUIStyleSize(style, GUIContentFromManaged(content));
}

// Height depends on the width the caller offers, which is why it is a call apart from CalcSize.
float GUIStyle_Internal_CalcHeight(GUIStyle* target, MonoObject* content, float width)
{
    const GUIStyle& style = StyleAt(target);
    return CalcGUIStyleHeight(style, GUIContentFromManaged(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(GUIStyle* target, MonoObject* content, float* minWidth, float* maxWidth)
{
    const GUIStyle& style = StyleAt(target);
    // Both results are written through references made from the caller's pointers, so neither may
    // be null.
    CalcGUIStyleMinMaxWidth(style, GUIContentFromManaged(content), *minWidth, *maxWidth);
}

void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(GUIStyle* target, const Rectf* rect, MonoObject* content, int position,
                                                const ColorRGBAf* cursorColor)
{
    const GUIStyle& style = StyleAt(target);
    DrawGUIStyleCursor(style, *rect, GUIContentFromManaged(content), position, *cursorColor);
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(GUIStyle* target, const Rectf* rect, MonoObject* content,
                                                            int index, Vector2f* out)
{
    const GUIStyle& style = StyleAt(target);
    *out = GetGUIStyleCursorPixelPosition(style, *rect, GUIContentFromManaged(content), index);
}

// The opposite direction to GetCursorPixelPosition: a point goes in and a string index comes out.
// Both need the same rectangle, style and content for their answers to agree.
int GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(GUIStyle* target, const Rectf* rect, MonoObject* content,
                                                         const Vector2f* point)
{
    const GUIStyle& style = StyleAt(target);
    return GetGUIStyleCursorStringIndex(style, *rect, GUIContentFromManaged(content), *point);
}

float GUIStyle_Internal_GetCursorFlashOffset()
{
    // The pointer form is used because there may be no manager, before CreateGUIManager or after
    // DestroyGUIManager; the offset is then 0. Otherwise it is the time of the last input as the
    // manager keeps it.
    GUIManager* manager = GetGUIManagerPtr();
    return manager ? manager->GetLastInputTime() : 0.0f;
}

// Builds the managed name and the function's address from the same two words: RectOffset and
// get_left give "CorvaEngine.RectOffset::get_left" and &RectOffset_get_left. A function must
// therefore be named class, underscore, method, or the entry does not compile. Init and Cleanup
// are template instances that cannot be spelled this way, so their entries are written out.
#define STYLE_CALL(klass, name) {"CorvaEngine." #klass "::" #name, (const void*)&klass##_##name}

// The cast to const void* drops the signatures, so the compiler cannot tell when a function's
// parameters differ from its managed declaration; the two must be changed together. A new binding
// also needs its entry here to be registered by this table.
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
    STYLE_CALL(RectOffset, INTERNAL_CALL_GetEdges),
    STYLE_CALL(RectOffset, INTERNAL_CALL_Add),
    STYLE_CALL(RectOffset, INTERNAL_CALL_Remove),
    {"CorvaEngine.GUIStyleState::Init", (const void*)&InitRecord<GUIStyleState>},
    {"CorvaEngine.GUIStyleState::Cleanup", (const void*)&CleanupRecord<GUIStyleState>},
    STYLE_CALL(GUIStyleState, SetBackgroundInternal),
    STYLE_CALL(GUIStyleState, INTERNAL_set_textColor),
    STYLE_CALL(GUISettings, Internal_GetCursorFlashSpeed),
    {"CorvaEngine.GUIStyle::Init", (const void*)&InitRecord<GUIStyle>},
    {"CorvaEngine.GUIStyle::Cleanup", (const void*)&CleanupRecord<GUIStyle>},
    STYLE_CALL(GUIStyle, get_name),
    STYLE_CALL(GUIStyle, set_name),
    STYLE_CALL(GUIStyle, GetStyleStatePtr),
    STYLE_CALL(GUIStyle, GetRectOffsetPtr),
    STYLE_CALL(GUIStyle, AssignRectOffset),
    STYLE_CALL(GUIStyle, get_imagePosition),
    STYLE_CALL(GUIStyle, set_alignment),
    STYLE_CALL(GUIStyle, get_wordWrap),
    STYLE_CALL(GUIStyle, set_wordWrap),
    STYLE_CALL(GUIStyle, INTERNAL_get_contentOffset),
    STYLE_CALL(GUIStyle, INTERNAL_set_contentOffset),
    STYLE_CALL(GUIStyle, INTERNAL_set_Internal_clipOffset),
    STYLE_CALL(GUIStyle, get_fixedWidth),
    STYLE_CALL(GUIStyle, set_fixedWidth),
    STYLE_CALL(GUIStyle, get_fixedHeight),
    STYLE_CALL(GUIStyle, set_fixedHeight),
    STYLE_CALL(GUIStyle, get_stretchWidth),
    STYLE_CALL(GUIStyle, set_stretchWidth),
    STYLE_CALL(GUIStyle, get_stretchHeight),
    STYLE_CALL(GUIStyle, set_stretchHeight),
    STYLE_CALL(GUIStyle, set_fontStyle),
    STYLE_CALL(GUIStyle, RegisterObjectForAssetGarbageCollection),
    STYLE_CALL(GUIStyle, Internal_Draw),
    STYLE_CALL(GUIStyle, INTERNAL_CALL_Internal_Draw2),
    STYLE_CALL(GUIStyle, Internal_GetCursorFlashOffset),
    STYLE_CALL(GUIStyle, Internal_DrawWithTextSelection),
    STYLE_CALL(GUIStyle, Internal_GetLineHeight),
    STYLE_CALL(GUIStyle, Internal_CalcSize),
    STYLE_CALL(GUIStyle, Internal_CalcHeight),
    STYLE_CALL(GUIStyle, Internal_CalcMinMaxWidth),
    STYLE_CALL(GUIStyle, INTERNAL_CALL_Internal_DrawCursor),
    STYLE_CALL(GUIStyle, INTERNAL_CALL_Internal_GetCursorPixelPosition),
    STYLE_CALL(GUIStyle, INTERNAL_CALL_Internal_GetCursorStringIndex),
};
} // namespace

void AddGUIStyleBindings()
{
    // The table has static storage, so its entries stay valid after this function returns.
    AddInternalCallTable(MakeInternalCallTable(kStyleCalls));
}
