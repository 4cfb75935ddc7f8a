#pragma once
// Ticks of the monotonic counter spent in each timed phase since the last present.

#include <cstdint>

struct FrameTimingStats
{
    uint64_t fixedBehaviourUpdate = 0;
    uint64_t fixedPhysics = 0;
    uint64_t scriptUpdate = 0;
    uint64_t delayedCalls = 0;
    uint64_t skinning = 0;
    uint64_t animation = 0;
    uint64_t render = 0;
    int32_t fixedStepCount = 0;
};

const FrameTimingStats& GetFrameTimingStats();
