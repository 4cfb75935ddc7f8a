// The ES 3.0 render surfaces and framebuffers on a real ES 3.0 context: attachments and bindings read
// back from GL, pixels read back after clears, draws and resolves, GL calls checked in the log.

#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceFormatsGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GLES30/Tests/GLES30CallRecorder.h"
#include "Runtime/GfxDevice/GLES30/Tests/RenderTargetsTestHost.h"

namespace
{
// Drives the render targets through a test host that supplies texture names and counts changes and
// deletions. The helpers fill in the arguments most tests don't care about; tests then compare the
// object's own view of the binding with what GL reports.
class RenderTargetsTest : public GLTestContext
{
protected:
    void SetUp() override
    {
        GLTestContext::SetUp();
        // Leaves the targets null when there is no context. TearDown still runs then, and
        // resetting a null pointer does nothing.
        if (!ready)
            return;
        ASSERT_EQ(LoadCoreEntryPointsGLES30(), nullptr);
        targets = std::make_unique<RenderTargetsGLES30>(host);
        // The free functions for the shell's surfaces take no targets argument, so the object has
        // to be registered before a test calls them.
        SetRenderTargetsGLES30(targets.get());
    }
    void TearDown() override
    {
        // The targets own GL objects, so they go before the base class's TearDown.
        targets.reset();
        GLTestContext::TearDown();
    }

    // Makes a square colour surface. Dimension 2 is a plain 2D surface and 4 a cube; with texture
    // false it passes a default TextureID instead of one from the host.
    RenderSurfaceHandle Color(int size, int samples = 1, int format = 0, int dimension = 2, bool texture = true)
    {
        return targets->CreateColorSurface(texture ? host.CreateTextureID() : TextureID(), size, size, samples, 0,
                                           dimension, format, 0);
    }
    // Passes no host texture unless asked, unlike the colour helper. Tests that count deleted
    // textures rely on this.
    RenderSurfaceHandle Depth(int size, int samples = 1, bool texture = false)
    {
        return targets->CreateDepthSurface(texture ? host.CreateTextureID() : TextureID(), size, size, samples, 2, 2, 0);
    }
    // Binds one colour surface with a depth surface, which may be an empty handle. The address of
    // the by-value parameter is good only during the call.
    void Bind(RenderSurfaceHandle color, RenderSurfaceHandle depth, int face = -1)
    {
        targets->SetRenderTargets(1, &color, depth, 0, face);
    }
    static GLint Binding(GLenum which = GL_FRAMEBUFFER_BINDING)
    {
        // Starts at -1 so that a query that writes nothing cannot pass for framebuffer 0.
        GLint value = -1;
        glGetIntegerv(which, &value);
        return value;
    }
    static std::vector<uint8_t> ReadRGBA8(int x, int y, int width, int height)
    {
        // Four bytes a pixel with rows from the bottom up: pixel (x, y) starts at (y * width + x)
        // * 4. Such rows are always a multiple of four bytes, so GL's default pack alignment adds
        // no padding.
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Declared before the targets, which are built on it, so it is destroyed after them.
    RenderTargetsTestHost host;
    std::unique_ptr<RenderTargetsGLES30> targets;
};

// The shell's side: its own colour and depth renderbuffers in its own framebuffer.
struct ShellBackBuffer
{
    // There is no destructor: the names stay until the context goes, which lets tests ask GL
    // whether they survived the destruction of the surfaces that wrap them.
    ShellBackBuffer(int size)
    {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        // One call attaches the packed buffer to both the depth and the stencil point.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Leaves framebuffer 0 bound, so a test that later finds the shell's framebuffer bound
        // knows that the code under test bound it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    GLuint color = 0;
    GLuint depth = 0;
    GLuint framebuffer = 0;
};
} // namespace

TEST_F(RenderTargetsTest, RequestsOutsideTheLimitsAreRefusedWithAnError)
{
    CORVA_GL_TEST_READY();
    struct Case
    {
        int width, height, samples, dimension;
        const char* words;
    };
    // Each row breaks one limit and names the words expected in the log. The last row asks for a
    // cube, so the sample count is checked there as well.
    const Case cases[] = {
        {0, 16, 1, 2, "size 0x16"},      {16, -4, 1, 2, "size 16x-4"},     {2049, 16, 1, 2, "size 2049x16"},
        {16, 16, 1, 3, "dimension 3"},   {16, 16, 1, 1, "dimension 1"},    {16, 16, 0, 2, "sample count 0"},
        {16, 16, -2, 4, "sample count -2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.words);
        CoreTesting::LogCapture capture;
        GLCallRecorder recorder;
        EXPECT_FALSE(targets->CreateColorSurface(host.CreateTextureID(), c.width, c.height, c.samples, 0, c.dimension,
                                                 0, 0)
                         .IsValid());
        EXPECT_FALSE(targets->CreateDepthSurface(TextureID(), c.width, c.height, c.samples, c.dimension, 2, 0).IsValid());
        // One message from the colour request and one from the depth request.
        EXPECT_EQ(capture.Count(c.words), 2);
        // The refusal comes before any GL call, so there is no half-made object to undo.
        EXPECT_TRUE(recorder.Log().empty());
    }
    EXPECT_EQ(targets->LiveSurfaceCount(), 0);

    // One more than the four colour surfaces a framebuffer may have here. The surfaces are valid,
    // so the refusal is about their number.
    RenderSurfaceHandle colors[5] = {Color(4), Color(4), Color(4), Color(4), Color(4)};
    CoreTesting::LogCapture capture;
    targets->SetRenderTargets(5, colors, RenderSurfaceHandle(), 0, -1);
    EXPECT_EQ(capture.Count("5 colour surfaces"), 1);
    // A refused request changes nothing: no framebuffer becomes current and none is cached.
    EXPECT_EQ(targets->CurrentFramebuffer(), nullptr);
    EXPECT_EQ(targets->Cache().FramebufferCount(), 0u);
    // Taken by reference because DestroySurface also clears the handle it is given.
    for (RenderSurfaceHandle& handle : colors)
        targets->DestroySurface(handle);
}

TEST_F(RenderTargetsTest, EveryNonIntegerColourFormatMakesACompleteFramebufferThatClears)
{
    CORVA_GL_TEST_READY();
    // Cleared to (1, 0, 1, 0): exact in every format; channels a format lacks read as 0 (alpha 1).
    const int formats[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 25};
    for (int format : formats)
    {
        SCOPED_TRACE("render-texture format " + std::to_string(format));
        // Asks the code's own table for the GL format, so the channel count and the way of reading
        // back below follow from it.
        const unsigned glFormat = ColorFormatForRenderTextureFormat(format);
        RenderSurfaceHandle color = Color(4, 1, format);
        ASSERT_TRUE(color.IsValid());
        CoreTesting::LogCapture capture;
        Bind(color, RenderSurfaceHandle());
        EXPECT_EQ(capture.Count("Framebuffer is not complete"), 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glClearColor(1, 0, 1, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        int channels = 4;
        if (glFormat == GL_R8 || glFormat == GL_R16F || glFormat == GL_R32F)
            channels = 1;
        else if (glFormat == GL_RG16F || glFormat == GL_RG32F)
            channels = 2;
        else if (glFormat == GL_RGB565 || glFormat == GL_R11F_G11F_B10F)
            channels = 3;
        // An RG format gives (1, 0, 0, 1) and RGB565 gives (1, 0, 1, 1). Blue needs a third
        // channel, and alpha reads as the cleared 0 only where a fourth exists.
        const float expected[4] = {1, 0, channels >= 3 ? 1.0f : 0.0f, channels == 4 ? 0.0f : 1.0f};
        // In ES 3.0 glReadPixels takes GL_RGBA with GL_FLOAT for floating-point buffers and with
        // GL_UNSIGNED_BYTE for normalised ones. The wrong pair is a GL error and leaves the array
        // untouched.
        const bool isFloat = glFormat == GL_RGBA16F || glFormat == GL_RGBA32F || glFormat == GL_RG32F ||
                             glFormat == GL_RG16F || glFormat == GL_R32F || glFormat == GL_R16F ||
                             glFormat == GL_R11F_G11F_B10F;
        // No channel is expected to be -1, so a float read that fails shows up in the comparison.
        float got[4] = {-1, -1, -1, -1};
        if (isFloat)
            glReadPixels(1, 1, 1, 1, GL_RGBA, GL_FLOAT, got);
        else
        {
            const std::vector<uint8_t> pixel = ReadRGBA8(1, 1, 1, 1);
            for (int i = 0; i < 4; ++i)
                got[i] = pixel[static_cast<size_t>(i)] / 255.0f;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], expected[i]) << "channel " << i;
        targets->DestroySurface(color);
    }
}

TEST_F(RenderTargetsTest, TheSameSurfacesReuseOneFramebufferWithoutAGLCall)
{
    CORVA_GL_TEST_READY();
    RenderSurfaceHandle color = Color(8);
    RenderSurfaceHandle depth = Depth(8);
    Bind(color, depth);
    EXPECT_EQ(host.changes, 1);
    const FramebufferGLES30* first = targets->CurrentFramebuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Binding(), static_cast<GLint>(first->name));
    {
        GLCallRecorder recorder;
        // Watches the ES 3.0 entry points beside the recorder for the older ones, so the empty log
        // covers both sets.
        GLES30CallRecorder recorder3;
        Bind(color, depth);
        EXPECT_TRUE(recorder.Log().empty());
    }
    // The host hears of real changes only; binding the same pair again is not one.
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(targets->Cache().FramebufferCount(), 1u);
    EXPECT_EQ(targets->GetActiveColorSurface(0).object, color.object);
    targets->DestroySurface(color);
    targets->DestroySurface(depth);
}

TEST_F(RenderTargetsTest, CubeFacesGetFramebuffersOfTheirOwnAndClampAtTheLastFace)
{
    CORVA_GL_TEST_READY();
    RenderSurfaceHandle cube = Color(8, 1, 0, 4);
    ASSERT_TRUE(cube.IsValid());
    EXPECT_EQ(SurfaceOfGLES30(cube)->kind, kRenderSurfaceTextureCubeGLES30);
    struct Case
    {
        int face;
        GLenum attached;
    };
    // Face 9 lies past the last face and is expected to attach face 5, the negative Z side.
    const Case cases[] = {{0, GL_TEXTURE_CUBE_MAP_POSITIVE_X}, {1, GL_TEXTURE_CUBE_MAP_NEGATIVE_X},
                          {5, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}, {9, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("face " + std::to_string(c.face));
        Bind(cube, RenderSurfaceHandle(), c.face);
        GLint face = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &face);
        EXPECT_EQ(face, static_cast<GLint>(c.attached));
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    // Requests 5 and 9 attach the same face and still count as two framebuffers, so the cache goes
    // by the face asked for and not by the clamped one.
    EXPECT_EQ(targets->Cache().FramebufferCount(), 4u);
    EXPECT_EQ(host.changes, 4);
    targets->DestroySurface(cube);
    // Destroying the surface takes the framebuffers of all its faces with it.
    EXPECT_EQ(targets->Cache().FramebufferCount(), 0u);
}

TEST_F(RenderTargetsTest, AMultisampledColourSurfaceIsARenderbufferWithSamplesClampedToTheLimit)
{
    CORVA_GL_TEST_READY();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    ASSERT_GE(maxSamples, 4);
    // Asks for 16 samples, which the test expects to be cut down to the context's maximum.
    RenderSurfaceHandle color = Color(8, 16);
    ASSERT_TRUE(color.IsValid());
    RenderSurfaceGLES30* surface = SurfaceOfGLES30(color);
    // The kind says which derived type stands behind the pointer; the cast to a renderbuffer below
    // depends on it.
    EXPECT_EQ(surface->kind, kRenderSurfaceBufferGLES30);
    EXPECT_EQ(surface->samples, maxSamples);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<RenderBufferGLES30*>(surface)->renderbuffer);
    GLint samples = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    EXPECT_EQ(samples, maxSamples);
    EXPECT_TRUE(host.names.empty()); // its TextureID was not used
    targets->DestroySurface(color);
}

TEST_F(RenderTargetsTest, ADiscardOfAnUnboundSurfaceInvalidatesItAtItsNextBindOnce)
{
    CORVA_GL_TEST_READY();
    RenderSurfaceHandle colors[2] = {Color(8), Color(8)};
    RenderSurfaceHandle depth = Depth(8);
    RenderSurfaceHandle other = Color(8);
    // Binds another surface first, so the ones discarded next are not attached to the current
    // framebuffer and their discard has to wait.
    Bind(other, RenderSurfaceHandle());
    targets->DiscardContents(colors[1]);
    targets->DiscardContents(depth);
    EXPECT_EQ(SurfaceOfGLES30(colors[1])->pendingDiscard, 1u);
    GLCallRecorder recorder;
    // Must stay alive with the first recorder, in whose log the ES 3.0 calls
    // glInvalidateFramebuffer and glDrawBuffers are looked up below.
    GLES30CallRecorder recorder3;
    targets->SetRenderTargets(2, colors, depth, 0, -1);
    // 36160 is GL_FRAMEBUFFER. Colour 0 (36064) is missing from the list because it was not
    // discarded. The depth surface is packed, so it brings both the depth and the stencil
    // attachment.
    const std::string expected = "glInvalidateFramebuffer(36160, [36065, 36096, 36128])"; // colour 1, depth, stencil
    EXPECT_EQ(recorder.CountStartingWith("glInvalidateFramebuffer"), 1);
    EXPECT_EQ(recorder.CountStartingWith(expected), 1);
    EXPECT_EQ(recorder.CountStartingWith("glDrawBuffers([36064, 36065])"), 1);
    recorder.ClearLog();
    // Leaving and coming back must not invalidate again: by then the surfaces could hold new
    // contents, which a repeated call would throw away.
    Bind(other, RenderSurfaceHandle());
    targets->SetRenderTargets(2, colors, depth, 0, -1);
    EXPECT_EQ(recorder.CountStartingWith("glInvalidateFramebuffer"), 0);

    // Bound: invalidated at once, nothing left pending.
    recorder.ClearLog();
    targets->DiscardContents(colors[0]);
    EXPECT_EQ(recorder.CountStartingWith("glInvalidateFramebuffer(36160, [36064])"), 1);
    EXPECT_EQ(SurfaceOfGLES30(colors[0])->pendingDiscard, 0u);
    // A list of pointers, because an initializer list of handles would hold const copies and the
    // originals could not be cleared.
    for (RenderSurfaceHandle* handle : {&colors[0], &colors[1], &depth, &other})
        targets->DestroySurface(*handle);
}

TEST_F(RenderTargetsTest, DestroyingASurfaceDeletesItsFramebuffersAndLeavesTheBackBufferBound)
{
    CORVA_GL_TEST_READY();
    ShellBackBuffer shell(8);
    // The empty handle asks for a new surface; passing an earlier handle instead would reuse that
    // surface.
    RenderSurfaceHandle backColor =
        CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0, shell.color, 8, 8, true, 1, true);
    RenderSurfaceHandle backDepth =
        CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle(), 0, shell.depth, 8, 8, true, 1, true);
    SetBackBufferSurfacesGLES3(backColor, backDepth);
    const GLuint backName = targets->ShellBackBufferFramebuffer()->name;

    RenderSurfaceHandle color = Color(8);
    RenderSurfaceHandle depthA = Depth(8);
    RenderSurfaceHandle depthB = Depth(8);
    // The colour surface ends up in two framebuffers, with the first one bound again. Its
    // destruction therefore has to deal with a bound framebuffer and an unbound one.
    Bind(color, depthA);
    const GLuint withA = targets->CurrentFramebuffer()->name;
    Bind(color, depthB);
    const GLuint withB = targets->CurrentFramebuffer()->name;
    Bind(color, depthA);
    targets->DestroySurface(color);
    EXPECT_FALSE(color.IsValid());
    EXPECT_FALSE(glIsFramebuffer(withA));
    EXPECT_FALSE(glIsFramebuffer(withB));
    EXPECT_EQ(targets->CurrentFramebuffer(), nullptr);
    // GL would fall back to framebuffer 0 when the bound one is deleted. The targets are expected
    // to bind the back buffer's instead, which here has another name.
    EXPECT_EQ(Binding(), static_cast<GLint>(backName));
    EXPECT_EQ(targets->Cache().FramebufferCount(), 1u); // the back buffer's
    // Just the colour surface had a host texture; the two depth surfaces were made without one.
    EXPECT_EQ(host.deletedTextures, 1);

    // The shell's surfaces adopted its names: destroying them deletes none of them.
    targets->DestroySurface(depthA);
    targets->DestroySurface(depthB);
    DestroyExternalColorSurfaceGLES3(backColor);
    DestroyExternalDepthSurfaceGLES3(backDepth);
    EXPECT_TRUE(glIsRenderbuffer(shell.color));
    EXPECT_TRUE(glIsRenderbuffer(shell.depth));
    // The back buffer's framebuffer goes once its surfaces are destroyed, though the shell's
    // renderbuffers remain.
    EXPECT_EQ(targets->ShellBackBufferFramebuffer(), nullptr);
    EXPECT_EQ(targets->LiveSurfaceCount(), 0);
}

TEST_F(RenderTargetsTest, AnIncompleteFramebufferIsLoggedOnceWithItsStatus)
{
    CORVA_GL_TEST_READY();
    // A packed depth-stencil renderbuffer is not colour-renderable.
    RenderSurfaceHandle depthAsColor = Depth(8);
    // Made without a host texture, to be paired further down with a surface of another sample
    // count.
    RenderSurfaceHandle single = Color(8, 1, 0, 2, false);
    RenderSurfaceHandle multi = Color(8, 4);
    CoreTesting::LogCapture capture;
    Bind(depthAsColor, RenderSurfaceHandle());
    // Binding another surface in between makes the next bind a real change. There is still just
    // one message, so going back to a known framebuffer does not repeat it.
    Bind(single, RenderSurfaceHandle());
    Bind(depthAsColor, RenderSurfaceHandle());
    EXPECT_EQ(capture.Count("Framebuffer is not complete: INCOMPLETE_ATTACHMENT"), 1);
    capture.Clear();
    // ES 3.0 requires the same sample count on all attached renderbuffers, so one sample beside
    // four is incomplete. That status has no name in the log and comes out as an unknown error.
    RenderSurfaceHandle mixed[2] = {single, multi};
    targets->SetRenderTargets(2, mixed, RenderSurfaceHandle(), 0, -1);
    EXPECT_EQ(capture.Count("Framebuffer is not complete: unknown error"), 1);
    for (RenderSurfaceHandle* handle : {&depthAsColor, &single, &multi})
        targets->DestroySurface(*handle);
}

TEST_F(RenderTargetsTest, AResolvedFourSampleSurfaceMatchesASingleSampleOneInsideAndBlendsAtTheEdge)
{
    CORVA_GL_TEST_READY();
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    RenderSurfaceHandle multi = Color(16, 4);
    RenderSurfaceHandle resolved = Color(16);
    RenderSurfaceHandle single = Color(16);
    // Both targets get the same clear and the same shapes, so a difference between them comes from
    // multisampling and the resolve.
    for (RenderSurfaceHandle target : {multi, single})
    {
        Bind(target, RenderSurfaceHandle());
        glViewport(0, 0, 16, 16);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFlatQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0, red, false); // pixels 4..11, aligned to pixel edges
        DrawFlatTriangle(red);
    }
    (void)blue;
    targets->ResolveColorSurface(multi, resolved);
    // The resolve must leave GL on the framebuffer the targets hold as current. Binding the same
    // surfaces again makes no GL call, so a wrong binding left here would not be put right.
    EXPECT_EQ(Binding(), static_cast<GLint>(targets->CurrentFramebuffer()->name));
    Bind(single, RenderSurfaceHandle());
    const std::vector<uint8_t> expected = ReadRGBA8(0, 0, 16, 16);
    // glReadPixels cannot read a multisampled framebuffer, so the four-sample result is read from
    // the surface it was resolved into.
    Bind(resolved, RenderSurfaceHandle());
    const std::vector<uint8_t> got = ReadRGBA8(0, 0, 16, 16);
    // Inside the quad, every pixel alike.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            for (int c = 0; c < 4; ++c)
            {
                // Pixel (4, 4) starts at byte (4 * 16 + 4) * 4 = 272. The ASSERT below stops at
                // the first difference instead of reporting up to 256 of them.
                const size_t i = static_cast<size_t>((y * 16 + x) * 4 + c);
                ASSERT_EQ(got[i], expected[i]) << x << "," << y;
            }
    // The triangle's diagonal x + y = 16 passes through the centre of pixel (15, 0)'s far corner region:
    // pixels (x, 15 - x) are cut in half; resolved they hold a mix, neither pure red nor pure blue.
    int mixed = 0;
    // Columns 12 to 15 lie to the right of the quad, so the pixels (12, 3), (13, 2), (14, 1) and
    // (15, 0) show the triangle's edge over the blue clear colour alone.
    for (int x = 12; x < 16; ++x)
    {
        const size_t i = static_cast<size_t>(((15 - x) * 16 + x) * 4);
        if (got[i] > 0 && got[i] < 255 && got[i + 2] > 0 && got[i + 2] < 255)
            ++mixed;
    }
    EXPECT_EQ(mixed, 4);
    for (RenderSurfaceHandle* handle : {&multi, &resolved, &single})
        targets->DestroySurface(*handle);
}

TEST_F(RenderTargetsTest, TheBackBuffersDepthResolvesIntoATextureThatLaterDrawsRespect)
{
    CORVA_GL_TEST_READY();
    ShellBackBuffer shell(8);
    RenderSurfaceHandle backColor =
        CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0, shell.color, 8, 8, true, 1, true);
    RenderSurfaceHandle backDepth =
        CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle(), 0, shell.depth, 8, 8, true, 1, true);
    SetBackBufferSurfacesGLES3(backColor, backDepth);
    targets->SwitchToBackBuffer();
    glViewport(0, 0, 8, 8);
    // Puts a depth other than the usual 1.0 into the back buffer, so the copied value can be
    // recognised by what it hides.
    glClearDepthf(0.25f);
    glClear(GL_DEPTH_BUFFER_BIT);

    RenderSurfaceHandle color = Color(8);
    RenderSurfaceHandle depth = Depth(8);
    // While the shell's back buffer is in use, the current framebuffer is reported as null.
    ASSERT_EQ(targets->CurrentFramebuffer(), nullptr);
    targets->ResolveDepthIntoTexture(color, depth);
    // The copy has to return to the back buffer. The constructor gave the shell's framebuffer a
    // nonzero name, so the value compared is the one the targets hold.
    EXPECT_EQ(Binding(), static_cast<GLint>(shell.framebuffer == 0 ? 0 : targets->ShellBackBufferFramebuffer()->name));

    Bind(color, depth);
    // Clears colour alone. Clearing depth as well would wipe the copied 0.25 that the two draws
    // are tested against.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float green[4] = {0, 1, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    DrawFlatQuad(-1, -1, 1, 1, 0.0f, white, true);   // window depth 0.5: behind the copied 0.25
    DrawFlatQuad(-1, -1, 0, 0, -0.9f, green, true);  // window depth 0.05: in front, lower-left quarter
    const std::vector<uint8_t> pixels = ReadRGBA8(0, 0, 8, 8);
    EXPECT_EQ(pixels[(1 * 8 + 1) * 4 + 1], 255); // green
    // Pixel (6, 6) lies outside the green quarter. Its red byte would be 255 if the white quad had
    // passed the depth test, and stays at the cleared 0 if not.
    EXPECT_EQ(pixels[(6 * 8 + 6) * 4 + 0], 0);   // white was hidden
    for (RenderSurfaceHandle* handle : {&color, &depth})
        targets->DestroySurface(*handle);
    DestroyExternalColorSurfaceGLES3(backColor);
    DestroyExternalDepthSurfaceGLES3(backDepth);
}

TEST_F(RenderTargetsTest, TheShellsSurfacesRebuiltEveryFrameCreateNothingNew)
{
    CORVA_GL_TEST_READY();
    ShellBackBuffer shell(8);
    ShellBackBuffer resized(12);
    // Empty on the first frame, which creates the surfaces. Later frames hand the same handles
    // back in to have them updated.
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    // Starts after the two shell buffers are made, so their own glGen calls are not counted.
    GLCallRecorder recorder;
    size_t cacheSize = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        // Every tenth frame the shell resized its view: new renderbuffers of another size.
        const ShellBackBuffer& current = (frame / 10) % 2 == 0 ? shell : resized;
        // The size has to follow the chosen buffers: frames 0 to 9 use the 8-pixel set, 10 to 19
        // the 12-pixel set, and so on.
        const int size = &current == &shell ? 8 : 12;
        color = CreateExternalColorSurfaceGLES3(color, 0, current.color, size, size, true, 1, true);
        depth = CreateExternalDepthSurfaceGLES3(depth, 0, current.depth, size, size, true, 1, true);
        // Passes the shell's own framebuffer name, which the binding check below expects to find
        // bound as it is.
        SetExternalRenderTargetGLES3(color, depth, current.framebuffer);
        SetBackBufferSurfacesGLES3(color, depth);
        // The first frame may fill the cache. From then on the size must hold, even when the shell
        // switches to its other set of buffers.
        if (frame == 0)
            cacheSize = targets->Cache().FramebufferCount();
        // A colour and a depth surface. A higher count would mean that a frame made new ones
        // instead of reusing the handles.
        ASSERT_EQ(targets->LiveSurfaceCount(), 2) << "frame " << frame;
        ASSERT_EQ(targets->Cache().FramebufferCount(), cacheSize) << "frame " << frame;
        ASSERT_EQ(Binding(), static_cast<GLint>(current.framebuffer)) << "frame " << frame;
    }
    EXPECT_EQ(recorder.Count("glGenRenderbuffers"), 0);
    EXPECT_EQ(recorder.Count("glDeleteRenderbuffers"), 0);
    EXPECT_EQ(recorder.Count("glGenFramebuffers"), 0); // the shell's framebuffer was adopted
    EXPECT_EQ(recorder.Count("glDeleteFramebuffers"), 0);
    DestroyExternalColorSurfaceGLES3(color);
    DestroyExternalDepthSurfaceGLES3(depth);
    // Both framebuffers belong to the shell, so destroying the surfaces must leave them in place.
    EXPECT_TRUE(glIsFramebuffer(shell.framebuffer));
    EXPECT_TRUE(glIsFramebuffer(resized.framebuffer));
}
