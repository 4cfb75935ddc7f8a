#pragma once
// The one immediate-mode GUI state every GUI internal call works on: the event being processed,
// the colours and enabled flag scripts set, the hot and keyboard controls, the control IDs of the
// running script, the clip stack and the window list.

#include <map>
#include <memory>
#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIControlIDList.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Text/UTF16String.h"

class GUIWindowList;

// Shared by every script and window: the pointer's capture and the ID counter.
struct GUIHotControlState
{
    int nextPermanentID = 1;
    int hotControl = 0;
    bool hoverAllowed = true;
};

struct GUINamedControl
{
    int controlID = 0;
    int windowID = -1;
};
using GUINamedControls = std::map<std::string, GUINamedControl>;

class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Makes the managed master event current, then copies the event into the current record.
    void SetEvent(const InputEvent& event);
    void SetCurrentEvent(InputEvent* record) { currentEvent = record; }
    InputEvent& GetCurrentEvent() { return *currentEvent; }
    // The state's own record, what the current event normally is.
    InputEvent& GetOwnEvent() { return m_OwnEvent; }

    // Returns the new OnGUI nesting count.
    int BeginOnGUI(GUIControlIDList& list);
    void EndOnGUI();

    int GetControlID(int hint, int focusKind);
    int GetControlID(int hint, int focusKind, const Rectf& rect);
    int GetPermanentControlID() { return hotState->nextPermanentID++; }

    void SetNextControlName(const char* name);
    std::string GetNameOfFocusedControl() const;
    void FocusControl(const char* name);
    void SetMouseTooltip(const UTF16String& text);
    void SetKeyTooltip(const UTF16String& text);

    int GetEventType(const InputEvent& event) const;
    int GetTypeForControl(const InputEvent& event, int id) const;

    // The window whose callback runs, -1 outside windows.
    int GetCurrentWindowID() const;

    int keyboardControl = 0;
    std::unique_ptr<GUINamedControls> namedControls;
    GUIWindowList* windows = nullptr;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    int enabled = 1;
    int changed = 0;
    int depth = 0;
    int hasKeyboardFocus = 1;
    std::unique_ptr<std::string> nextControlName;
    std::unique_ptr<UTF16String> mouseTooltip;
    std::unique_ptr<UTF16String> keyTooltip;
    GUIControlIDList* idList = nullptr;
    GUIClipStack clip;
    int mouseUsed = 0;
    GUIHotControlState* hotState = nullptr;
    InputEvent* currentEvent = nullptr;
    int guiDepth = 0;

private:
    int TakeControlID(int hint, int focusKind, const Rectf* rect);

    GUIHotControlState m_HotState;
    InputEvent m_OwnEvent;
};

GUIState& GetGUIState();

// What a window's callback keeps of the outer state and gives back afterwards.
struct GUIStateSnapshot
{
    Matrix4x4f matrix;
    ColorRGBAf color;
    ColorRGBAf contentColor;
    ColorRGBAf backgroundColor;
    bool enabled = true;

    void Save(const GUIState& state);
    void Restore(GUIState& state) const;
};
