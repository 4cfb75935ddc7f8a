#include "Runtime/Terrain/TerrainStepRecorder.h"

#include <atomic>

namespace
{
// The threaded after-load step may report from the preload thread.
std::atomic<TerrainStepRecorder> g_Recorder{nullptr};
} // namespace

void SetTerrainStepRecorder(TerrainStepRecorder recorder)
{
    g_Recorder.store(recorder);
}

void RecordTerrainStep(const char* step)
{
    if (TerrainStepRecorder recorder = g_Recorder.load())
        recorder(step);
}
