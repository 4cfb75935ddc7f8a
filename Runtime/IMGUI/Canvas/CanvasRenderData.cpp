/*
 * Appends entries in collection order and ties each registered slot to its entry by index, until
 * Clear undoes both.
 */
#include "Runtime/IMGUI/Canvas/CanvasRenderData.h"

namespace UI
{
CanvasRendererEntry& CanvasRenderData::Register(CanvasSlot& slot)
{
    slot.data = this;
    // Read before the append, so with two entries present the slot gets index 2.
    slot.index = (int)entries.size();
    registrations.push_back(&slot);
    entries.push_back(CanvasRendererEntry());
    entries.back().matrix.SetIdentity();
    rebuild = true;
    return entries.back();
}

CanvasRendererEntry& CanvasRenderData::AppendNested()
{
    entries.push_back(CanvasRendererEntry());
    entries.back().matrix.SetIdentity();
    entries.back().nestedCanvas = true;
    rebuild = true;
    return entries.back();
}

void CanvasRenderData::Clear()
{
    // A slot since registered with other render data keeps that registration.
    for (CanvasSlot* slot : registrations)
        if (slot->data == this)
        {
            slot->data = nullptr;
            slot->index = -1;
        }
    registrations.clear();
    entries.clear();
    rebuild = true;
}
} // namespace UI
