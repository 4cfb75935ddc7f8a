#pragma once
// The few video-device operations the camera layer's V4L2 backend needs, as our own interface: the
// real one (V4L2RealDevices) over the kernel's video devices, memory-mapped streaming; tests fake
// it. Formats are the kernel's four-character codes. Each device is used from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t V4L2FourCC(char a, char b, char c, char d)
{
    return (uint32_t)(uint8_t)a | ((uint32_t)(uint8_t)b << 8) | ((uint32_t)(uint8_t)c << 16) | ((uint32_t)(uint8_t)d << 24);
}
constexpr uint32_t kV4L2FormatYUYV = V4L2FourCC('Y', 'U', 'Y', 'V');
constexpr uint32_t kV4L2FormatMJPEG = V4L2FourCC('M', 'J', 'P', 'G');
constexpr uint32_t kV4L2FormatRGB24 = V4L2FourCC('R', 'G', 'B', '3');

// "YUYV" for its code; unprintable bytes as '?'.
std::string V4L2FormatName(uint32_t fourcc);

struct V4L2Capabilities
{
    std::string driver;
    std::string card;
    bool videoCapture = false;
    bool streaming = false;
};

struct V4L2Format
{
    uint32_t fourcc = 0;
    uint32_t width = 0, height = 0;
    // Row length of uncompressed formats and the largest frame the device fills.
    uint32_t bytesPerLine = 0, sizeImage = 0;
};

enum class V4L2Dequeue
{
    kFrame,
    // Nothing within the wait.
    kTimeout,
    // The device went away (unplugged) or failed: no more frames.
    kGone,
};

class V4L2Device
{
public:
    virtual ~V4L2Device() = default;
    virtual bool QueryCapabilities(V4L2Capabilities& out) = 0;
    virtual std::vector<uint32_t> EnumerateFormats() = 0;
    // Asks for a format; the device answers the one it set (it may change size and code).
    virtual bool SetFormat(const V4L2Format& wanted, V4L2Format& set) = 0;
    // Memory-mapped buffers; granted may be fewer than asked.
    virtual bool RequestBuffers(uint32_t count, uint32_t& granted) = 0;
    // The mapped bytes of a buffer (its whole length), null for a bad index.
    virtual const uint8_t* BufferData(uint32_t index, size_t& length) = 0;
    virtual bool QueueBuffer(uint32_t index) = 0;
    // A filled buffer's index and the bytes the device put in it.
    virtual V4L2Dequeue DequeueBuffer(uint32_t& index, size_t& bytesUsed, int timeoutMilliseconds) = 0;
    virtual bool StreamOn() = 0;
    virtual void StreamOff() = 0;
};

class V4L2DeviceSystem
{
public:
    virtual ~V4L2DeviceSystem() = default;
    // The video device nodes present now, in name order.
    virtual std::vector<std::string> DevicePaths() = 0;
    // Null when the node cannot be opened.
    virtual std::unique_ptr<V4L2Device> Open(const std::string& path) = 0;
};

// The machine's devices: /dev/video0, /dev/video1, ...
V4L2DeviceSystem& GetV4L2RealDevices();
