// The ES 2.0 render-target module on Mesa: a back buffer handed over through the shell's entry points,
// render textures drawn into and sampled, grabs, and the lazy bind read from the recorder.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES/Tests/DrawTestSupport.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateShadowGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetHostGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GLES20/Tests/HeadlessBackBufferGLES20.h"
#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Unequal sides, so a mix-up of width and height would change the viewport and the pixels read
// back.
constexpr int kWidth = 8, kHeight = 6;

using Rgba = std::vector<int>;

// Reads one pixel of whichever framebuffer GL has bound, with y counted from the bottom row. The
// bytes widen to int so that a failed comparison prints numbers instead of characters.
Rgba Pixel(int x, int y)
{
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The device's side of the module, on the test's render-state cache.
class TestHost : public RenderTargetHostGLES20
{
public:
    // Keeps references, so the shadow and the state objects must outlive the host.
    TestHost(RenderStateShadowGLES20& shadow, RenderStateObjectsGLES20& objects) : shadow(shadow), objects(objects) {}
    unsigned GetOrCreateGLTextureName(TextureID texture) override
    {
        // An ID with no GL name yet queries as 0, which GL never hands out, so 0 can mean "create
        // one now".
        if (intptr_t name = TextureIdMap::Query(texture))
            return static_cast<unsigned>(name);
        GLuint name = 0;
        glGenTextures(1, &name);
        TextureIdMap::Update(texture, name);
        return name;
    }
    void BindTextureOnUnit0(TextureID texture, int dimension) override
    {
        // Dimension 4 is the cube target and anything else binds as 2D. Unit 0 is left active, so
        // texture calls that follow act on this texture.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                      static_cast<GLuint>(TextureIdMap::Query(texture)));
    }
    void DeleteTexture(TextureID texture) override
    {
        // An ID without a name gives 0 here, and glDeleteTextures ignores 0.
        GLuint name = static_cast<GLuint>(TextureIdMap::Query(texture));
        glDeleteTextures(1, &name);
        TextureIdMap::Remove(texture);
    }
    TextureID CreateTextureID() override { return CreateNextTextureID(); }
    void ClearPendingSurfaces(unsigned flags) override
    {
        // The flags pick the buffers; the values are fixed at opaque black, depth 1 and stencil 0.
        // The first test below looks for exactly these values in the recorded calls.
        const float black[4] = {0, 0, 0, 1};
        ClearGLES20(shadow, objects, flags, black, 1.0f, 0);
    }
    void CountRenderTargetChange() override { ++changes; }
    // With no current blend state, setting the same state object again no longer counts as
    // unchanged.
    void ForgetBlendState() override { shadow.currentBlend = nullptr; }

    RenderStateShadowGLES20& shadow;
    RenderStateObjectsGLES20& objects;
    int changes = 0;
};

// A textured quad over the viewport, sampling unit 0 at nearest filtering.
void DrawTexturedQuad(GLuint texture)
{
    // Maps clip space to texture space: -1 becomes 0 and 1 becomes 1, so the quad shows the whole
    // texture once across the viewport.
    static const char* vs = "attribute vec4 p; varying vec2 uv; void main() { uv = p.xy * 0.5 + 0.5; gl_Position = p; }";
    static const char* fs =
        "precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, uv); }";
    GLuint program = DrawTest::LinkDrawTestProgram(vs, fs);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minification filter needs mipmaps, and a texture without them would sample as
    // black. The change stays with the texture after the draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Bottom left, bottom right, top left, top right: a strip of two triangles. The array is read
    // from client memory, so no GL_ARRAY_BUFFER may be bound, or the pointer would be taken as a
    // buffer offset.
    const float quad[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
}

// Builds the module over a headless back buffer with a fresh render-state shadow per test. Tests
// choose targets through the module and draw through Clear, which is also what makes a pending
// target reach GL.
class RenderTargetsGLES20Test : public GLCapsTestContext
{
protected:
    void SetUpWithContext() override
    {
        {
            // The inner scope ends the capture right after the caps are set up, so later messages
            // are not caught by it.
            CoreTesting::LogCapture quiet;
            InitSharedGLCapsGLES20(GetGraphicsCaps());
        }
        GraphicsCaps& caps = GetGraphicsCaps();
        // The render-target caps are filled in by hand. Some follow the driver's extension list,
        // while MRT and multisampling are forced off so that the tests take the single-target,
        // single-sample path on any driver.
        caps.hasRenderToTexture = true;
        caps.hasPackedDepthStencil = IsContextExtensionSupported("GL_OES_packed_depth_stencil");
        caps.hasTwoSidedStencil = caps.hasPackedDepthStencil;
        caps.hasDepth24 = IsContextExtensionSupported("GL_OES_depth24");
        caps.hasDiscardFramebuffer = IsContextExtensionSupported("GL_EXT_discard_framebuffer");
        caps.clearPendingOnDiscard = true;
        caps.hasMRT = false;
        caps.hasMultisample = false;
        // The index is the format number passed to CreateColorSurface. Format 0 is on in every
        // run; 2 and 11 depend on the half-float and float colour buffer extensions.
        caps.supportsRenderTextureFormat[0] = 1;
        caps.supportsRenderTextureFormat[2] = IsContextExtensionSupported("GL_EXT_color_buffer_half_float");
        caps.supportsRenderTextureFormat[11] = IsContextExtensionSupported("GL_EXT_color_buffer_float");

        backBuffer = std::make_unique<HeadlessBackBuffer>(kWidth, kHeight);
        backFramebuffer = backBuffer->Framebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);

        host = std::make_unique<TestHost>(shadow, objects);
        targets = std::make_unique<RenderTargetsGLES20>(*host, shadow);
        // Hands out a raw pointer while the fixture keeps ownership, so it is good only until
        // TearDown resets targets.
        SetRenderTargetsGLES20(targets.get());
        ResetRenderStateShadows(shadow, objects);
        shellSurfaces = std::make_unique<HeadlessBackBufferGLES20>(*backBuffer);
        backColor = shellSurfaces->Color();
        backDepth = shellSurfaces->Depth();
        shellSurfaces->BeginFrame();
        const int viewport[4] = {0, 0, kWidth, kHeight};
        SetViewportGLES20(shadow, viewport[0], viewport[1], viewport[2], viewport[3]);
        SetScissorRectGLES20(shadow, 0, 0, kWidth, kHeight);
        DisableScissorGLES20(shadow);
    }
    void TearDown() override
    {
        // The module goes before the shell surfaces and back buffer it was using, and the base
        // class comes last, so the destructors run while the context is still there.
        targets.reset();
        shellSurfaces.reset();
        backBuffer.reset();
        GLCapsTestContext::TearDown();
    }

    // Flag 1 is colour, 2 depth and 4 stencil, so 7 clears all three; depth goes to 1 and stencil
    // to 0. An enabled scissor rectangle limits the clear.
    void Clear(unsigned flags, float r, float g, float b, float a)
    {
        const float color[4] = {r, g, b, a};
        ClearGLES20(shadow, objects, flags, color, 1.0f, 0);
    }
    // Asks GL itself and not the module, so the answer shows whether a pending target has really
    // been bound.
    GLint Bound()
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }

    // Declared ahead of host and targets, which refer to them: members are destroyed in reverse
    // order, so the references stay good to the end.
    RenderStateObjectsGLES20 objects;
    RenderStateShadowGLES20 shadow;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<RenderTargetsGLES20> targets;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    std::unique_ptr<HeadlessBackBufferGLES20> shellSurfaces;
    GLuint backFramebuffer = 0;
    // Borrowed from shellSurfaces, like backDepth; neither may be used once that is reset.
    RenderSurfaceGLES20* backColor = nullptr;
    RenderSurfaceGLES20* backDepth = nullptr;
};
} // namespace

TEST_F(RenderTargetsGLES20Test, TheFirstClearOfAFrameIsPrecededByTheBackBufferClear)
{
    CORVA_GL_TEST_READY();
    // Uses up the clear pending from set-up and leaves the buffer white, so black seen later can
    // only come from the new frame's own clear.
    Clear(1, 1, 1, 1, 1);
    targets->BeginFrameTargets();
    GLCallRecorder recorder;
    // Only depth asked for: the colour shows the back buffer's own clear to (0, 0, 0, 1).
    Clear(2, 0.25f, 0.5f, 0.75f, 1.0f);
    const std::vector<std::string>& log = recorder.Log();
    ASSERT_GE(log.size(), 3u);
    // The bind must lead, since a clear acts on whatever framebuffer is bound; 36160 is
    // GL_FRAMEBUFFER.
    EXPECT_EQ(log[0], "glBindFramebuffer(36160, " + std::to_string(backFramebuffer) + ")");
    // Finds a line at or after a position and gives log.size() when it is missing. Each search
    // starts at the previous hit, so one check at the end proves the whole order: a missing line
    // carries log.size() through to userClear, and EXPECT_LT fails.
    auto at = [&](const std::string& line, size_t from) {
        for (size_t i = from; i < log.size(); ++i)
            if (log[i] == line)
                return i;
        return log.size();
    };
    const size_t blackClear = at("glClearColor(0, 0, 0, 1)", 0);
    const size_t depthOne = at("glClearDepthf(1)", blackClear);
    const size_t stencilZero = at("glClearStencil(0)", depthOne);
    // 17664 is the colour bit 16384 plus stencil 1024 plus depth 256. The caller's depth-only
    // clear is 256 alone.
    const size_t clearAll = at("glClear(17664)", stencilZero);
    const size_t userClear = at("glClear(256)", clearAll);
    EXPECT_LT(userClear, log.size()) << "the back-buffer clear comes first, then the caller's";
    EXPECT_EQ(Bound(), static_cast<GLint>(backFramebuffer));
    EXPECT_EQ(Pixel(3, 3), (Rgba{0, 0, 0, 255}));

    Clear(1, 0.25f, 0.5f, 0.75f, 1.0f);
    // Colours are scaled by 255 and rounded: 0.25 gives 63.75 and so 64, 0.5 gives 128, 0.75 gives
    // 191.25 and so 191.
    EXPECT_EQ(Pixel(3, 3), (Rgba{64, 128, 191, 255}));
}

TEST_F(RenderTargetsGLES20Test, ARenderTextureIsDrawnIntoAndThenSampled)
{
    CORVA_GL_TEST_READY();
    const TextureID textureID = CreateNextTextureID();
    // The fourth argument is the sample count and the sixth the format. The texture ID gives the
    // surface a GL texture, which the draw below samples.
    RenderSurfaceHandle color = targets->CreateColorSurface(textureID, kWidth, kHeight, 1, 2, 0, 0);
    RenderSurfaceHandle depth = targets->CreateDepthSurface(TextureID(), kWidth, kHeight, 1, 2, 0);
    ASSERT_TRUE(color.IsValid());
    ASSERT_TRUE(depth.IsValid());
    EXPECT_EQ(SurfaceOf(depth)->dimension, 1) << "packed depth-stencil";
    // Returns true because the set differs from the current one. GL has not been told yet; the
    // Clear that follows does the bind.
    EXPECT_TRUE(targets->SetRenderTargets(1, &color, depth, 0, -1));
    Clear(7, 0.0f, 1.0f, 0.0f, 1.0f);
    // Only meaningful after the Clear: before it, the back framebuffer could still be bound and
    // would be the one checked.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_NE(Bound(), static_cast<GLint>(backFramebuffer));

    RenderSurfaceHandle backColorHandle(backColor), backDepthHandle(backDepth);
    EXPECT_TRUE(targets->SetRenderTargets(1, &backColorHandle, backDepthHandle, 0, -1));
    // Does two jobs: it binds the back buffer, which the raw GL calls in DrawTexturedQuad would
    // not do, and it paints red, so green at (2, 2) must have come from the texture.
    Clear(1, 1, 0, 0, 1);
    EXPECT_EQ(Bound(), static_cast<GLint>(backFramebuffer));
    DrawTexturedQuad(static_cast<GLuint>(TextureIdMap::Query(textureID)));
    EXPECT_EQ(Pixel(2, 2), (Rgba{0, 255, 0, 255}));
    targets->DestroySurface(color);
    targets->DestroySurface(depth);
    // DestroySurface also resets the caller's handle.
    EXPECT_FALSE(color.IsValid());
}

TEST_F(RenderTargetsGLES20Test, AGrabCopiesTheBackBufferRectangle)
{
    CORVA_GL_TEST_READY();
    // Left half red, right half blue.
    Clear(1, 1, 0, 0, 1);
    // The scissor confines the second clear to x 4 to 7, leaving 0 to 3 red.
    SetScissorRectGLES20(shadow, kWidth / 2, 0, kWidth / 2, kHeight);
    Clear(1, 0, 0, 1, 1);
    DisableScissorGLES20(shadow);
    const TextureID textureID = CreateNextTextureID();
    RenderSurfaceHandle grab = targets->CreateColorSurface(textureID, 4, 2, 1, 2, 0, 0);
    ASSERT_TRUE(grab.IsValid());
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
    std::vector<int> expected;
    // Walks the grabbed rectangle, x 2 to 5 and y 1 to 2, bottom row first, which is also the row
    // order of the texture. That makes 8 pixels or 32 values to compare.
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 6; ++x)
            for (int c : Pixel(x, y))
                expected.push_back(c);
    targets->GrabIntoRenderTexture(grab, 2, 1, 4, 2);
    const std::vector<uint8_t> texels = context->ReadTextureRGBA(static_cast<unsigned>(TextureIdMap::Query(textureID)), 4, 2);
    EXPECT_EQ(std::vector<int>(texels.begin(), texels.end()), expected);
    EXPECT_EQ(expected[0], 255) << "x 2 is red";
    // Index 14 is the blue channel of the fourth pixel in the first row. With the check on x 2 it
    // shows that the rectangle spans the colour edge, so a shifted copy would not match.
    EXPECT_EQ(expected[3 * 4 + 2], 255) << "x 5 is blue";
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
    targets->DestroySurface(grab);
}

TEST_F(RenderTargetsGLES20Test, FormatsFollowTheCapsAndSamplesAreClamped)
{
    CORVA_GL_TEST_READY();
    // Under the 2.0 cap Mesa offers half-float colour buffers but not float ones.
    EXPECT_FALSE(IsContextExtensionSupported("GL_EXT_color_buffer_float"));
    // An unsupported format gives an invalid handle; no other format is put in its place.
    EXPECT_FALSE(targets->CreateColorSurface(CreateNextTextureID(), 4, 4, 1, 2, 11, 0).IsValid());
    RenderSurfaceHandle half = targets->CreateColorSurface(CreateNextTextureID(), 4, 4, 1, 2, 2, 0);
    ASSERT_TRUE(half.IsValid());
    targets->SetRenderTargets(1, &half, RenderSurfaceHandle(), 0, -1);
    Clear(1, 0.5f, 0.25f, 1, 1);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Leaves the surface before destroying it, since destroying the current target logs a warning
    // and switches targets by itself.
    RenderSurfaceHandle back(backColor);
    targets->SetRenderTargets(1, &back, RenderSurfaceHandle(backDepth), 0, -1);
    targets->DestroySurface(half);

    CoreTesting::LogCapture log;
    // A limit of 4 would allow the 2 samples asked for below, so the single-sample storage can
    // only come from hasMultisample being off.
    GetGraphicsCaps().maxSamples = 4;
    GLCallRecorder recorder;
    RenderSurfaceHandle multi = targets->CreateColorSurface(TextureID(), 4, 4, 2, 2, 0, 0);
    ASSERT_TRUE(multi.IsValid());
    EXPECT_EQ(recorder.Count("glRenderbufferStorage"), 1) << "no multisampled render targets: single-sample storage";
    // 36161 is GL_RENDERBUFFER and 32856 is GL_RGBA8_OES. The empty texture ID is what makes this
    // surface a renderbuffer.
    EXPECT_EQ(recorder.Log().back(), "glRenderbufferStorage(36161, 32856, 4, 4)");
    GetGraphicsCaps().maxSamples = 1;
    // Asks for 8 samples against a limit of 1, and the surface records 1.
    RenderSurfaceHandle clamped = targets->CreateColorSurface(TextureID(), 4, 4, 8, 2, 0, 0);
    EXPECT_EQ(SurfaceOf(clamped)->samples, 1);
    targets->DestroySurface(multi);
    targets->DestroySurface(clamped);
}

TEST_F(RenderTargetsGLES20Test, TargetChangesBindOnceAndOnlyWhenTheSetDiffers)
{
    CORVA_GL_TEST_READY();
    RenderSurfaceHandle color = targets->CreateColorSurface(CreateNextTextureID(), 4, 4, 1, 2, 0, 0);
    // Gets the back buffer's own bind and clear out of the way, so the counts below belong to the
    // new target alone.
    Clear(1, 0, 0, 0, 1);
    const GfxBlendState* blend = objects.CreateBlendState(GfxBlendStateDesc{1, 0, 1, 0, 0, 0, 15, 0, 0});
    SetBlendStateGLES20(shadow, blend, 0.0f);
    EXPECT_TRUE(targets->SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, -1));
    EXPECT_EQ(host->changes, 1);
    EXPECT_EQ(shadow.currentBlend, nullptr) << "a new target re-applies the mask";
    SetBlendStateGLES20(shadow, blend, 0.0f);
    // The same set again returns false, is not counted and leaves the current blend state alone.
    EXPECT_FALSE(targets->SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, -1));
    EXPECT_EQ(host->changes, 1);
    EXPECT_EQ(shadow.currentBlend, blend);

    GLCallRecorder recorder;
    // Set while the new target is still pending. The test wants its GL call after the framebuffer
    // bind.
    SetViewportGLES20(shadow, 1, 1, 2, 2);
    targets->ApplyPendingRenderTarget();
    // Nothing is pending any more, so this second call must add no bind to the count.
    targets->ApplyPendingRenderTarget();
    EXPECT_EQ(recorder.Count("glBindFramebuffer"), 2) << "the new framebuffer made, then bound";
    EXPECT_EQ(recorder.Count("glViewport"), 1);
    size_t bind = 0, viewport = 0;
    // Later matches overwrite earlier ones, so bind ends as the last framebuffer bind. A viewport
    // call that never came leaves 0, and the comparison fails.
    for (size_t i = 0; i < recorder.Log().size(); ++i)
    {
        if (recorder.Log()[i].rfind("glBindFramebuffer", 0) == 0)
            bind = i;
        if (recorder.Log()[i] == "glViewport(1, 1, 2, 2)")
            viewport = i;
    }
    EXPECT_LT(bind, viewport);
    recorder.ClearLog();
    RenderSurfaceHandle back(backColor);
    // Two changes with no draw between them: the back buffer never reaches GL, only the final
    // target does. Its framebuffer was made earlier, hence one bind and no glGenFramebuffers.
    targets->SetRenderTargets(1, &back, RenderSurfaceHandle(backDepth), 0, -1);
    targets->SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, -1);
    targets->ApplyPendingRenderTarget();
    EXPECT_EQ(recorder.Count("glBindFramebuffer"), 1) << "the cached framebuffer";
    EXPECT_EQ(recorder.Count("glGenFramebuffers"), 0);
    EXPECT_EQ(targets->GetActiveColorSurface().object, color.object);
    targets->SetRenderTargets(1, &back, RenderSurfaceHandle(backDepth), 0, -1);
    targets->DestroySurface(color);
}

TEST_F(RenderTargetsGLES20Test, DiscardsMarkOnlyCurrentSurfaces)
{
    CORVA_GL_TEST_READY();
    ASSERT_TRUE(GetGraphicsCaps().hasDiscardFramebuffer);
    RenderSurfaceHandle a = targets->CreateColorSurface(CreateNextTextureID(), 4, 4, 1, 2, 0, 0);
    RenderSurfaceHandle b = targets->CreateColorSurface(CreateNextTextureID(), 4, 4, 1, 2, 0, 0);
    targets->SetRenderTargets(1, &a, RenderSurfaceHandle(), 0, -1);
    Clear(1, 0, 0, 0, 1);
    // b is not the current target, so it gets no discard mark and is only due a clear.
    targets->DiscardContents(b);
    EXPECT_EQ(b.object->shouldDiscard, 0);
    EXPECT_EQ(b.object->shouldClear, 1);
    targets->DiscardContents(a);
    EXPECT_EQ(a.object->shouldDiscard, 1);
    GLCallRecorder recorder;
    // Leaving a is what uses up its discard mark.
    targets->SetRenderTargets(1, &b, RenderSurfaceHandle(), 0, -1);
    EXPECT_EQ(a.object->shouldDiscard, 0) << "discarded on leaving";
    RenderSurfaceHandle back(backColor);
    targets->SetRenderTargets(1, &back, RenderSurfaceHandle(backDepth), 0, -1);
    // Makes the switch to the back buffer reach GL before both textures are destroyed.
    Clear(1, 0, 0, 0, 1);
    targets->DestroySurface(a);
    targets->DestroySurface(b);
}

TEST_F(RenderTargetsGLES20Test, DestroyingTheCurrentTextureFallsBackToTheBackBuffer)
{
    CORVA_GL_TEST_READY();
    Clear(1, 0, 0, 1, 1);
    RenderSurfaceHandle color = targets->CreateColorSurface(CreateNextTextureID(), kWidth, kHeight, 1, 2, 0, 0);
    targets->SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, -1);
    // Brings the texture's framebuffer to GL, so the surface destroyed below is really bound and
    // not merely pending.
    Clear(1, 0, 1, 0, 1);
    CoreTesting::LogCapture log;
    targets->DestroySurface(color);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_FALSE(color.IsValid());
    // No SetRenderTargets comes first: the fallback alone must have made the back buffer current.
    // Red differs from the earlier blue, so the pixel proves this clear landed there.
    Clear(1, 1, 0, 0, 1);
    EXPECT_EQ(Bound(), static_cast<GLint>(backFramebuffer));
    EXPECT_EQ(Pixel(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(targets->GetActiveColorSurface().object, targets->BackBufferColor());

    // The shell's surfaces are never destroyed by the device.
    RenderSurfaceHandle shell(backColor);
    targets->DestroySurface(shell);
    EXPECT_TRUE(shell.IsValid());
}

TEST_F(RenderTargetsGLES20Test, ResolveRefusesWhatItCannotResolve)
{
    CORVA_GL_TEST_READY();
    RenderSurfaceHandle color = targets->CreateColorSurface(CreateNextTextureID(), 4, 4, 1, 2, 0, 0);
    RenderSurfaceHandle depth = targets->CreateDepthSurface(TextureID(), 4, 4, 1, 2, 0);
    // One capture serves both calls; their messages differ, so each check still belongs to its own
    // call.
    CoreTesting::LogCapture log;
    targets->ResolveColorSurface(depth, color);
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving non-color surfaces."));
    targets->ResolveColorSurface(color, color);
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving NULL buffers.")) << "a texture has no renderbuffer to read";
    targets->DestroySurface(color);
    targets->DestroySurface(depth);
}

TEST_F(RenderTargetsGLES20Test, TheHeadlessBackBufferStandsInForTheIncompleteDefaultFramebuffer)
{
    CORVA_GL_TEST_READY();
    // This status means that the context has no default framebuffer at all, so framebuffer 0
    // cannot be drawn to.
    EXPECT_EQ(HeadlessBackBuffer::DefaultFramebufferStatus(), static_cast<unsigned>(GL_FRAMEBUFFER_UNDEFINED_OES));
    ASSERT_TRUE(backBuffer->Valid());
    targets->BeginFrameTargets();
    Clear(1, 0.25f, 0.5f, 0.75f, 1.0f);
    // With 0 bound, the read has to find the back framebuffer by itself, and the last check can
    // tell whether the binding was put back.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<uint8_t> pixels = backBuffer->ReadPixelsRGBA();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight * 4));
    // Covers the whole buffer, 8 by 6 pixels or 192 bytes, and reports the index of the first
    // wrong pixel.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ((Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}), (Rgba{64, 128, 191, 255})) << i / 4;
    EXPECT_EQ(Bound(), 0) << "the read restores the caller's binding";
}
