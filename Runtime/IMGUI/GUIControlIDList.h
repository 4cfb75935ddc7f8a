#pragma once
// The control IDs one script (or one window) was given, in the order it asked for them, so that a
// control keeps its ID from one event to the next, and the Tab bookkeeping of a key-down event.

#include <vector>

#include "Runtime/Core/Math/Rect.h"

struct GUIControlIDEntry
{
    int hint = 0;
    int id = 0;
    bool focusable = false;
    // From the last event that recorded the control's rectangle.
    Rectf rect{-1.0f, -1.0f, -1.0f, -1.0f};
};

struct GUIControlIDList
{
    enum TabState
    {
        kSearching = 1,
        kJustPassed = 2,
        kDone = 3
    };

    int tabState = kSearching;
    int firstFocusable = -1;
    int lastFocusable = -1;
    int previousFocusable = -1;
    int nextFocusable = -1;
    bool containsKeyboardControl = false;
    // Never shrinks: an entry stays for as long as the list lives.
    std::vector<GUIControlIDEntry> entries;
    // The entry after the last one matched in this event.
    int cursor = 0;

    // The start of every pass: searching again from the first entry.
    void ResetNavigation();
};

// Focus kinds of an ID request.
enum GUIFocusKind
{
    kGUIFocusPlain = 0,
    kGUIFocusKeyboard = 1,
    kGUIFocusPassive = 2
};

// The next (forward) or previous keyboard-focusable control over the lists that took part in a
// key-down event, in their order; 0 when none is focusable.
int NextKeyboardControl(const std::vector<GUIControlIDList*>& lists, bool forward);
