/*
 * Connects a camera to a texture. initCapture builds the input, output and session, and start lets
 * frames flow into DidOutputFrame. Once a frame has set the size, initTexture picks one of two
 * routes: frames are copied straight into the texture's buffer, or kept in m_Image for
 * updateTexture to turn into a cache texture. A frame whose size differs from the buffer's drops
 * the buffer pointer, which makes needInitTexture true again.
 */
#include "Runtime/Audio/Video/MyAVController.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Player/Startup/PlayerShell.h"

// Ordered by rising width, and ChoosePreset depends on this order when two widths are equally
// near.
const MyAVController::Preset MyAVController::kPresets[5] = {
    {192, 144, "AVCaptureSessionPresetLow"},
    {480, 360, "AVCaptureSessionPresetMedium"},
    {640, 480, "AVCaptureSessionPreset640x480"},
    {1280, 720, "AVCaptureSessionPreset1280x720"},
    {1920, 1080, "AVCaptureSessionPreset1920x1080"},
};

// Width 800 is 160 from 640 and 480 from 1280, so the 640 preset wins. Width 560 is 80 from both
// 480 and 640, and the earlier 480 stays.
const MyAVController::Preset* MyAVController::ChoosePreset(int width, const CaptureSession& session, bool has1920x1080)
{
    const Preset* chosen = nullptr;
    for (const Preset& preset : kPresets)
    {
        if (preset.width == 1920 && !has1920x1080)
            continue;
        // The subtraction is done in 64 bits, so an extreme requested width cannot overflow it.
        if (chosen && std::abs((long long)width - preset.width) >= std::abs((long long)width - chosen->width))
            continue;
        // Asked before the entry is chosen, so a near preset the session refuses does not displace
        // a usable one.
        if (session.CanSetSessionPreset(preset.name))
            chosen = &preset;
    }
    return chosen;
}

MyAVController::~MyAVController()
{
    stop();
}

// Returns false for a bad index or when an input, output or session cannot be made. Failing to
// lock the device or to find a preset is not an error: that setting is skipped and capture goes
// on.
bool MyAVController::initCapture(int deviceIndex, int width, int height, int fps, bool readable)
{
    (void)height;
    // Clearing both the buffer and the cache makes needInitTexture ask for a new setup.
    m_ImageBuffer = nullptr;
    m_Width = m_Height = 0;
    cvTextureCache = nullptr;
    cvTextureCacheTexture = nullptr;
    m_HasImage = false;

    VideoCaptureLayer& capture = GetVideoCaptureLayer();
    std::vector<CaptureDevice*> devices = capture.VideoDevices();
    if (deviceIndex < 0 || deviceIndex >= (int)devices.size())
        return false;
    CaptureDevice& device = *devices[(size_t)deviceIndex];
    m_Input.reset(capture.MakeDeviceInput(device));
    if (!m_Input)
        return false;
    m_isFrontFacing = device.Position() == kCaptureDevicePositionFront;
    m_Output.reset(capture.MakeVideoOutput());
    if (!m_Output)
        return false;
    m_Output->SetAlwaysDiscardsLateVideoFrames(true);

    if (device.LockForConfiguration())
    {
        if (device.RespondsToActiveVideoMinFrameDuration())
        {
            double best = std::numeric_limits<double>::infinity();
            for (const CaptureFrameRateRange& range : device.ActiveFormatFrameRateRanges())
            {
                // The requested rate is clamped into each range and the smallest distance wins.
                // For 60 fps, a range of 1 to 30 is 30 away and a range of 1 to 60 is 0 away, so
                // the second replaces the first. The durations set are the range's own limits.
                const double r = std::min(std::max(double(fps), range.minFrameRate), range.maxFrameRate);
                if (std::fabs(double(fps) - r) < best)
                {
                    best = std::fabs(double(fps) - r);
                    device.SetActiveVideoMinFrameDuration(range.minFrameDuration);
                    if (device.RespondsToActiveVideoMaxFrameDuration())
                        device.SetActiveVideoMaxFrameDuration(range.maxFrameDuration);
                }
            }
        }
        else
            m_Output->SetMinFrameDuration(MediaTime::Make(1, fps));
        device.UnlockForConfiguration();
    }
    m_Output->SetSampleBufferDelegate(this, readable ? "cameraQueue" : "");
    // DidOutputFrame copies four bytes a pixel, so this format and those copies must change
    // together.
    m_Output->SetPixelFormat(1111970369u);

    m_Session.reset(capture.MakeSession());
    if (!m_Session)
        return false;
    m_Session->AddInput(*m_Input);
    m_Session->AddOutput(*m_Output);
    // Chosen after the input and output are added, since what a session accepts depends on what is
    // attached to it.
    if (const Preset* preset = ChoosePreset(width, *m_Session, capture.Has1920x1080Preset()))
        m_Session->SetSessionPreset(preset->name);
    return true;
}

bool MyAVController::needInitTexture()
{
    return !cvTextureCache && !m_ImageBuffer;
}

// Records the current frame size as the buffer's size, so a frame must have arrived first;
// DidOutputFrame compares later frames with it.
void MyAVController::initTexture(void* buffer, int stride)
{
    cvTextureCache = buffer ? nullptr : GetPlayerShell().CreateTextureCache();
    m_ImageBuffer = buffer;
    m_BufferStride = stride;
    m_BufferWidth = m_Width;
    m_BufferHeight = m_Height;
}

void MyAVController::DidOutputFrame(VideoSampleBuffer& frame)
{
    const int width = frame.GetWidth(), height = frame.GetHeight();
    const uint8_t* pixels = frame.LockPixels();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Width = width > 0 ? (unsigned long)width : 0;
    m_Height = height > 0 ? (unsigned long)height : 0;
    if (cvTextureCache)
    {
        // Kept for the cache: the texture is made from it on the main thread.
        m_Image.resize_uninitialized(size_t(m_Width) * size_t(m_Height));
        // Copied row by row because the frame's rows may be longer than its pixels, while m_Image
        // is packed without gaps.
        for (unsigned long y = 0; y < m_Height; ++y)
            std::memcpy(&m_Image[size_t(y) * m_Width], pixels + size_t(y) * size_t(frame.GetBytesPerRow()),
                        size_t(m_Width) * 4);
        m_HasImage = true;
    }
    if (m_ImageBuffer)
    {
        if (m_Width != m_BufferWidth || m_Height != m_BufferHeight)
        {
            // Another size than the buffer's: the texture sizes itself again before any copy.
            m_ImageBuffer = nullptr;
        }
        else
        {
            // Bottom-up: the frame's last row becomes the buffer's row 0.
            uint32_t* destination = static_cast<uint32_t*>(m_ImageBuffer);
            // With 480 rows, buffer row 0 takes frame row 479 and row 479 takes frame row 0. The
            // buffer's stride counts pixels, the frame's counts bytes.
            for (unsigned long y = 0; y < m_Height; ++y)
                std::memcpy(destination + size_t(y) * size_t(m_BufferStride),
                            pixels + size_t(m_Height - 1 - y) * size_t(frame.GetBytesPerRow()), size_t(m_Width) * 4);
        }
    }
    frame.UnlockPixels();
    // Set even when the frame was not copied for its size, so the new size can still be noticed.
    m_IsUpdated = true;
}

// Does nothing in buffer mode. Otherwise it lets go of the last cache texture, flushes the cache
// and makes a texture from the kept frame, if there is one.
void MyAVController::updateTexture(TextureID texture)
{
    PlayerShell& shell = GetPlayerShell();
    if (!cvTextureCache)
        return;
    cvTextureCacheTexture = nullptr;
    shell.FlushTextureCache(cvTextureCache);
    if (!m_HasImage)
        return;
    cvTextureCacheTexture = shell.CreateTextureFromImage(cvTextureCache, m_Image.data(), int(m_Width), int(m_Height),
                                                         0x80E1, 0x1908, 0x1401);
    if (!cvTextureCacheTexture)
        return;
    const intptr_t name = intptr_t(shell.TextureCacheGetName(cvTextureCacheTexture));
    // The cache decides the texture's name; when it is the one already mapped, the mapping and
    // parameters still stand.
    if (TextureIdMap::Query(texture) == name)
        return;
    TextureIdMap::Update(texture, name);
    GfxDevice& device = GetRealGfxDevice();
    device.SetTexture(kShaderFragment, 0, 0, texture, 2, 0.0f);
    device.SetTextureParams(texture, 2, 1, 1, 1, false, 0);
}

void MyAVController::start()
{
    if (m_Session)
        m_Session->StartRunning();
}

// Keeps the session and its connections, so start can resume it.
void MyAVController::pause()
{
    if (m_Session)
        m_Session->StopRunning();
}

// Can be called again, as the destructor does, because the session is null afterwards. Frame
// delivery takes m_Mutex, so do not call this while holding Lock(): a stop that waits for a frame
// would never end.
void MyAVController::stop()
{
    if (m_Session)
    {
        m_Session->StopRunning();
        if (m_Input)
            m_Session->RemoveInput(*m_Input);
        if (m_Output)
            m_Session->RemoveOutput(*m_Output);
    }
    // The output goes before the session: a frame on its way is delivered or dropped first.
    m_Output.reset();
    m_Input.reset();
    m_Session.reset();
}
