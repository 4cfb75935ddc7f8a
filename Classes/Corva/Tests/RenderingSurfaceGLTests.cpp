// The display surfaces on real headless contexts with the real devices: which framebuffers a request
// builds, what the engine's handles wrap, that a frame cleared through the device reaches the presented
// layer byte for byte (resolved from multisampling on ES 3.0), the depth formats, and that rebuilds leave
// no GL name or device record behind. The binary runs capped at ES 3.0 and at ES 2.0 (tests _GLES20).
#include <GLES3/gl3.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/GlesHelper.h"
#include "Classes/Corva/ShellMainDisplayContext.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/CorvaAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Platform/AppHost/FakeAppHost.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/GfxDevice/Startup/MainDisplayContext.h"
#include "Platform/Graphics/GLESContext.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/Screenshot/ScreenshotWriter.h"
#include "Classes/EnginePlatform/LowerResBlitTexture.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Builds display surfaces from requests, draws into them and compares what GL, the device and the
// presented layer report. The fixture owns the connection, and its Start method makes the context
// current, installs the matching device as the global one and hooks this sink to the layer. A test
// then calls RecreateSurface, clears or fills a frame and presents it, and the bytes arrive here
// as one entry per frame. Device, graphics caps, extension flags and screen manager are
// process-wide, so TearDown puts them back or destroys them before the next test.
struct RecordingSink : GLFrameSink
{
    void OnFrame(const uint8_t* rgba, int width, int height) override
    {
        frames.emplace_back(rgba, rgba + size_t(width) * size_t(height) * 4u);
        w = width;
        h = height;
    }
    std::vector<std::vector<uint8_t>> frames;
    int w = 0, h = 0;
};

// What the context's share group holds alive, found by asking GL about every name it could have given.
struct LiveNames
{
    int framebuffers = 0, renderbuffers = 0, textures = 0;
    bool operator==(const LiveNames& o) const
    {
        return framebuffers == o.framebuffers && renderbuffers == o.renderbuffers && textures == o.textures;
    }
};
// A name counts only once an object exists for it, so one that was generated but never bound is
// left out. Zero is never an object, hence the start at 1. The totals mean something only when
// compared with another count from the same context, and names of 4096 and above are not seen.
LiveNames CountLiveNames()
{
    LiveNames live;
    for (GLuint name = 1; name < 4096; ++name)
    {
        live.framebuffers += glIsFramebuffer(name) ? 1 : 0;
        live.renderbuffers += glIsRenderbuffer(name) ? 1 : 0;
        live.textures += glIsTexture(name) ? 1 : 0;
    }
    return live;
}

// Asks GL itself what is attached, so a test can compare the answer with the surface's own record.
// The result is 0 when nothing is attached.
GLint AttachmentName(GLuint framebuffer, GLenum attachment)
{
    GLint bound = 0;
    // The query needs the framebuffer bound, so the earlier binding is saved and put back. On ES
    // 3.0 this value is the draw binding, and the restore sets both the draw and the read binding
    // to it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return name;
}

GLint RenderbufferParameter(GLuint renderbuffer, GLenum parameter)
{
    // Unlike the framebuffer helper above, this leaves its renderbuffer bound.
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    GLint value = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
    return value;
}

// Holds one connection, one device and one sink per test. Start is called by the test and not by
// SetUp, because the tests need different APIs and one of them brings the device up through the
// application's own start-up path. TearDown therefore has to cope with a test that stopped before
// a device existed.
class RenderingSurfaceGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A copy of the global caps, written back in TearDown, so that what a device changes in
        // them does not reach the next test.
        savedCaps = GetGraphicsCaps();
        // A smaller target reaches the screen through the engine's copy material and the screen
        // manager's stand-in texture, as in the running application.
        static const bool registered = [] {
            // The static's initialiser runs once per process, although SetUp runs before each
            // test. The three classes are registered before InitializeAllClasses is called.
            RegisterRenderTextureClass();
            RegisterShaderClasses();
            RegisterMaterialClass();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        InitScreenManager();
    }
    void TearDown() override
    {
        // The copy material's programs belong to this test's context.
        if (IsGfxDeviceCreated())
            if (Corva::Material* copy = GetBlitCopyMaterial())
            {
                // The shader is read out of the material first, since the material is gone after
                // the next line.
                Shader* shader = copy->GetShader();
                DestroySingleObject(copy);
                DestroySingleObject(shader);
            }
        ReleaseScreenManager();
        // The connection is dropped while the device is still installed. The device is deleted
        // after it and the global pointer cleared, so the next test does not find a dead device.
        connection.reset();
        if (IsGfxDeviceCreated())
        {
            delete &GetGfxDevice();
            SetGfxDevice(nullptr);
        }
        GetGraphicsCaps() = savedCaps;
        // Also undoes flags that a test has overwritten by hand, such as packedDepthStencil in the
        // depth format test.
        GetGLESExtensionSupport() = GLESExtensionSupport();
    }
    // A display of 320 x 480 pixels whose context (API asked) carries the device of its API.
    bool Start(int api, int width = 320, int height = 480)
    {
        // Returns false as soon as a step fails and leaves what was made so far to TearDown. The
        // scale is 1, so the view's points are also the pixels of the system surface.
        connection = std::make_unique<DisplayConnection>();
        connection->SetViewBounds(float(width), float(height), 1.0f);
        CorvaRenderingSurface& s = connection->Surface();
        s.layer = &connection->Layer();
        // The surface keeps a raw pointer, so ownership is released into it here. A failed
        // creation leaves null, which the next line tests before using it.
        s.context = GLESContext::Create(api, nullptr).release();
        if (s.context == nullptr || !s.context->MakeCurrent())
            return false;
        CoreTesting::LogCapture quiet;
        GfxDevice* device = nullptr;
        if (api == 3)
            device = CreateGfxDeviceGLES30();
        else
        {
            // The ES 2.0 branch loads the GL entry points itself before it creates the device.
            LoadGLFunctions();
            device = CreateGfxDeviceGLES20();
        }
        if (device == nullptr)
            return false;
        SetGfxDevice(device);
        QueryGLESExtensionSupport(api);
        connection->Layer().SetFrameSink(&sink);
        return true;
    }
    // Width and height of 0 ask for the system surface's own size, so Params(4) means four samples
    // at the screen's size and Params(0, 160, 240) a smaller target without multisampling.
    static RenderingSurfaceParams Params(int samples, int w = 0, int h = 0, bool depth24 = true)
    {
        RenderingSurfaceParams p;
        p.msaaSamples = samples;
        p.renderW = w;
        p.renderH = h;
        p.use32bitColor = true;
        p.use24bitDepth = depth24;
        return p;
    }
    // One frame cleared through the device, then presented as the display link presents the main display.
    void ClearAndPresent(const float color[4])
    {
        GfxDevice& device = GetGfxDevice();
        // The engine's back buffer is set again for each frame, because a rebuild in between may
        // have given the surface other buffers.
        SetEngineBackBuffer(&connection->Surface());
        device.BeginFrame();
        const CorvaRenderingSurface& s = connection->Surface();
        // The viewport takes the target's size and not the screen's: a 160 x 240 target on a 320 x
        // 480 screen is drawn at 160 x 240.
        device.SetViewport(0, 0, int(s.targetW), int(s.targetH));
        device.Clear(kGfxClearAll, color, 1.0f, 0);
        device.EndFrame();
        connection->Present(connection->Surface().context);
    }
    void ExpectTargetScaledUpOntoTheScreen(int samples);
    void ExpectFrame(const std::vector<int>& rgba)
    {
        // A fatal assertion in a helper ends only the helper, so the calling test goes on after a
        // failure here.
        ASSERT_FALSE(sink.frames.empty());
        const std::vector<uint8_t>& frame = sink.frames.back();
        ASSERT_EQ(frame.size(), size_t(sink.w) * size_t(sink.h) * 4u);
        // The bytes go into int vectors so that a mismatch prints as numbers rather than as
        // characters. The loop stops at the first wrong pixel.
        for (size_t i = 0; i < frame.size(); i += 4)
            ASSERT_EQ((std::vector<int>{frame[i], frame[i + 1], frame[i + 2], frame[i + 3]}), rgba) << "pixel " << i / 4;
    }

    GraphicsCaps savedCaps;
    std::unique_ptr<DisplayConnection> connection;
    // The layer keeps a pointer to this sink. TearDown resets the connection before the fixture's
    // members are destroyed.
    RecordingSink sink;
};
} // namespace

// The simplest layout: one framebuffer serves for both rendering and presenting, so the target and
// multisample names stay 0 and depth hangs on the system framebuffer.
TEST_F(RenderingSurfaceGLTest, TheScreensSizeWithoutMultisamplingBuildsOnlyTheSystemSurface)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    connection->RecreateSurface(Params(0), nullptr);
    const CorvaRenderingSurface& s = connection->Surface();
    EXPECT_NE(s.systemFB, 0u);
    EXPECT_NE(s.systemColorRB, 0u);
    EXPECT_EQ(s.targetFB, 0u);
    EXPECT_EQ(s.targetColorRT, 0u);
    EXPECT_EQ(s.msaaFB, 0u);
    EXPECT_EQ(s.msaaColorRB, 0u);
    EXPECT_EQ(s.colorFormat, 0x8058u);
    EXPECT_EQ(RenderbufferParameter(s.systemColorRB, GL_RENDERBUFFER_WIDTH), 320);
    EXPECT_EQ(RenderbufferParameter(s.systemColorRB, GL_RENDERBUFFER_HEIGHT), 480);
    EXPECT_EQ(GLuint(AttachmentName(s.systemFB, GL_DEPTH_ATTACHMENT)), s.depthRB) << "depth on the system framebuffer";
    // The dynamic cast gives null when the handle is not of the renderbuffer kind, for example
    // when it wraps a texture target. The assertion catches that before the pointer is used.
    auto* color = dynamic_cast<RenderBufferGLES30*>(static_cast<RenderSurfaceGLES30*>(s.corvaColorBuffer.object));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->renderbuffer, s.systemColorRB) << "the engine's colour handle wraps the system renderbuffer";
    // Separate system handles are made only when rendering goes to another framebuffer. Here the
    // engine's own handle already stands for the system surface.
    EXPECT_FALSE(s.systemColorBuffer.IsValid());
    EXPECT_FALSE(s.systemDepthBuffer.IsValid());
    const float color0[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    ClearAndPresent(color0);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.w, 320);
    EXPECT_EQ(sink.h, 480);
    // 0.2, 0.4, 0.6 of 255.
    ExpectFrame({51, 102, 153, 255});
}

// Rendering goes to a multisampled framebuffer that also carries the depth buffer, and the present
// resolves it into the system one. The screen's size was asked for, so no target is needed in
// between.
TEST_F(RenderingSurfaceGLTest, FourSamplesOnES3BuildTheMultisampleFramebufferAndResolveByBlit)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    connection->RecreateSurface(Params(4), nullptr);
    const CorvaRenderingSurface& s = connection->Surface();
    EXPECT_EQ(s.msaaSamples, 4);
    ASSERT_NE(s.msaaFB, 0u);
    EXPECT_EQ(GLuint(AttachmentName(s.msaaFB, GL_COLOR_ATTACHMENT0)), s.msaaColorRB);
    EXPECT_EQ(GLuint(AttachmentName(s.msaaFB, GL_DEPTH_ATTACHMENT)), s.depthRB) << "depth on the rendered framebuffer";
    // GL may allot more samples than were asked for, so the check is for at least 4.
    EXPECT_GE(RenderbufferParameter(s.msaaColorRB, GL_RENDERBUFFER_SAMPLES), 4);
    EXPECT_GE(RenderbufferParameter(s.depthRB, GL_RENDERBUFFER_SAMPLES), 4);
    EXPECT_EQ(s.targetFB, 0u) << "same size: no target";
    EXPECT_TRUE(s.systemColorBuffer.IsValid());
    EXPECT_TRUE(s.systemDepthBuffer.IsValid());
    // All samples of a pixel hold the same colour, so averaging them changes nothing and the
    // resolved frame can be compared exactly: 0.6 * 255 = 153 and 0.2 * 255 = 51.
    const float color0[4] = {1.0f, 0.6f, 0.2f, 1.0f};
    ClearAndPresent(color0);
    ASSERT_EQ(sink.frames.size(), 1u);
    ExpectFrame({255, 153, 51, 255});
}

// The request for four samples is lowered to 0 instead of failing, and the surface records what
// was granted, not what was asked for. The layout is then the single framebuffer one.
TEST_F(RenderingSurfaceGLTest, FourSamplesOnES2WithoutTheExtensionGetNoMultisampling_GLES20)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(2));
    ASSERT_FALSE(GetGLESExtensionSupport().multisample) << "Mesa has no such extension";
    connection->RecreateSurface(Params(4), nullptr);
    const CorvaRenderingSurface& s = connection->Surface();
    EXPECT_EQ(s.msaaSamples, 0);
    EXPECT_EQ(s.msaaFB, 0u);
    EXPECT_EQ(s.msaaColorRB, 0u);
    EXPECT_EQ(RenderbufferParameter(s.depthRB, GL_RENDERBUFFER_SAMPLES), 0);
    EXPECT_EQ(SurfaceOf(s.corvaColorBuffer)->renderbuffer, s.systemColorRB);
    const float color0[4] = {0.6f, 0.2f, 1.0f, 1.0f};
    ClearAndPresent(color0);
    ExpectFrame({153, 51, 255, 255});
}

TEST_F(RenderingSurfaceGLTest, DepthFormatAndStencilFollowTheDepthFlagAndPackedSupport)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    // One row per combination of the two flags. Packed support matters only together with 24-bit
    // depth, so the first two rows expect the same format, and stencil appears in the last row
    // alone.
    struct Case
    {
        bool depth24;
        bool packed;
        uint32_t format;
        bool stencil;
    } cases[] = {{false, false, 0x81A5, false},
                 {false, true, 0x81A5, false},
                 {true, false, 0x81A6, false},
                 {true, true, 0x88F0, true}};
    for (const Case& c : cases)
    {
        // Overrides what the context reported. It has to be set before the rebuilds, which choose
        // the format from it.
        GetGLESExtensionSupport().packedDepthStencil = c.packed;
        // Toggling the depth flag alone rebuilds the depth buffer.
        connection->RecreateSurface(Params(0, 0, 0, !c.depth24), nullptr);
        // The first call asks for the opposite depth flag, so this one is a change in every row.
        // Going from the first row to the second changes only the packed flag, and the requests
        // alone would not differ.
        connection->RecreateSurface(Params(0, 0, 0, c.depth24), nullptr);
        const CorvaRenderingSurface& s = connection->Surface();
        const std::string label = std::string("24-bit ") + (c.depth24 ? "on" : "off") + ", packed " +
                                  (c.packed ? "on" : "off");
        EXPECT_EQ(s.depthFormat, c.format) << label;
        EXPECT_EQ(GLuint(RenderbufferParameter(s.depthRB, GL_RENDERBUFFER_INTERNAL_FORMAT)), c.format) << label;
        EXPECT_EQ(GLuint(AttachmentName(s.systemFB, GL_DEPTH_ATTACHMENT)), s.depthRB) << label;
        // A packed format puts the same renderbuffer on both the depth and the stencil attachment.
        // Otherwise nothing is attached for stencil and the query gives 0.
        EXPECT_EQ(GLuint(AttachmentName(s.systemFB, GL_STENCIL_ATTACHMENT)), c.stencil ? s.depthRB : 0u) << label;
    }
}

// Two baselines are kept: one before any surface exists, compared after the release, and one with
// the plain screen-size surface, compared after the loop.
TEST_F(RenderingSurfaceGLTest, RebuildsOfAlternatingSizesLeaveNoNameOrDeviceRecordBehindAndReuseHandles)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    RenderTargetsGLES30* targets = GetRenderTargetsGLES30();
    ASSERT_NE(targets, nullptr);
    // Taken after Start, so names the device made for itself are in both counts and cancel out.
    const LiveNames before = CountLiveNames();
    const int recordsBefore = targets->LiveSurfaceCount();
    connection->RecreateSurface(Params(0), nullptr);
    const LiveNames built = CountLiveNames();
    const int recordsBuilt = targets->LiveSurfaceCount();
    const RenderSurfaceBase* colorHandle = connection->Surface().corvaColorBuffer.object;
    const RenderSurfaceBase* depthHandle = connection->Surface().corvaDepthBuffer.object;
    bool wasTexture = false;
    // A smaller target, a multisampled one of another size, a multisampled one of the screen's size, and
    // the screen size alone, many times over.
    const RenderingSurfaceParams requests[] = {Params(0, 160, 240), Params(4, 200, 300), Params(4), Params(0)};
    // The 200 passes go through the four requests 50 times and end on index 199 % 4 = 3, the plain
    // screen size. That is the layout the second baseline was taken with, so the counts must match
    // exactly.
    for (int i = 0; i < 200; ++i)
    {
        connection->RecreateSurface(requests[i % 4], nullptr);
        const CorvaRenderingSurface& s = connection->Surface();
        // The device refills a handle of the same kind in place (a texture target replaces a renderbuffer).
        const bool isTexture = s.msaaFB == 0 && s.targetFB != 0;
        // Only the first request gives a texture target. Passes 0 and 1 each change the kind, so
        // the colour handle is compared on passes 2 and 3, and likewise in each later round of
        // four.
        if (isTexture == wasTexture)
        {
            ASSERT_EQ(s.corvaColorBuffer.object, colorHandle) << "the existing handle is reused, rebuild " << i;
        }
        ASSERT_EQ(s.corvaDepthBuffer.object, depthHandle) << "rebuild " << i;
        // The colour handle is taken anew on each pass, as a change of kind may replace it. The
        // depth handle is not, so one object has to last through all the rebuilds.
        colorHandle = s.corvaColorBuffer.object;
        wasTexture = isTexture;
        // The system handles must come and go with the separate framebuffer: present for the first
        // three requests, absent for the last.
        ASSERT_EQ(s.systemColorBuffer.IsValid(), s.msaaFB != 0 || s.targetFB != 0) << "rebuild " << i;
        ASSERT_EQ(s.systemDepthBuffer.IsValid(), s.msaaFB != 0 || s.targetFB != 0) << "rebuild " << i;
    }
    EXPECT_EQ(connection->Surface().targetFB, 0u);
    EXPECT_TRUE(CountLiveNames() == built);
    EXPECT_EQ(targets->LiveSurfaceCount(), recordsBuilt) << "the device keeps no stale system handle";
    const float color0[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    ClearAndPresent(color0);
    ExpectFrame({0, 255, 0, 255});
    // Released here and not left to TearDown, so that the names can be counted while the context
    // still exists.
    ReleaseRenderingSurface(&connection->Surface());
    const LiveNames after = CountLiveNames();
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(after.renderbuffers, before.renderbuffers);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(targets->LiveSurfaceCount(), recordsBefore);
}

// Reading a GL error also clears it, so the first check prints and the second, with place 43, must
// stay silent. The captured text therefore has a single line.
TEST_F(RenderingSurfaceGLTest, AGLErrorIsPrintedWithItsCodeAndPlace)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    // This value is not a framebuffer target, so GL raises its invalid enum error, 0x0500.
    glBindFramebuffer(0x1234, 0);
    testing::internal::CaptureStdout();
    CheckGLESError("Classes/Corva/GlesHelper", 42);
    CheckGLESError("Classes/Corva/GlesHelper", 43);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenGLES error 0x0500 in Classes/Corva/GlesHelper:42\n");
}

// Does not use Start: the context and device come from InitializeGfxDevice, which reaches the
// connection through the provider. Two scales are in play, the native one for the start-up size
// and the screen's own for later rebuilds.
TEST_F(RenderingSurfaceGLTest, StartUpGetsTheMainDisplaysContextMeasuredWithTheNativeScale_GLES20)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    // A phone of 414 x 736 points at scale 3 and native scale 2.608, on OS 8.
    OSVersionFlags flags = ComputeOSVersionFlags("8.1");
    SetOSVersionFlags(flags);
    connection = std::make_unique<DisplayConnection>();
    connection->SetViewBounds(414.0f, 736.0f, 3.0f);
    connection->MeasureView(2.608f);
    ShellMainDisplayContext provider(*connection);
    // The global now points at a local object, so it is set back to null once start-up is done.
    SetMainDisplayContextProvider(&provider);
    MainDisplayContextInfo info;
    {
        CoreTesting::LogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
    }
    SetMainDisplayContextProvider(nullptr);
    ASSERT_NE(connection->Surface().context, nullptr);
    // Without player settings only ES 2.0 is allowed, whatever the OS says.
    EXPECT_EQ(connection->Surface().context->API(), 2);
    EXPECT_NE(dynamic_cast<GfxDeviceGLES20*>(&GetGfxDevice()), nullptr);
    // 414 * 2.608 = 1079.7 and 736 * 2.608 = 1919.5 pixels: the start-up size comes from the native scale.
    EXPECT_EQ(connection->screenSize[0], 414.0f * 2.608f);
    EXPECT_EQ(connection->screenSize[1], 736.0f * 2.608f);
    // Called directly to read the size and API the provider reports.
    ASSERT_TRUE(provider.CreateMainDisplayContext(info));
    // The fraction is cut off, not rounded: 1079.7 gives 1079 and 1919.5 gives 1919.
    EXPECT_EQ(info.width, 1079);
    EXPECT_EQ(info.height, 1919);
    EXPECT_EQ(info.api, 2);
    // Rebuilds measure with the screen's scale: the system surface is 1242 x 2208.
    QueryGLESExtensionSupport(2);
    connection->Layer().SetFrameSink(&sink);
    connection->RecreateSurface(Params(0, info.width, info.height), nullptr);
    const CorvaRenderingSurface& s = connection->Surface();
    // 414 * 3 = 1242 and 736 * 3 = 2208. The requested 1079 x 1919 differs from that, so a
    // separate target is built.
    EXPECT_EQ(s.systemW, 1242u);
    EXPECT_EQ(s.systemH, 2208u);
    EXPECT_EQ(s.targetW, 1079u);
    EXPECT_EQ(s.targetH, 1919u);
    EXPECT_NE(s.targetFB, 0u);
    EXPECT_TRUE(s.systemColorBuffer.IsValid() && s.systemDepthBuffer.IsValid());
    // The OS flags are global and TearDown does not touch them, so the test resets them itself.
    SetOSVersionFlags(OSVersionFlags());
}

TEST_F(RenderingSurfaceGLTest, ASizeAboveTheLargestRenderbufferIsRefusedAndTheSurfaceStays)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    connection->RecreateSurface(Params(0, 160, 240), nullptr);
    // A copy, unlike the references elsewhere, so the names can be compared after the refused
    // rebuilds.
    const CorvaRenderingSurface before = connection->Surface();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Each pair breaks the limit in one dimension only, so width and height are both shown to be
    // checked. With a limit of 16384 the sizes would be 16385x240 and 160x32768.
    for (const auto& size : {std::pair{maxSize + 1, 240}, std::pair{160, maxSize * 2}})
    {
        // A new capture for each size, so the text searched below comes from this refusal and not
        // from the one before.
        CoreTesting::LogCapture log;
        connection->RecreateSurface(Params(0, size.first, size.second), nullptr);
        const std::string named = std::to_string(size.first) + "x" + std::to_string(size.second);
        std::string text;
        for (const std::string& line : log.Lines())
            text += line + "\n";
        EXPECT_NE(text.find(named), std::string::npos) << text;
        const CorvaRenderingSurface& s = connection->Surface();
        EXPECT_EQ(s.targetW, 160u);
        EXPECT_EQ(s.targetH, 240u);
        EXPECT_EQ(s.targetFB, before.targetFB);
        EXPECT_EQ(s.systemFB, before.systemFB);
        // An unchanged name is not enough: the object behind it must not have been deleted either.
        EXPECT_TRUE(glIsFramebuffer(s.targetFB));
    }
    // A size of 0 or less is the system size.
    connection->RecreateSurface(Params(0, 0, -5), nullptr);
    EXPECT_EQ(connection->Surface().targetW, 320u);
    EXPECT_EQ(connection->Surface().targetH, 480u);
    EXPECT_EQ(connection->Surface().targetFB, 0u);
}

namespace
{
// Both variants answer the display-inited message and differ only in whether they answer the
// frame-resolved one. The counter therefore shows whether the array asks Answers before it passes
// a message on.
struct CountingDelegate : RenderPluginDelegate
{
    explicit CountingDelegate(bool answersFrameResolved) : answers(answersFrameResolved) {}
    bool Answers(RenderPluginMessage message) const override
    {
        return message == RenderPluginMessage::kMainDisplayInited ||
               (answers && message == RenderPluginMessage::kOnFrameResolved);
    }
    void onFrameResolved() override { ++frames; }
    bool answers;
    int frames = 0;
};
} // namespace

TEST_F(RenderingSurfaceGLTest, OnlyTheDelegateThatAnswersHearsEachFrameResolvedOncePerPresent)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    CorvaAppController controller;
    FakeAppHost host{controller};
    CountingDelegate first(false), second(true);
    RenderPluginArrayDelegate array;
    // The delegate that does not answer stands first, so the test also shows that the array goes
    // on past it to the next one.
    array.delegateArray = {&first, &second};
    controller.renderDelegate = &array;
    ASSERT_TRUE(Start(3));
    connection->RecreateSurface(Params(4), nullptr);
    const float color0[4] = {0, 0, 1, 1};
    ClearAndPresent(color0);
    ClearAndPresent(color0);
    EXPECT_EQ(second.frames, 2);
    EXPECT_EQ(first.frames, 0);
    ExpectFrame({0, 0, 255, 255});
    // The array and its delegates are locals, so the controller's pointer is cleared before they
    // go out of scope.
    controller.renderDelegate = nullptr;
}

// A script's screenshot is taken at present from the main surface once the multisampled frame is
// resolved into it, so the file holds the frame as shown; a surface not allowed to take screenshots
// leaves the request waiting.
TEST_F(RenderingSurfaceGLTest, APendingScreenshotIsTakenFromTheResolvedFrameOfTheMainSurfaceOnly)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::string documents = std::string(scratch && *scratch ? scratch : "/tmp") + "/surface-screenshots";
    // Starts from an empty directory, so the file read below cannot be left over from an earlier
    // run.
    std::system(("rm -rf '" + documents + "' && mkdir -p '" + documents + "'").c_str());
    setenv("CORVA_DOCUMENTS_DIR", documents.c_str(), 1);
    ASSERT_TRUE(Start(3));
    // Both multisampled and smaller than the 320 x 480 screen, so the file's size tells which
    // surface was captured: it must be the 64 x 32 target.
    connection->RecreateSurface(Params(4, 64, 32), nullptr);
    CorvaRenderingSurface& s = connection->Surface();
    ASSERT_NE(s.msaaFB, 0u);
    SetRenderManagerWindowRect(Rectf(0, 0, float(s.targetW), float(s.targetH)));

    // The request is only noted here. It stays pending through the first present, because
    // allowScreenshot is still false.
    CaptureScreenshot("shot.png", 0);
    const float grey[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    ClearAndPresent(grey);
    EXPECT_TRUE(IsScreenshotPending()) << "not the main display's surface: nothing taken";

    s.allowScreenshot = true;
    // A colour other than the first frame's, so the file shows that the picture came from this
    // present and not from the one before.
    const float orange[4] = {1.0f, 0.6f, 0.2f, 1.0f};
    ClearAndPresent(orange);
    EXPECT_FALSE(IsScreenshotPending());
    // The file is complete only once the writer has finished, so this wait must come before the
    // read.
    WaitForScreenshotWriter();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = documents + "/shot.png";
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    // The format is set between the two read calls: it makes libpng deliver three bytes per pixel,
    // and PNG_IMAGE_SIZE depends on it. For 64 x 32 that is 6144 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, s.targetW);
    ASSERT_EQ(image.height, s.targetH);
    for (size_t i = 0; i < rgb.size(); i += 3)
        ASSERT_EQ((std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]}), (std::vector<int>{255, 153, 51})) << "byte " << i;
    s.allowScreenshot = false;
    unsetenv("CORVA_DOCUMENTS_DIR");
}

namespace
{
// A target of seeded noise in blocks of block x block texels (1: every texel its own), so that a copy
// that is shifted, mirrored, point-sampled or filtered with the wrong weights shows.
std::vector<uint8_t> TargetPattern(int w, int h, int block)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4u);
    // A fixed seed gives the same pattern on each run, so a failure can be repeated.
    uint32_t state = 12345u;
    // Rounded up, so a size that is not a multiple of the block still gets a colour for its
    // cut-off last block. 160 x 240 in blocks of 8 gives 20 x 30 colours.
    const int bw = (w + block - 1) / block, bh = (h + block - 1) / block;
    std::vector<uint8_t> colors(size_t(bw) * size_t(bh) * 3u);
    for (uint8_t& c : colors)
    {
        state = state * 1664525u + 1013904223u;
        // The sum wraps at 32 bits by design. The top byte is used because the low bits of such a
        // generator repeat after short periods.
        c = uint8_t(state >> 24);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* c = &colors[(size_t(y / block) * size_t(bw) + size_t(x / block)) * 3u];
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4u];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return rgba;
}

// What bilinear sampling of the pattern gives at each system pixel's centre when the texture spans the
// whole surface: texel coordinate (x + 0.5) * tw / sw - 0.5, the four neighbours clamped to the edge,
// weighted by the fractions (the GL ES sampling rule for GL_LINEAR with GL_CLAMP_TO_EDGE).
std::vector<double> Upscaled(const std::vector<uint8_t>& source, int tw, int th, int sw, int sh)
{
    // Results stay as doubles, so the only rounding in the comparison is that of the rendered
    // frame.
    std::vector<double> out(size_t(sw) * size_t(sh) * 4u);
    auto texel = [&](int x, int y, int c) {
        x = std::clamp(x, 0, tw - 1);
        y = std::clamp(y, 0, th - 1);
        return double(source[(size_t(y) * size_t(tw) + size_t(x)) * 4u + size_t(c)]);
    };
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
        {
            const double u = (x + 0.5) * tw / sw - 0.5, v = (y + 0.5) * th / sh - 0.5;
            // Floor and not a plain cast, because the coordinate can be negative. From 160 to 320,
            // x = 0 gives u = -0.25, so x0 = -1 and a = 0.75, and both neighbours clamp to texel
            // 0. For x = 1, u = 0.25 mixes texel 0 by 0.75 with texel 1 by 0.25.
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const double a = u - x0, b = v - y0;
            for (int c = 0; c < 4; ++c)
                out[(size_t(y) * size_t(sw) + size_t(x)) * 4u + size_t(c)] =
                    (1 - a) * (1 - b) * texel(x0, y0, c) + a * (1 - b) * texel(x0 + 1, y0, c) +
                    (1 - a) * b * texel(x0, y0 + 1, c) + a * b * texel(x0 + 1, y0 + 1, c);
        }
    return out;
}
} // namespace

// The frame drawn into a 160 x 240 target reaches the 320 x 480 system surface scaled up through the
// copy material, within 1 per channel of bilinear filtering (llvmpipe's filtering precision). The
// render manager's window is the target's again afterwards, so the next frame renders at its size.
void RenderingSurfaceGLTest::ExpectTargetScaledUpOntoTheScreen(int samples)
{
    const int tw = 160, th = 240, sw = 320, sh = 480;
    connection->RecreateSurface(Params(samples, tw, th), nullptr);
    const CorvaRenderingSurface& s = connection->Surface();
    ASSERT_NE(s.targetColorRT, 0u);
    ASSERT_EQ(s.systemW, unsigned(sw));
    ASSERT_EQ(s.targetW, unsigned(tw));
    // Single texels can be uploaded when there is one sample, but the multisampled path needs one
    // clear per block. Blocks of 8 keep that to 600 clears instead of 38400. Block edges lie on
    // pixel edges, so all samples of a pixel agree and the resolve returns the pattern unchanged.
    const int block = samples > 1 ? 8 : 1;
    const std::vector<uint8_t> pattern = TargetPattern(tw, th, block);
    const Rectf window(0.0f, 0.0f, float(tw), float(th));
    SetRenderManagerWindowRect(window);
    GfxDevice& device = GetGfxDevice();
    SetEngineBackBuffer(&connection->Surface());
    device.BeginFrame();
    if (s.msaaFB != 0)
    {
        // A multisampled frame cannot be written directly: each block is a scissored clear.
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB);
        // glClear ignores the viewport but obeys the scissor, which confines each clear to its
        // block.
        glEnable(GL_SCISSOR_TEST);
        for (int y = 0; y < th; y += block)
            for (int x = 0; x < tw; x += block)
            {
                const uint8_t* p = &pattern[(size_t(y) * size_t(tw) + size_t(x)) * 4u];
                glScissor(x, y, block, block);
                glClearColor(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        glDisable(GL_SCISSOR_TEST);
    }
    else
    {
        glBindTexture(GL_TEXTURE_2D, s.targetColorRT);
        // Written straight into the target's texture, between the device's BeginFrame and
        // EndFrame. Row 0 of the pattern is later compared with row 0 of the frame without a flip,
        // so a mirrored copy fails.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, pattern.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    device.EndFrame();
    connection->Present(connection->Surface().context);
    // Exactly one frame is expected, so this helper has to run on a sink that has received nothing
    // yet.
    ASSERT_EQ(sink.frames.size(), 1u);
    ASSERT_EQ(sink.w, sw);
    ASSERT_EQ(sink.h, sh);
    const std::vector<double> expected = Upscaled(pattern, tw, th, sw, sh);
    const std::vector<uint8_t>& frame = sink.frames.back();
    // Goes over bytes and not pixels, so alpha is checked too. The message turns the index back
    // into position and channel: byte 1285 is pixel 1, 1, channel 1.
    for (size_t i = 0; i < frame.size(); ++i)
        ASSERT_NEAR(double(frame[i]), expected[i], 1.0)
            << "pixel " << (i / 4) % size_t(sw) << ", " << (i / 4) / size_t(sw) << " channel " << i % 4;
    const Rectf after = GetRenderManagerWindowRect();
    EXPECT_EQ(after.width, window.width);
    EXPECT_EQ(after.height, window.height);

    // The screen manager's stand-in made once, internal, standing for the target's texture and size.
    LowerResBlitTexture* standIn = GetScreenManager().GetLowerResBlitTexture();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->GetHideFlags(), 13);
    EXPECT_EQ(standIn->GetDimension(), 2);
    EXPECT_EQ(standIn->GetDataWidth(), tw);
    EXPECT_EQ(standIn->GetDataHeight(), th);
    EXPECT_FLOAT_EQ(standIn->GetTexelSizeX(), 1.0f / float(tw));
    EXPECT_FLOAT_EQ(standIn->GetTexelSizeY(), 1.0f / float(th));
    EXPECT_FALSE(standIn->HasMipMap());
    EXPECT_EQ(standIn->CountMipmaps(), 1);
    EXPECT_EQ(TextureIdMap::Query(standIn->GetTextureID()), intptr_t(s.targetColorRT));
    connection->Present(connection->Surface().context);
    EXPECT_EQ(GetScreenManager().GetLowerResBlitTexture(), standIn) << "made on first use only";
}

TEST_F(RenderingSurfaceGLTest, ASmallerTargetIsScaledUpOntoTheScreenBilinearly)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    ExpectTargetScaledUpOntoTheScreen(0);
}

// Takes the scissored clear path, so the present has two stages to get right: the resolve into the
// target's texture and then the scaling onto the system surface.
TEST_F(RenderingSurfaceGLTest, AMultisampledSmallerTargetIsResolvedThenScaledUpOntoTheScreen)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3));
    ExpectTargetScaledUpOntoTheScreen(4);
}

// The same single-sample upload and comparison as on ES 3.0, here with the ES 2.0 device drawing
// the copy.
TEST_F(RenderingSurfaceGLTest, ASmallerTargetIsScaledUpOntoTheScreenBilinearly_GLES20)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(2));
    ExpectTargetScaledUpOntoTheScreen(0);
}
