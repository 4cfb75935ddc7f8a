// One shell present of a 1024 x 768 main surface (context guard, the engine's back buffer, the
// discards, the error checks, the bind and the present, whose window side is a blit into a stand-in
// for the window's framebuffer and glFinish) against a bare loop of the same blit and glFinish, both
// on the same headless context in the same run. The engine frame itself is empty.
#include <GLES3/gl3.h>

#include <memory>

#include <benchmark/benchmark.h>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/GlesHelper.h"
#include "Platform/Graphics/GLESContext.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// What a window's present does with the system framebuffer, into a framebuffer of its own.
struct BlitPresenter : GLWindowPresenter
{
    GLuint window = 0;
    GLuint color = 0;
    void Make()
    {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glGenFramebuffers(1, &window);
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    void PresentFramebuffer(unsigned framebuffer, int width, int height) override
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFinish();
    }
};

struct Scene
{
    std::unique_ptr<DisplayConnection> connection;
    BlitPresenter presenter;
    bool ok = false;
    Scene()
    {
        connection = std::make_unique<DisplayConnection>();
        connection->SetViewBounds(kWidth, kHeight, 1.0f);
        CorvaRenderingSurface& s = connection->Surface();
        s.layer = &connection->Layer();
        s.context = GLESContext::Create(3, nullptr).release();
        if (s.context == nullptr || !s.context->MakeCurrent())
            return;
        GfxDevice* device = CreateGfxDeviceGLES30();
        if (device == nullptr)
            return;
        SetGfxDevice(device);
        QueryGLESExtensionSupport(3);
        RenderingSurfaceParams params;
        params.use32bitColor = true;
        params.use24bitDepth = true;
        connection->RecreateSurface(params, nullptr);
        presenter.Make();
        connection->Layer().SetWindowPresenter(&presenter);
        ok = true;
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void ShellTick(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ok)
    {
        state.SkipWithError("no headless GL ES 3 context");
        return;
    }
    GLESContext* context = scene.connection->Surface().context;
    for (auto _ : state)
    {
        SetEngineBackBuffer(&scene.connection->Surface());
        scene.connection->Present(context);
    }
}

void BareBlit(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ok)
    {
        state.SkipWithError("no headless GL ES 3 context");
        return;
    }
    const GLuint system = scene.connection->Surface().systemFB;
    for (auto _ : state)
        scene.presenter.PresentFramebuffer(system, kWidth, kHeight);
}
} // namespace

BENCHMARK(BareBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShellTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
