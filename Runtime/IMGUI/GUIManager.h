#pragma once
// The engine side of the scripts' OnGUI methods: the enabled scripts with one, every queued input
// event and one repaint per rendered view turned into OnGUI calls (a layout pass first for the
// scripts that lay out automatically), ordered by GUI depth, Tab moving the keyboard focus, and
// whether the GUI used the pointer for the frame loop's mouse messages. Main thread only.

#include <memory>
#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/IMGUI/GUIScript.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"

class MemoryPool;
struct PlayerLoopServices;

// What the GUI keeps between events and lends to the GUI state for one dispatch.
struct GUIKeyboardState
{
    int keyboardControl = 0;
    int hasKeyboardFocus = 1;
    GUIWindowList* windows = nullptr;
    std::unique_ptr<GUINamedControls> namedControls;
};

class GUIManager
{
public:
    enum DispatchMode
    {
        kDispatchRepaint = 0,
        kDispatchInput = 1
    };

    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Appends the script (unlinking it from any list first); it leaves by unlinking its node.
    void AddGUIScript(GUIScript& script);
    void ProcessInputEvents();
    void SendFrameEvent();
    void DispatchEvent(const InputEvent& event, int mode);

    float GetLastInputTime() const { return m_LastInputTime; }
    void SetWindowsAteLastEvent(bool ate) { m_WindowsAteLastEvent = ate; }
    bool GetWindowsAteLastEvent() const { return m_WindowsAteLastEvent; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    GUIKeyboardState& GetKeyboardState() { return m_KeyboardState; }
    int GetScriptCount() const { return m_Scripts.size_slow(); }

    // The dialog script that takes every event alone while a user-authorization request is up;
    // the default asks the user-authorization manager.
    using AuthorizationDialogSource = GUIScript* (*)();
    void SetAuthorizationDialogSource(AuthorizationDialogSource source) { m_DialogSource = source; }

    // Fills the frame loop's GUI steps: manager create and cleanup, input, repaint, mouse used.
    static void InstallPlayerLoopServices(PlayerLoopServices& services);

private:
    struct ScriptEntry
    {
        int depth;
        GUIScript* script;
    };

    void LendKeyboardState(GUIState& state);
    void TakeBackKeyboardState(GUIState& state);

    List<GUIScript> m_Scripts;
    bool m_MouseUsed = false;
    bool m_WindowsAteLastEvent = false;
    std::vector<ScriptEntry*> m_SortedScripts;
    float m_LastInputTime = 0.0f;
    InputEvent m_LastEvent;
    GUIKeyboardState m_KeyboardState;
    MemoryPool* m_EntryPool = nullptr;
    AuthorizationDialogSource m_DialogSource = nullptr;
};

GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();
void CreateGUIManager();
void DestroyGUIManager();
