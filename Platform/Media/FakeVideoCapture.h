#pragma once
// A scripted capture layer for tests: devices with names, positions and frame-rate ranges, the
// presets sessions accept, and frames the test delivers. A delegate on a named queue gets its
// frames on one worker thread of the fake's, in order (a serial queue); one on the main queue
// gets them on the delivering thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "Platform/Media/VideoCapture.h"

class FakeVideoCapture final : public VideoCaptureLayer
{
public:
    struct Device final : public CaptureDevice
    {
        std::string name;
        int position = kCaptureDevicePositionBack;
        bool givesInput = true;
        bool lockSucceeds = true;
        bool respondsToActiveDurations = true;
        std::vector<CaptureFrameRateRange> ranges;
        // What the camera texture did to it.
        int locks = 0, unlocks = 0;
        MediaTime activeMin, activeMax;

        std::string LocalizedName() const override { return name; }
        int Position() const override { return position; }
        bool LockForConfiguration() override
        {
            locks += lockSucceeds ? 1 : 0;
            return lockSucceeds;
        }
        void UnlockForConfiguration() override { ++unlocks; }
        bool RespondsToActiveVideoMinFrameDuration() const override { return respondsToActiveDurations; }
        bool RespondsToActiveVideoMaxFrameDuration() const override { return respondsToActiveDurations; }
        std::vector<CaptureFrameRateRange> ActiveFormatFrameRateRanges() const override { return ranges; }
        void SetActiveVideoMinFrameDuration(const MediaTime& duration) override { activeMin = duration; }
        void SetActiveVideoMaxFrameDuration(const MediaTime& duration) override { activeMax = duration; }
    };

    struct Input final : public CaptureDeviceInput
    {
        explicit Input(Device* d) : device(d) {}
        Device* device;
    };

    struct Output final : public CaptureVideoOutput
    {
        explicit Output(FakeVideoCapture& o) : owner(o) {}
        ~Output() override;
        void SetAlwaysDiscardsLateVideoFrames(bool discard) override { discardsLate = discard; }
        void SetMinFrameDuration(const MediaTime& duration) override { minFrameDuration = duration; }
        void SetSampleBufferDelegate(CaptureFrameDelegate* d, const std::string& queue) override;
        void SetPixelFormat(unsigned format) override { pixelFormat = format; }
        FakeVideoCapture& owner;
        bool discardsLate = false;
        MediaTime minFrameDuration;
        CaptureFrameDelegate* delegate = nullptr;
        std::string queueName;
        unsigned pixelFormat = 0;
    };

    struct Session final : public CaptureSession
    {
        explicit Session(FakeVideoCapture& o) : owner(o) {}
        ~Session() override;
        bool CanSetSessionPreset(const std::string& preset) const override { return owner.presets.count(preset) != 0; }
        void SetSessionPreset(const std::string& preset) override { this->preset = preset; }
        void AddInput(CaptureDeviceInput& input) override { this->input = static_cast<Input*>(&input); }
        void AddOutput(CaptureVideoOutput& output) override { this->output = static_cast<Output*>(&output); }
        void RemoveInput(CaptureDeviceInput&) override { input = nullptr; }
        void RemoveOutput(CaptureVideoOutput&) override { output = nullptr; }
        void StartRunning() override { running = true; }
        void StopRunning() override { running = false; }
        FakeVideoCapture& owner;
        std::string preset;
        Input* input = nullptr;
        Output* output = nullptr;
        bool running = false;
    };

    // One BGRA frame: pixel (x, y) of the image's top row first is pixel(x, y).
    struct Frame final : public VideoSampleBuffer
    {
        Frame(int w, int h, const std::function<uint32_t(int x, int y)>& pixel);
        const uint8_t* LockPixels() override { return reinterpret_cast<const uint8_t*>(pixels.data()); }
        void UnlockPixels() override {}
        int GetWidth() const override { return width; }
        int GetHeight() const override { return height; }
        int GetBytesPerRow() const override { return width * 4; }
        int width, height;
        std::vector<uint32_t> pixels;
    };

    FakeVideoCapture() = default;
    ~FakeVideoCapture() override;

    bool HasCaptureDeviceClass() const override { return hasCaptureClass; }
    std::vector<CaptureDevice*> VideoDevices() override;
    CaptureDeviceInput* MakeDeviceInput(CaptureDevice& device) override;
    CaptureVideoOutput* MakeVideoOutput() override { return new Output(*this); }
    CaptureSession* MakeSession() override;
    bool Has1920x1080Preset() const override { return has1920x1080; }

    Device& AddDevice(const std::string& name, int position);
    // Hands the frame to the running session's delegate: on the serial queue (returns at once;
    // WaitForQueue waits for it) or on the calling thread for the main queue. False without one.
    bool DeliverFrame(int width, int height, const std::function<uint32_t(int x, int y)>& pixel);
    void WaitForQueue();
    Session* LastSession() const { return m_LastSession; }
    std::vector<std::string> QueuesMade() const;

    bool hasCaptureClass = true;
    bool has1920x1080 = true;
    std::set<std::string> presets;

private:
    void StartWorker();
    void StopWorker();
    void ForgetSession(Session* session);
    void ForgetOutput(Output* output);

    std::vector<std::unique_ptr<Device>> m_Devices;
    Session* m_LastSession = nullptr;
    std::vector<std::string> m_QueuesMade;

    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<std::function<void()>> m_Tasks;
    bool m_Busy = false, m_Stop = false;
    std::thread m_Worker;
};
