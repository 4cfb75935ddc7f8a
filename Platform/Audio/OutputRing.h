#pragma once
// The blocks the mixer thread has rendered and a device has not taken yet: at most buffers - 1
// blocks ahead, so a play reaches the device within that many blocks. The device's callback only
// copies out of it (and wakes the mixer); it never waits for the kit's lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Platform/Audio/KitMemory.h"

namespace AudioKit
{
class OutputRing
{
public:
    // 0, or 43 when the buffer cannot be had.
    // patient: the device's pulls wait for the mixer (a few seconds at most) instead of hearing
    // silence once their wait is up (a stepped output, whose mixer waits for its caller's steps).
    int Configure(unsigned blockFrames, unsigned blocks, bool patient = false);
    // Waits until a whole block fits, or until Stop; false after Stop.
    bool WaitForSpace();
    // At most a block; frames 0 means a whole block.
    void Push(const float* block, unsigned frames = 0);
    // Copies frames stereo frames out, waiting up to maxWaitMicroseconds for the mixer to catch up
    // and zero-filling what is still not there; returns the frames copied.
    unsigned Pop(float* output, unsigned frames, unsigned maxWaitMicroseconds = 0);
    void Stop();
    void Restart();
    uint64_t FramesTaken() const { return m_Taken.load(std::memory_order_acquire); }
    unsigned FramesHeld();

private:
    std::mutex m_Mutex;
    std::condition_variable m_Space;
    std::condition_variable m_Data;
    KitFloats m_Buffer;
    unsigned m_CapacityFrames = 0;
    unsigned m_BlockFrames = 0;
    unsigned m_Read = 0;
    unsigned m_Held = 0;
    bool m_Stopped = false;
    bool m_Pushed = false; // a block has come since Configure
    bool m_Patient = false;
    std::atomic<uint64_t> m_Taken{0};
};
} // namespace AudioKit
