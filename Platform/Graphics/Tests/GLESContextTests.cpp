// The shell's contexts on real surfaceless EGL: share groups share names, storage comes from the layer
// at its pixel size and format, and a presented renderbuffer reaches the layer's frame sink byte for
// byte while the caller's bindings stay; a sink that wants no pixels of a frame is told of it without them.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/Graphics/GLESContext.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"

namespace
{
// Keeps its own copy of each frame's pixels, so they can be checked after the present has
// returned, and counts frames that arrive with a null pointer separately. The last size is
// recorded for both kinds.
struct RecordingSink : GLFrameSink
{
    void OnFrame(const uint8_t* rgba, int width, int height) override
    {
        if (rgba == nullptr)
            ++framesWithoutPixels;
        else
            frames.emplace_back(rgba, rgba + size_t(width) * size_t(height) * 4u);
        lastWidth = width;
        lastHeight = height;
    }
    bool WantsPixels() const override { return wants; }
    // Flipped between presents to choose whether the next frame carries pixels.
    bool wants = true;
    int framesWithoutPixels = 0;
    std::vector<std::vector<uint8_t>> frames;
    int lastWidth = 0;
    int lastHeight = 0;
};
} // namespace

// Three contexts are made: first and second share a group, alone has its own. A texture made in
// first must be visible from second and unknown to alone.
TEST(GLESContextTest, ContextsOfAShareGroupSeeOneAnothersNamesAndTakeTheFirstsApi)
{
    HeadlessGLContext probe(3);
    // Skips or fails by returning from the enclosing function, so it has to stand in the test body
    // itself.
    CORVA_REQUIRE_GL(probe);
    auto first = GLESContext::Create(3, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->API(), 3);
    // API 2 is asked for on purpose: the group was made with 3, and that must win.
    auto second = GLESContext::Create(2, first.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->API(), 3) << "a shared context has its group's API";
    auto alone = GLESContext::Create(3, nullptr);
    ASSERT_NE(alone, nullptr);

    ASSERT_TRUE(first->MakeCurrent());
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_GE(major, 3);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A generated name becomes a texture only once it is bound; without this glIsTexture would be
    // false in the sharing context too.
    glBindTexture(GL_TEXTURE_2D, texture);
    // Completes the creation in this context before another one looks for the name.
    glFinish();
    ASSERT_TRUE(second->MakeCurrent());
    EXPECT_TRUE(glIsTexture(texture)) << "names are shared in the group";
    ASSERT_TRUE(alone->MakeCurrent());
    EXPECT_FALSE(glIsTexture(texture)) << "a context outside the group has none of them";
    // The context outside the group is current at this point, and a delete there would not reach
    // the group's texture.
    ASSERT_TRUE(first->MakeCurrent());
    glDeleteTextures(1, &texture);
    EXPECT_EQ(GLESContext::Create(4, nullptr), nullptr) << "only API 2 or 3";
}

// Runs the whole path once per colour format: storage from the layer, a clear through a
// framebuffer, a present, then release of the storage. The 7 by 5 size is uneven so that swapped
// width and height would show.
TEST(GLESContextTest, StorageFromTheLayerHasItsPixelSizeAndFormatAndAPresentReachesTheSink)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    auto context = GLESContext::Create(3, nullptr);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    struct Case
    {
        GLDrawableColorFormat format;
        GLint internalFormat;
        // Red has 8 bits in RGBA8 and 5 in RGB565, so the storage can be told apart by its bits as
        // well as by its format name.
        GLint redBits;
    } cases[] = {{GLDrawableColorFormat::kRGBA8, GL_RGBA8, 8}, {GLDrawableColorFormat::kRGB565, GL_RGB565, 5}};
    for (const Case& c : cases)
    {
        GLDrawableLayer layer(7, 5);
        layer.colorFormat = c.format;
        RecordingSink sink;
        layer.SetFrameSink(&sink);
        GLuint renderbuffer = 0, framebuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        // The storage call below names no renderbuffer: it gives storage to the one bound here.
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&layer));
        GLint width = 0, height = 0, internal = 0, red = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &internal);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_RED_SIZE, &red);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 5);
        EXPECT_EQ(internal, c.internalFormat);
        EXPECT_EQ(red, c.redBits);

        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        // Exact in both formats: 0 and 1 per channel.
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(context->PresentRenderbuffer());
        // The checks below read frame 0, so the test stops here unless exactly one frame has
        // arrived.
        ASSERT_EQ(sink.frames.size(), 1u);
        EXPECT_EQ(sink.lastWidth, 7);
        EXPECT_EQ(sink.lastHeight, 5);
        // 7 x 5 pixels of 4 bytes make 140 bytes, so the loop checks 35 pixels and stops at the
        // first wrong one. RGB565 stores no alpha, yet the sink must still get 255 for it.
        for (size_t i = 0; i < sink.frames[0].size(); i += 4)
            ASSERT_EQ((std::vector<int>{sink.frames[0][i], sink.frames[0][i + 1], sink.frames[0][i + 2],
                                        sink.frames[0][i + 3]}),
                      (std::vector<int>{255, 0, 255, 255}))
                << "pixel " << i / 4;
        // Both bindings are read back because a present that binds objects of its own has to put
        // the caller's back.
        GLint boundFramebuffer = 0, boundRenderbuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &boundRenderbuffer);
        EXPECT_EQ(GLuint(boundFramebuffer), framebuffer) << "the caller's framebuffer stays bound";
        EXPECT_EQ(GLuint(boundRenderbuffer), renderbuffer);

        // Released storage: the renderbuffer is no longer the layer's.
        ASSERT_TRUE(context->RenderbufferStorageFromDrawable(nullptr));
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        EXPECT_EQ(width, 0);
        // With the layer's storage gone there is nothing to present: the call reports false and
        // the sink's count stays at 1.
        EXPECT_FALSE(context->PresentRenderbuffer());
        EXPECT_EQ(sink.frames.size(), 1u);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
    }
}

// One sink switches between refusing and wanting pixels over five presents. The running counts of
// frames without and with pixels go 1 and 0, 2 and 0, 2 and 1, 3 and 1, 3 and 2.
TEST(GLESContextTest, ASinkThatWantsNoPixelsIsToldOfEachFrameWithoutThemAndGetsThemWhenItAsksAgain)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    auto context = GLESContext::Create(3, nullptr);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    GLDrawableLayer layer(6, 4);
    RecordingSink sink;
    layer.SetFrameSink(&sink);
    GLuint renderbuffer = 0, framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&layer));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    struct Frame
    {
        bool wants;
        // Green changes between frames so that stale pixels would show: the fifth frame expects 0,
        // while the last one delivered with pixels, the third, had 255.
        float green;
    } frames[] = {{false, 0.0f}, {false, 1.0f}, {true, 1.0f}, {false, 0.0f}, {true, 0.0f}};
    int without = 0;
    size_t with = 0;
    for (const Frame& frame : frames)
    {
        sink.wants = frame.wants;
        glClearColor(0.0f, frame.green, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(context->PresentRenderbuffer());
        without += frame.wants ? 0 : 1;
        with += frame.wants ? 1 : 0;
        // Checked after each present, so a frame that is dropped or told twice is caught at its
        // own step.
        ASSERT_EQ(sink.framesWithoutPixels, without) << "every frame reaches the sink";
        ASSERT_EQ(sink.frames.size(), with) << "only the frames it wants carry pixels";
        EXPECT_EQ(sink.lastWidth, 6);
        EXPECT_EQ(sink.lastHeight, 4);
        if (frame.wants)
        {
            const std::vector<uint8_t>& got = sink.frames.back();
            for (size_t i = 0; i < got.size(); i += 4)
                ASSERT_EQ((std::vector<int>{got[i], got[i + 1], got[i + 2], got[i + 3]}),
                          (std::vector<int>{0, frame.green > 0 ? 255 : 0, 255, 255}))
                    << "pixel " << i / 4 << " of this frame, not an earlier one";
        }
        // Read after frames without pixels as well, since both kinds of present must leave the
        // binding alone.
        GLint boundFramebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
        EXPECT_EQ(GLuint(boundFramebuffer), framebuffer) << "the caller's framebuffer stays bound";
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Gives the storage back while the layer and its sink are still alive.
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(nullptr));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
}

// The inner context shares the default display with the shell's context. If its destructor
// terminated that display, the calls after the inner block would fail.
TEST(GLESContextTest, AnotherHeadlessContextEndingLeavesTheShellsContextsWorking)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    auto context = GLESContext::Create(3, nullptr);
    ASSERT_NE(context, nullptr);
    {
        // Tests and tools make and drop their own contexts on the same default display.
        HeadlessGLContext passing(3);
        ASSERT_TRUE(passing.Valid());
    }
    // The inner context's destructor left this thread with no current context, so one must be made
    // current before the GL calls below.
    ASSERT_TRUE(context->MakeCurrent());
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    GLDrawableLayer layer(4, 4);
    EXPECT_TRUE(context->RenderbufferStorageFromDrawable(&layer));
    // The storage call's own result is not enough: this also catches an error that GL recorded on
    // the way.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteRenderbuffers(1, &renderbuffer);
}
