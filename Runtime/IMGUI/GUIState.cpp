/*
 * Keeps the one GUI state and answers what a control asks during an OnGUI pass: its ID, whether
 * the event concerns it, and who has the focus. BeginOnGUI and EndOnGUI bracket a pass; between
 * them GetControlID walks the script's ID list by a cursor, matching hints in order so that
 * controls find their earlier IDs again. On key-down events the same walk notes the neighbours Tab
 * can move to. Event types are then filtered by the enabled flag, the clip area and the hot
 * control.
 */
#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"

namespace
{
constexpr int kEventMouseDown = 0;
constexpr int kEventMouseUp = 1;
constexpr int kEventMouseDrag = 3;
constexpr int kEventKeyDown = 4;
constexpr int kEventKeyUp = 5;
constexpr int kEventScrollWheel = 6;
constexpr int kEventRepaint = 7;
constexpr int kEventLayout = 8;
constexpr int kEventIgnore = 11;
constexpr int kEventUsed = 12;
constexpr MemoryLabel kGUILabel = kMemDefault;

GUIState* g_State = nullptr;

void CreateGUIState()
{
    if (!g_State)
        g_State = NewObjectWithLabel<GUIState>(kGUILabel);
}

void DestroyGUIState()
{
    DeleteObjectWithLabel(g_State, kGUILabel);
    g_State = nullptr;
}

// Pointer-positioned types that read as ignored outside the visible clip area.
bool IsClippedPointerType(int type)
{
    return type == kEventMouseDown || type == kEventMouseUp || type == 9 || type == 10;
}
} // namespace

CORVA_REGISTER_STATIC_INIT(CreateGUIState, DestroyGUIState, 0);

GUIState& GetGUIState()
{
    // Tools and tests that never start the runtime make it on first use.
    if (!g_State)
        CreateGUIState();
    return *g_State;
}

GUIState::GUIState()
{
    hotState = &m_HotState;
    currentEvent = &m_OwnEvent;
}

GUIState::~GUIState() = default;

void GUIState::SetEvent(const InputEvent& event)
{
    // The managed side binds its master event's record to this state through Internal_SetNativeEvent.
    ScriptingManager* scripting = GetScriptingManager();
    // This runs before the copy because it can point currentEvent at another record; copied
    // earlier, the event would land in the previous one. Without a scripting manager or the
    // method, the event goes into whatever record is current.
    if (scripting)
    {
        if (ScriptingMethod* method = scripting->GetCommonClasses().makeMasterEventCurrent)
        {
            MonoObject* exception = nullptr;
            InvokeStaticMethod(method->monoMethod, nullptr, &exception);
        }
    }
    *currentEvent = event;
}

// Resets the colours, flags and depth so that one script's settings do not reach the next. The
// keyboard and hot controls are left alone, since they must outlast a pass.
int GUIState::BeginOnGUI(GUIControlIDList& list)
{
    idList = &list;
    color = backgroundColor = contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    enabled = 1;
    changed = 0;
    depth = 1;
    list.ResetNavigation();
    return ++guiDepth;
}

// Undoes BeginOnGUI and must be paired with it, or guiDepth drifts. A control name no control took
// is dropped here, and with idList null later requests get permanent IDs.
void GUIState::EndOnGUI()
{
    nextControlName.reset();
    mouseTooltip.reset();
    keyTooltip.reset();
    idList = nullptr;
    --guiDepth;
}

int GUIState::GetControlID(int hint, int focusKind)
{
    return TakeControlID(hint, focusKind, nullptr);
}

int GUIState::GetControlID(int hint, int focusKind, const Rectf& rect)
{
    return TakeControlID(hint, focusKind, &rect);
}

// Takes the first entry at or after the cursor with the same hint. With hints 5, 7, 9 and the
// cursor at 0, asking for 7 gives the second entry's ID and moves the cursor to 2; asking for 5
// then finds nothing, so a fourth entry is appended and the cursor becomes 4.
int GUIState::TakeControlID(int hint, int focusKind, const Rectf* rect)
{
    if (!idList)
        return GetPermanentControlID();
    const int type = currentEvent->type;
    // A used event yields -1 and leaves the list and its cursor untouched.
    int id = -1;
    if (type != kEventUsed)
    {
        const bool focusable = focusKind != kGUIFocusPlain && focusKind != kGUIFocusPassive;
        GUIControlIDList& list = *idList;
        int found = -1;
        for (int i = list.cursor; i < (int)list.entries.size(); ++i)
        {
            if (list.entries[(size_t)i].hint == hint)
            {
                found = i;
                break;
            }
        }
        if (found >= 0)
        {
            list.cursor = found + 1;
            id = list.entries[(size_t)found].id;
        }
        else
        {
            GUIControlIDEntry entry;
            entry.hint = hint;
            entry.id = GetPermanentControlID();
            entry.focusable = focusable;
            list.entries.push_back(entry);
            found = (int)list.entries.size() - 1;
            list.cursor = (int)list.entries.size();
            id = entry.id;
        }
        if (type == kEventKeyDown && enabled == 1 && focusable)
        {
            // With focusable IDs 11, 12, 13 and the focus on 12, the walk sets first and previous
            // to 11, next to 13 and last to 13. Once the focused control is met, previous no
            // longer changes.
            if (list.tabState == GUIControlIDList::kSearching)
            {
                if (list.firstFocusable == -1)
                    list.firstFocusable = id;
                if (id == keyboardControl)
                {
                    list.tabState = GUIControlIDList::kJustPassed;
                    list.containsKeyboardControl = true;
                }
                else
                    list.previousFocusable = id;
            }
            else if (list.tabState == GUIControlIDList::kJustPassed)
            {
                list.nextFocusable = id;
                list.tabState = GUIControlIDList::kDone;
            }
            list.lastFocusable = id;
        }
        // Layout passes are left out, so a stored rectangle comes from another kind of event. Both
        // branches above leave found on a valid entry.
        if (rect && type != kEventLayout && focusKind == kGUIFocusKeyboard)
            list.entries[(size_t)found].rect = *rect;
    }
    // A passive control does not use up the pending name; it waits for the next control of another
    // kind.
    if (focusKind != kGUIFocusPassive && nextControlName)
    {
        if (!namedControls)
            namedControls.reset(new GUINamedControls());
        // Creates or overwrites the entry, so the last control given a name owns it.
        GUINamedControl& named = (*namedControls)[*nextControlName];
        named.controlID = id;
        named.windowID = GetCurrentWindowID();
        nextControlName.reset();
    }
    return id;
}

int GUIState::GetCurrentWindowID() const
{
    return windows && windows->currentWindow ? windows->currentWindow->id : -1;
}

void GUIState::SetNextControlName(const char* name)
{
    nextControlName.reset(new std::string(name ? name : ""));
}

std::string GUIState::GetNameOfFocusedControl() const
{
    if (!namedControls)
        return std::string();
    for (const auto& named : *namedControls)
        if (named.second.controlID == keyboardControl)
            return named.first;
    return std::string();
}

void GUIState::FocusControl(const char* name)
{
    if (namedControls && name)
    {
        auto found = namedControls->find(name);
        if (found != namedControls->end())
        {
            keyboardControl = found->second.controlID;
            GUIWindowList::FocusWindow(*this, found->second.windowID);
            return;
        }
    }
    // A null or unknown name ends here and clears the focus, with -1 standing for no window.
    keyboardControl = 0;
    GUIWindowList::FocusWindow(*this, -1);
}

void GUIState::SetMouseTooltip(const UTF16String& text)
{
    mouseTooltip.reset(new UTF16String(text.GetText(), text.GetLength()));
}

void GUIState::SetKeyTooltip(const UTF16String& text)
{
    keyTooltip.reset(new UTF16String(text.GetText(), text.GetLength()));
}

int GUIState::GetEventType(const InputEvent& event) const
{
    const int type = event.type;
    // A disabled GUI still lays out and repaints; input reads as ignored.
    if (enabled == 0)
        return type == kEventRepaint || type == kEventLayout || type == kEventUsed ? type : kEventIgnore;
    if (clip.GetMouseInClip())
        return type;
    return IsClippedPointerType(type) ? kEventIgnore : type;
}

// Lets the hot control keep the pointer outside the clip area. With 12 hot, a drag (3) outside the
// clip reads as 3 for ID 12 and as 11 for ID 13. With nothing hot, the ID plays no part and
// GetEventType decides.
int GUIState::GetTypeForControl(const InputEvent& event, int id) const
{
    const int hot = hotState->hotControl;
    if (hot == 0)
        return GetEventType(event);
    const int type = event.type;
    if (type == kEventKeyDown || type == kEventKeyUp || type == kEventScrollWheel)
    {
        if (enabled == 0)
            return kEventIgnore;
        // While something is hot, keys and the wheel are clipped too, except for the hot control
        // and the one with keyboard focus.
        return clip.GetMouseInClip() || id == hot || id == keyboardControl ? type : kEventIgnore;
    }
    if (type >= kEventMouseDown && type <= kEventMouseDrag)
    {
        if (enabled == 0)
            return kEventIgnore;
        return clip.GetMouseInClip() || id == hot ? type : kEventIgnore;
    }
    return type;
}

void GUIStateSnapshot::Save(const GUIState& state)
{
    matrix = state.clip.GetMatrix();
    color = state.color;
    contentColor = state.contentColor;
    backgroundColor = state.backgroundColor;
    enabled = state.enabled != 0;
}

void GUIStateSnapshot::Restore(GUIState& state) const
{
    // The matrix goes back through SetMatrix along with the current event, so currentEvent must be
    // the right record when this runs. The changed flag is not part of the snapshot.
    state.clip.SetMatrix(*state.currentEvent, matrix);
    state.color = color;
    state.contentColor = contentColor;
    state.backgroundColor = backgroundColor;
    state.enabled = enabled ? 1 : 0;
}
