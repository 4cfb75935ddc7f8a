/*
 * Resets a list's Tab bookkeeping and picks the control that Tab moves to across several lists. A
 * neighbour within the list that has the keyboard wins; failing that, the search goes round the
 * lists.
 */
#include "Runtime/IMGUI/GUIControlIDList.h"

#include <cstddef>

void GUIControlIDList::ResetNavigation()
{
    tabState = kSearching;
    firstFocusable = -1;
    lastFocusable = -1;
    previousFocusable = -1;
    nextFocusable = -1;
    containsKeyboardControl = false;
    cursor = 0;
}

int NextKeyboardControl(const std::vector<GUIControlIDList*>& lists, bool forward)
{
    const int count = (int)lists.size();
    if (count == 0)
        return 0;
    // Stays -1 when no list has the keyboard; the search then starts at the first list, or at the
    // last one going backward.
    int q = -1;
    for (int i = 0; i < count; ++i)
    {
        if (lists[(size_t)i]->containsKeyboardControl)
        {
            q = i;
            break;
        }
    }
    if (forward)
    {
        if (q >= 0 && lists[(size_t)q]->nextFocusable != -1)
            return lists[(size_t)q]->nextFocusable;
        // From the list after q, wrapping, q itself last.
        const int start = q >= 0 ? (q + 1) % count : 0;
        // With three lists and q = 1 the order is 2, 0, 1.
        for (int step = 0; step < count; ++step)
        {
            const GUIControlIDList* list = lists[(size_t)((start + step) % count)];
            if (list->firstFocusable != -1)
                return list->firstFocusable;
        }
        return 0;
    }
    if (q >= 0 && lists[(size_t)q]->previousFocusable != -1)
        return lists[(size_t)q]->previousFocusable;
    // Backward from the list before q (or from the last), q itself (or the first) last.
    const int start = q >= 0 ? (q - 1 + count) % count : count - 1;
    // Adding count keeps the left operand of % from going negative: with three lists and q = 1 the
    // order is 0, 2, 1.
    for (int step = 0; step < count; ++step)
    {
        const GUIControlIDList* list = lists[(size_t)((start - step + count) % count)];
        if (list->lastFocusable != -1)
            return list->lastFocusable;
    }
    return 0;
}
