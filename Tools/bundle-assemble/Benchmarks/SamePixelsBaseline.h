#pragma once
// The frame benchmarks' baseline at the limit: one of the measured frames is recorded as its GL
// calls pass through the device layer (GLFrameReplay), issued again as plain GL and checked to draw
// the same pixels, then timed in the same run, on the same context and cores. A frame's goal is set
// against it: at most 1.3 times the replay, beyond the machine's own step where there is one; the
// scripts' share under 0.3 ms; no managed allocation once running.

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES30/Benchmarks/GLFrameReplay.h"

class SamePixelsBaseline
{
public:
    // After a frame's present: the next frame is recorded.
    void BeginRecording() { m_Replay.BeginRecording(); }
    bool Recording() const { return m_Replay.Recording(); }
    // Before the recorded frame's present, while its picture is still in its framebuffer.
    void EndRecording();
    // The pixels of the recorded frame's framebuffer now (before a present: the frame's picture).
    std::vector<uint8_t> FramePixels() const;
    // After the recorded frame's present: the recorded calls issued once, and their pixels.
    void ReplayOnce();
    // How the replay's pixels compare with a frame's, `which` naming it: the recorded one, and in a
    // session the next as well (a machine stepped after the scene is drawn shows its new picture
    // in the next frame, as in the replay). The closest of those compared is reported.
    void Compare(const std::vector<uint8_t>& frame, const char* which);
    // The replay issued `loops` times, each followed by glFinish, timed on the main thread's CPU clock.
    void Time(int loops);

    bool Usable() const { return m_Why.empty(); }
    double ReplayCpu() const { return m_ReplayCpu; }

    // The figures and the goals, after the benchmark's own: `frame` the main thread's CPU a frame
    // (median), `machineStep` the machine's own step (0 where there is none), `scripts` the script
    // update (median), `managedBytes` over `managedFrames` frames once running (negative: unknown).
    void Print(double frame, double machineStep, const char* machineStepWhat, double scripts, int64_t managedBytes,
               int managedFrames) const;

private:
    GLFrameReplay m_Replay;
    std::string m_Why;
    std::vector<uint8_t> m_ReplayPixels;
    std::string m_Comparison = "not compared";
    size_t m_FewestDiffering = SIZE_MAX;
    double m_ReplayCpu = 0;
    double m_ReplayWall = 0;
    int m_Loops = 0;
};

// The main thread's CPU clock and the monotonic wall clock, in seconds.
double ThreadCpuSeconds();
double WallSeconds();
// The middle value (the upper middle of an even count); 0 for none.
double Median(std::vector<double> values);
// The bytes the managed runtime counts as allocated by this thread, or -1 when it cannot say.
int64_t ManagedAllocatedBytes();
