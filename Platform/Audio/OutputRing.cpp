/*
 * Carries interleaved stereo floats from the mixer thread to the audio device through a circular
 * buffer under one mutex. The mixer calls WaitForSpace and then Push, while the device calls Pop,
 * which fills up with silence when too little arrives in time. Configure must come before either
 * side starts, and Stop wakes both so that they can end.
 */
#include "Platform/Audio/OutputRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace AudioKit
{
int OutputRing::Configure(unsigned blockFrames, unsigned blocks, bool patient)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Patient = patient;
    m_BlockFrames = blockFrames;
    m_CapacityFrames = blockFrames * blocks;
    // The write position is not stored: it is m_Read plus m_Held, wrapped at the capacity.
    m_Read = m_Held = 0;
    m_Stopped = false;
    m_Pushed = false;
    m_Taken.store(0);
    return m_Buffer.Allocate(size_t(m_CapacityFrames) * 2, MEMORY_DSP_BUFFER) ? RESULT_OK : RESULT_MEMORY;
}

bool OutputRing::WaitForSpace()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Waits for a whole free block, even if the next Push brings less.
    m_Space.wait(lock, [&] { return m_Stopped || m_CapacityFrames - m_Held >= m_BlockFrames; });
    return !m_Stopped;
}

void OutputRing::Push(const float* block, unsigned frames)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A count of 0 or above a block is taken as a full block, so `block` must then hold that many
    // frames.
    const unsigned count = frames == 0 || frames > m_BlockFrames ? m_BlockFrames : frames;
    if (m_CapacityFrames - m_Held < count)
        return;
    unsigned write = (m_Read + m_Held) % m_CapacityFrames;
    // Splits the copy at the end of the buffer: capacity 3072, write at 2560 and 1024 frames give
    // 512 there and 512 at the start.
    unsigned first = std::min(count, m_CapacityFrames - write);
    std::memcpy(m_Buffer.data() + size_t(write) * 2, block, size_t(first) * 2 * sizeof(float));
    std::memcpy(m_Buffer.data(), block + size_t(first) * 2, size_t(count - first) * 2 * sizeof(float));
    m_Held += count;
    m_Pushed = true;
    m_Data.notify_one();
}

unsigned OutputRing::Pop(float* output, unsigned frames, unsigned maxWaitMicroseconds)
{
    unsigned copied = 0;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::microseconds(maxWaitMicroseconds);
        while (copied < frames)
        {
            if (m_Held == 0)
            {
                // A device that takes blocks faster than real time (a file) waits for the mixer.
                m_Space.notify_one();
                // Until the first block there is nothing to play but what the mixer is about to make:
                // the device waits for it longer (a second at most).
                auto ready = [&] { return m_Held > 0 || m_Stopped; };
                m_Data.wait_until(lock,
                                  m_Patient ? std::chrono::steady_clock::now() + std::chrono::seconds(5)
                                  : m_Pushed ? deadline
                                             : start + std::chrono::seconds(1),
                                  ready);
                if (m_Stopped || m_Held == 0)
                    break;
            }
            // Limited by the request, the frames held and the distance to the buffer's end, so
            // wrapped data takes a second pass.
            unsigned run = std::min({frames - copied, m_Held, m_CapacityFrames - m_Read});
            std::memcpy(output + size_t(copied) * 2, m_Buffer.data() + size_t(m_Read) * 2,
                        size_t(run) * 2 * sizeof(float));
            m_Read = (m_Read + run) % m_CapacityFrames;
            m_Held -= run;
            copied += run;
        }
        // Counts real frames only; the silence added below does not advance the output clock.
        m_Taken.fetch_add(copied, std::memory_order_release);
    }
    if (copied < frames)
        std::memset(output + size_t(copied) * 2, 0, size_t(frames - copied) * 2 * sizeof(float));
    m_Space.notify_one();
    return copied;
}

void OutputRing::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the mutex so that a waiter cannot miss it between its test and its sleep.
        m_Stopped = true;
    }
    m_Space.notify_all();
    m_Data.notify_all();
}

void OutputRing::Restart()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stopped = false;
}

unsigned OutputRing::FramesHeld()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Held;
}
} // namespace AudioKit
