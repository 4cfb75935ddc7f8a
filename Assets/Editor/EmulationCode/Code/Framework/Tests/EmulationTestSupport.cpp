/*
 * Lets tests look at what the emulation code logged and at the pixels it staged. A capture object
 * points the log sink at one list shared by the whole file, so captures must not overlap: a second
 * one would clear the first one's lines, and its end would remove the sink. The pixel half widens
 * a staging buffer to RGBA and compares that with a texture read back through GL.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"


namespace
{
std::vector<std::string> s_Lines;

void CaptureLine(const char* message)
{
    s_Lines.emplace_back(message);
}
} // namespace

EmulationLogCapture::EmulationLogCapture()
{
    s_Lines.clear();
    SetEmulationLogSink(CaptureLine);
}

EmulationLogCapture::~EmulationLogCapture()
{
    SetEmulationLogSink(nullptr);
}

const std::vector<std::string>& EmulationLogCapture::Lines() const
{
    return s_Lines;
}

bool EmulationLogCapture::Contains(const std::string& a, const std::string& b, const std::string& c) const
{
    for (const std::string& line : s_Lines)
    {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos &&
            line.find(c) != std::string::npos)
            return true;
    }
    return false;
}

void EmulationLogCapture::Clear()
{
    s_Lines.clear();
}

std::vector<uint8_t> StagingAsRgba(const StagingBuffer& staging, int width, int height)
{
    std::vector<uint8_t> rgba;
    if (!staging.HasBuffer() || width > staging.Width() || height > staging.Height())
        return rgba;   // an empty answer fails every pixel check that follows
    // The 255 fill supplies the alpha of RGB buffers, since the loop copies only bpp channels.
    rgba.resize(size_t(width) * height * 4, 255);
    const int bpp = staging.BytesPerPixel();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rows are taken as width x bpp bytes, the layout BeginRender sets up for that width,
            // and not as staging.Width() pixels.
            const uint8_t* from = staging.Data() + (size_t(y) * width + x) * bpp;
            uint8_t* to = &rgba[(size_t(y) * width + x) * 4];
            for (int c = 0; c < bpp; ++c)
                to[c] = from[c];
        }
    return rgba;
}

int FirstTextureDifference(HeadlessGLContext& gl, unsigned texture, const StagingBuffer& staging, int width,
                           int height)
{
    const std::vector<uint8_t> expected = StagingAsRgba(staging, width, height);
    const std::vector<uint8_t> read = gl.ReadTextureRGBA(texture, width, height);
    // Missing pixels are reported as a difference at pixel 0, because -1 would read as a match.
    if (expected.empty() || read.size() != expected.size())
        return 0;
    const int channels = staging.BytesPerPixel() == 4 ? 4 : 3;
    for (size_t i = 0; i < expected.size() / 4; ++i)
        for (int c = 0; c < channels; ++c)
            if (read[i * 4 + c] != expected[i * 4 + c])
                return int(i);
    return -1;
}
