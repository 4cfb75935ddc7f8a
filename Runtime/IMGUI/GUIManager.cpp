/*
 * Carries input events and one repaint per call of SendFrameEvent to the registered GUI scripts
 * and the GUI windows. Each dispatch lends the manager's keyboard state to the GUI state, runs
 * scripts without layout at once, and gives the others a layout pass that yields their depth. The
 * sorted scripts then receive the real event, front to back for input and back to front for
 * repaint. The keyboard state must come back at every exit, since the manager keeps it between
 * events.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/IMGUI/GUIEventQueue.h"
#include "Runtime/IMGUI/GUISkins.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/MonoBehaviourGUIHost.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
constexpr int kEventMouseDown = 0;
constexpr int kEventMouseUp = 1;
constexpr int kEventMouseMove = 2;
constexpr int kEventKeyDown = 4;
constexpr int kEventRepaint = 7;
constexpr int kEventLayout = 8;
constexpr int kEventUsed = 12;
constexpr int kTabCharacter = 9;
constexpr int kBackTabCharacter = 25;
constexpr int kShiftModifier = 1;
constexpr int kEntryPoolBubbleSize = 32768;
constexpr MemoryLabel kGUILabel = kMemDefault;

GUIManager* g_Manager = nullptr;

// Gives 0 while there is no time manager.
float CurrentRealtime()
{
    if (TimeManager* time = GetTimeManager())
        return (float)time->GetRealtime();
    return 0.0f;
}
} // namespace

// Valid only between CreateGUIManager and DestroyGUIManager; GetGUIManagerPtr can be asked at
// other times and then returns null.
GUIManager& GetGUIManager()
{
    return *g_Manager;
}

GUIManager* GetGUIManagerPtr()
{
    return g_Manager;
}

void CreateGUIManager()
{
    if (g_Manager)
        return;
    g_Manager = NewObjectWithLabel<GUIManager>(kGUILabel);
    // The state, its hot-control record and its event record come with the manager.
    GetGUIState();
    InstallMonoBehaviourGUIHost();
}

void DestroyGUIManager()
{
    RemoveMonoBehaviourGUIHost();
    DeleteObjectWithLabel(g_Manager, kGUILabel);
    // The player loop hooks test this pointer, so after shut-down they do nothing.
    g_Manager = nullptr;
}

GUIManager::GUIManager()
{
    m_EntryPool = NewObjectWithLabel<MemoryPool>(kMemPoolAlloc, false, "mempoolalloc", (int)sizeof(ScriptEntry),
                                                 kEntryPoolBubbleSize, kMemPoolAlloc);
}

GUIManager::~GUIManager()
{
    // Entries from the last dispatch are still held here and go back before their pool is deleted.
    // The scripts are not owned: they are only unlinked.
    for (ScriptEntry* entry : m_SortedScripts)
        m_EntryPool->Deallocate(entry);
    m_SortedScripts.clear();
    DeleteObjectWithLabel(m_EntryPool, kMemPoolAlloc);
    DeleteObjectWithLabel(m_KeyboardState.windows, kGUILabel);
    m_KeyboardState.windows = nullptr;
    m_Scripts.ClearLinksOfAll();
}

void GUIManager::AddGUIScript(GUIScript& script)
{
    // Leaving the old list first means a script added twice is moved to the end and not listed
    // twice.
    script.GetNode().RemoveFromList();
    m_Scripts.push_back(script.GetNode());
}

// The window list changes hands: clearing the manager's pointer leaves one holder at a time.
// TakeBackKeyboardState is the mirror image and must follow on every path.
void GUIManager::LendKeyboardState(GUIState& state)
{
    state.keyboardControl = m_KeyboardState.keyboardControl;
    state.hasKeyboardFocus = m_KeyboardState.hasKeyboardFocus;
    state.windows = m_KeyboardState.windows;
    state.namedControls = std::move(m_KeyboardState.namedControls);
    m_KeyboardState.windows = nullptr;
}

void GUIManager::TakeBackKeyboardState(GUIState& state)
{
    m_KeyboardState.keyboardControl = state.keyboardControl;
    m_KeyboardState.hasKeyboardFocus = state.hasKeyboardFocus;
    m_KeyboardState.windows = state.windows;
    m_KeyboardState.namedControls = std::move(state.namedControls);
    state.windows = nullptr;
}

void GUIManager::ProcessInputEvents()
{
    GUIEventQueue& queue = GetGUIEventQueue();
    // Kept for SendFrameEvent, which repaints with this event's other fields, such as the mouse
    // position. Mouse moves count here although the loop below skips them.
    if (queue.Count() > 0)
        m_LastEvent = queue.At(queue.Count() - 1);
    // A script may pop records while it runs: the count is read again for every record.
    for (int i = 0; i < queue.Count(); ++i)
    {
        // A copy, because a script that pops the record destroys it in the queue.
        const InputEvent event = queue.At(i);
        if (event.type == kEventMouseMove)
            continue;
        if (event.type == kEventMouseDown || event.type == kEventMouseUp || event.type == kEventKeyDown)
            m_LastInputTime = CurrentRealtime();
        DispatchEvent(event, kDispatchInput);
    }
}

void GUIManager::SendFrameEvent()
{
    // Cleared before the repaint, so the scripts run with the flag off until something sets it
    // again.
    if (InputManager* input = GetInputManager())
        input->SetTextFieldInput(false);
    InputEvent repaint = m_LastEvent;
    repaint.type = kEventRepaint;
    DispatchEvent(repaint, kDispatchRepaint);
}

void GUIManager::DispatchEvent(const InputEvent& event, int mode)
{
    GUIState& state = GetGUIState();
    state.SetEvent(event);
    LendKeyboardState(state);
    InputEvent& current = state.GetCurrentEvent();

    // A pending authorization request: its dialog takes the event alone, laid out.
    GUIScript* dialog = m_DialogSource ? m_DialogSource() : nullptr;
    // Nobody can receive the event, but the keyboard state has already been lent, so it is handed
    // back before leaving.
    if (m_Scripts.empty() && !dialog)
    {
        m_MouseUsed = false;
        TakeBackKeyboardState(state);
        return;
    }

    // Worked out before any script runs, since scripts can change the event. A tab with modifiers
    // 0 gives 1; with modifiers 3 the shift bit is set and it gives -1.
    int tabDirection = 0;
    if (current.type == kEventKeyDown && (current.character == kTabCharacter || current.character == kBackTabCharacter))
        tabDirection = (current.modifiers & kShiftModifier) ? -1 : 1;
    // The live type turns to 12 once the event is used; the mouse rules further down need the type
    // it arrived with.
    const int originalType = current.type;

    // The walk: each node goes back to the end of the list before its call, so a script may leave
    // (or another join) while it runs and the order is kept.
    std::vector<GUIScript*> collected;
    bool used = false;
    if (dialog)
        collected.push_back(dialog);
    else
    {
        // Scripts that join during the walk go into m_Scripts and not into this list, so they wait
        // for the next event.
        List<GUIScript> walk;
        walk.splice_back(m_Scripts);
        while (!walk.empty())
        {
            GUIScript* script = walk.move_front_to_back(m_Scripts).GetData();
            if (script->UsesGUILayout())
                collected.push_back(script);
            else if (!used)
                used = script->DoGUI(0, 0);
        }
    }

    // Read after the walk, so a modal window opened or closed by a script there is taken into
    // account.
    const bool modal = state.windows && state.windows->modalWindow;
    // The previous dispatch left its entries in place; only the entries are freed, and their
    // script pointers are not followed.
    for (ScriptEntry* entry : m_SortedScripts)
        m_EntryPool->Deallocate(entry);
    m_SortedScripts.clear();

    if (!collected.empty())
    {
        const int savedType = current.type;
        // The same event record is passed off as a layout event for this pass and gets its type
        // back at the end, so a type of used set during the walk survives.
        current.type = kEventLayout;
        GUIWindowList::DispatchEvent(state, true, !modal);
        for (GUIScript* script : collected)
        {
            script->DoGUI(1, 0);
            void* memory = m_EntryPool->Allocate();
            // A script without an entry has had its layout call but is left out of the real pass.
            if (!memory)
                continue;
            // The depth is read right after the script's own layout call, before the next script
            // can change it.
            m_SortedScripts.push_back(new (memory) ScriptEntry{state.depth, script});
        }
        state.clip.BeginOnGUI(current);
        GUIWindowList::EndWindows(state, !modal);
        state.clip.EndOnGUI(current);
        // Lowest depth, the front, comes first; scripts of equal depth stay in the order they were
        // collected.
        std::stable_sort(m_SortedScripts.begin(), m_SortedScripts.end(),
                         [](const ScriptEntry* a, const ScriptEntry* b) { return a->depth < b->depth; });
        current.type = savedType;
    }

    const int count = (int)m_SortedScripts.size();
    if (mode == kDispatchInput)
    {
        // Lets scripts see whether an earlier mouse button event since the last repaint was used.
        state.mouseUsed = m_MouseUsed ? 1 : 0;
        if (current.type != kEventUsed && count > 0)
        {
            // The windows take the event once, just before one script: the first when a modal
            // window is up, else the first of depth 1 or more, at the latest the last.
            int windowsBefore = count - 1;
            // Depths 0, 0, 1, 2 give index 2. Depths 0, 0, 0 find no match and keep the last
            // index, also 2.
            if (!modal)
                for (int i = 0; i < count; ++i)
                    if (m_SortedScripts[(size_t)i]->depth >= 1)
                    {
                        windowsBefore = i;
                        break;
                    }
            if (modal)
                windowsBefore = 0;
            for (int i = 0; i < count; ++i)
            {
                if (i == windowsBefore)
                    GUIWindowList::DispatchEvent(state, true, false);
                if (current.type == kEventUsed)
                    break;
                const bool usedByScript = m_SortedScripts[(size_t)i]->script->DoGUI(1, 0);
                if (i == windowsBefore)
                {
                    state.clip.BeginOnGUI(current);
                    GUIWindowList::EndWindows(state, false);
                    state.clip.EndOnGUI(current);
                }
                // Tested after the window block, so the windows are ended even when this very
                // script used the event.
                if (usedByScript)
                    break;
            }
        }
        used = current.type == kEventUsed;
        // A mouse press that nothing used takes the keyboard away from the control that had it.
        if (originalType == kEventMouseDown && !used)
            state.keyboardControl = 0;
        if (originalType == kEventMouseDown || originalType == kEventMouseUp)
            state.mouseUsed |= used ? 1 : 0;
    }
    else
    {
        // The repaint starts the mouse flag afresh for the input events that follow.
        state.mouseUsed = 0;
        m_MouseUsed = false;
        GUIWindowList::DispatchEvent(state, true, !modal);
        // Back to front; the windows are drawn right after the script whose front neighbour has a
        // depth below 1, at the latest after the frontmost script.
        bool windowsDrawn = false;
        for (int i = count - 1; i >= 0; --i)
        {
            m_SortedScripts[(size_t)i]->script->DoGUI(1, 0);
            // Depths 0, 0, 1, 2 draw scripts 3 and 2, then the windows, then scripts 1 and 0 on
            // top. This matches the input pass, where the windows come just before script 2.
            if (!windowsDrawn && (i == 0 || m_SortedScripts[(size_t)i - 1]->depth < 1))
            {
                state.clip.BeginOnGUI(current);
                GUIWindowList::EndWindows(state, false);
                state.clip.EndOnGUI(current);
                windowsDrawn = true;
            }
        }
        // Drawn last so that the modal window covers every script and the other windows.
        if (modal)
        {
            state.clip.BeginOnGUI(current);
            GUIWindowList::DrawModal(state);
            state.clip.EndOnGUI(current);
        }
    }

    // Tab moves the keyboard only if no script or window used the key. A focused window confines
    // the search to its own controls; otherwise the lists of all sorted scripts are searched,
    // front script first.
    if (tabDirection != 0 && current.type != kEventUsed && !m_SortedScripts.empty())
    {
        std::vector<GUIControlIDList*> lists;
        if (GUIWindow* focused = GUIWindowList::FindFocused(state))
            lists.push_back(&focused->idList);
        else
            for (ScriptEntry* entry : m_SortedScripts)
                lists.push_back(&entry->script->GetIDList());
        state.keyboardControl = NextKeyboardControl(lists, tabDirection > 0);
    }

    // Must come before the hand-back, which clears state.windows.
    if (state.windows)
        state.windows->ReleaseHandles();
    TakeBackKeyboardState(state);
    m_MouseUsed = state.mouseUsed != 0;
}

void GUIManager::InstallPlayerLoopServices(PlayerLoopServices& services)
{
    services.guiManagerCreate = &CreateGUIManager;
    services.guiManagerCleanup = &DestroyGUIManager;
    // Each hook checks for the manager, so the loop may call it before creation or after clean-up.
    services.guiProcessInputEvents = [] {
        if (g_Manager)
            g_Manager->ProcessInputEvents();
    };
    services.guiSendFrameEvent = [] {
        if (g_Manager)
            g_Manager->SendFrameEvent();
    };
    services.guiMouseUsed = [] { return g_Manager && g_Manager->GetMouseUsed(); };
    services.loadDefaultFont = [] { SetGUIStyleDefaultFont(0); };
}
