#pragma once
// Immediate-mode windows: scripts declare them from their GUI code every frame; the list keeps them
// between frames, orders them front to back, routes each event to the modal, focused or pointed-at
// window, draws them back to front, drags them and forgets the windows a layout pass no longer
// declares. Window functions, skins and styles are held by collector handles from the declaration
// to the end of the event.

#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControlIDList.h"
#include "Runtime/Mono/ScriptingTypes.h"

class GUIState;

struct GUIWindow
{
    int id = 0;
    GUIControlIDList idList;
    Rectf rect{0.0f, 0.0f, 0.0f, 0.0f};
    // Sort key: -1 for a new window, renumbered 0..n-1 by every sort.
    int order = -1;
    GUIContent title;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    unsigned windowFunction = 0;
    unsigned skin = 0;
    unsigned style = 0;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4x4f matrix;
    int enabled = 1;

    GUIWindow();
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    void ReleaseHandles();
    // Runs the window's callback on the state's current event.
    void OnGUI(GUIState& state);
};

class GUIWindowList
{
public:
    GUIWindowList() = default;
    ~GUIWindowList();
    GUIWindowList(const GUIWindowList&) = delete;
    GUIWindowList& operator=(const GUIWindowList&) = delete;

    // The non-modal windows (front first once sorted) and then the modal one.
    GUIWindow* Find(int id) const;
    void Sort();
    // The modal window when the pointer lies in it, else the frontmost window holding the pointer
    // under its own GUI matrix; null when none does.
    GUIWindow* WindowUnderPointer(GUIState& state);

    // The two halves of routing an event to the windows, around the scripts' passes.
    static void DispatchEvent(GUIState& state, bool pushBaseClip, bool ignoreModal);
    static void EndWindows(GUIState& state, bool ignoreModal);
    static void DrawModal(GUIState& state);

    static void BringToFront(GUIState& state, int id);
    static void BringToBack(GUIState& state, int id);
    static void FocusWindow(GUIState& state, int id);
    static void MoveWindow(GUIState& state, int id, const Rectf& rect);
    static Rectf GetWindowRect(GUIState& state, int id);
    static GUIWindow* FindFocused(GUIState& state);
    void ReleaseHandles();

    std::vector<GUIWindow*> windows;
    int focusedWindowID = -1;
    bool needsSort = false;
    GUIWindow* currentWindow = nullptr;
    GUIWindow* modalWindow = nullptr;
};

namespace GUIWindows
{
// Declares the window for this event; the rectangle it has after the declaration.
Rectf DoWindow(GUIState& state, int id, const Rectf& rect, MonoObject* windowFunction, const GUIContent& title,
               MonoObject* style, MonoObject* skin, bool forceRect, bool modal);
// Inside a window's callback: presses in dragRect (window coordinates) drag the window.
void DragWindow(GUIState& state, const Rectf& dragRect);
} // namespace GUIWindows
