// CorvaEngine.GUI, GUIUtility and GUIClip over the one GUI state: the calls the managed GUI makes
// around every control.
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/CopyBuffer.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIContentFromManaged.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUISkins.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/UTF16String.h"

namespace
{
// The bindings reach the GUI state through here, so they work on whichever state is current at the
// time of the call.
GUIState& State()
{
    return GetGUIState();
}

// ---- GUI ----

void GUI_INTERNAL_get_color(ColorRGBAf* out) { *out = State().color; }
// Colours cross the managed boundary by address: the getters write through the pointer and the
// setters copy from it. It is not checked, so the managed side has to pass a valid one.
void GUI_INTERNAL_set_color(const ColorRGBAf* value) { State().color = *value; }
void GUI_INTERNAL_get_backgroundColor(ColorRGBAf* out) { *out = State().backgroundColor; }
void GUI_INTERNAL_set_backgroundColor(const ColorRGBAf* value) { State().backgroundColor = *value; }
void GUI_INTERNAL_get_contentColor(ColorRGBAf* out) { *out = State().contentColor; }
void GUI_INTERNAL_set_contentColor(const ColorRGBAf* value) { State().contentColor = *value; }
int GUI_get_changed() { return BoolToScriptingBool(State().changed != 0); }
// Booleans cross as integers. The state keeps the flag as a number too, so the setter stores
// exactly 1 or 0 and the getter compares with zero.
void GUI_set_changed(int value) { State().changed = ScriptingBoolToBool(value) ? 1 : 0; }
int GUI_get_enabled() { return BoolToScriptingBool(State().enabled != 0); }
void GUI_set_enabled(int value) { State().enabled = ScriptingBoolToBool(value) ? 1 : 0; }
int GUI_get_depth() { return State().depth; }
void GUI_set_depth(int value) { State().depth = value; }

// A tooltip that is not there becomes a null managed string.
MonoString* TooltipString(const std::unique_ptr<UTF16String>& tooltip)
{
    return tooltip ? tooltip->GetScriptingString() : nullptr;
}

MonoString* GUI_Internal_GetTooltip()
{
    GUIState& state = State();
    // The mouse tooltip hides the keyboard one. What counts is whether one is stored, not how long
    // its text is.
    return state.mouseTooltip ? TooltipString(state.mouseTooltip) : TooltipString(state.keyTooltip);
}

void GUI_Internal_SetTooltip(MonoString* value)
{
    UTF16String text;
    text.BorrowString(value);
    // Both are set, so Internal_GetTooltip gives this text whichever of the two it picks.
    State().SetMouseTooltip(text);
    State().SetKeyTooltip(text);
}

MonoString* GUI_Internal_GetMouseTooltip()
{
    return TooltipString(State().mouseTooltip);
}

// The controls draw with the style whose record the managed style points at.
const GUIStyle& StyleRecord(const GUIStyle* style)
{
    // The dereference below relies on the raise not returning.
    if (!style)
        RaiseNullReferenceException("GetRef");
    return *style;
}

void GUI_INTERNAL_CALL_DoLabel(const Rectf* rect, MonoObject* content, const GUIStyle* style)
{
    // The style is resolved before the content is converted, so a null style raises before
    // anything has been converted or drawn. The button and toggle keep the same order.
    const GUIStyle& record = StyleRecord(style);
    DoLabel(*rect, GUIContentFromManaged(content), record);
}

int GUI_INTERNAL_CALL_DoButton(const Rectf* rect, MonoObject* content, const GUIStyle* style)
{
    const GUIStyle& record = StyleRecord(style);
    return BoolToScriptingBool(DoButton(*rect, GUIContentFromManaged(content), record));
}

// No value is kept for the toggle here: managed code passes the current one and gets the resulting
// one back, which it has to store itself.
int GUI_INTERNAL_CALL_DoToggle(const Rectf* rect, int id, int value, MonoObject* content, const GUIStyle* style)
{
    const GUIStyle& record = StyleRecord(style);
    return BoolToScriptingBool(DoToggle(*rect, id, ScriptingBoolToBool(value), GUIContentFromManaged(content), record));
}

// ---- windows ----

void GUI_INTERNAL_CALL_DoWindow(int id, const Rectf* rect, MonoObject* function, MonoObject* title, MonoObject* style,
                                MonoObject* skin, int forceRect, Rectf* out)
{
    *out = GUIWindows::DoWindow(State(), id, *rect, function, GUIContentFromManaged(title), style, skin,
                                ScriptingBoolToBool(forceRect), false);
}

// Differs from DoWindow in passing true for both trailing flags, so there is no forceRect
// parameter: a modal window's rectangle is forced.
void GUI_INTERNAL_CALL_DoModalWindow(int id, const Rectf* rect, MonoObject* function, MonoObject* title,
                                     MonoObject* style, MonoObject* skin, Rectf* out)
{
    *out = GUIWindows::DoWindow(State(), id, *rect, function, GUIContentFromManaged(title), style, skin, true, true);
}

void GUI_INTERNAL_CALL_DragWindow(const Rectf* rect) { GUIWindows::DragWindow(State(), *rect); }
void GUI_BringWindowToFront(int id) { GUIWindowList::BringToFront(State(), id); }
void GUI_BringWindowToBack(int id) { GUIWindowList::BringToBack(State(), id); }
void GUI_FocusWindow(int id) { GUIWindowList::FocusWindow(State(), id); }
// Taking the focus away is focusing window -1, so -1 is not usable as the ID of a real window.
void GUI_UnfocusWindow() { GUIWindowList::FocusWindow(State(), -1); }
void GUI_Internal_BeginWindows() { GUIWindowList::DispatchEvent(State(), false, true); }
void GUI_Internal_EndWindows() { GUIWindowList::EndWindows(State(), true); }
void GUILayoutUtility_Internal_GetWindowRect(int id, Rectf* out) { *out = GUIWindowList::GetWindowRect(State(), id); }
void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int id, const Rectf* rect)
{
    GUIWindowList::MoveWindow(State(), id, *rect);
}

int GUIUtility_get_hasModalWindow()
{
    // The window list can be absent, which counts as having no modal window, so it has to be
    // tested before the member is read.
    return BoolToScriptingBool(State().windows && State().windows->modalWindow);
}

// This and the blit material are made on first request and then kept by GUIClipDevice, so managed
// callers share one of each and should not change them for a single draw.
MonoObject* GUI_get_blendMaterial() { return ObjectToScriptingObject(GetGUIClipMaterial()); }
MonoObject* GUI_get_blitMaterial() { return ObjectToScriptingObject(GetGUIBlitMaterial()); }
// May be called repeatedly: an existing texture is kept. The texture returned by the native
// function is dropped, as the managed call has no result.
void GUI_InitializeGUIClipTexture() { InitializeGUIClipTexture(); }
int GUI_get_usePageScrollbars() { return BoolToScriptingBool(true); }
// The body is empty, but the table entry is still needed: Mono throws a MissingMethodException
// when managed code calls an extern method that has no native function registered.
void GUI_InternalRepaintEditorWindow() {}

void GUI_SetNextControlName(MonoString* name)
{
    // The temporary string behind c_str() dies at the end of this statement, so the state has to
    // copy what it keeps of the name.
    State().SetNextControlName(ScriptingStringToStd(name).c_str());
}

MonoString* GUI_GetNameOfFocusedControl()
{
    return CreateScriptingString(State().GetNameOfFocusedControl().c_str());
}

void GUI_FocusControl(MonoString* name)
{
    State().FocusControl(ScriptingStringToStd(name).c_str());
}

// ---- GUIUtility ----

int GUIUtility_GetControlID(int hint, int focus) { return State().GetControlID(hint, focus); }
int GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focus, const Rectf* rect)
{
    return State().GetControlID(hint, focus, *rect);
}
int GUIUtility_GetPermanentControlID() { return State().GetPermanentControlID(); }
// The hot control lives in a separate object behind hotState, while the keyboard control sits in
// the state itself. hotState therefore has to be set before either of these two calls.
int GUIUtility_Internal_GetHotControl() { return State().hotState->hotControl; }
void GUIUtility_Internal_SetHotControl(int value) { State().hotState->hotControl = value; }
int GUIUtility_get_keyboardControl() { return State().keyboardControl; }
void GUIUtility_set_keyboardControl(int value) { State().keyboardControl = value; }
int GUIUtility_get_mouseUsed() { return BoolToScriptingBool(State().mouseUsed != 0); }
void GUIUtility_set_mouseUsed(int value) { State().mouseUsed = ScriptingBoolToBool(value) ? 1 : 0; }

int GUIUtility_get_textFieldInput()
{
    InputManager* input = GetInputManager();
    // Without an input manager the answer is false, and the setter below drops its value.
    return BoolToScriptingBool(input && input->GetPendingEventFlag());
}

void GUIUtility_set_textFieldInput(int value)
{
    if (InputManager* input = GetInputManager())
        input->SetTextFieldInput(ScriptingBoolToBool(value));
}

void GUIUtility_SetDidGUIWindowsEatLastEvent(int value)
{
    // With no GUI manager there is nothing to tell, and the value is dropped.
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetWindowsAteLastEvent(ScriptingBoolToBool(value));
}

// The one process-wide copy buffer: what was set is what paste reads back.
MonoString* GUIUtility_get_systemCopyBuffer() { return CreateScriptingString(GetCopyBuffer().c_str()); }
void GUIUtility_set_systemCopyBuffer(MonoString* value) { SetCopyBuffer(ScriptingStringToStd(value)); }
// The argument is ignored and index 0 requested, the same skin that Internal_GetBuiltinSkin asks
// for when given 0.
MonoObject* GUIUtility_Internal_GetDefaultSkin(int) { return ObjectToScriptingObject(GetDefaultGUISkin(0)); }
MonoObject* GUIUtility_Internal_GetBuiltinSkin(int index) { return ObjectToScriptingObject(GetDefaultGUISkin(index)); }

// ---- GUIStyle ----

// A null font is the built-in one.
void GUIStyle_SetDefaultFont(MonoObject* font)
{
    // The font is passed on as an instance ID, with 0 for null, so no managed reference is handed
    // to the style code.
    SetGUIStyleDefaultFont(font ? InstanceIDFromScriptingObject(font) : 0);
}

// Reads guiDepth, which is a separate field from the depth behind GUI.depth; setting one here does
// not change the other.
int GUIUtility_Internal_GetGUIDepth() { return State().guiDepth; }
void GUIUtility_Internal_ExitGUI() {}
void GUIUtility_UpdateUndoName() {}

// ---- GUIClip ----

void GUIClip_INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset,
                                int resetOffset)
{
    // Push, Pop and SetMatrix also hand the current event to the clip stack, while the point
    // conversions below work without it. A Push needs its matching Pop, or the clip stays in force
    // for whatever comes next.
    State().clip.Push(State().GetCurrentEvent(), *screenRect, *scrollOffset, *renderOffset,
                      ScriptingBoolToBool(resetOffset));
}

void GUIClip_Pop() { State().clip.Pop(State().GetCurrentEvent()); }
// The point is both input and output: the converted value replaces the one the caller passed.
void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point) { *point = State().clip.Unclip(*point); }
void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point) { *point = State().clip.Clip(*point); }
// Returned by value, unlike the colours, so the managed declaration needs the matrix as its return
// type and not as an out parameter.
Matrix4x4f GUIClip_GetMatrix() { return State().clip.GetMatrix(); }
void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix)
{
    State().clip.SetMatrix(State().GetCurrentEvent(), *matrix);
}

// Builds the managed name and the function name from the same two words: GUI_CALL(GUI, get_depth)
// gives "CorvaEngine.GUI::get_depth" and the address of GUI_get_depth. Renaming a function
// therefore changes the managed name it serves. The cast to a plain pointer drops the signature,
// so the compiler cannot notice parameters that differ from the managed declaration.
#define GUI_CALL(klass, name) {"CorvaEngine." #klass "::" #name, (const void*)&klass##_##name}

// A binding defined above is reachable from managed code through its row here, so a new function
// needs a row as well.
const InternalCallEntry kGUICalls[] = {
    GUI_CALL(GUI, INTERNAL_get_color),
    GUI_CALL(GUI, INTERNAL_set_color),
    GUI_CALL(GUI, INTERNAL_get_backgroundColor),
    GUI_CALL(GUI, INTERNAL_set_backgroundColor),
    GUI_CALL(GUI, INTERNAL_get_contentColor),
    GUI_CALL(GUI, INTERNAL_set_contentColor),
    GUI_CALL(GUI, get_changed),
    GUI_CALL(GUI, set_changed),
    GUI_CALL(GUI, get_enabled),
    GUI_CALL(GUI, set_enabled),
    GUI_CALL(GUI, get_depth),
    GUI_CALL(GUI, set_depth),
    GUI_CALL(GUI, Internal_GetTooltip),
    GUI_CALL(GUI, Internal_SetTooltip),
    GUI_CALL(GUI, Internal_GetMouseTooltip),
    GUI_CALL(GUI, INTERNAL_CALL_DoLabel),
    GUI_CALL(GUI, INTERNAL_CALL_DoButton),
    GUI_CALL(GUI, INTERNAL_CALL_DoToggle),
    GUI_CALL(GUI, INTERNAL_CALL_DoWindow),
    GUI_CALL(GUI, INTERNAL_CALL_DoModalWindow),
    GUI_CALL(GUI, INTERNAL_CALL_DragWindow),
    GUI_CALL(GUI, BringWindowToFront),
    GUI_CALL(GUI, BringWindowToBack),
    GUI_CALL(GUI, FocusWindow),
    GUI_CALL(GUI, UnfocusWindow),
    GUI_CALL(GUI, Internal_BeginWindows),
    GUI_CALL(GUI, Internal_EndWindows),
    GUI_CALL(GUILayoutUtility, Internal_GetWindowRect),
    GUI_CALL(GUILayoutUtility, INTERNAL_CALL_Internal_MoveWindow),
    GUI_CALL(GUIUtility, get_hasModalWindow),
    GUI_CALL(GUI, get_blendMaterial),
    GUI_CALL(GUI, get_blitMaterial),
    GUI_CALL(GUI, InitializeGUIClipTexture),
    GUI_CALL(GUI, get_usePageScrollbars),
    GUI_CALL(GUI, InternalRepaintEditorWindow),
    GUI_CALL(GUI, SetNextControlName),
    GUI_CALL(GUI, GetNameOfFocusedControl),
    GUI_CALL(GUI, FocusControl),
    GUI_CALL(GUIUtility, GetControlID),
    GUI_CALL(GUIUtility, INTERNAL_CALL_Internal_GetNextControlID2),
    GUI_CALL(GUIUtility, GetPermanentControlID),
    GUI_CALL(GUIUtility, Internal_GetHotControl),
    GUI_CALL(GUIUtility, Internal_SetHotControl),
    GUI_CALL(GUIUtility, get_keyboardControl),
    GUI_CALL(GUIUtility, set_keyboardControl),
    GUI_CALL(GUIUtility, get_mouseUsed),
    GUI_CALL(GUIUtility, set_mouseUsed),
    GUI_CALL(GUIUtility, get_textFieldInput),
    GUI_CALL(GUIUtility, set_textFieldInput),
    GUI_CALL(GUIUtility, SetDidGUIWindowsEatLastEvent),
    GUI_CALL(GUIUtility, get_systemCopyBuffer),
    GUI_CALL(GUIUtility, set_systemCopyBuffer),
    GUI_CALL(GUIUtility, Internal_GetDefaultSkin),
    GUI_CALL(GUIUtility, Internal_GetBuiltinSkin),
    GUI_CALL(GUIStyle, SetDefaultFont),
    GUI_CALL(GUIUtility, Internal_GetGUIDepth),
    GUI_CALL(GUIUtility, Internal_ExitGUI),
    GUI_CALL(GUIUtility, UpdateUndoName),
    GUI_CALL(GUIClip, INTERNAL_CALL_Push),
    GUI_CALL(GUIClip, Pop),
    GUI_CALL(GUIClip, INTERNAL_CALL_Unclip_Vector2),
    GUI_CALL(GUIClip, INTERNAL_CALL_Clip_Vector2),
    GUI_CALL(GUIClip, GetMatrix),
    GUI_CALL(GUIClip, INTERNAL_CALL_SetMatrix),
};
} // namespace

// Declared by hand rather than through a header, so a renamed definition shows up when linking,
// not when compiling.
void AddGUIEventBindings();
void AddGUIStyleBindings();
void AddGUIGraphicsBindings();

// Registers this table and then the event, style and graphics bindings, so a caller needs just
// this one call for the four groups.
void AddGUIBindings()
{
    // The table has static storage, so pointers into it stay valid after this function returns.
    AddInternalCallTable(MakeInternalCallTable(kGUICalls));
    AddGUIEventBindings();
    AddGUIStyleBindings();
    AddGUIGraphicsBindings();
}
