/*
 * Flips a captured image and encodes it to PNG on a background thread, one image at a time.
 * Starting a write joins the previous thread, fills the single shared job and runs the thread on
 * it; waiting joins the thread and clears leftover pixels. The started flag has no lock, so
 * starting and waiting belong on the same thread.
 */
#include "Runtime/Player/Screenshot/ScreenshotWriter.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/PngFile.h"

namespace
{
// The job the writer owns while it runs; the main thread touches it only after joining.
struct ScreenshotJob
{
    std::string path;
    dynamic_array<uint8_t> rgba{kMemTexture};
    int width = 0;
    int height = 0;
};

struct ScreenshotWriterState
{
    Thread thread;
    ScreenshotJob job;
    bool started = false;
};

ScreenshotWriterState& Writer()
{
    static ScreenshotWriterState state;
    return state;
}

void* WriteScreenshot(void* data)
{
    ScreenshotJob& job = *static_cast<ScreenshotJob*>(data);
    // The device reads rows bottom first; the file holds them top first.
    const size_t rowBytes = size_t(job.width) * 4;
    dynamic_array<uint8_t> topFirst(kMemTexture);
    topFirst.resize_uninitialized(job.rgba.size());
    for (int row = 0; row < job.height; ++row)
    {
        // With height 3, file row 0 comes from source row 2 and file row 2 from source row 0.
        const uint8_t* source = job.rgba.data() + size_t(job.height - 1 - row) * rowBytes;
        std::copy(source, source + rowBytes, topFirst.data() + size_t(row) * rowBytes);
    }
    job.rgba.clear();
    std::string error;
    if (!WritePngFile(job.path, topFirst.data(), job.width, job.height, 3, error))
        ErrorString("Failed to store screen shot");
    return nullptr;
}
} // namespace

void StartScreenshotWriter(const std::string& path, dynamic_array<uint8_t>& rgba, int width, int height)
{
    // The running thread reads the same job, so it must have ended before a field is overwritten.
    WaitForScreenshotWriter();
    ScreenshotWriterState& writer = Writer();
    writer.job.path = path;
    writer.job.rgba = std::move(rgba);
    writer.job.width = width;
    writer.job.height = height;
    writer.thread.SetName("CorvaScreenshot");
    writer.started = true;
    writer.thread.Run(&WriteScreenshot, &writer.job);
}

void WaitForScreenshotWriter()
{
    ScreenshotWriterState& writer = Writer();
    if (!writer.started)
        return;
    writer.thread.WaitForExit();
    writer.started = false;
    writer.job.rgba.clear();
}
