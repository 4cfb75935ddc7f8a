// The per-frame draw of a 512 x 384 target onto a 1024 x 768 system surface (the screen manager's
// stand-in texture, the clear, the depth state, the copy material's pass over a full-screen quad)
// against one bare textured quad of the same size drawn with a program of its own, both into the
// same framebuffer on the same headless context in the same run, each followed by glFinish.
#include <GLES3/gl3.h>

#include <memory>

#include <benchmark/benchmark.h>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/GlesHelper.h"
#include "Classes/EnginePlatform/EngineSurfaceEntries.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Platform/Graphics/GLESContext.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The target has to differ from the view's size, or RecreateSurface builds no separate target
// texture and the scene stays not ok. At half of each side, the 196608 target pixels are stretched
// over 786432 surface pixels, four for each.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTargetWidth = 512;
constexpr int kTargetHeight = 384;

GLuint Compile(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// One textured quad over the whole viewport: the least a copy of the target can cost.
struct BareQuad
{
    // 0 and -1 stand for no object and no location until Make has run, so Draw needs Make first.
    GLuint program = 0, buffer = 0;
    GLint position = -1, sampler = -1;
    void Make()
    {
        // The texture coordinate comes from the corner itself: p = -1 gives uv 0 and p = 1 gives
        // uv 1, so one attribute is enough.
        const char* vertex = "attribute vec2 p; varying vec2 uv;\n"
                             "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
        const char* fragment = "precision mediump float; varying vec2 uv; uniform sampler2D t;\n"
                               "void main() { gl_FragColor = texture2D(t, uv); }\n";
        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
        glLinkProgram(program);
        position = glGetAttribLocation(program, "p");
        sampler = glGetUniformLocation(program, "t");
        // Strip order: bottom left, bottom right, top left, top right, so four vertices make the
        // two triangles.
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    void Draw(GLuint framebuffer, GLuint texture) const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(sampler, 0);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(GLuint(position));
        glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(GLuint(position));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(0);
        glFinish();
    }
};

// The setup that both benchmarks share. The constructor leaves at the first step that fails, so ok
// stays false unless a context, a device and a separate target texture all exist.
struct Scene
{
    std::unique_ptr<DisplayConnection> connection;
    BareQuad quad;
    bool ok = false;
    Scene()
    {
        RegisterRenderTextureClass();
        RegisterShaderClasses();
        RegisterMaterialClass();
        Object::InitializeAllClasses();
        connection = std::make_unique<DisplayConnection>();
        connection->SetViewBounds(kWidth, kHeight, 1.0f);
        CorvaRenderingSurface& s = connection->Surface();
        // CreateContext returns at once when the surface has a context, so with the context made
        // here the layer has to be set by hand too. The surface owns the released context;
        // ReleaseRenderingSurface deletes it.
        s.layer = &connection->Layer();
        s.context = GLESContext::Create(3, nullptr).release();
        if (s.context == nullptr || !s.context->MakeCurrent())
            return;
        GfxDevice* device = CreateGfxDeviceGLES30();
        if (device == nullptr)
            return;
        SetGfxDevice(device);
        InitScreenManager();
        // RecreateSurface reads the extension table for multisampling and the depth format, so it
        // is filled first.
        QueryGLESExtensionSupport(3);
        RenderingSurfaceParams params;
        params.renderW = kTargetWidth;
        params.renderH = kTargetHeight;
        params.use32bitColor = true;
        params.use24bitDepth = true;
        connection->RecreateSurface(params, nullptr);
        quad.Make();
        ok = s.targetColorRT != 0;
    }
};

Scene& TheScene()
{
    // Built on the first call and reused, which keeps the setup out of the timed loops.
    static Scene scene;
    return scene;
}

void TargetBlit(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ok)
    {
        state.SkipWithError("no headless GL ES 3 context with a smaller target");
        return;
    }
    const CorvaRenderingSurface& s = scene.connection->Surface();
    // Set once before the loop: the copy draws into the engine's back buffer, and the bare quad's
    // systemFB is the framebuffer behind this same pair.
    EngineSetBackBuffer(3, s.systemColorBuffer, s.systemDepthBuffer);
    for (auto _ : state)
    {
        EngineBlitTargetToSystem(s.targetColorRT, int(s.targetW), int(s.targetH), int(s.systemW), int(s.systemH));
        // Waits for the GPU, so an iteration times the drawing and not just the queueing of
        // commands.
        glFinish();
    }
}

void BareTexturedQuad(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ok)
    {
        state.SkipWithError("no headless GL ES 3 context with a smaller target");
        return;
    }
    const CorvaRenderingSurface& s = scene.connection->Surface();
    for (auto _ : state)
        scene.quad.Draw(s.systemFB, s.targetColorRT);
}
} // namespace

BENCHMARK(BareTexturedQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(TargetBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
