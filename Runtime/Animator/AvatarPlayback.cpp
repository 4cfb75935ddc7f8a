/*
 * Records copies of an Animator's memory and picks one for a given time, with start, stop and
 * cursor indices marking the live range in one vector. RecordFrame continues from the cursor and
 * FindFrame moves it, so a lookup changes where, and with what time, the next frame is stored.
 * Frames hold raw pointers, which must go back to the allocator before a slot is reused.
 */
#include "Runtime/Animator/AvatarPlayback.h"

#include "Runtime/Animator/Tarvolo/BlobCopy.h"
#include "Runtime/Core/Logging/EngineLog.h"

AvatarPlayback::AvatarPlayback(MemoryLabel label) : m_Allocator(label)
{
}

AvatarPlayback::~AvatarPlayback()
{
    Clear();
    std::vector<Frame>().swap(m_Frames);
}

int AvatarPlayback::Next(int index) const
{
    return m_Capacity > 0 ? (index + 1) % m_Capacity : index + 1;
}

void AvatarPlayback::RecordFrame(float deltaTime, const tarvolo::AvatarMemory& memory)
{
    if (m_Capacity == -1)
    {
        LogEngineMessage("Could not record Animator. Frame allocation has failed.", 0, "", __LINE__, kLogModeWarning,
                         0, 0);
        return;
    }
    Frame frame;
    // After a lookup put the cursor on a frame at 0.5, a delta of 0.1 gives 0.6, whatever later
    // frames held.
    frame.time = m_StartIndex == -1 || m_CursorIndex == -1 ? 0.0f : m_Frames[(size_t)m_CursorIndex].time + deltaTime;
    frame.memory = tarvolo::CopyAvatarMemory(memory, m_Allocator);

    m_CursorIndex = Next(m_CursorIndex);
    // In a full ring of 3 the fourth frame lands on entry 0, the start, so the start moves to 1.
    if (m_CursorIndex == m_StartIndex || m_StartIndex == -1)
        m_StartIndex = Next(m_StartIndex);
    m_StopIndex = m_CursorIndex;
    // A ring overwrites its oldest entry; a list stores at the cursor's entry when it holds one (a
    // frame looked up earlier moved the cursor back), so the new frame is the stop frame found.
    if ((size_t)m_CursorIndex < m_Frames.size())
    {
        Frame& slot = m_Frames[(size_t)m_CursorIndex];
        m_Allocator.Deallocate(slot.memory);
        slot = frame;
    }
    else
        m_Frames.push_back(frame);
}

const tarvolo::AvatarMemory* AvatarPlayback::FindFrame(float time, float& frameTime)
{
    if (m_StartIndex == -1 || m_StopIndex == -1)
        return nullptr;
    int chosen = m_StopIndex;
    // For frames at 0, 0.5 and 1.0, time 0.7 stops at 1.0 and takes the one before; a time past
    // the last keeps the stop frame.
    for (int i = m_StartIndex, previous = -1;; previous = i, i = Next(i))
    {
        if ((size_t)i >= m_Frames.size())
            break;
        if (m_Frames[(size_t)i].time > time)
        {
            chosen = previous == -1 ? i : previous;
            break;
        }
        if (i == m_StopIndex)
            break;
    }
    frameTime = m_Frames[(size_t)chosen].time;
    m_CursorIndex = chosen;
    return m_Frames[(size_t)chosen].memory;
}

float AvatarPlayback::CursorTime() const
{
    return m_CursorIndex == -1 ? -1.0f : m_Frames[(size_t)m_CursorIndex].time;
}

float AvatarPlayback::StopTime() const
{
    return m_CursorIndex == -1 || m_StopIndex == -1 ? -1.0f : m_Frames[(size_t)m_StopIndex].time;
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
    {
        m_Allocator.Deallocate(frame.memory);
        // A ring's slots stay, and RecordFrame frees what a slot holds before reuse, so a pointer
        // left here would be freed twice.
        frame = Frame();
    }
    if (m_Capacity <= 0)
        m_Frames.clear();
    m_StartIndex = m_StopIndex = m_CursorIndex = -1;
}

void AvatarPlayback::SetFrameCapacity(int capacity)
{
    // Runs while the old frames are still there, since emptying the vector alone would lose their
    // snapshots.
    Clear();
    m_Frames.clear();
    m_Capacity = capacity;
    if (capacity > 0)
        m_Frames.resize((size_t)capacity);
}

const tarvolo::AvatarMemory* AvatarPlayback::GetEntry(int index) const
{
    return index >= 0 && (size_t)index < m_Frames.size() ? m_Frames[(size_t)index].memory : nullptr;
}
