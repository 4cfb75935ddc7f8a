/*
 * Runs cameras behind the capture layer's device, input, output and session interfaces.
 * VideoDevices probes the nodes and hands out lasting entries, from which an input copies path and
 * name. A session given an input and an output opens the device, negotiates format and buffers on
 * the caller's thread, then leaves the device to a capture thread. That thread dequeues, converts
 * to BGRA and calls the output's delegate in place, then queues the buffer again. Stopping joins
 * the thread before the device is touched.
 */
#include "Platform/Media/V4L2VideoCapture.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Media/V4L2FrameConversion.h"

namespace
{
constexpr uint32_t kBufferCount = 4;
// The longest single wait for a frame, and so roughly how long StopRunning may wait on an idle
// camera.
constexpr int kWaitMilliseconds = 100;
// Best first. Each entry must be a format that ConvertV4L2Frame handles.
constexpr uint32_t kFormatPreference[] = {kV4L2FormatYUYV, kV4L2FormatMJPEG, kV4L2FormatRGB24};

struct PresetSize
{
    const char* name;
    uint32_t width, height;
};
constexpr PresetSize kPresets[] = {
    {"AVCaptureSessionPresetLow", 192, 144},
    {"AVCaptureSessionPresetMedium", 480, 360},
    {"AVCaptureSessionPreset640x480", 640, 480},
    {"AVCaptureSessionPreset1280x720", 1280, 720},
    {"AVCaptureSessionPreset1920x1080", 1920, 1080},
};

const PresetSize* FindPreset(const std::string& name)
{
    for (const PresetSize& preset : kPresets)
        if (name == preset.name)
            return &preset;
    return nullptr;
}

// A view of the capture thread's pixel buffer without a copy. It is valid only during the
// delegate's call, as the next frame reuses that memory; a delegate that needs the pixels later
// must copy them.
class BgraFrame final : public VideoSampleBuffer
{
public:
    BgraFrame(const std::vector<uint8_t>& pixels, int width, int height)
        : m_Pixels(pixels), m_Width(width), m_Height(height)
    {
    }
    const uint8_t* LockPixels() override { return m_Pixels.data(); }
    void UnlockPixels() override {}
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    int GetBytesPerRow() const override { return m_Width * 4; }

private:
    const std::vector<uint8_t>& m_Pixels;
    int m_Width, m_Height;
};

// Holds its own copies of path and name, so later changes to the device entry do not reach it.
struct Input final : public CaptureDeviceInput
{
    explicit Input(std::string p, std::string n) : path(std::move(p)), name(std::move(n)) {}
    std::string path, name;
};

// The frame settings are ignored: frames come as BGRA at the device's own pace, and the delegate
// is called on the capture thread whatever queue is named.
struct Output final : public CaptureVideoOutput
{
    void SetAlwaysDiscardsLateVideoFrames(bool) override {}
    void SetMinFrameDuration(const MediaTime&) override {}
    void SetSampleBufferDelegate(CaptureFrameDelegate* d, const std::string&) override
    {
        // Capture holds this mutex during the delegate's call. Once this returns, the previous
        // delegate is no longer running and gets no more frames. A delegate must not call it from
        // inside its own callback, since the mutex is not recursive.
        std::lock_guard<std::mutex> hold(mutex);
        delegate = d;
    }
    void SetPixelFormat(unsigned) override {}
    std::mutex mutex;
    CaptureFrameDelegate* delegate = nullptr;
};
} // namespace

// A listed camera. It has no adjustable settings, so the configuration calls do nothing and no
// frame rate ranges are reported.
struct V4L2VideoCapture::Device final : public CaptureDevice
{
    std::string path, name;
    std::string LocalizedName() const override { return name; }
    int Position() const override { return kCaptureDevicePositionUnspecified; }
    bool LockForConfiguration() override { return true; }
    void UnlockForConfiguration() override {}
    bool RespondsToActiveVideoMinFrameDuration() const override { return false; }
    bool RespondsToActiveVideoMaxFrameDuration() const override { return false; }
    std::vector<CaptureFrameRateRange> ActiveFormatFrameRateRanges() const override { return {}; }
    void SetActiveVideoMinFrameDuration(const MediaTime&) override {}
    void SetActiveVideoMaxFrameDuration(const MediaTime&) override {}
};

// Holds pointers to its input and output and a reference to the owner, none of which it owns; they
// must outlive a running capture.
struct V4L2VideoCapture::Session final : public CaptureSession
{
    explicit Session(V4L2VideoCapture& o) : owner(o) {}
    ~Session() override { StopRunning(); }

    bool CanSetSessionPreset(const std::string& name) const override { return FindPreset(name) != nullptr; }
    void SetSessionPreset(const std::string& name) override
    {
        // An unknown name keeps the earlier preset. A new one takes effect at the next
        // StartRunning, because only Negotiate reads it.
        if (const PresetSize* found = FindPreset(name))
            preset = found;
    }
    // The downcast requires an input made by MakeDeviceInput; AddOutput likewise needs one from
    // MakeVideoOutput.
    void AddInput(CaptureDeviceInput& added) override { input = static_cast<Input*>(&added); }
    void AddOutput(CaptureVideoOutput& added) override { output = static_cast<Output*>(&added); }
    void RemoveInput(CaptureDeviceInput& removed) override
    {
        if (input == &removed)
        {
            // The capture thread uses input for its warnings, so it has to end before the pointer
            // is cleared. RemoveOutput follows the same order for the delegate's mutex.
            StopRunning();
            input = nullptr;
        }
    }
    void RemoveOutput(CaptureVideoOutput& removed) override
    {
        if (output == &removed)
        {
            StopRunning();
            output = nullptr;
        }
    }

    void StartRunning() override
    {
        // The thread stays joinable after the camera went away, so a restart needs StopRunning
        // first.
        if (thread.joinable() || !input || !output)
            return;
        device = owner.m_Devices.Open(input->path);
        if (!device)
        {
            owner.Warn("Camera '" + input->name + "' (" + input->path + ") could not be opened; capture not started");
            return;
        }
        if (!Negotiate())
        {
            device.reset();
            return;
        }
        // An earlier StopRunning leaves the flag set, and the new thread would end at once if it
        // were not cleared before the start.
        stopping = false;
        thread = std::thread([this] { Capture(); });
    }

    // May be called when nothing runs. It must not be called from the delegate's callback, where
    // the thread would be joining itself.
    void StopRunning() override
    {
        stopping = true;
        // Joined before StreamOff and the reset, since the thread uses the device without a lock.
        if (thread.joinable())
            thread.join();
        if (device)
            device->StreamOff();
        device.reset();
    }

    // The first format the device offers in the layer's order of preference, at the preset's size.
    bool Negotiate()
    {
        const std::vector<uint32_t> offered = device->EnumerateFormats();
        uint32_t chosen = 0;
        // Preference is the outer loop, so the camera's own order does not count: a camera
        // offering MJPG and then YUYV gets YUYV.
        for (uint32_t preferred : kFormatPreference)
            for (uint32_t code : offered)
                if (!chosen && code == preferred)
                    chosen = code;
        if (!chosen)
        {
            std::string names;
            for (uint32_t code : offered)
                names += (names.empty() ? "" : ", ") + V4L2FormatName(code);
            owner.Warn("Camera '" + input->name + "' offers no format the camera layer converts (" +
                       (names.empty() ? std::string("none") : names) + "); capture not started");
            return false;
        }
        V4L2Format wanted;
        wanted.fourcc = chosen;
        // Without a preset, 640x480 is asked for.
        wanted.width = preset ? preset->width : 640;
        wanted.height = preset ? preset->height : 480;
        // The device may set another code or size. A code that converts is accepted, and frames
        // then have the device's size: a preset of 480x360 may well yield 640x480.
        if (!device->SetFormat(wanted, format) || !CanConvertV4L2Format(format.fourcc))
        {
            owner.Warn("Camera '" + input->name + "' did not take the format " + V4L2FormatName(chosen) + " (it set " +
                       V4L2FormatName(format.fourcc) + "); capture not started");
            return false;
        }
        uint32_t granted = 0;
        if (!device->RequestBuffers(kBufferCount, granted))
        {
            owner.Warn("Camera '" + input->name + "' gave no capture buffers; capture not started");
            return false;
        }
        // Queued before streaming starts, so the driver has buffers to fill. The count is the
        // granted one, which may be below kBufferCount.
        for (uint32_t i = 0; i < granted; ++i)
            device->QueueBuffer(i);
        if (!device->StreamOn())
        {
            owner.Warn("Camera '" + input->name + "' did not start streaming; capture not started");
            return false;
        }
        return true;
    }

    // The capture thread's body. From its start until the join, the device belongs to this thread.
    void Capture()
    {
        std::vector<uint8_t> pixels;
        // One warning per run, or a camera sending bad frames would log at its frame rate.
        bool warnedFrame = false;
        while (!stopping)
        {
            uint32_t index = 0;
            size_t used = 0;
            const V4L2Dequeue got = device->DequeueBuffer(index, used, kWaitMilliseconds);
            // A timeout only leads back to the check of stopping.
            if (got == V4L2Dequeue::kTimeout)
                continue;
            if (got == V4L2Dequeue::kGone)
            {
                owner.Warn("Camera '" + input->name + "' went away during capture; no more frames");
                return;
            }
            size_t length = 0;
            const uint8_t* data = device->BufferData(index, length);
            std::string error;
            // The size passed on is held to the mapped length, whatever the device reported.
            if (data && ConvertV4L2Frame(format, data, std::min(used, length), pixels, error))
            {
                BgraFrame frame(pixels, (int)format.width, (int)format.height);
                // Held through the callback, which is what lets SetSampleBufferDelegate wait for a
                // frame in delivery.
                std::lock_guard<std::mutex> hold(output->mutex);
                if (output->delegate)
                    output->delegate->DidOutputFrame(frame);
            }
            else if (!warnedFrame)
            {
                warnedFrame = true;
                owner.Warn("Camera '" + input->name + "' sent a frame that was dropped: " +
                           (data ? error : std::string("no such buffer")));
            }
            // Done for dropped frames too, otherwise each would cost the driver a buffer until
            // none were left. The data pointer must not be used after this.
            device->QueueBuffer(index);
        }
    }

    V4L2VideoCapture& owner;
    const PresetSize* preset = nullptr;
    Input* input = nullptr;
    Output* output = nullptr;
    std::unique_ptr<V4L2Device> device;
    V4L2Format format;
    // Written by the thread that stops the session and read by the capture thread, hence atomic.
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// The device system is borrowed and must outlive this object.
V4L2VideoCapture::V4L2VideoCapture(V4L2DeviceSystem& devices) : m_Devices(devices) {}

// Defined here, where Device is a complete type, as destroying the entries in m_Listed requires.
V4L2VideoCapture::~V4L2VideoCapture() = default;

// Also called from the capture thread, so a handler in m_Warn has to cope with that.
void V4L2VideoCapture::Warn(const std::string& text) const
{
    if (m_Warn)
        m_Warn(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

std::vector<CaptureDevice*> V4L2VideoCapture::VideoDevices()
{
    // Listed again each time (cameras come and go); an entry of a node still there is kept, so
    // that the pointers handed out before stay valid.
    std::vector<CaptureDevice*> devices;
    for (const std::string& path : m_Devices.DevicePaths())
    {
        // Opened only to read the capabilities; the handle closes at the end of the pass.
        std::unique_ptr<V4L2Device> opened = m_Devices.Open(path);
        V4L2Capabilities capabilities;
        if (!opened || !opened->QueryCapabilities(capabilities) || !capabilities.videoCapture ||
            !capabilities.streaming)
            continue;
        Device* entry = nullptr;
        // Entries are matched by path alone. Those of vanished nodes stay in m_Listed but are not
        // returned.
        for (const auto& listed : m_Listed)
            if (listed->path == path)
                entry = listed.get();
        if (!entry)
        {
            m_Listed.push_back(std::make_unique<Device>());
            entry = m_Listed.back().get();
            entry->path = path;
        }
        // Refreshed on each listing, as another camera may now sit at the same path.
        entry->name = capabilities.card.empty() ? path : capabilities.card;
        devices.push_back(entry);
    }
    return devices;
}

CaptureDeviceInput* V4L2VideoCapture::MakeDeviceInput(CaptureDevice& device)
{
    // The device must be one that VideoDevices returned.
    Device& listed = static_cast<Device&>(device);
    return new Input(listed.path, listed.name);
}

CaptureVideoOutput* V4L2VideoCapture::MakeVideoOutput()
{
    return new Output();
}

CaptureSession* V4L2VideoCapture::MakeSession()
{
    // The session refers back to this object for opening devices and for warnings, so it must not
    // outlive it.
    return new Session(*this);
}
