#pragma once
// The camera texture's capture object: it builds the capture session for one device (frame rate,
// BGRA output, the preset nearest the requested width), receives the frames and copies them into
// the texture's buffer, or keeps them for the texture cache when the texture is not readable.
// One lock guards what the frame delegate writes (the buffer, the sizes, the updated flag) against
// the main thread's upload.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Media/VideoCapture.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MyAVController final : public CaptureFrameDelegate
{
public:
    // The session presets in the order they are tried.
    struct Preset
    {
        int width, height;
        const char* name;
    };
    static const Preset kPresets[5];
    // The preset chosen for a requested width among those the session takes (a tie keeps the
    // earlier entry); null when it takes none.
    static const Preset* ChoosePreset(int width, const CaptureSession& session, bool has1920x1080);

    MyAVController() = default;
    ~MyAVController();

    bool initCapture(int deviceIndex, int width, int height, int fps, bool readable);
    // These three with Lock() held (the texture's UpdateFrame holds it throughout).
    bool needInitTexture();
    // buffer: the texture's pixel buffer of padded width pixels a row, or null for the cache.
    void initTexture(void* buffer, int stride);
    void DidOutputFrame(VideoSampleBuffer& frame) override;
    void updateTexture(TextureID texture);
    void start();
    void pause();
    void stop();

    // Under the lock: the texture's UpdateFrame reads these and uploads while no frame is copied.
    std::mutex& Lock() { return m_Mutex; }
    unsigned long m_Width = 0, m_Height = 0;
    bool m_IsUpdated = false;
    bool m_isFrontFacing = false;
    void* m_ImageBuffer = nullptr;
    void* cvTextureCache = nullptr;
    void* cvTextureCacheTexture = nullptr;

    CaptureSession* captureSession() const { return m_Session.get(); }
    CaptureVideoOutput* captureOutput() const { return m_Output.get(); }
    // The last frame kept for the texture cache (its pixels, BGRA, top row first).
    const dynamic_array<uint32_t>* cvImageBuffer() const { return m_HasImage ? &m_Image : nullptr; }

private:
    std::unique_ptr<CaptureSession> m_Session;
    std::unique_ptr<CaptureDeviceInput> m_Input;
    std::unique_ptr<CaptureVideoOutput> m_Output;
    std::mutex m_Mutex;
    int m_BufferStride = 0;
    unsigned long m_BufferWidth = 0, m_BufferHeight = 0;
    dynamic_array<uint32_t> m_Image{kMemTexture};
    bool m_HasImage = false;
};
