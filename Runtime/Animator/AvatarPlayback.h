#pragma once
// An Animator's recorder: timed snapshots of its memory graph, kept as a ring of a fixed number of
// frames or as an unbounded list, and the snapshot to play for a given time. Nothing in the engine
// sizes the buffer, so an Animator's recorder stays dormant; tests size it.

#include <vector>

#include "Runtime/Animator/Tarvolo/Memory.h"

namespace tarvolo
{
struct AvatarMemory;
}

class AvatarPlayback
{
public:
    explicit AvatarPlayback(MemoryLabel label);
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // A snapshot of the memory graph at the cursor's time plus delta (0 for the first frame).
    void RecordFrame(float deltaTime, const tarvolo::AvatarMemory& memory);
    // The snapshot to play at time (the last frame not after it, else the first); null before
    // anything was recorded or for a snapshot that could not be allocated. It becomes the cursor.
    const tarvolo::AvatarMemory* FindFrame(float time, float& frameTime);
    // -1.0 while the cursor names no frame.
    float CursorTime() const;
    float StopTime() const;
    // Every snapshot freed; the indices name no frame again and a ring keeps its empty slots.
    void Clear();
    // Tests only: a ring of capacity frames (> 0) or an unbounded list (0 or less); clears first.
    void SetFrameCapacity(int capacity);

    int GetCapacity() const { return m_Capacity; }
    int GetStartIndex() const { return m_StartIndex; }
    int GetStopIndex() const { return m_StopIndex; }
    int GetCursorIndex() const { return m_CursorIndex; }
    // Entry i's snapshot (null when empty or outside the buffer).
    const tarvolo::AvatarMemory* GetEntry(int index) const;

private:
    struct Frame
    {
        tarvolo::AvatarMemory* memory = nullptr;
        float time = 0.0f;
    };
    int Next(int index) const;

    std::vector<Frame> m_Frames;
    int m_Capacity = -1;
    int m_StartIndex = -1;
    int m_StopIndex = -1;
    int m_CursorIndex = -1;
    tarvolo::memory::TarvoloAllocator m_Allocator;
};
