/*
 * Replays a recorded frame's GL calls without the engine, compares the pixels with the real
 * frame's, and times the replay as a yardstick for the frame's cost. EndRecording comes first;
 * ReplayOnce then stores the pixels that Compare reads, and Time stores the medians that Print
 * reports. Time ends by releasing the replay's objects, so it is the last step that replays. When
 * the recording is not usable, the replaying, comparing and timing steps return early and Print
 * gives the reason instead.
 */
#include "Tools/bundle-assemble/Benchmarks/SamePixelsBaseline.h"

#include <GLES3/gl3.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// Times are kept in seconds throughout and multiplied by this only for printing.
constexpr double kMs = 1000.0;
// The goals: the frame at most this many times its same-pixels replay (beyond the machine's step),
// the scripts' share under this many seconds.
constexpr double kFrameGoal = 1.3;
constexpr double kScriptsGoal = 0.0003;

// The cores this process may run on, the machine's, and its load over the last minute.
void PrintMachine()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed query gives -1 cores, and a load file that cannot be opened leaves the load at -1.
    const int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    std::printf("machine: %d of %ld cores allowed to this run, load average %.2f (1 min)\n", allowed,
                sysconf(_SC_NPROCESSORS_ONLN), load);
}
} // namespace

// CPU time of the calling thread alone: time it spends blocked, and work done on other threads, is
// left out.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The monotonic clock is unaffected by changes to the system date, so only differences between two
// readings mean anything.
double WallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives index 2, so
    // 3.
    return values[values.size() / 2];
}

int64_t ManagedAllocatedBytes()
{
    static MonoMethod* method = nullptr;
    // The method is looked up until it is found and then kept; a failed lookup returns -1 and is
    // tried again on the next call.
    if (method == nullptr)
    {
        MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
        method = gc == nullptr ? nullptr : mono_class_get_method_from_name(gc, "GetAllocatedBytesForCurrentThread", 0);
        if (method == nullptr)
            return -1;
    }
    MonoObject* boxed = mono_runtime_invoke(method, nullptr, nullptr, nullptr);
    return boxed == nullptr ? -1 : *static_cast<int64_t*>(mono_object_unbox(boxed));
}

void SamePixelsBaseline::EndRecording()
{
    std::string why;
    if (!m_Replay.EndRecording(why))
        m_Why = why;
}

std::vector<uint8_t> SamePixelsBaseline::FramePixels() const
{
    if (!Usable())
        return {};
    return ReadFramebufferPixels(m_Replay.LastDrawFramebuffer(), m_Replay.LastDrawViewport());
}

void SamePixelsBaseline::ReplayOnce()
{
    if (!Usable())
        return;
    glFinish();
    m_Replay.Replay();
    // Read with the recorded draw's viewport, as FramePixels does, so that Compare sets the same
    // area side by side.
    m_ReplayPixels = ReadFramebufferPixels(m_Replay.LastReplayFramebuffer(), m_Replay.LastDrawViewport());
}

// May be called for several candidate frames: the one with the fewest differing pixels is kept,
// and on a tie the earlier one stays.
void SamePixelsBaseline::Compare(const std::vector<uint8_t>& frame, const char* which)
{
    if (!Usable())
        return;
    if (frame.size() != m_ReplayPixels.size() || frame.empty())
    {
        // SIZE_MAX means no comparison has succeeded yet, so a failed read does not overwrite an
        // earlier result.
        if (m_FewestDiffering == SIZE_MAX)
            m_Comparison = "not compared (no pixels read)";
        return;
    }
    // The differing pixels and the box they lie in (columns and rows from the bottom left).
    const int* viewport = m_Replay.LastDrawViewport();
    // At least 1, because the width is a divisor below.
    const int width = viewport[2] > 0 ? viewport[2] : 1;
    size_t differ = 0;
    // The box starts inside out, lows at the far edges and highs at -1, so the first differing
    // pixel sets all four sides.
    int box[4] = {width, int(frame.size() / 4 / size_t(width)), -1, -1};
    // Pixels are four bytes each, and the fourth is not compared.
    for (size_t i = 0; i < frame.size(); i += 4)
        if (frame[i] != m_ReplayPixels[i] || frame[i + 1] != m_ReplayPixels[i + 1] || frame[i + 2] != m_ReplayPixels[i + 2])
        {
            ++differ;
            // With a width of 100, byte 1012 is pixel 253, which is column 53 of row 2.
            const int x = int(i / 4 % size_t(width)), y = int(i / 4 / size_t(width));
            box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
    if (differ >= m_FewestDiffering)
        return;
    m_FewestDiffering = differ;
    char text[200];
    if (differ == 0)
        std::snprintf(text, sizeof text, "the same as %s, all %d x %d", which, viewport[2], viewport[3]);
    else
        std::snprintf(text, sizeof text, "%zu of %d x %d pixels differ from %s, within columns %d to %d, rows %d to %d",
                      differ, viewport[2], viewport[3], which, box[0], box[2], box[1], box[3]);
    m_Comparison = text;
}

void SamePixelsBaseline::Time(int loops)
{
    if (!Usable())
        return;
    std::vector<double> cpu, wall;
    for (int i = 0; i < loops; ++i)
    {
        const double c = ThreadCpuSeconds(), w = WallSeconds();
        m_Replay.Replay();
        // Inside the timed span, so the wall time includes the wait for the GL work to complete,
        // not just the issuing of the calls.
        glFinish();
        cpu.push_back(ThreadCpuSeconds() - c);
        wall.push_back(WallSeconds() - w);
    }
    m_ReplayCpu = Median(cpu);
    m_ReplayWall = Median(wall);
    m_Loops = loops;
    m_Replay.ReleaseObjects();
}

void SamePixelsBaseline::Print(double frame, double machineStep, const char* machineStepWhat, double scripts,
                               int64_t managedBytes, int managedFrames) const
{
    PrintMachine();
    if (!Usable())
    {
        std::printf("same pixels through plain GL: no replay of the recorded frame (it made a call a replay cannot "
                    "repeat: %s)\n",
                    m_Why.c_str());
        std::fflush(stdout);
        return;
    }
    std::printf("same pixels through plain GL, the recorded frame's %zu calls (%zu draws) issued again with no engine "
                "and no scripts, %d times (medians, ms):\n",
                m_Replay.CallCount(), m_Replay.DrawCount(), m_Loops);
    std::printf("  replay + glFinish    %8.3f   CPU (wall %.3f)\n", m_ReplayCpu * kMs, m_ReplayWall * kMs);
    std::printf("  its pixels: %s\n", m_Comparison.c_str());
    if (machineStep > 0)
        std::printf("  the machine's own step %6.3f   (%s)\n", machineStep * kMs, machineStepWhat);
    const double beyond = frame - machineStep;
    // A frame of 10 ms with a machine step of 4 ms leaves 6 ms; against 5 ms of replay CPU that is
    // 1.20x, within the goal. The floor of 1e-9 avoids dividing by zero when nothing was timed.
    const double ratio = beyond / std::max(1e-9, m_ReplayCpu);
    std::printf("%s: %.3f ms against the same pixels through plain GL %.3f ms, %.2fx (goal at most %.1fx: %s)\n",
                machineStep > 0 ? "frame beyond the machine's step" : "frame", beyond * kMs, m_ReplayCpu * kMs, ratio,
                kFrameGoal, ratio <= kFrameGoal ? "met" : "missed");
    std::printf("scripts' share of the frame (script update): %.3f ms (goal < %.1f ms: %s)\n", scripts * kMs,
                kScriptsGoal * kMs, scripts < kScriptsGoal ? "met" : "missed");
    // A negative byte total means the count was unavailable, and zero frames would leave nothing
    // to divide by.
    if (managedBytes < 0 || managedFrames <= 0)
        std::printf("managed allocation once running: not counted\n");
    else
    {
        const double each = double(managedBytes) / managedFrames;
        // The goal is judged on the total, not the rounded average: 1 byte over 1000 frames prints
        // as 0.0 a frame and still misses.
        std::printf("managed allocation once running: %.1f bytes a frame, %lld over %d frames (goal: 0 bytes a frame: %s)\n",
                    each, static_cast<long long>(managedBytes), managedFrames, managedBytes <= 0 ? "met" : "missed");
    }
    std::fflush(stdout);
}
