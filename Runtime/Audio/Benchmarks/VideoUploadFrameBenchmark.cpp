// A camera texture's UploadFrame of a 640 × 480 frame (the edge copies and the region's upload
// through the device) against a bare glTexSubImage2D of the same 641 × 481 region of BGRA pixels
// into a texture of the same size, both ending in glFinish. Goal: within 1.2 ×. The device is the
// context's: run with MESA_GLES_VERSION_OVERRIDE=2.0 and --es=2 (the ES 2.0 device uploads BGRA as
// it is) or 3.0 and --es=3 (the ES 3.0 device takes BGRA only from one vendor's extension, which Mesa
// lacks, and converts each frame to RGBA first).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Platform/Media/FakeVideoCapture.h"
#include "Runtime/Audio/Video/Tests/VideoTextureTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
int g_Api = 3;

HeadlessGLContext& Context()
{
    static HeadlessGLContext gl(g_Api);
    return gl;
}

GfxDevice* Device()
{
    static GfxDevice* device = [] {
        GfxDevice* made = g_Api == 2 ? static_cast<GfxDevice*>(CreateGfxDeviceGLES20())
                                     : static_cast<GfxDevice*>(CreateGfxDeviceGLES30());
        SetGfxDevice(made);
        return made;
    }();
    return device;
}

void BM_UploadFrame(benchmark::State& state)
{
    if (!Context().Valid() || !Device())
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    GetGraphicsCaps().npotSupport = 0;
    VideoTesting::ScopedCapture world;
    world.capture.AddDevice("Camera", kCaptureDevicePositionBack);
    WebCamTexture* texture = VideoTesting::MakeWebCamTexture();
    if (!texture->InitVideoMemory(640, 480))
    {
        state.SkipWithError("no buffer");
        return;
    }
    uint32_t* buffer = texture->GetImageBuffer();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            buffer[y * 641 + x] = VideoTesting::FramePixel(x, y);
    for (auto _ : state)
    {
        texture->UploadFrame();
        glFinish();
    }
    DestroySingleObject(texture);
}
BENCHMARK(BM_UploadFrame)->Unit(benchmark::kMicrosecond);

void BM_BareTexSubImage2D(benchmark::State& state)
{
    if (!Context().Valid() || !Device())
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::vector<uint32_t> pixels(size_t(641) * 481);
    for (int y = 0; y < 481; ++y)
        for (int x = 0; x < 641; ++x)
            pixels[size_t(y) * 641 + size_t(x)] = VideoTesting::FramePixel(x, y);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 1024, 512, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (auto _ : state)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 641, 481, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
}
BENCHMARK(BM_BareTexSubImage2D)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--es=2")
            g_Api = 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
