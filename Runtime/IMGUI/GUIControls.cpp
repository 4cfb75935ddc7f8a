/*
 * Runs the button and the toggle through one click routine that switches on the event type, and
 * draws labels on repaint. A press inside stores the control's ID as hotControl, and only the
 * control with that ID answers the drag and the release that follow. Events a control acts on are
 * marked used, except repaint.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"

namespace
{
constexpr int kEventMouseDown = 0;
constexpr int kEventMouseUp = 1;
constexpr int kEventMouseDrag = 3;
constexpr int kEventKeyDown = 4;
constexpr int kEventRepaint = 7;
constexpr int kEventUsed = 12;
constexpr int kSpace = 32;

bool Inside(const Rectf& rect, const InputEvent& event)
{
    return rect.Contains(event.mousePositionX, event.mousePositionY);
}

// True where the button reports a click; the toggle turns that into its flipped value.
bool DoClickControl(const Rectf& rect, int id, bool on, const GUIContent& content, const GUIStyle& style)
{
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetCurrentEvent();
    GUIHotControlState& hot = *state.hotState;
    // The type as it applies to this control, which is why event.type is not read directly.
    switch (state.GetTypeForControl(event, id))
    {
    case kEventMouseDown:
        if (Inside(rect, event))
        {
            hot.hotControl = id;
            event.type = kEventUsed;
        }
        return false;
    case kEventMouseUp:
        if (hot.hotControl != id)
            return false;
        // Given up before the inside test, so a release outside ends the press without a click.
        hot.hotControl = 0;
        event.type = kEventUsed;
        if (!Inside(rect, event))
            return false;
        state.changed = 1;
        return true;
    case kEventMouseDrag:
        if (hot.hotControl == id)
            event.type = kEventUsed;
        return false;
    case kEventKeyDown:
        // Needs no hotControl: the key press alone is the whole click.
        if (event.character != kSpace || state.keyboardControl != id)
            return false;
        event.type = kEventUsed;
        state.changed = 1;
        return true;
    case kEventRepaint:
        DrawGUIStyleForControl(style, rect, content, id, on);
        return false;
    default:
        return false;
    }
}
} // namespace

bool DoButton(const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    // Asked for on every event, since IDs depend on the order of the requests.
    const int id = GetGUIState().GetControlID(kGUIButtonHint, kGUIFocusPlain, rect);
    return DoClickControl(rect, id, false, content, style);
}

bool DoToggle(const Rectf& rect, int id, bool value, const GUIContent& content, const GUIStyle& style)
{
    // On repaint the click routine returns false, so the value drawn is also the value returned.
    return DoClickControl(rect, id, value, content, style) ? !value : value;
}

void DoLabel(const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    GUIState& state = GetGUIState();
    const InputEvent& event = state.GetCurrentEvent();
    if (event.type != kEventRepaint)
        return;
    DrawGUIStyle(style, rect, content, false, false, false, false);
    if (content.tooltip.GetLength() == 0 || !Inside(rect, event))
        return;
    // The rectangle may reach beyond the enclosing clip, so the pointer must also be in the
    // visible part for the tooltip to show.
    if (state.clip.GetVisibleRect().Contains(event.mousePositionX, event.mousePositionY))
        state.SetMouseTooltip(content.tooltip);
}
