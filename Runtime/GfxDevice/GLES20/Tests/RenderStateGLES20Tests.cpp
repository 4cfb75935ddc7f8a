// The ES 2.0 render-state cache on a real Mesa context: GL calls read from the recorder, GL's own
// answers through glGet / glIsEnabled, and pixels of quads drawn with the states applied.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES/Tests/DrawTestSupport.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateShadowGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Clip coordinates map to pixels as (x + 1) * 4, so clip 0 is the edge between pixels 3 and 4. The
// half-target quads below rely on that.
constexpr int kSize = 8;

// RGBA8 colour with depth 24 / stencil 8, bound, viewport on it.
class DepthStencilFramebuffer
{
public:
    DepthStencilFramebuffer()
    {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kSize, kSize);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kSize, kSize);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        // ES 2.0 has no combined depth-stencil attachment point, so the one packed renderbuffer is
        // attached twice.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glViewport(0, 0, kSize, kSize);
    }
    ~DepthStencilFramebuffer()
    {
        // The framebuffer is unbound before it and its attachments are deleted. All of this needs
        // a current context, so the object must be destroyed before the context is.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
    }
    GLenum status = 0;

private:
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {};
};

// Reads from whichever framebuffer is bound, with (0, 0) at the bottom left. The channels come
// back as int so that failures print numbers and not characters.
std::vector<int> Pixel(int x, int y)
{
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

int Byte(double value) { return static_cast<int>(std::lround(value * 255.0)); }

// A flat-coloured quad at depth z, from (x0, y0) to (x1, y1) in clip space; `clockwise` picks the winding.
class QuadDrawer
{
public:
    // The program is made current here and Draw does not bind it again, so no other program may be
    // put in use while a test draws with this object.
    QuadDrawer()
    {
        const char* vs = "attribute vec4 p; void main() { gl_Position = p; }";
        const char* fs = "precision mediump float; uniform vec4 c; void main() { gl_FragColor = c; }";
        program = DrawTest::LinkDrawTestProgram(vs, fs);
        glUseProgram(program);
        colorLocation = glGetUniformLocation(program, "c");
    }
    ~QuadDrawer() { glDeleteProgram(program); }

    void Draw(const float color[4], float z = 0.0f, float x0 = -1, float y0 = -1, float x1 = 1, float y1 = 1,
              bool clockwise = false)
    {
        // Both arrays hold the same four corners. Swapping the middle two turns the strip's
        // winding round without changing the area it covers.
        const float ccw[] = {x0, y0, z, 1, x1, y0, z, 1, x0, y1, z, 1, x1, y1, z, 1};
        const float cw[] = {x0, y0, z, 1, x0, y1, z, 1, x1, y0, z, 1, x1, y1, z, 1};
        glUniform4fv(colorLocation, 1, color);
        glEnableVertexAttribArray(0);
        // The pointer is to client memory, which GL reads at the draw call. The arrays are locals,
        // so the draw has to happen before this method returns, and no vertex buffer may be bound,
        // or the pointer would be taken as an offset into it.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, clockwise ? cw : ccw);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
    }

private:
    GLuint program = 0;
    GLint colorLocation = -1;
};

// As the tests below show, factor 0 is zero, 1 is one, 5 is source alpha and 10 is one minus
// source alpha. Operations 0 to 4 are add, subtract, reverse subtract, min and max. Mask 15 writes
// all channels, and bit 8 is red.
GfxBlendStateDesc BlendDesc(int src, int dst, int srcA, int dstA, int op = 0, int opA = 0, int mask = 15,
                            int alphaTest = 0)
{
    // The braces zero the members not set below, among them the reserved word. That word is part
    // of the key, so a stray value in it would split equal descriptions into separate objects.
    GfxBlendStateDesc desc{};
    desc.srcBlend = src;
    desc.dstBlend = dst;
    desc.srcBlendAlpha = srcA;
    desc.dstBlendAlpha = dstA;
    desc.blendOp = op;
    desc.blendOpAlpha = opA;
    desc.writeMask = mask;
    desc.alphaTest = alphaTest;
    return desc;
}

// Function 0 turns the depth test off, 2 is LESS and 4 is LEQUAL. The write flag is independent of
// the function.
GfxDepthStateDesc DepthDesc(bool write, int func)
{
    GfxDepthStateDesc desc{};
    desc.depthWrite = write ? 1 : 0;
    desc.depthFunc = func;
    return desc;
}

// Cull mode 0 culls nothing, 1 culls front faces and 2 culls back faces. A bias and slope of zero
// leave polygon offset off.
GfxRasterStateDesc RasterDesc(int cull, int bias = 0, float slope = 0.0f)
{
    GfxRasterStateDesc desc{};
    desc.cullMode = cull;
    desc.depthBias = bias;
    desc.slopeScaledDepthBias = slope;
    return desc;
}

// Gives both faces the same function and pass operation. The fail operations stay 0, which is
// KEEP. Function 3 is EQUAL and 8 is ALWAYS; pass operation 2 is REPLACE.
GfxStencilStateDesc StencilDesc(bool enabled, int func, int passOp)
{
    GfxStencilStateDesc desc{};
    desc.enabled = enabled ? 1 : 0;
    desc.readMask = 255;
    desc.writeMask = 255;
    desc.stencilFuncFront = desc.stencilFuncBack = func;
    desc.stencilPassOpFront = desc.stencilPassOpBack = passOp;
    return desc;
}

// Asks GL itself and not the shadow, so a shadow that has drifted from the real state shows up as
// a failure.
GLint Integer(GLenum pname)
{
    GLint value = 0;
    glGetIntegerv(pname, &value);
    return value;
}

// Gives each test its own state objects and shadow, while the graphics caps are shared through
// GetGraphicsCaps. Setup therefore fills the caps first, then makes the target, and last resets
// the shadow so that tests start from the same state.
class RenderStateGLES20Test : public GLCapsTestContext
{
protected:
    void SetUpWithContext() override
    {
        CoreTesting::LogCapture quiet;
        LoadGLExtensionEntryPoints();
        InitSharedGLCapsGLES20(GetGraphicsCaps());
        GraphicsCaps& caps = GetGraphicsCaps();
        // Tests below switch these four caps, so each setup writes them again; a value left by one
        // test would otherwise steer the next.
        caps.hasBlendMinMax = IsContextExtensionSupported("GL_EXT_blend_minmax");
        caps.hasTwoSidedStencil = IsContextExtensionSupported("GL_OES_packed_depth_stencil");
        caps.nearZeroAlphaTestWorkaround = false;
        caps.partialColorMaskWorkaround = false;
        framebuffer = std::make_unique<DepthStencilFramebuffer>();
        ResetRenderStateShadows(shadow, objects);
    }
    void TearDown() override
    {
        // The framebuffer's destructor makes GL calls, so it has to run before the base class
        // tears down.
        framebuffer.reset();
        GLCapsTestContext::TearDown();
    }

    void ClearAll(float r, float g, float b, float a, float depth = 1.0f, int stencil = 0)
    {
        const float color[4] = {r, g, b, a};
        // Flags 7 ask for colour, depth and stencil together. The clear also replaces the current
        // blend and depth objects, so a test has to set the states it draws with after this call.
        ClearGLES20(shadow, objects, 7, color, depth, stencil);
    }

    std::unique_ptr<DepthStencilFramebuffer> framebuffer;
    RenderStateObjectsGLES20 objects;
    RenderStateShadowGLES20 shadow;
};
} // namespace

TEST_F(RenderStateGLES20Test, EqualDescriptionsShareAnObjectAndTheNinthWordOnlyKeys)
{
    CORVA_GL_TEST_READY();
    const GfxBlendStateDesc alpha = BlendDesc(5, 10, 5, 10);
    GfxBlendStateDesc ninth = alpha;
    // The reserved word has no effect on GL but still takes part in the lookup, so this
    // description gets an object of its own.
    ninth.reserved = 7;
    const GfxBlendState* first = objects.CreateBlendState(alpha);
    EXPECT_EQ(first, objects.CreateBlendState(alpha));
    const GfxBlendState* other = objects.CreateBlendState(ninth);
    EXPECT_NE(first, other);
    EXPECT_EQ(objects.CreateDepthState(DepthDesc(true, 4)), objects.CreateDepthState(DepthDesc(true, 4)));
    EXPECT_NE(objects.CreateDepthState(DepthDesc(true, 4)), objects.CreateDepthState(DepthDesc(false, 4)));

    // Both apply identically from a reset shadow.
    std::vector<std::string> logs[2];
    for (int i = 0; i < 2; ++i)
    {
        // Without a reset the second pass would skip whatever the first had already set, and the
        // logs would differ. It comes before the recorder so that its own calls stay out of the
        // log.
        ResetRenderStateShadows(shadow, objects);
        GLCallRecorder recorder;
        SetBlendStateGLES20(shadow, i == 0 ? first : other, 0.5f);
        logs[i] = recorder.Log();
    }
    EXPECT_EQ(logs[0], logs[1]);
    // Two empty logs would also be equal, so this shows that calls were really made.
    EXPECT_FALSE(logs[0].empty());
}

TEST_F(RenderStateGLES20Test, CodesOutsideTheTablesAreRefusedWithTheFieldNamed)
{
    CORVA_GL_TEST_READY();
    struct Row
    {
        const char* field;
        int value;
    };
    // One code outside the table for each field, with -1 covering the side below zero.
    const Row rows[] = {{"srcBlend", 11}, {"dstBlendAlpha", -1}, {"blendOp", 5}, {"alphaTest", 9},
                        {"depthFunc", 9}, {"stencilPassOpFront", 8}, {"stencilFuncBack", 9}, {"cullMode", 3}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.field);
        // A capture for each row, so a message from an earlier row cannot satisfy the check at the
        // end.
        CoreTesting::LogCapture log;
        const std::string field = row.field;
        const std::string expected = field + " " + std::to_string(row.value) + " is not a known code";
        if (field == "depthFunc")
        {
            const GfxDepthState* state = objects.CreateDepthState(DepthDesc(true, row.value));
            // The stored description holds the replacement and not the refused code, so it agrees
            // with the GL value beside it.
            EXPECT_EQ(state->sourceState.depthFunc, 0);
            EXPECT_EQ(state->glFunc, static_cast<uint32_t>(GL_ALWAYS));
        }
        else if (field == "cullMode")
        {
            const GfxRasterState* state = objects.CreateRasterState(RasterDesc(row.value));
            EXPECT_EQ(state->sourceState.cullMode, 0);
        }
        else if (field.rfind("stencil", 0) == 0)
        {
            // Starts from valid codes and spoils a single field, so the checks on the other face
            // show that a refusal leaves its neighbours alone.
            GfxStencilStateDesc desc = StencilDesc(true, 3, 2);
            (field == "stencilPassOpFront" ? desc.stencilPassOpFront : desc.stencilFuncBack) = row.value;
            const GfxStencilState* state = objects.CreateStencilState(desc);
            if (field == "stencilPassOpFront")
                EXPECT_EQ(state->glPassFront, static_cast<uint32_t>(GL_KEEP));
            else
                EXPECT_EQ(state->glFuncBack, static_cast<uint32_t>(GL_ALWAYS));
            EXPECT_EQ(state->glFuncFront, static_cast<uint32_t>(GL_EQUAL));
            EXPECT_EQ(state->glPassBack, static_cast<uint32_t>(GL_REPLACE));
        }
        else
        {
            GfxBlendStateDesc desc = BlendDesc(5, 10, 5, 10);
            // The member pointer lets one path write the bad code into the chosen field and later
            // read the replacement from that same field.
            int GfxBlendStateDesc::*member = field == "srcBlend"        ? &GfxBlendStateDesc::srcBlend
                                             : field == "dstBlendAlpha" ? &GfxBlendStateDesc::dstBlendAlpha
                                             : field == "blendOp"       ? &GfxBlendStateDesc::blendOp
                                                                        : &GfxBlendStateDesc::alphaTest;
            desc.*member = row.value;
            const GfxBlendState* state = objects.CreateBlendState(desc);
            // The source factor falls back to one and the other fields to 0, that is zero, add and
            // no alpha test. One and zero together are plain replacement.
            const int neutral = field == "srcBlend" ? 1 : 0;
            EXPECT_EQ(state->sourceState.*member, neutral);
            // The state applies without a GL error (the fixture fails on any).
            SetBlendStateGLES20(shadow, state, 0.5f);
        }
        EXPECT_TRUE(log.Contains(expected)) << "wanted \"" << expected << "\"";
    }
}

TEST_F(RenderStateGLES20Test, BlendingFollowsTheFactorsAndMinMaxNeedsItsExtension)
{
    CORVA_GL_TEST_READY();
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(5, 10, 5, 10)), 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
    // One/zero for colour only still blends; for both it turns blending off.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 0, 5, 10)), 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 0, 1, 0)), 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // Subtract differs from the default add, so the next step can tell an equation left alone from
    // one reset to add.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 1, 1, 1, 1, 1)), 0.0f);
    EXPECT_EQ(Integer(GL_BLEND_EQUATION_RGB), GL_FUNC_SUBTRACT);
    GetGraphicsCaps().hasBlendMinMax = false;
    // Only the colour operation is min, and alpha asks for add, yet both equations stay at
    // subtract: without the extension the pair is skipped as a whole.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 1, 1, 1, 3, 0)), 0.0f);
    EXPECT_EQ(Integer(GL_BLEND_EQUATION_RGB), GL_FUNC_SUBTRACT);
    EXPECT_EQ(Integer(GL_BLEND_EQUATION_ALPHA), GL_FUNC_SUBTRACT);
    GetGraphicsCaps().hasBlendMinMax = true;
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 1, 1, 1, 4, 3)), 0.0f);
    EXPECT_EQ(Integer(GL_BLEND_EQUATION_RGB), GL_MAX_EXT);
    EXPECT_EQ(Integer(GL_BLEND_EQUATION_ALPHA), GL_MIN_EXT);
}

TEST_F(RenderStateGLES20Test, BlendedPixelsFollowEachOperationAndSeparateAlphaFactors)
{
    CORVA_GL_TEST_READY();
    QuadDrawer quad;
    const float src[4] = {0.6f, 0.2f, 0.8f, 0.25f};
    const float dst[4] = {0.2f, 0.6f, 0.4f, 1.0f};
    // The destination is stored as bytes before blending.
    double d[4], s[4];
    for (int c = 0; c < 4; ++c)
    {
        d[c] = Byte(dst[c]) / 255.0;
        // The source is not rounded to bytes, because blending takes the shader's output before it
        // is stored.
        s[c] = src[c];
    }
    struct Row
    {
        GfxBlendStateDesc desc;
        // The colour formula also takes the source alpha, which factors 5 and 10 use. For the
        // alpha channel the source value and the source alpha are the same number, so two
        // arguments are enough.
        double (*colour)(double s, double d, double a);
        double (*alpha)(double s, double d);
    };
    // Min and max ignore the factors. The fifth row keeps the destination alpha through factors 0
    // and 1, and the last row saturates: blue is 0.8 + 0.4, held at 1.
    const Row rows[] = {
        {BlendDesc(5, 10, 5, 10), [](double s, double d, double a) { return s * a + d * (1 - a); },
         [](double s, double d) { return s * s + d * (1 - s); }},
        {BlendDesc(1, 1, 1, 1, 1, 1), [](double s, double d, double) { return std::max(0.0, s - d); },
         [](double s, double d) { return std::max(0.0, s - d); }},
        {BlendDesc(1, 1, 1, 1, 2, 2), [](double s, double d, double) { return std::max(0.0, d - s); },
         [](double s, double d) { return std::max(0.0, d - s); }},
        {BlendDesc(1, 1, 1, 1, 3, 4), [](double s, double d, double) { return std::min(s, d); },
         [](double s, double d) { return std::max(s, d); }},
        {BlendDesc(1, 1, 0, 1, 4, 0), [](double s, double d, double) { return std::max(s, d); },
         [](double, double d) { return d; }},
        {BlendDesc(1, 1, 1, 0, 0, 0), [](double s, double d, double) { return std::min(1.0, s + d); },
         [](double s, double) { return s; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "ops " << row.desc.blendOp << "/" << row.desc.blendOpAlpha << " factors "
                                        << row.desc.srcBlend << "," << row.desc.dstBlend << ","
                                        << row.desc.srcBlendAlpha << "," << row.desc.dstBlendAlpha);
        // The clear comes first because it drops the current blend object; the state set after it
        // is the one the quad uses.
        ClearAll(dst[0], dst[1], dst[2], dst[3]);
        SetBlendStateGLES20(shadow, objects.CreateBlendState(row.desc), 0.0f);
        quad.Draw(src);
        const std::vector<int> pixel = Pixel(3, 3);
        // The tolerance of one covers values that fall between two bytes. In the first row red is
        // 0.6 * 0.25 + 0.2 * 0.75 = 0.3, which is 76.5 as a byte.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], Byte(row.colour(s[c], d[c], s[3])), 1) << "channel " << c;
        EXPECT_NEAR(pixel[3], Byte(row.alpha(s[3], d[3])), 1) << "alpha";
    }
}

TEST_F(RenderStateGLES20Test, DepthTransitionsIssueOnlyWhatChanged)
{
    CORVA_GL_TEST_READY();
    const GfxDepthState* off = objects.CreateDepthState(DepthDesc(true, 0));
    const GfxDepthState* lequal = objects.CreateDepthState(DepthDesc(true, 4));
    const GfxDepthState* less = objects.CreateDepthState(DepthDesc(true, 2));
    // Puts the shadow in a known state before the first row is recorded.
    SetDepthStateGLES20(shadow, off);
    struct Row
    {
        const GfxDepthState* to;
        std::vector<std::string> calls;
        bool testEnabled;
        GLint func;
    };
    // The rows form a chain, each starting from the state the one before left. Turning the test
    // off leaves GL's function at LEQUAL, yet turning it on again sends the function once more. In
    // the numbers, 2929 is GL_DEPTH_TEST, 515 is GL_LEQUAL and 513 is GL_LESS.
    const Row rows[] = {
        {lequal, {"glEnable(2929)", "glDepthFunc(515)"}, true, GL_LEQUAL},
        {off, {"glDisable(2929)"}, false, GL_LEQUAL},
        {lequal, {"glEnable(2929)", "glDepthFunc(515)"}, true, GL_LEQUAL},
        {less, {"glDepthFunc(513)"}, true, GL_LESS},
        {less, {}, true, GL_LESS},
    };
    for (const Row& row : rows)
    {
        GLCallRecorder recorder;
        SetDepthStateGLES20(shadow, row.to);
        EXPECT_EQ(recorder.Log(), row.calls);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) != 0, row.testEnabled);
        EXPECT_EQ(Integer(GL_DEPTH_FUNC), row.func);
    }
    GLCallRecorder recorder;
    // Differs from the current object only in the write flag, so the mask is the single call.
    SetDepthStateGLES20(shadow, objects.CreateDepthState(DepthDesc(false, 2)));
    EXPECT_EQ(recorder.Log(), std::vector<std::string>{"glDepthMask(0)"});
}

TEST_F(RenderStateGLES20Test, DepthAndStencilDecideWhichQuadShows)
{
    CORVA_GL_TEST_READY();
    QuadDrawer quad;
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    // One and zero for both colour and alpha turn blending off, so a quad that passes its tests
    // replaces the pixel.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 0, 1, 0)), 0.0f);
    // Near at z -0.5, far at 0.5, drawn in both orders: the nearer one shows under LEQUAL.
    for (bool nearFirst : {true, false})
    {
        ClearAll(0, 0, 0, 1);
        SetDepthStateGLES20(shadow, objects.CreateDepthState(DepthDesc(true, 4)));
        // Red is the near quad in both orders. Depth -0.5 lands at 0.25 in the window and 0.5 at
        // 0.75, so red has to win whichever comes first.
        quad.Draw(nearFirst ? red : green, nearFirst ? -0.5f : 0.5f);
        quad.Draw(nearFirst ? green : red, nearFirst ? 0.5f : -0.5f);
        EXPECT_EQ(Pixel(4, 4), (std::vector<int>{255, 0, 0, 255})) << "near first " << nearFirst;
        // With the test off the later quad wins.
        SetDepthStateGLES20(shadow, objects.CreateDepthState(DepthDesc(true, 0)));
        // Green lies behind the red already drawn, so it can show only because the test is off.
        quad.Draw(green, 0.5f);
        EXPECT_EQ(Pixel(4, 4), (std::vector<int>{0, 255, 0, 255}));
    }

    // The left half writes stencil 1; the second quad, over the top half, passes only where it is 1.
    ClearAll(0, 0, 0, 1);
    SetDepthStateGLES20(shadow, objects.CreateDepthState(DepthDesc(false, 0)));
    SetStencilStateGLES20(shadow, objects.CreateStencilState(StencilDesc(true, 8, 2)), 1);
    // Covers pixel columns 0 to 3 over the full height. ALWAYS with REPLACE writes the reference 1
    // there, and the rest keeps the cleared 0.
    quad.Draw(red, 0, -1, -1, 0, 1);
    SetStencilStateGLES20(shadow, objects.CreateStencilState(StencilDesc(true, 3, 0)), 1);
    // Covers rows 4 to 7 across the full width. EQUAL 1 cuts it down to the top left quarter, and
    // KEEP leaves the stencil values as they are.
    quad.Draw(green, 0, -1, 0, 1, 1);
    EXPECT_EQ(Pixel(1, 6), (std::vector<int>{0, 255, 0, 255})) << "overlap";
    EXPECT_EQ(Pixel(1, 1), (std::vector<int>{255, 0, 0, 255})) << "stencil quad only";
    EXPECT_EQ(Pixel(6, 6), (std::vector<int>{0, 0, 0, 255})) << "second quad outside the stencil";
    EXPECT_EQ(Integer(GL_STENCIL_REF), 1);
    EXPECT_EQ(Integer(GL_STENCIL_BACK_FUNC), GL_EQUAL);
}

TEST_F(RenderStateGLES20Test, StencilWithoutTwoSidedSupportSetsTheFrontValuesOnly)
{
    CORVA_GL_TEST_READY();
    GetGraphicsCaps().hasTwoSidedStencil = false;
    GfxStencilStateDesc desc = StencilDesc(true, 3, 2);
    // A back function unlike the front one, so a value taken from the wrong face would show in the
    // log.
    desc.stencilFuncBack = 6;
    GLCallRecorder recorder;
    SetStencilStateGLES20(shadow, objects.CreateStencilState(desc), 5);
    // The single-sided calls carry the front values: 514 is GL_EQUAL with reference 5, and 7680
    // and 7681 are GL_KEEP and GL_REPLACE. A separate call for either face would make the log
    // differ.
    EXPECT_EQ(recorder.Log(), (std::vector<std::string>{"glEnable(2960)", "glStencilFunc(514, 5, 255)",
                                                        "glStencilOp(7680, 7680, 7681)", "glStencilMask(255)"}));
}

TEST_F(RenderStateGLES20Test, RasterCullingWindingAndPolygonOffset)
{
    CORVA_GL_TEST_READY();
    // A bias alone, with no slope, is enough to turn polygon offset on; it goes off again when
    // both are zero.
    SetRasterStateGLES20(shadow, objects.CreateRasterState(RasterDesc(0, 1, 0.0f)));
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLfloat units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(units, 1.0f);
    SetRasterStateGLES20(shadow, objects.CreateRasterState(RasterDesc(0, 0, 0.0f)));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

    // The reset makes clockwise front-facing; a counter-clockwise quad is then a back face.
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
    QuadDrawer quad;
    const float red[4] = {1, 0, 0, 1};
    struct Row
    {
        int cull;
        bool backface, userBackface, clockwise;
        GLint frontFace;
        bool drawn;
    };
    // The two flags cancel each other: the front face is GL_CW when they are equal and GL_CCW when
    // they differ. In the fourth row only the user flag is set, so the counter-clockwise quad
    // becomes a front face and survives back-face culling.
    const Row rows[] = {
        {2, false, false, false, GL_CW, false}, {2, false, false, true, GL_CW, true},
        {1, false, false, false, GL_CW, true},  {2, false, true, false, GL_CCW, true},
        {2, true, true, false, GL_CW, false},   {2, true, false, false, GL_CCW, true},
        {0, false, false, false, GL_CW, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "cull " << row.cull << " flags " << row.backface << row.userBackface
                                        << " clockwise " << row.clockwise);
        ClearAll(0, 0, 0, 1);
        SetRasterStateGLES20(shadow, objects.CreateRasterState(RasterDesc(row.cull)));
        SetBackfaceFlagGLES20(shadow, row.backface);
        SetUserBackfaceModeGLES20(shadow, row.userBackface);
        EXPECT_EQ(Integer(GL_FRONT_FACE), row.frontFace);
        quad.Draw(red, 0, -1, -1, 1, 1, row.clockwise);
        EXPECT_EQ(Pixel(4, 4)[0], row.drawn ? 255 : 0);
    }
}

TEST_F(RenderStateGLES20Test, ClearsReachEveryBufferAndLeaveTheDepthObjectCurrent)
{
    CORVA_GL_TEST_READY();
    // A narrowed mask first: the clear must widen it again.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 0, 1, 0, 0, 0, 8)), 0.0f);
    ClearAll(0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 3);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{64, 128, 191, 255}));
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{Byte(0.25), Byte(0.5), Byte(0.75), 255}));
    // The clear changed the colour mask without a blend object, so none counts as current and the
    // next blend state is applied in full.
    EXPECT_EQ(shadow.currentBlend, nullptr);
    // Equal descriptions share an object, so the pointer identifies the state. Its depth writes
    // are on because glClear obeys the depth mask.
    EXPECT_EQ(shadow.currentDepth, objects.CreateDepthState(DepthDesc(true, 0)));
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 0.5f);
    EXPECT_EQ(Integer(GL_STENCIL_CLEAR_VALUE), 3);

    // The cleared depth and stencil show through tests: depth 0.5 passes z -0.5 (window 0.25) under LESS,
    // stencil 3 passes EQUAL 3.
    QuadDrawer quad;
    const float green[4] = {0, 1, 0, 1}, red[4] = {1, 0, 0, 1};
    SetDepthStateGLES20(shadow, objects.CreateDepthState(DepthDesc(false, 2)));
    SetStencilStateGLES20(shadow, objects.CreateStencilState(StencilDesc(true, 3, 0)), 3);
    quad.Draw(green, -0.5f, -1, -1, 0, 1);
    // Depth 0.5 is 0.75 in the window, which fails LESS against the cleared 0.5, so the clear
    // colour stays on the right half.
    quad.Draw(red, 0.5f, 0, -1, 1, 1);
    EXPECT_EQ(Pixel(1, 1), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(6, 1), (std::vector<int>{64, 128, 191, 255})) << "behind the cleared depth";

    // A depth-format target drops the colour bit.
    shadow.colorWritesAllowed = false;
    GLCallRecorder recorder;
    ClearAll(1, 0, 0, 1);
    EXPECT_EQ(recorder.Count("glClearColor"), 0);
    // 1280 is 256 + 1024, the depth and stencil bits; the colour bit, 16384, is missing.
    EXPECT_EQ(recorder.Log().back(), "glClear(1280)");
    EXPECT_EQ(Pixel(1, 1), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(RenderStateGLES20Test, ColorMaskFollowsTheTargetAndThePartialMaskWorkaround)
{
    CORVA_GL_TEST_READY();
    auto mask = [] {
        GLboolean m[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, m);
        return std::vector<int>{m[0], m[1], m[2], m[3]};
    };
    // Mask 7 has each channel bit but 8, so red alone is not written.
    const GfxBlendStateDesc noRed = BlendDesc(5, 10, 5, 10, 0, 0, 7);
    SetBlendStateGLES20(shadow, objects.CreateBlendState(noRed), 0.0f);
    EXPECT_EQ(mask(), (std::vector<int>{0, 1, 1, 1}));

    GetGraphicsCaps().partialColorMaskWorkaround = true;
    shadow.activeColorSamples = 4;
    // The same description gives the same object, which would be skipped as already current. The
    // reset makes the setter run again under the new cap and sample count.
    ResetRenderStateShadows(shadow, objects);
    // With the workaround on, four samples and blending enabled, the partial mask is widened to
    // all channels. The next two steps take away one condition at a time.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(noRed), 0.0f);
    EXPECT_EQ(mask(), (std::vector<int>{1, 1, 1, 1}));
    // Without blending the mask stays partial.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(1, 0, 1, 0, 0, 0, 7)), 0.0f);
    EXPECT_EQ(mask(), (std::vector<int>{0, 1, 1, 1}));
    // On a single-sample target too.
    shadow.activeColorSamples = 1;
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(5, 10, 1, 0, 0, 0, 7)), 0.0f);
    EXPECT_EQ(mask(), (std::vector<int>{0, 1, 1, 1}));

    shadow.colorWritesAllowed = false;
    // The description asks for all four channels, but a target that takes no colour overrides it.
    SetBlendStateGLES20(shadow, objects.CreateBlendState(BlendDesc(5, 10, 5, 10)), 0.0f);
    EXPECT_EQ(mask(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(RenderStateGLES20Test, NearZeroAlphaTestWorkaroundDropsOnlyTinyGreaterReferences)
{
    CORVA_GL_TEST_READY();
    // llvmpipe is neither of the flagged GPUs and has no alpha-test extension: nothing reaches GL.
    EXPECT_FALSE(GetGraphicsCaps().nearZeroAlphaTestWorkaround);
    EXPECT_FALSE(GetGraphicsCaps().hasQCOMAlphaTest);
    const GfxBlendState* greater = objects.CreateBlendState(BlendDesc(1, 0, 1, 0, 0, 0, 15, 5));
    struct Row
    {
        bool workaround;
        float ref;
        int func;
    };
    // With the workaround, references 0 and 0.01 lose the test while 0.02 keeps it; without it,
    // 0.01 keeps it too.
    const Row rows[] = {{false, 0.01f, 5}, {true, 0.01f, 0}, {true, 0.0f, 0}, {true, 0.02f, 5}};
    for (const Row& row : rows)
    {
        GetGraphicsCaps().nearZeroAlphaTestWorkaround = row.workaround;
        // The same object and reference again would be a no-op.
        ResetRenderStateShadows(shadow, objects);
        GLCallRecorder recorder;
        SetBlendStateGLES20(shadow, greater, row.ref);
        EXPECT_EQ(shadow.alphaFunc, row.func) << "ref " << row.ref << " workaround " << row.workaround;
        // The shadow keeps the reference it was given even when the function is dropped.
        EXPECT_EQ(shadow.alphaRef, row.ref);
        EXPECT_EQ(recorder.Count("glEnable"), 0);
    }
}

TEST_F(RenderStateGLES20Test, RepeatedSettersIssueNothingAndTheResetReachesGLAgain)
{
    CORVA_GL_TEST_READY();
    const GfxBlendState* blend = objects.CreateBlendState(BlendDesc(5, 10, 5, 10, 0, 0, 15));
    const GfxDepthState* depth = objects.CreateDepthState(DepthDesc(true, 4));
    const GfxStencilState* stencil = objects.CreateStencilState(StencilDesc(true, 3, 2));
    const GfxRasterState* raster = objects.CreateRasterState(RasterDesc(2, 1, 0.5f));
    auto setAll = [&] {
        SetBlendStateGLES20(shadow, blend, 0.5f);
        SetDepthStateGLES20(shadow, depth);
        SetStencilStateGLES20(shadow, stencil, 2);
        SetRasterStateGLES20(shadow, raster);
        SetScissorRectGLES20(shadow, 1, 2, 3, 4);
        // Ends with the scissor off, so the repeat below can leave out the rectangle: setting one
        // turns the scissor on and would reach GL again.
        DisableScissorGLES20(shadow);
    };
    setAll();
    {
        GLCallRecorder recorder;
        SetBlendStateGLES20(shadow, blend, 0.5f);
        SetDepthStateGLES20(shadow, depth);
        SetStencilStateGLES20(shadow, stencil, 2);
        SetRasterStateGLES20(shadow, raster);
        DisableScissorGLES20(shadow);
        SetUserBackfaceModeGLES20(shadow, false);
        EXPECT_EQ(recorder.Log(), std::vector<std::string>{});
    }
    ResetRenderStateShadows(shadow, objects);
    // -1 is neither on nor off, so the next scissor call reaches GL whichever way it goes.
    EXPECT_EQ(shadow.scissorEnabled, -1);
    // Created after the reset, so the counts cover setAll alone.
    GLCallRecorder recorder;
    setAll();
    for (const char* call : {"glColorMask", "glBlendFuncSeparate", "glBlendEquationSeparate", "glDepthFunc",
                             "glDepthMask", "glStencilFuncSeparate", "glStencilMask", "glCullFace",
                             "glPolygonOffset", "glScissor"})
        EXPECT_GE(recorder.Count(call), 1) << call;
    EXPECT_EQ(recorder.Count("glEnable"), 6) << "blend, depth, stencil, cull, polygon offset, scissor";
    EXPECT_EQ(recorder.Count("glDisable"), 1) << "scissor";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(RenderStateGLES20Test, ScissorAndViewportWaitForAPendingTarget)
{
    CORVA_GL_TEST_READY();
    ResetRenderStateShadows(shadow, objects);
    EXPECT_FALSE(shadow.scissorEnabled == 1);
    QuadDrawer quad;
    const float red[4] = {1, 0, 0, 1};
    ClearAll(0, 0, 0, 1);
    // Position 2, 2 with size 3, 3 covers pixels 2 to 4 each way. Pixel 3 is inside, and 1 and 5
    // lie just beyond its two edges.
    SetScissorRectGLES20(shadow, 2, 2, 3, 3);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    quad.Draw(red);
    EXPECT_EQ(Pixel(3, 3)[0], 255);
    EXPECT_EQ(Pixel(1, 1)[0], 0);
    EXPECT_EQ(Pixel(5, 5)[0], 0);
    DisableScissorGLES20(shadow);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    int applied = 0;
    shadow.renderTargetPending = true;
    shadow.renderTargetOwner = &applied;
    // The lambda captures nothing, so the counter reaches it through the owner pointer.
    shadow.applyPendingRenderTarget = [](void* owner) { ++*static_cast<int*>(owner); };
    GLCallRecorder recorder;
    // While a target is pending, the viewport and scissor are only noted in the shadow and no GL
    // call is made.
    SetViewportGLES20(shadow, 0, 0, 4, 4);
    SetScissorRectGLES20(shadow, 1, 1, 2, 2);
    EXPECT_EQ(recorder.Count("glViewport"), 0);
    EXPECT_EQ(recorder.Count("glScissor"), 0);
    EXPECT_EQ(shadow.viewport[2], 4);
    EXPECT_EQ(shadow.scissor[0], 1);
    // A clear has to land in the new target, so it calls the hook first, and does so exactly once.
    ClearAll(0, 0, 0, 1);
    EXPECT_EQ(applied, 1);
}
