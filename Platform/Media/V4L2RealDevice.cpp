// The kernel's video devices: nodes named /dev/videoN, opened non-blocking, streamed through
// memory-mapped buffers. An ioctl interrupted by a signal is retried.
#include "Platform/Media/V4L2Device.h"

#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

// Reads the lowest byte first, the order in which V4L2FourCC packs them: 0x56595559 gives "YUYV".
std::string V4L2FormatName(uint32_t fourcc)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
    {
        const char c = (char)((fourcc >> (8 * i)) & 0xFF);
        name += (c >= 32 && c < 127) ? c : '?';
    }
    return name;
}

namespace
{
// Leaves errno as the last ioctl set it; DequeueBuffer reads it after a failure.
int Control(int fd, unsigned long request, void* argument)
{
    int result;
    do
        result = ioctl(fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

// Stops at the first NUL or at the field's end, so a name that fills its whole array is not read
// past it.
std::string Text(const uint8_t* bytes, size_t size)
{
    return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size));
}

// Owns the descriptor and the buffer mappings. The working order is SetFormat, RequestBuffers,
// QueueBuffer for the granted buffers, StreamOn, then dequeue and queue again in turn.
class RealDevice final : public V4L2Device
{
public:
    explicit RealDevice(int fd) : m_Fd(fd) {}
    ~RealDevice() override
    {
        // Streaming ends first, so that the driver has stopped filling the buffers when their
        // mappings go.
        StreamOff();
        Unmap();
        close(m_Fd);
    }

    bool QueryCapabilities(V4L2Capabilities& out) override
    {
        v4l2_capability capability{};
        if (Control(m_Fd, VIDIOC_QUERYCAP, &capability) != 0)
            return false;
        // The plain capabilities cover the whole physical device, device_caps just this node. A
        // camera's metadata node can thus show video capture in the first and not in the second.
        const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                : capability.capabilities;
        out.driver = Text(capability.driver, sizeof capability.driver);
        out.card = Text(capability.card, sizeof capability.card);
        out.videoCapture = (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
        out.streaming = (caps & V4L2_CAP_STREAMING) != 0;
        return true;
    }

    std::vector<uint32_t> EnumerateFormats() override
    {
        std::vector<uint32_t> formats;
        // The driver ends the list by failing the first index past it; the bound stops the loop if
        // it never does.
        for (uint32_t index = 0; index < 256; ++index)
        {
            v4l2_fmtdesc description{};
            description.index = index;
            description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (Control(m_Fd, VIDIOC_ENUM_FMT, &description) != 0)
                break;
            formats.push_back(description.pixelformat);
        }
        return formats;
    }

    bool SetFormat(const V4L2Format& wanted, V4L2Format& set) override
    {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = wanted.width;
        format.fmt.pix.height = wanted.height;
        format.fmt.pix.pixelformat = wanted.fourcc;
        // Asks for whole progressive frames, not interlaced fields.
        format.fmt.pix.field = V4L2_FIELD_NONE;
        if (Control(m_Fd, VIDIOC_S_FMT, &format) != 0)
            return false;
        // The driver writes its own choice back into the same struct. On failure the caller's set
        // keeps its old content.
        set.fourcc = format.fmt.pix.pixelformat;
        set.width = format.fmt.pix.width;
        set.height = format.fmt.pix.height;
        set.bytesPerLine = format.fmt.pix.bytesperline;
        set.sizeImage = format.fmt.pix.sizeimage;
        return true;
    }

    bool RequestBuffers(uint32_t count, uint32_t& granted) override
    {
        // Old mappings go first, since a driver may refuse to reallocate buffers that are still
        // mapped. Pointers from BufferData are dead from here on.
        Unmap();
        v4l2_requestbuffers request{};
        request.count = count;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Control(m_Fd, VIDIOC_REQBUFS, &request) != 0)
            return false;
        // The driver has replaced count with the number it granted.
        for (uint32_t i = 0; i < request.count; ++i)
        {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            // The query yields the length and the offset that mmap needs. After a failure here or
            // in mmap, the buffers mapped so far stay in m_Buffers until the next Unmap.
            if (Control(m_Fd, VIDIOC_QUERYBUF, &buffer) != 0)
                return false;
            void* data = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_Fd, buffer.m.offset);
            if (data == MAP_FAILED)
                return false;
            // Pushed in index order, so a position in m_Buffers equals the kernel's buffer index.
            m_Buffers.push_back({static_cast<uint8_t*>(data), buffer.length});
        }
        granted = (uint32_t)m_Buffers.size();
        return granted > 0;
    }

    const uint8_t* BufferData(uint32_t index, size_t& length) override
    {
        // length is left unset for a bad index.
        if (index >= m_Buffers.size())
            return nullptr;
        length = m_Buffers[index].length;
        return m_Buffers[index].data;
    }

    // Hands the buffer to the driver, which may overwrite its bytes until it is dequeued again.
    bool QueueBuffer(uint32_t index) override
    {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        return Control(m_Fd, VIDIOC_QBUF, &buffer) == 0;
    }

    V4L2Dequeue DequeueBuffer(uint32_t& index, size_t& bytesUsed, int timeoutMilliseconds) override
    {
        pollfd wait{m_Fd, POLLIN, 0};
        int ready;
        // A signal restarts the wait with the full timeout, so the call can last longer than
        // asked.
        do
            ready = poll(&wait, 1, timeoutMilliseconds);
        while (ready == -1 && errno == EINTR);
        if (ready == 0)
            return V4L2Dequeue::kTimeout;
        if (ready < 0 || (wait.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return V4L2Dequeue::kGone;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        // The descriptor is non-blocking, so a frame that is not there after all gives EAGAIN and
        // counts as a timeout, not as a lost device.
        if (Control(m_Fd, VIDIOC_DQBUF, &buffer) != 0)
            return errno == EAGAIN ? V4L2Dequeue::kTimeout : V4L2Dequeue::kGone;
        if (buffer.index >= m_Buffers.size())
            return V4L2Dequeue::kGone;
        index = buffer.index;
        // The driver's count is capped at the mapping's length, so readers stay inside it.
        bytesUsed = std::min<size_t>(buffer.bytesused, m_Buffers[buffer.index].length);
        return V4L2Dequeue::kFrame;
    }

    bool StreamOn() override
    {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        m_Streaming = Control(m_Fd, VIDIOC_STREAMON, &type) == 0;
        return m_Streaming;
    }

    void StreamOff() override
    {
        // Makes repeated calls harmless: a session stops the stream and the destructor then calls
        // this again.
        if (!m_Streaming)
            return;
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // This also takes all buffers out of the driver's queue, so they must be queued anew
        // before another StreamOn.
        Control(m_Fd, VIDIOC_STREAMOFF, &type);
        m_Streaming = false;
    }

private:
    struct Mapped
    {
        uint8_t* data;
        size_t length;
    };

    void Unmap()
    {
        for (const Mapped& buffer : m_Buffers)
            munmap(buffer.data, buffer.length);
        m_Buffers.clear();
    }

    int m_Fd;
    bool m_Streaming = false;
    std::vector<Mapped> m_Buffers;
};

class RealDevices final : public V4L2DeviceSystem
{
public:
    std::vector<std::string> DevicePaths() override
    {
        std::vector<std::string> paths;
        DIR* folder = opendir("/dev");
        if (!folder)
            return paths;
        while (const dirent* entry = readdir(folder))
        {
            const char* name = entry->d_name;
            // The bare name "video" is skipped too, as a number has to follow.
            if (std::strncmp(name, "video", 5) != 0 || !name[5])
                continue;
            bool digits = true;
            for (const char* c = name + 5; *c; ++c)
                digits = digits && *c >= '0' && *c <= '9';
            if (digits)
                paths.push_back(std::string("/dev/") + name);
        }
        closedir(folder);
        // video2 before video10.
        std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
            // Among names of equal length, text order is also numeric order.
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        return paths;
    }

    std::unique_ptr<V4L2Device> Open(const std::string& path) override
    {
        // DequeueBuffer depends on O_NONBLOCK for its EAGAIN case. O_CLOEXEC keeps the camera from
        // staying open in programs this process starts.
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        // The device takes over the descriptor and closes it.
        return std::make_unique<RealDevice>(fd);
    }
};
} // namespace

V4L2DeviceSystem& GetV4L2RealDevices()
{
    // Built on the first call and shared by all callers until the program ends.
    static RealDevices devices;
    return devices;
}
