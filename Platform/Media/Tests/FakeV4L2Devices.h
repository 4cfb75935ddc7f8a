#pragma once
// A faked video device for the camera layer's tests: a camera that captures and streams, offers the
// formats it is given, sets what it is asked (or another code), and fills its buffers with the
// frames the test sends; it can go away. Nodes by path hold a device the test keeps, or none.

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Media/V4L2Device.h"

namespace V4L2Testing
{
struct FakeDevice final : public V4L2Device
{
    // A camera that captures and streams, offering the formats.
    FakeDevice(const char* card, std::vector<uint32_t> offered) : formats(std::move(offered))
    {
        capabilities.card = card;
        capabilities.videoCapture = true;
        capabilities.streaming = true;
    }
    V4L2Capabilities capabilities;
    std::vector<uint32_t> formats;
    // Set by SetFormat unless answer is given.
    uint32_t answer = 0;
    V4L2Format asked, set;
    std::mutex mutex;
    std::deque<std::vector<uint8_t>> frames;
    bool vanish = false, vanished = false;
    std::vector<std::vector<uint8_t>> buffers;
    std::deque<uint32_t> queued;
    bool streaming = false;

    bool QueryCapabilities(V4L2Capabilities& out) override
    {
        out = capabilities;
        return true;
    }
    std::vector<uint32_t> EnumerateFormats() override { return formats; }
    bool SetFormat(const V4L2Format& wanted, V4L2Format& out) override
    {
        asked = wanted;
        set = wanted;
        if (answer)
            set.fourcc = answer;
        set.bytesPerLine = set.fourcc == kV4L2FormatYUYV ? set.width * 2 : set.fourcc == kV4L2FormatRGB24 ? set.width * 3 : 0;
        set.sizeImage = set.width * set.height * 4;
        out = set;
        return true;
    }
    bool RequestBuffers(uint32_t count, uint32_t& granted) override
    {
        buffers.assign(count, std::vector<uint8_t>(set.sizeImage));
        granted = count;
        return true;
    }
    const uint8_t* BufferData(uint32_t index, size_t& length) override
    {
        if (index >= buffers.size())
            return nullptr;
        length = buffers[index].size();
        return buffers[index].data();
    }
    bool QueueBuffer(uint32_t index) override
    {
        std::lock_guard<std::mutex> hold(mutex);
        queued.push_back(index);
        return true;
    }
    V4L2Dequeue DequeueBuffer(uint32_t& index, size_t& used, int) override
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            if (vanish)
            {
                vanished = true;
                return V4L2Dequeue::kGone;
            }
            if (!frames.empty() && !queued.empty())
            {
                index = queued.front();
                queued.pop_front();
                std::vector<uint8_t>& buffer = buffers[index];
                used = std::min(buffer.size(), frames.front().size());
                std::copy(frames.front().begin(), frames.front().begin() + (long)used, buffer.begin());
                frames.pop_front();
                return V4L2Dequeue::kFrame;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return V4L2Dequeue::kTimeout;
    }
    bool StreamOn() override { return streaming = true; }
    void StreamOff() override { streaming = false; }

    void Send(std::vector<uint8_t> bytes)
    {
        std::lock_guard<std::mutex> hold(mutex);
        frames.push_back(std::move(bytes));
    }
    bool Drained()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return frames.empty();
    }
    // Every frame sent taken and every buffer back in the queue: the capture is done with them.
    bool Idle()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return frames.empty() && queued.size() == buffers.size();
    }
};

// Nodes by path: a device the test keeps (opened again each time, the same fake), or none.
struct FakeSystem final : public V4L2DeviceSystem
{
    std::map<std::string, FakeDevice*> nodes;
    std::vector<std::string> DevicePaths() override
    {
        std::vector<std::string> paths;
        for (const auto& node : nodes)
            paths.push_back(node.first);
        return paths;
    }
    std::unique_ptr<V4L2Device> Open(const std::string& path) override
    {
        auto it = nodes.find(path);
        if (it == nodes.end() || !it->second)
            return nullptr;
        return std::make_unique<Borrowed>(*it->second);
    }
    // Hands the calls on to the test's device.
    struct Borrowed final : public V4L2Device
    {
        explicit Borrowed(FakeDevice& d) : device(d) {}
        bool QueryCapabilities(V4L2Capabilities& out) override { return device.QueryCapabilities(out); }
        std::vector<uint32_t> EnumerateFormats() override { return device.EnumerateFormats(); }
        bool SetFormat(const V4L2Format& wanted, V4L2Format& set) override { return device.SetFormat(wanted, set); }
        bool RequestBuffers(uint32_t count, uint32_t& granted) override { return device.RequestBuffers(count, granted); }
        const uint8_t* BufferData(uint32_t index, size_t& length) override { return device.BufferData(index, length); }
        bool QueueBuffer(uint32_t index) override { return device.QueueBuffer(index); }
        V4L2Dequeue DequeueBuffer(uint32_t& index, size_t& used, int timeout) override
        {
            return device.DequeueBuffer(index, used, timeout);
        }
        bool StreamOn() override { return device.StreamOn(); }
        void StreamOff() override { device.StreamOff(); }
        FakeDevice& device;
    };
};

} // namespace V4L2Testing
