#pragma once
// The GUI's one queue of input events: the shell's touch-to-mouse synthesis appends to it, the GUI
// manager reads it in order once a frame and the frame loop empties it at the frame's end. Records
// live in fixed blocks of 11 reached through a map of block pointers, so pushing never moves a
// record that is already queued.

#include "Runtime/IMGUI/InputEvent.h"

class GUIEventQueue
{
public:
    static constexpr int kBlockRecords = 11;
    static constexpr int kInitialMapSlots = 8;

    GUIEventQueue();
    ~GUIEventQueue();
    GUIEventQueue(const GUIEventQueue&) = delete;
    GUIEventQueue& operator=(const GUIEventQueue&) = delete;

    // Appends a copy; an ignore-typed event (11) is never queued.
    void Push(const InputEvent& event);
    // False, with the output untouched, when empty; else the front record moves into the output.
    bool PopFront(InputEvent& out);
    // Destroys every record and keeps only the first block.
    void Clear();
    int Count() const { return m_Count; }
    // Index 0 is the oldest record.
    InputEvent& At(int index);
    const InputEvent& At(int index) const;

    // The number of blocks held, for the tests of block reuse.
    int GetBlockCount() const;

private:
    InputEvent* SlotAt(int absoluteSlot) const;
    void EnsureRoomAtBack();
    void FreeBlock(int blockIndex);

    InputEvent** m_Map = nullptr;
    int m_MapSlots = 0;
    // Absolute slot of the front record: block m_Start / 11, record m_Start % 11.
    int m_Start = 0;
    int m_Count = 0;
};

GUIEventQueue& GetGUIEventQueue();
