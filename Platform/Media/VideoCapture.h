#pragma once
// Camera capture as the camera texture uses it: the list of video capture devices with their
// names and positions, a device input, a video output that delivers 32-bit BGRA frames to a
// delegate on a serial queue of its own or on the main queue, the device's frame-rate ranges
// under its configuration lock, and a session with presets that starts and stops. The real
// backend of this platform is the video devices' (V4L2VideoCapture); the fake one has scripted
// devices, presets, ranges and frames.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/VideoMedia.h"

// Where a device sits: 1 back, 2 front.
enum CaptureDevicePosition
{
    kCaptureDevicePositionUnspecified = 0,
    kCaptureDevicePositionBack = 1,
    kCaptureDevicePositionFront = 2,
};

struct CaptureFrameRateRange
{
    double minFrameRate = 0.0, maxFrameRate = 0.0;
    MediaTime minFrameDuration, maxFrameDuration;
};

class CaptureDevice
{
public:
    virtual ~CaptureDevice() = default;
    virtual std::string LocalizedName() const = 0;
    virtual int Position() const = 0;
    virtual bool LockForConfiguration() = 0;
    virtual void UnlockForConfiguration() = 0;
    // Whether the device takes an active frame-duration range (newer systems), and a maximum too.
    virtual bool RespondsToActiveVideoMinFrameDuration() const = 0;
    virtual bool RespondsToActiveVideoMaxFrameDuration() const = 0;
    virtual std::vector<CaptureFrameRateRange> ActiveFormatFrameRateRanges() const = 0;
    virtual void SetActiveVideoMinFrameDuration(const MediaTime& duration) = 0;
    virtual void SetActiveVideoMaxFrameDuration(const MediaTime& duration) = 0;
};

class CaptureDeviceInput
{
public:
    virtual ~CaptureDeviceInput() = default;
};

// Receives the frames; the frame is valid during the call only.
class CaptureFrameDelegate
{
public:
    virtual void DidOutputFrame(VideoSampleBuffer& frame) = 0;

protected:
    ~CaptureFrameDelegate() = default;
};

class CaptureVideoOutput
{
public:
    virtual ~CaptureVideoOutput() = default;
    virtual void SetAlwaysDiscardsLateVideoFrames(bool discard) = 0;
    // Older systems' frame-rate control.
    virtual void SetMinFrameDuration(const MediaTime& duration) = 0;
    // queueName empty: the main queue; otherwise a new serial queue of that name.
    virtual void SetSampleBufferDelegate(CaptureFrameDelegate* delegate, const std::string& queueName) = 0;
    // 1111970369 ('BGRA').
    virtual void SetPixelFormat(unsigned format) = 0;
};

class CaptureSession
{
public:
    virtual ~CaptureSession() = default;
    virtual bool CanSetSessionPreset(const std::string& preset) const = 0;
    virtual void SetSessionPreset(const std::string& preset) = 0;
    virtual void AddInput(CaptureDeviceInput& input) = 0;
    virtual void AddOutput(CaptureVideoOutput& output) = 0;
    virtual void RemoveInput(CaptureDeviceInput& input) = 0;
    virtual void RemoveOutput(CaptureVideoOutput& output) = 0;
    virtual void StartRunning() = 0;
    virtual void StopRunning() = 0;
};

class VideoCaptureLayer
{
public:
    virtual ~VideoCaptureLayer() = default;
    // Whether the system has capture at all (the capture-device class).
    virtual bool HasCaptureDeviceClass() const = 0;
    // The video devices, owned by the layer.
    virtual std::vector<CaptureDevice*> VideoDevices() = 0;
    // Owned by the caller; null when the device cannot give an input.
    virtual CaptureDeviceInput* MakeDeviceInput(CaptureDevice& device) = 0;
    virtual CaptureVideoOutput* MakeVideoOutput() = 0;
    virtual CaptureSession* MakeSession() = 0;
    // Whether the system names the 1920 × 1080 preset.
    virtual bool Has1920x1080Preset() const = 0;
};

// Capture that exists as an interface and lists no device.
class NoVideoCapture final : public VideoCaptureLayer
{
public:
    bool HasCaptureDeviceClass() const override { return true; }
    std::vector<CaptureDevice*> VideoDevices() override { return {}; }
    CaptureDeviceInput* MakeDeviceInput(CaptureDevice&) override { return nullptr; }
    CaptureVideoOutput* MakeVideoOutput() override { return nullptr; }
    CaptureSession* MakeSession() override { return nullptr; }
    bool Has1920x1080Preset() const override { return true; }
};

// Not owned; null puts this platform's layer (the machine's video devices) back.
void SetVideoCaptureLayer(VideoCaptureLayer* layer);
VideoCaptureLayer& GetVideoCaptureLayer();
