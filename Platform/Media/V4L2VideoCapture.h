#pragma once
// The camera layer over video devices (V4L2): the devices that capture and stream are listed by
// their card names; a running session opens its device, takes the first format it offers that the
// layer converts (YUYV, then Motion-JPEG, then RGB), asks for its preset's size (640 × 480 without
// one), streams four memory-mapped buffers on a capture thread of its own and hands every frame,
// converted to BGRA, to the output's delegate on that thread (the delegate locks what it shares).
// Frame durations are the device's: the layer sets none.
//
// What goes wrong is told once a session, through the warning sink, naming the device: no format
// it converts, a frame it cannot convert (too short, a JPEG that does not decode; the frame is
// dropped and the delegate keeps its last one), the device going away during capture (the capture
// thread ends; no more frames).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Media/V4L2Device.h"
#include "Platform/Media/VideoCapture.h"

class V4L2VideoCapture final : public VideoCaptureLayer
{
public:
    using WarningSink = std::function<void(const std::string&)>;

    explicit V4L2VideoCapture(V4L2DeviceSystem& devices);
    ~V4L2VideoCapture() override;

    // Standard error unless set.
    void SetWarningSink(WarningSink sink) { m_Warn = std::move(sink); }

    bool HasCaptureDeviceClass() const override { return true; }
    std::vector<CaptureDevice*> VideoDevices() override;
    CaptureDeviceInput* MakeDeviceInput(CaptureDevice& device) override;
    CaptureVideoOutput* MakeVideoOutput() override;
    CaptureSession* MakeSession() override;
    bool Has1920x1080Preset() const override { return true; }

    struct Device;
    struct Session;

private:
    void Warn(const std::string& text) const;

    V4L2DeviceSystem& m_Devices;
    WarningSink m_Warn;
    std::vector<std::unique_ptr<Device>> m_Listed;
};
