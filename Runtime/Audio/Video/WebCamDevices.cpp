/*
 * Lists the layer's cameras in the layer's order under unique names, so a position in the result
 * can serve as the device index. Without the capture class it logs an error and returns an empty
 * list.
 */
#include "Runtime/Audio/Video/WebCamDevices.h"

#include <algorithm>

#include "Platform/Media/VideoCapture.h"
#include "Runtime/Core/Logging/EngineLog.h"

std::vector<WebCamDevice> GetWebCamDevices()
{
    std::vector<WebCamDevice> devices;
    VideoCaptureLayer& capture = GetVideoCaptureLayer();
    if (!capture.HasCaptureDeviceClass())
    {
        ErrorString("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer");
        return devices;
    }
    auto taken = [&](const std::string& name) {
        return std::any_of(devices.begin(), devices.end(), [&](const WebCamDevice& d) { return d.name == name; });
    };
    for (CaptureDevice* device : capture.VideoDevices())
    {
        const std::string base = device->LocalizedName();
        std::string name = base;
        // Renamed earlier cameras count as taken too, so the search may pass several numbers.
        for (int n = 1; taken(name); ++n)
            name = base + " " + std::to_string(n);
        devices.push_back({name, device->Position() == kCaptureDevicePositionFront ? 1 : 0});
    }
    return devices;
}
