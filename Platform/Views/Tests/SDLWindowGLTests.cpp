// The SDL2 window on real Mesa GL (the offscreen driver in CTest, X11 under xvfb-run in the Xvfb
// entry): a shell context made on the window's display presents its system framebuffer into the
// window, whose framebuffer 0 read back before the swap holds the frame; the window's events reach
// the application as its lifecycle.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/QuietApplicationDelegate.h"
#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/Graphics/GLESContext.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/Views/SDLEventPump.h"
#include "Platform/Views/SDLGLWindow.h"
#include "Platform/Views/WindowLayoutListener.h"

namespace
{
struct RecordingSink : GLFrameSink
{
    void OnFrame(const uint8_t* rgba, int w, int h) override
    {
        pixels.assign(rgba, rgba + size_t(w) * size_t(h) * 4u);
        width = w;
        height = h;
        ++count;
    }
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, count = 0;
};

// Four quadrants of known colours, bottom-left first as GL counts rows.
constexpr std::array<std::array<uint8_t, 4>, 4> kQuadrants = {{
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}}};

std::array<uint8_t, 4> QuadrantAt(int x, int y, int width, int height)
{
    return kQuadrants[size_t((y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0))];
}

// A shell system surface: a colour renderbuffer with the layer's storage in a framebuffer, cleared
// to the quadrants.
struct SystemSurface
{
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    void Make(GLESContext& context, GLDrawableLayer& layer)
    {
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        ASSERT_TRUE(context.RenderbufferStorageFromDrawable(&layer));
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glEnable(GL_SCISSOR_TEST);
        const int w = layer.Width(), h = layer.Height();
        for (int q = 0; q < 4; ++q)
        {
            glScissor((q & 1) ? w / 2 : 0, (q & 2) ? h / 2 : 0, w / 2, h / 2);
            glClearColor(kQuadrants[size_t(q)][0] / 255.0f, kQuadrants[size_t(q)][1] / 255.0f,
                         kQuadrants[size_t(q)][2] / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Left on, as a device may leave it: the present must not be clipped by it.
        glScissor(0, 0, 1, 1);
    }
};

struct WindowFixture
{
    std::unique_ptr<SDLGLWindow> window;
    std::unique_ptr<GLESContext> context;
    std::string error;
    bool Open(int api, int width, int height)
    {
        window = SDLGLWindow::Create("SDLWindowGLTests", width, height, error);
        if (!window)
            return false;
        const GLWindowDisplay display = window->WindowDisplay();
        context = GLESContext::Create(api, nullptr, &display);
        if (!context)
        {
            error = "no shell context on the window's display";
            return false;
        }
        return context->MakeCurrent();
    }

    // A window presenting a shell system surface of the frame's size, cleared to the quadrants, its
    // framebuffer 0 read back before each swap.
    void OpenPresenting(int api, int width, int height, int frameW, int frameH)
    {
        ASSERT_TRUE(Open(api, width, height)) << error;
        layer = std::make_unique<GLDrawableLayer>(frameW, frameH);
        layer->SetWindowPresenter(window.get());
        window->SetBeforeSwapSink(&beforeSwap);
        system.Make(*context, *layer);
    }
    bool Present()
    {
        glBindRenderbuffer(GL_RENDERBUFFER, system.renderbuffer);
        return context->PresentRenderbuffer();
    }
    std::unique_ptr<GLDrawableLayer> layer;
    RecordingSink beforeSwap;
    SystemSurface system;
};

void ExpectQuadrants(const RecordingSink& sink)
{
    ASSERT_GT(sink.width, 0);
    int wrong = 0;
    for (int y = 0; y < sink.height; ++y)
        for (int x = 0; x < sink.width; ++x)
        {
            const auto expected = QuadrantAt(x, y, sink.width, sink.height);
            const uint8_t* got = &sink.pixels[(size_t(y) * size_t(sink.width) + size_t(x)) * 4u];
            if (got[0] != expected[0] || got[1] != expected[1] || got[2] != expected[2])
                if (wrong++ < 5)
                    ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << int(got[0]) << " "
                                  << int(got[1]) << " " << int(got[2]) << ", the frame has " << int(expected[0])
                                  << " " << int(expected[1]) << " " << int(expected[2]);
        }
    EXPECT_EQ(wrong, 0);
}

void PresentsTheFrameIntoTheWindow(int api)
{
    HeadlessGLContext probe(api);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    f.OpenPresenting(api, 64, 48, 64, 48);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const RecordingSink& beforeSwap = f.beforeSwap;
    const SystemSurface& system = f.system;

    GLuint callerTexture = 0;
    glGenTextures(1, &callerTexture);
    glBindTexture(GL_TEXTURE_2D, callerTexture);
    glEnable(GL_BLEND);
    glViewport(3, 4, 5, 6);
    glBindRenderbuffer(GL_RENDERBUFFER, system.renderbuffer);
    ASSERT_TRUE(f.context->PresentRenderbuffer());

    EXPECT_EQ(beforeSwap.count, 1);
    EXPECT_EQ(beforeSwap.width, 64);
    EXPECT_EQ(beforeSwap.height, 48);
    ExpectQuadrants(beforeSwap);
    EXPECT_EQ(f.window->PresentCount(), 1);
    // The caller's state and its surfaceless binding are as they were.
    EXPECT_EQ(eglGetCurrentContext(), f.context->NativeContext());
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), EGL_NO_SURFACE);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint binding = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    EXPECT_EQ(GLuint(binding), system.framebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(GLuint(binding), callerTexture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 3) << "binding the window's surface reset the viewport";
    EXPECT_EQ(viewport[3], 6);
    glGetIntegerv(GL_SCISSOR_BOX, viewport);
    EXPECT_EQ(viewport[2], 1) << "binding the window's surface reset the scissor box";
    EXPECT_EQ(viewport[3], 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Later presents find the device's scissor box, no longer the one binding the surface gave: a
    // second frame of one colour must still cover the whole window.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glBindRenderbuffer(GL_RENDERBUFFER, system.renderbuffer);
    ASSERT_TRUE(f.context->PresentRenderbuffer());
    ASSERT_EQ(beforeSwap.count, 2);
    int notBlack = 0;
    for (size_t i = 0; i < beforeSwap.pixels.size(); i += 4)
        notBlack += (beforeSwap.pixels[i] | beforeSwap.pixels[i + 1] | beforeSwap.pixels[i + 2]) != 0;
    EXPECT_EQ(notBlack, 0) << "pixels of the first frame stayed in the window";
}

class RecordingDelegate final : public QuietApplicationDelegate
{
public:
    std::vector<std::string> calls;
    void DidBecomeActive() override { calls.push_back("active"); }
    void WillResignActive() override { calls.push_back("resign"); }
    void DidEnterBackground() override { calls.push_back("background"); }
    void WillEnterForeground() override { calls.push_back("foreground"); }
    void WillTerminate() override { calls.push_back("terminate"); }
};

struct RecordingLayout : WindowLayoutListener
{
    void LayoutSubviews(int w, int h) override { sizes.push_back({w, h}); }
    std::vector<std::array<int, 2>> sizes;
};

void PushWindowEvent(const SDLGLWindow& window, Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window.WindowID();
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}
} // namespace

TEST(SDLWindowGLTest, ASystemFramebufferPresentedReachesTheWindowByteForByte)
{
    PresentsTheFrameIntoTheWindow(3);
}

TEST(SDLWindowGLTest, ASystemFramebufferPresentedReachesTheWindowByteForByte_GLES20)
{
    PresentsTheFrameIntoTheWindow(2);
}

TEST(SDLWindowGLTest, AFrameSmallerThanTheWindowIsScaledToFillIt)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    f.OpenPresenting(3, 64, 48, 32, 24);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const RecordingSink& beforeSwap = f.beforeSwap;
    ASSERT_TRUE(f.Present());
    ASSERT_EQ(beforeSwap.width, 64);
    // Away from the seams the doubled frame keeps each quadrant's colour; at the seams the filter
    // mixes them.
    for (const auto& at : std::vector<std::array<int, 2>>{{5, 5}, {58, 5}, {5, 42}, {58, 42}, {20, 30}})
    {
        const auto expected = QuadrantAt(at[0], at[1], 64, 48);
        const uint8_t* got = &beforeSwap.pixels[(size_t(at[1]) * 64u + size_t(at[0])) * 4u];
        EXPECT_EQ(got[0], expected[0]) << at[0] << "," << at[1];
        EXPECT_EQ(got[1], expected[1]) << at[0] << "," << at[1];
        EXPECT_EQ(got[2], expected[2]) << at[0] << "," << at[1];
    }
}

// A square frame in a 64 x 48 window: scaled to 48 x 48 (one and a half times), 8 columns in from
// each side, with black bars over the 8 columns left and right of it.
void PresentsAFrameOfAnotherShapeWholeBetweenBars(int api)
{
    HeadlessGLContext probe(api);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    f.OpenPresenting(api, 64, 48, 32, 32);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const RecordingSink& beforeSwap = f.beforeSwap;
    // A clear colour and mask of the device's own, which the bars must leave as they were.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    ASSERT_TRUE(f.Present());
    ASSERT_EQ(beforeSwap.width, 64);
    ASSERT_EQ(beforeSwap.height, 48);
    const auto at = [&](int x, int y) { return &beforeSwap.pixels[(size_t(y) * 64u + size_t(x)) * 4u]; };
    int lit = 0;
    for (int y = 0; y < 48; ++y)
        for (int x : {0, 3, 7, 56, 60, 63})
            lit += (at(x, y)[0] | at(x, y)[1] | at(x, y)[2]) != 0;
    EXPECT_EQ(lit, 0) << "the bars are black";
    // Each quadrant of the frame is a 24 x 24 square of the window, away from the seams.
    for (const auto& p : std::vector<std::array<int, 2>>{{10, 2}, {29, 21}, {35, 2}, {53, 21}, {10, 26}, {29, 45}, {35, 26}, {53, 45}})
    {
        const auto expected = QuadrantAt(p[0] - 8, p[1], 48, 48);
        EXPECT_EQ(at(p[0], p[1])[0], expected[0]) << p[0] << "," << p[1];
        EXPECT_EQ(at(p[0], p[1])[1], expected[1]) << p[0] << "," << p[1];
        EXPECT_EQ(at(p[0], p[1])[2], expected[2]) << p[0] << "," << p[1];
    }
    GLfloat clear[4] = {};
    GLboolean mask[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FLOAT_EQ(clear[1], 0.5f) << "the device's clear colour";
    EXPECT_EQ(mask[1], GL_FALSE) << "the device's colour mask";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(SDLWindowGLTest, AFrameOfAnotherShapeShowsWholeBetweenBlackBars)
{
    PresentsAFrameOfAnotherShapeWholeBetweenBars(3);
}

TEST(SDLWindowGLTest, AFrameOfAnotherShapeShowsWholeBetweenBlackBars_GLES20)
{
    PresentsAFrameOfAnotherShapeWholeBetweenBars(2);
}

// A window asked for at twice the usable screen's width opens at its full width and half its height.
TEST(SDLWindowGLTest, AWindowLargerThanTheScreenOpensAtTheLargestSizeOfItsShapeThatFits)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    WindowFixture first;
    ASSERT_TRUE(first.Open(3, 64, 48)) << first.error;
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    ASSERT_GT(usable.w, 1);
    std::string error;
    const std::unique_ptr<SDLGLWindow> wide = SDLGLWindow::Create("SDLWindowGLTests", usable.w * 2, usable.h, error);
    ASSERT_TRUE(wide) << error;
    int w = 0, h = 0;
    wide->DrawableSize(w, h);
    EXPECT_EQ(w, usable.w);
    EXPECT_EQ(h, (usable.h + 1) / 2);
    // A size that fits is kept.
    first.window->DrawableSize(w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

// The pointer maps through the fit of the frame last presented, whatever the window's size: a
// 1 x 1 window divides by nothing, and the frame after it, at a real size again, is whole.
TEST(SDLWindowGLTest, ThePointerMapsThroughTheFitAndA1x1WindowBreaksNothing)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    f.OpenPresenting(3, 64, 48, 32, 32);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    float x = 0, y = 0;
    // Before any frame: the size asked for, the window's own.
    f.window->WindowToView(32, 24, 100, 100, x, y);
    EXPECT_FLOAT_EQ(x, 50.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    ASSERT_TRUE(f.Present());
    // The square frame 8 columns in: the picture's corners are the view's.
    f.window->WindowToView(8, 0, 100, 100, x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    f.window->WindowToView(56, 48, 100, 100, x, y);
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, 100.0f);
    f.window->WindowToView(2, 24, 100, 100, x, y);
    EXPECT_LT(x, 0.0f) << "the left bar is left of the view";

    SDL_SetWindowSize(SDL_GetWindowFromID(f.window->WindowID()), 1, 1);
    float w = 0, h = 0;
    f.window->PointerWindowSize(w, h);
    EXPECT_EQ(w, 1.0f);
    f.window->WindowToView(0, 0, 100, 100, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    ASSERT_TRUE(f.Present());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    SDL_SetWindowSize(SDL_GetWindowFromID(f.window->WindowID()), 32, 32);
    ASSERT_TRUE(f.Present());
    ASSERT_EQ(f.beforeSwap.width, 32);
    ExpectQuadrants(f.beforeSwap);
}

TEST(SDLWindowGLTest, AForcedLandscapeOnAPortraitWindowSwapsItsSize)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    ASSERT_TRUE(f.Open(3, 48, 64)) << f.error;
    f.window->SetLandscape(false);
    int w = 0, h = 0;
    f.window->DrawableSize(w, h);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 64) << "already portrait: unchanged";
    f.window->SetLandscape(true);
    f.window->DrawableSize(w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

TEST(SDLWindowGLTest, WindowEventsReachTheApplicationAsItsLifecycle)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    ASSERT_TRUE(f.Open(3, 64, 48)) << f.error;
    RecordingDelegate delegate;
    Application application(delegate);
    SDLEventPump pump(*f.window);
    RecordingLayout layout;
    pump.SetLayoutListener(&layout);
    pump.PumpEvents(application); // what the window system said on opening the window
    delegate.calls.clear();
    layout.sizes.clear();

    PushWindowEvent(*f.window, SDL_WINDOWEVENT_FOCUS_GAINED); // already active
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_RESTORED); // un-maximising is no foreground
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_SIZE_CHANGED, 80, 60);
    pump.PumpEvents(application);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"resign", "background", "foreground", "active"}));
    ASSERT_EQ(layout.sizes.size(), 1u);
    EXPECT_EQ(layout.sizes[0], (std::array<int, 2>{80, 60}));
    EXPECT_FALSE(application.IsStopRequested());

    delegate.calls.clear();
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_CLOSE);
    pump.PumpEvents(application);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"resign", "terminate"}));
    EXPECT_TRUE(application.IsStopRequested());
}

TEST(SDLWindowGLTest, TheSplashShowsTheLaunchImageUprightWithTheIndicatorInItsMiddle)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    ASSERT_TRUE(f.Open(3, 64, 48)) << f.error;
    RecordingSink beforeSwap;
    f.window->SetBeforeSwapSink(&beforeSwap);
    // The launch image's top 16 rows red, the rest blue; files hold the top row first.
    std::vector<uint8_t> image(64u * 48u * 4u);
    for (size_t row = 0; row < 48; ++row)
        for (size_t x = 0; x < 64; ++x)
        {
            uint8_t* p = &image[(row * 64 + x) * 4];
            p[0] = row < 16 ? 255 : 0;
            p[2] = row < 16 ? 0 : 255;
            p[3] = 255;
        }
    f.window->ShowSplash(image.data(), 64, 48, true);
    ASSERT_EQ(beforeSwap.count, 1);
    auto at = [&](int x, int glRow) { return &beforeSwap.pixels[(size_t(glRow) * 64u + size_t(x)) * 4u]; };
    EXPECT_EQ(at(5, 47)[0], 255) << "the image's top row is not at the window's top";
    EXPECT_EQ(at(5, 32)[0], 255);
    EXPECT_EQ(at(5, 31)[2], 255);
    EXPECT_EQ(at(5, 0)[2], 255);
    // The indicator: a square of a tenth of the shorter side in the middle.
    EXPECT_NEAR(at(32, 24)[0], 128, 1);
    EXPECT_NEAR(at(32, 24)[2], 128, 1);
    EXPECT_EQ(at(29, 24)[2], 255) << "the indicator is wider than its square";
    // Nothing of the window's own context stays current.
    EXPECT_EQ(eglGetCurrentContext(), f.context->NativeContext());

    f.window->ShowSplash(nullptr, 0, 0, false);
    ASSERT_EQ(beforeSwap.count, 2);
    EXPECT_EQ(at(32, 24)[0], 0) << "no image, no indicator: black";
    EXPECT_EQ(at(5, 47)[0], 0);
}

// One drain serves window and input: what is not the window's goes to the forwarder, in order, and
// the window's own events still reach the application.
TEST(SDLWindowGLTest, EventsThatAreNotTheWindowsGoOnToTheForwarder)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    WindowFixture f;
    ASSERT_TRUE(f.Open(3, 64, 48)) << f.error;
    RecordingDelegate delegate;
    Application application(delegate);
    SDLEventPump pump(*f.window);
    std::vector<Uint32> forwarded;
    pump.SetEventForwarder([](const SDL_Event& event, void* list) {
        static_cast<std::vector<Uint32>*>(list)->push_back(event.type);
    }, &forwarded);
    pump.PumpEvents(application); // what the window system said on opening the window
    delegate.calls.clear();
    forwarded.clear();

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    PushWindowEvent(*f.window, SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
    pump.PumpEvents(application);
    EXPECT_EQ(forwarded, (std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_TEXTINPUT}));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"resign"}));
}
