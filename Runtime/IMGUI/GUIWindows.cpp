/*
 * Keeps the windows that scripts declare, routes input to them, runs their callbacks and lets them
 * be dragged. DoWindow only records a window with its look, matrix and GC handles; the callback
 * runs later, from GUIWindow::OnGUI. DispatchEvent sends an input event to at most one window,
 * while EndWindows runs the listed windows for repaint and layout. A layout pass needs the order
 * DispatchEvent, DoWindow, EndWindows, because the first clears the used marks, the second sets
 * them and the third deletes windows left unmarked. The list is kept front to back, with the modal
 * window held outside it, and currentWindow is set only while a window's OnGUI runs.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include <mono/metadata/object.h>


#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
constexpr int kEventMouseDown = 0;
// Mouse up, move and drag must stay consecutive: DispatchEvent tests them as one range.
constexpr int kEventMouseUp = 1;
constexpr int kEventMouseMove = 2;
constexpr int kEventMouseDrag = 3;
constexpr int kEventScrollWheel = 6;
constexpr int kEventRepaint = 7;
constexpr int kEventLayout = 8;
constexpr int kEventDragUpdated = 9;
constexpr int kEventDragPerform = 10;
constexpr int kEventIgnore = 11;
constexpr int kEventUsed = 12;
constexpr int kEventDragExited = 15;
constexpr int kDragFocusKind = 2;
constexpr MemoryLabel kGUILabel = kMemDefault;

// Where the pointer was, relative to the window's corner as the window's matrix puts it, when a
// drag started, and the window's size then.
Vector2f g_DragAnchor{0.0f, 0.0f};
// One anchor and one size exist for the whole program, so they serve a single drag at a time. The
// size is applied again on each move, which keeps it fixed during the drag.
Vector2f g_DragSize{0.0f, 0.0f};

Vector2f ApplyPoint(const Matrix4x4f& m, float x, float y)
{
    const Vector3f p = m.MultiplyPoint3(Vector3f(x, y, 0.0f));
    return Vector2f(p.x, p.y);
}

bool PointerIn(const InputEvent& event, const Rectf& rect)
{
    return rect.Contains(event.mousePositionX, event.mousePositionY);
}

// Handle 0 stands for "no object" throughout, so a null style, skin or callback needs no special
// case later.
unsigned TakeHandle(MonoObject* object)
{
    return object ? ScriptingGCHandleNew(object) : 0;
}

void FreeHandle(unsigned& handle)
{
    if (handle)
        ScriptingGCHandleFree(handle);
    // Zeroing makes a second release harmless. Handles are released from DoWindow, from the list
    // and from the destructor, often with nothing held.
    handle = 0;
}

MonoObject* Target(unsigned handle)
{
    return handle ? ScriptingGCHandleGetTarget(handle) : nullptr;
}

void CopyContent(GUIContent& to, const GUIContent& from)
{
    to.text.CopyString(from.text.GetText(), from.text.GetLength());
    to.tooltip.CopyString(from.tooltip.GetText(), from.tooltip.GetLength());
    to.image = from.image;
}

void DeleteWindow(GUIWindow* window)
{
    // The label must be the one DoWindow allocates windows with.
    DeleteObjectWithLabel(window, kGUILabel);
}
} // namespace

// ---- GUIWindow ----

GUIWindow::GUIWindow()
{
    matrix.SetIdentity();
}

GUIWindow::~GUIWindow()
{
    ReleaseHandles();
}

void GUIWindow::ReleaseHandles()
{
    FreeHandle(windowFunction);
    FreeHandle(skin);
    FreeHandle(style);
}

// Replays the state saved by DoWindow, draws the frame and runs the script callback inside the
// window's clip. It overwrites colours, the enabled flag and the matrix without putting them back,
// so DispatchEvent and EndWindows wrap their calls in a state snapshot.
void GUIWindow::OnGUI(GUIState& state)
{
    InputEvent& event = state.GetCurrentEvent();
    GUIWindowList& list = *state.windows;
    state.color = color;
    state.backgroundColor = backgroundColor;
    state.contentColor = contentColor;
    state.enabled = enabled;
    // Set before the pointer tests below, since rect is given in the space of this matrix.
    state.clip.SetMatrix(event, matrix);
    list.currentWindow = this;

    if (event.type == kEventRepaint && PointerIn(event, rect))
        state.mouseUsed = 1;
    const int savedFocus = state.hasKeyboardFocus;
    const bool focused = id == list.focusedWindowID;
    // The frame counts as focused for keyboard purposes only if the surrounding GUI had focus and
    // this window is the focused one. For the contents, further down, the window's own focus alone
    // decides.
    state.hasKeyboardFocus = savedFocus && focused ? 1 : 0;

    MonoObject* styleObject = Target(style);
    const GUIStyle* frame = styleObject ? static_cast<const GUIStyle*>(GetHandleObjectRecord(styleObject)) : nullptr;
    if (frame && event.type == kEventRepaint)
        DrawGUIStyle(*frame, rect, title, PointerIn(event, rect), false, focused, false);

    state.clip.Push(event, rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // The window has its own control ID list, so the controls in its callback do not shift the IDs
    // of the GUI around it. The outer list is put back after EndOnGUI.
    GUIControlIDList* savedList = state.idList;
    state.BeginOnGUI(idList);
    state.hasKeyboardFocus = focused ? 1 : 0;

    ScriptingManager* scripting = GetScriptingManager();
    ScriptingMethod* callback = scripting ? scripting->GetCommonClasses().callWindowDelegate : nullptr;
    if (callback)
    {
        int windowID = id;
        int force = forceRect ? 1 : 0;
        float width = rect.width, height = rect.height;
        // Mono takes value arguments as pointers to the values and object arguments as the object
        // pointers themselves, hence the mix of addresses and plain targets.
        void* arguments[7] = {Target(windowFunction), &windowID, Target(skin), &force, &width, &height, styleObject};
        // Invoked without the logging call of scripts' statics: the GUI's own exit is no error, and
        // any other failure is logged once, below, when the handler does not take it.
        MonoObject* exception = nullptr;
        mono_runtime_invoke(callback->monoMethod, nullptr, arguments, &exception);
        if (exception)
        {
            void* handlerArguments[1] = {exception};
            MonoObject* handled = CallStaticMethodByClassName("GUIUtility", "EndGUIFromException", handlerArguments);
            // The exception is logged unless the handler returns a boxed true.
            if (!handled || !ScriptingObjectIsTrueBoolean(handled))
                LogScriptingException(exception, 0, "");
        }
    }

    // Undoes the set-up after a failed callback too, because the exception comes back through the
    // out parameter and not by unwinding this function.
    state.EndOnGUI();
    state.idList = savedList;
    state.clip.Pop(event);
    list.currentWindow = nullptr;
    state.hasKeyboardFocus = savedFocus;
}

// ---- GUIWindowList ----

GUIWindowList::~GUIWindowList()
{
    // The list owns its windows. The modal window is not in the vector, so it is deleted on its
    // own.
    for (GUIWindow* window : windows)
        DeleteWindow(window);
    windows.clear();
    DeleteWindow(modalWindow);
    modalWindow = nullptr;
}

// Returns null when neither the list nor the modal window has the ID.
GUIWindow* GUIWindowList::Find(int id) const
{
    for (GUIWindow* window : windows)
        if (window->id == id)
            return window;
    return modalWindow && modalWindow->id == id ? modalWindow : nullptr;
}

void GUIWindowList::Sort()
{
    // Stable: windows of equal order keep their list order (new windows their declaration order).
    std::stable_sort(windows.begin(), windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->order < b->order; });
    // Renumbering from 0 lets callers use -1 as "in front of the rest". Windows A, B, C with
    // orders 0, 1, -1 become C, A, B with 0, 1, 2.
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->order = (int)i;
    needsSort = false;
}

GUIWindow* GUIWindowList::WindowUnderPointer(GUIState& state)
{
    InputEvent& event = state.GetCurrentEvent();
    if (modalWindow && PointerIn(event, modalWindow->rect))
        return modalWindow;
    const Matrix4x4f saved = state.clip.GetMatrix();
    GUIWindow* found = nullptr;
    // The list runs front to back, so the first hit is the topmost window. Each window has its own
    // matrix, so the pointer is converted on a fresh copy and the real event stays as it was.
    for (GUIWindow* window : windows)
    {
        InputEvent copy = event;
        state.clip.SetMatrix(copy, window->matrix);
        if (PointerIn(copy, window->rect))
        {
            found = window;
            break;
        }
    }
    // Puts the clip's matrix back, again through a copy, because the real event was not converted.
    InputEvent copy = event;
    state.clip.SetMatrix(copy, saved);
    return found;
}

void GUIWindowList::DispatchEvent(GUIState& state, bool pushBaseClip, bool ignoreModal)
{
    GUIWindowList* list = state.windows;
    if (!list)
        return;
    InputEvent& event = state.GetCurrentEvent();
    GUIStateSnapshot snapshot;
    snapshot.Save(state);
    if (pushBaseClip)
        state.clip.BeginOnGUI(event);
    // The hit tests below rely on list order, so a pending reorder is applied first.
    if (list->needsSort)
        list->Sort();
    const bool modalActive = list->modalWindow && !ignoreModal;

    GUIWindow* target = nullptr;
    switch (event.type)
    {
    case kEventMouseDown:
        // Cleared before the search, so a press outside the windows takes the focus away.
        list->focusedWindowID = -1;
        target = modalActive ? list->modalWindow : list->WindowUnderPointer(state);
        if (target)
        {
            // Orders start at 0 after a sort, so -1 puts the pressed window first and the sort
            // then numbers it 0.
            target->order = -1;
            list->focusedWindowID = target->id;
            list->Sort();
        }
        break;
    case kEventMouseUp:
    case kEventMouseMove:
    case kEventMouseDrag:
        // While a control holds the mouse, its events go to the focused window even when the
        // pointer has left it; otherwise they go to the window below the pointer.
        if (modalActive)
            target = list->modalWindow;
        else if (state.hotState->hotControl != 0)
            target = list->Find(list->focusedWindowID);
        else
            target = list->WindowUnderPointer(state);
        break;
    case kEventScrollWheel:
    case kEventDragUpdated:
    case kEventDragPerform:
    case kEventDragExited:
        target = modalActive ? list->modalWindow : list->WindowUnderPointer(state);
        break;
    // Windows are painted in EndWindows. Here only the hover flag is set for the GUI outside them:
    // off while a modal window is active or a window lies under the pointer.
    case kEventRepaint:
        // The base entry pushed above stays until the next pass clears the stack.
        state.hotState->hoverAllowed = !modalActive && !list->WindowUnderPointer(state);
        return;
    // Clears the marks that DoWindow sets again for windows still declared; EndWindows deletes the
    // rest.
    case kEventLayout:
        for (GUIWindow* window : list->windows)
            window->used = false;
        if (!ignoreModal && list->modalWindow)
            list->modalWindow->used = false;
        break;
    // Other events have no position to test, so they follow the focus.
    default:
        target = modalActive ? list->modalWindow : list->Find(list->focusedWindowID);
        break;
    }

    // A window whose handles were released has no callback until DoWindow declares it again, and
    // is passed over.
    if (target && target->windowFunction)
    {
        target->OnGUI(state);
        // Nothing behind a modal window sees a press, a scroll or a pointer event no control holds.
        const int type = event.type;
        // The type is read after the callback, so an event the window marked as used stays used
        // and is not turned into an ignored one.
        if (modalActive && (type == kEventMouseDown || type == kEventScrollWheel ||
                            (type >= kEventMouseUp && type <= kEventMouseDrag && state.hotState->hotControl == 0)))
            event.type = kEventIgnore;
    }
    snapshot.Restore(state);
    if (pushBaseClip)
        state.clip.EndOnGUI(event);
}

void GUIWindowList::EndWindows(GUIState& state, bool ignoreModal)
{
    GUIWindowList* list = state.windows;
    if (!list)
        return;
    InputEvent& event = state.GetCurrentEvent();
    GUIStateSnapshot snapshot;
    snapshot.Save(state);
    if (event.type == kEventRepaint)
    {
        GUIWindow* top = list->modalWindow ? list->modalWindow : list->WindowUnderPointer(state);
        // Copied: a callback may declare new windows, which lands them in the list.
        const std::vector<GUIWindow*> backToFront(list->windows.rbegin(), list->windows.rend());
        // Painting from back to front lets the front windows cover the others. The modal window is
        // left to DrawModal.
        for (GUIWindow* window : backToFront)
        {
            // Only the topmost window under the pointer may show hover, and none of these may
            // while a modal window exists.
            state.hotState->hoverAllowed = window == top && !list->modalWindow;
            window->OnGUI(state);
        }
        state.hotState->hoverAllowed = ignoreModal || !list->modalWindow;
    }
    else if (event.type == kEventLayout)
    {
        // remove_if calls its predicate once per element, so each unused window is deleted once.
        // The tail it leaves holds stale pointers and is erased before anything reads the list
        // again.
        auto unused = std::remove_if(list->windows.begin(), list->windows.end(), [](GUIWindow* window) {
            if (window->used)
                return false;
            DeleteWindow(window);
            return true;
        });
        if (unused != list->windows.end())
        {
            list->windows.erase(unused, list->windows.end());
            // Removal leaves gaps in the order numbers, which the sort below closes.
            list->needsSort = true;
        }
        if (!ignoreModal && list->modalWindow && !list->modalWindow->used)
        {
            DeleteWindow(list->modalWindow);
            list->modalWindow = nullptr;
        }
        bool focusedExists = false;
        for (GUIWindow* window : list->windows)
            focusedExists = focusedExists || window->id == list->focusedWindowID;
        if (!focusedExists)
            list->focusedWindowID = -1;
        if (list->needsSort)
            list->Sort();
        // In a layout pass the modal window runs before the listed ones.
        if (!ignoreModal && list->modalWindow)
            list->modalWindow->OnGUI(state);
        const std::vector<GUIWindow*> inOrder(list->windows);
        for (GUIWindow* window : inOrder)
            window->OnGUI(state);
    }
    snapshot.Restore(state);
    // Layout keeps the handles for later use. They are also kept while a modal window waits, since
    // DrawModal still needs its callback and does the release afterwards.
    if (event.type != kEventLayout && (ignoreModal || !list->modalWindow))
        list->ReleaseHandles();
}

void GUIWindowList::DrawModal(GUIState& state)
{
    GUIWindowList* list = state.windows;
    if (!list || state.GetCurrentEvent().type != kEventRepaint)
        return;
    // EndWindows may have switched hover off because of the modal window; it is switched on again
    // for that window's own painting.
    state.hotState->hoverAllowed = true;
    if (!list->modalWindow)
    {
        list->ReleaseHandles();
        return;
    }
    list->modalWindow->OnGUI(state);
    if (state.GetCurrentEvent().type != kEventLayout)
        list->ReleaseHandles();
}

void GUIWindowList::BringToFront(GUIState& state, int id)
{
    GUIWindowList* list = state.windows;
    GUIWindow* window = list ? list->Find(id) : nullptr;
    if (!window || window == list->modalWindow)
        return;
    // Going below the lowest order makes repeated calls stack up before the next sort: the first
    // window gets -1, a second one -2 and ends up in front. Sorting itself waits for DispatchEvent
    // or a layout pass, so the list is not reordered here.
    int lowest = 0;
    for (GUIWindow* other : list->windows)
        lowest = std::min(lowest, other->order);
    window->order = lowest - 1;
    list->needsSort = true;
}

void GUIWindowList::BringToBack(GUIState& state, int id)
{
    GUIWindowList* list = state.windows;
    GUIWindow* window = list ? list->Find(id) : nullptr;
    if (!window || window == list->modalWindow)
        return;
    // With orders 0, 1, 2, sending the first window back gives it 3, and the next sort renumbers
    // the three.
    int highest = 0;
    for (GUIWindow* other : list->windows)
        highest = std::max(highest, other->order);
    window->order = highest + 1;
    list->needsSort = true;
}

void GUIWindowList::FocusWindow(GUIState& state, int id)
{
    GUIWindowList* list = state.windows;
    if (!list)
        return;
    // A modal window keeps the focus from going to any other ID. The ID is not checked for
    // existence here.
    if (!list->modalWindow || list->modalWindow->id == id)
        list->focusedWindowID = id;
}

void GUIWindowList::MoveWindow(GUIState& state, int id, const Rectf& rect)
{
    GUIWindow* window = state.windows ? state.windows->Find(id) : nullptr;
    if (!window || window->rect == rect)
        return;
    window->rect = rect;
    // Makes the next DoWindow keep this rectangle instead of the one the script passes in.
    window->moved = true;
}

Rectf GUIWindowList::GetWindowRect(GUIState& state, int id)
{
    GUIWindow* window = state.windows ? state.windows->Find(id) : nullptr;
    // An unknown ID gives an empty rectangle.
    return window ? window->rect : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

GUIWindow* GUIWindowList::FindFocused(GUIState& state)
{
    GUIWindowList* list = state.windows;
    // -1 means that no window has the focus, so it is not looked up.
    return list && list->focusedWindowID != -1 ? list->Find(list->focusedWindowID) : nullptr;
}

void GUIWindowList::ReleaseHandles()
{
    for (GUIWindow* window : windows)
        window->ReleaseHandles();
    if (modalWindow)
        modalWindow->ReleaseHandles();
}

// ---- declaring and dragging ----

Rectf GUIWindows::DoWindow(GUIState& state, int id, const Rectf& rect, MonoObject* windowFunction,
                           const GUIContent& title, MonoObject* style, MonoObject* skin, bool forceRect, bool modal)
{
    // The list is created when the first window is declared, which is why the other functions
    // accept a state without one.
    if (!state.windows)
        state.windows = NewObjectWithLabel<GUIWindowList>(kGUILabel);
    GUIWindowList& list = *state.windows;
    GUIWindow* window = list.Find(id);
    if (!window)
    {
        // A second modal window is refused before anything is allocated, and the caller gets its
        // own rectangle back.
        if (modal && list.modalWindow)
        {
            ErrorString("You cannot show two modal windows at once");
            return rect;
        }
        window = NewObjectWithLabel<GUIWindow>(kGUILabel);
        window->id = id;
        window->rect = rect;
        if (modal)
            list.modalWindow = window;
        else
        {
            list.windows.push_back(window);
            list.needsSort = true;
        }
    }
    else if (modal && window != list.modalWindow)
    {
        if (!list.modalWindow)
        {
            // A listed window that becomes modal leaves the vector, so it has one owner and is not
            // run twice.
            list.windows.erase(std::find(list.windows.begin(), list.windows.end(), window));
            list.modalWindow = window;
            list.needsSort = true;
        }
        else
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
    }

    // A rectangle set by a drag or MoveWindow wins over the script's for one declaration. If the
    // script still passes (10, 10) after a move to (50, 30), it gets (50, 30) back and can pass
    // that next time.
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    CopyContent(window->title, title);
    // The handles of the previous declaration are freed before new ones overwrite them; otherwise
    // they would leak.
    window->ReleaseHandles();
    window->style = TakeHandle(style);
    window->windowFunction = TakeHandle(windowFunction);
    window->skin = TakeHandle(skin);
    window->used = true;
    // The callback runs after this call has returned, so the current look and matrix are saved for
    // OnGUI to restore.
    window->enabled = state.enabled != 0 ? 1 : 0;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clip.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void GUIWindows::DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindowList* list = state.windows;
    if (!list || !list->currentWindow)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    GUIWindow& window = *list->currentWindow;
    InputEvent& event = state.GetCurrentEvent();
    // Requested before the switch, so the control takes an ID for every event type.
    const int id = state.GetControlID(0, kDragFocusKind);
    const Vector2f absolute = state.clip.GetAbsoluteMouse();
    switch (state.GetTypeForControl(event, id))
    {
    case kEventMouseDown:
        if (PointerIn(event, dragRect))
        {
            // Holding the hot control makes DispatchEvent keep sending mouse events to this window
            // when the pointer runs ahead of it.
            state.hotState->hotControl = id;
            event.type = kEventUsed;
            // The anchor is the pointer's distance from the window's corner. With the corner at
            // (100, 50) and the pointer at (120, 60) it is (20, 10).
            const Vector2f corner = ApplyPoint(window.matrix, window.rect.x, window.rect.y);
            g_DragAnchor = Vector2f(absolute.x - corner.x, absolute.y - corner.y);
            g_DragSize = Vector2f(window.rect.width, window.rect.height);
        }
        break;
    case kEventMouseDrag:
        if (state.hotState->hotControl == id)
        {
            Matrix4x4f inverse;
            // A matrix without an inverse leaves the window where it is, as the pointer cannot be
            // brought back into the window's space.
            if (!InvertMatrix4x4Full(window.matrix.m_Data, inverse.m_Data))
                break;
            // With an identity matrix and the anchor (20, 10), moving the pointer to (150, 80)
            // puts the corner at (130, 70).
            const Vector2f corner = ApplyPoint(inverse, absolute.x - g_DragAnchor.x, absolute.y - g_DragAnchor.y);
            window.rect = Rectf(corner.x, corner.y, g_DragSize.x, g_DragSize.y);
            window.moved = true;
            event.type = kEventUsed;
        }
        break;
    case kEventMouseUp:
        if (state.hotState->hotControl == id)
        {
            // Only the control that took the mouse gives it up, so a release meant for another
            // control passes through untouched.
            state.hotState->hotControl = 0;
            event.type = kEventUsed;
        }
        break;
    default:
        break;
    }
}
