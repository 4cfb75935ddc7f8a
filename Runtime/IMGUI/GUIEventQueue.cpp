/*
 * Stores input events first in, first out, addressing them by an absolute slot number that splits
 * into a block index and a place in the block. Push makes blocks as the back reaches them and
 * PopFront frees them as the front leaves them. When the back hits the end of the map, the block
 * pointers slide down or the map doubles. The single queue is made at static start-up or on first
 * use.
 */
#include "Runtime/IMGUI/GUIEventQueue.h"

#include <cstring>
#include <new>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Startup/StaticInitList.h"

namespace
{
constexpr int kIgnoreEventType = 11;
constexpr MemoryLabel kQueueLabel = kMemDefault;

GUIEventQueue* g_Queue = nullptr;

void CreateGUIEventQueue()
{
    if (!g_Queue)
        g_Queue = NewObjectWithLabel<GUIEventQueue>(kQueueLabel);
}

void DestroyGUIEventQueue()
{
    DeleteObjectWithLabel(g_Queue, kQueueLabel);
    g_Queue = nullptr;
}

// Zeroed because a null pointer is how the rest of the queue recognises a slot without a block.
InputEvent** AllocateMap(int slots)
{
    void* memory = MallocWithLabel(sizeof(InputEvent*) * (size_t)slots, 16, kQueueLabel, 0, __FILE__, __LINE__);
    std::memset(memory, 0, sizeof(InputEvent*) * (size_t)slots);
    return static_cast<InputEvent**>(memory);
}
} // namespace

CORVA_REGISTER_STATIC_INIT(CreateGUIEventQueue, DestroyGUIEventQueue, 0);

GUIEventQueue& GetGUIEventQueue()
{
    // Outside an engine run (tools, tests that never start the runtime) the queue is made on first use.
    if (!g_Queue)
        CreateGUIEventQueue();
    return *g_Queue;
}

GUIEventQueue::GUIEventQueue()
{
    m_MapSlots = kInitialMapSlots;
    m_Map = AllocateMap(m_MapSlots);
    // The first record goes to slot 44, in block 4 of 8.
    m_Start = (kInitialMapSlots / 2) * kBlockRecords;
}

GUIEventQueue::~GUIEventQueue()
{
    Clear();
    for (int i = 0; i < m_MapSlots; ++i)
        FreeBlock(i);
    FreeWithLabel(m_Map, kQueueLabel);
}

// Slot 47 is record 3 of block 4. The block must already exist.
InputEvent* GUIEventQueue::SlotAt(int absoluteSlot) const
{
    return m_Map[absoluteSlot / kBlockRecords] + absoluteSlot % kBlockRecords;
}

void GUIEventQueue::FreeBlock(int blockIndex)
{
    if (m_Map[blockIndex])
        FreeWithLabel(m_Map[blockIndex], kQueueLabel);
    m_Map[blockIndex] = nullptr;
}

void GUIEventQueue::EnsureRoomAtBack()
{
    const int end = m_Start + m_Count;
    if (end < m_MapSlots * kBlockRecords)
        return;
    const int firstBlock = m_Start / kBlockRecords;
    if (firstBlock > 0)
    {
        // Blocks before the front are freed as they empty: slide the used part to the map's start.
        for (int i = firstBlock; i < m_MapSlots; ++i)
        {
            // Only pointers move, so records keep their addresses. With start 44 and count 44,
            // blocks 4 to 7 become 0 to 3, start becomes 0 and the next push takes slot 44.
            m_Map[i - firstBlock] = m_Map[i];
            m_Map[i] = nullptr;
        }
        m_Start -= firstBlock * kBlockRecords;
        return;
    }
    // Reached only when the front is in block 0, so sliding would gain nothing. AllocateMap has
    // zeroed the upper half, which the copy leaves alone.
    InputEvent** grown = AllocateMap(m_MapSlots * 2);
    std::memcpy(grown, m_Map, sizeof(InputEvent*) * (size_t)m_MapSlots);
    FreeWithLabel(m_Map, kQueueLabel);
    m_Map = grown;
    m_MapSlots *= 2;
}

void GUIEventQueue::Push(const InputEvent& event)
{
    if (event.type == kIgnoreEventType)
        return;
    EnsureRoomAtBack();
    const int slot = m_Start + m_Count;
    const int block = slot / kBlockRecords;
    if (!m_Map[block])
        m_Map[block] = static_cast<InputEvent*>(
            MallocWithLabel(sizeof(InputEvent) * kBlockRecords, 16, kQueueLabel, 0, __FILE__, __LINE__));
    // Blocks are raw memory: a record is constructed here and destroyed by hand in PopFront or
    // Clear.
    new (SlotAt(slot)) InputEvent(event);
    ++m_Count;
}

bool GUIEventQueue::PopFront(InputEvent& out)
{
    if (m_Count == 0)
        return false;
    InputEvent* front = SlotAt(m_Start);
    out = *front;
    front->~InputEvent();
    --m_Count;
    const int block = m_Start / kBlockRecords;
    ++m_Start;
    // The block's last record gone: the block goes too, unless it also holds the next push's slot.
    if (m_Start % kBlockRecords == 0 && m_Count > 0)
        FreeBlock(block);
    else if (m_Start % kBlockRecords == 0)
        m_Start -= kBlockRecords;
    return true;
}

void GUIEventQueue::Clear()
{
    for (int i = 0; i < m_Count; ++i)
        SlotAt(m_Start + i)->~InputEvent();
    // The front block stays for the next push; the destructor frees it in its own loop.
    const int firstBlock = m_Start / kBlockRecords;
    for (int i = 0; i < m_MapSlots; ++i)
        if (i != firstBlock)
            FreeBlock(i);
    m_Start = firstBlock * kBlockRecords;
    m_Count = 0;
}

InputEvent& GUIEventQueue::At(int index)
{
    return *SlotAt(m_Start + index);
}

const InputEvent& GUIEventQueue::At(int index) const
{
    return *SlotAt(m_Start + index);
}

// An empty block kept for reuse counts too.
int GUIEventQueue::GetBlockCount() const
{
    int count = 0;
    for (int i = 0; i < m_MapSlots; ++i)
        count += m_Map[i] != nullptr;
    return count;
}
