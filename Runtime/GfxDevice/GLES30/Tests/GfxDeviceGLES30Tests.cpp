// The ES 3.0 device on Mesa at 3.0, drawing into a headless back buffer handed over through the shell's
// entry points: fixed-function and user programs whose matrices live in uniform blocks, textures, clears
// of depth-only targets, frames, the pool's steady state and a context loss, all read back in pixels
// and counted in the call log.

#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/CurrentShaderName.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFBuiltinSlotsGLES20.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GLES30/Tests/GLES30CallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// The back buffer's side in pixels. One pixel is 2/16 = 0.125 NDC wide, so NDC 0 falls exactly on
// the edge between pixels 7 and 8, and the tests' expected pixel ranges are worked out from that.
constexpr int kSize = 16;
// GL_UNIFORM_BUFFER in decimal, because the call log is matched as text and writes its arguments
// as decimal numbers.
constexpr int kUniformBuffer = 35345;

// Owns the device and the headless buffer it draws into. Each test starts with the back buffer
// attached, identity matrices and a viewport over all 16 x 16 pixels, so coordinates given to Quad
// are NDC until a test sets another matrix.
class GfxDeviceGLES30Test : public GLCapsTestContext
{
protected:
    void SetUpWithContext() override
    {
        {
            // Lives just for this block: log lines written while the device is made are captured,
            // those of the test body are not.
            CoreTesting::LogCapture quiet;
            device.reset(CreateGfxDeviceGLES30());
        }
        SetGfxDevice(device.get());
        back = std::make_unique<HeadlessBackBuffer>(kSize, kSize);
        AttachBackBuffer();
        Identity();
        device->SetViewport(0, 0, kSize, kSize);
    }
    // Undoes the setup in reverse dependency order: the surfaces go while the device is still the
    // current one, the global pointer is cleared before the device is deleted so that it never
    // dangles, and the buffer and the base fixture follow. The null check covers a test whose
    // setup never got as far as making a device.
    void TearDown() override
    {
        if (device != nullptr)
        {
            DetachBackBuffer();
            SetGfxDevice(nullptr);
            device.reset();
        }
        back.reset();
        GLCapsTestContext::TearDown();
    }
    // Wraps the buffer's two renderbuffers in surfaces, ties them to its framebuffer, then names
    // them as the back buffer. The handles stay in the fixture because tests that switch to
    // another target need them to switch back.
    void AttachBackBuffer()
    {
        backColor = CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0, back->ColorRenderbuffer(), kSize, kSize,
                                                    true, 1, true);
        backDepth = CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle(), 0, back->DepthStencilRenderbuffer(), kSize,
                                                    kSize, true, 1, true);
        SetExternalRenderTargetGLES3(backColor, backDepth, back->Framebuffer());
        SetBackBufferSurfacesGLES3(backColor, backDepth);
    }
    // The handles are not reset here, so they must not be used after this call.
    void DetachBackBuffer()
    {
        DestroyExternalColorSurfaceGLES3(backColor);
        DestroyExternalDepthSurfaceGLES3(backDepth);
    }
    void Identity()
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device->SetWorldMatrix(identity.m_Data);
        device->SetViewMatrix(identity.m_Data);
        device->SetProjectionMatrix(identity);
    }
    // A quad over NDC [x0, x1] x [y0, y1] in one colour, through immediate mode.
    void Quad(float x0, float y0, float x1, float y1, float r, float g, float b)
    {
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateColor(r, g, b, 1.0f);
        device->ImmediateVertex(x0, y0, 0);
        device->ImmediateVertex(x1, y0, 0);
        device->ImmediateVertex(x1, y1, 0);
        device->ImmediateVertex(x0, y1, 0);
        device->ImmediateEnd();
    }
    // Reads the whole buffer back on each call and picks four bytes: Pixel(3, 8) starts at (8 * 16
    // + 3) * 4 = 524. Row 0 is the bottom one, NDC y = -1. Nothing checks the range, so x and y
    // must lie in 0..15.
    std::vector<int> Pixel(int x, int y) const
    {
        const std::vector<uint8_t> pixels = back->ReadPixelsRGBA();
        const size_t at = (static_cast<size_t>(y) * kSize + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    // Clears whatever target is current, which is the back buffer only while no test has set
    // another. Alpha is fixed at 1, hence the 255 in kBlack.
    void ClearBack(float r, float g, float b)
    {
        const float color[4] = {r, g, b, 1.0f};
        device->Clear(kGfxClearAll, color, 1.0f, 0);
    }
    // The caller owns the returned program and must keep output alive while its params are in use.
    // The shader name is set only around the creation, so later programs are not made under it.
    GpuProgram* Program(const std::string& text, CreateGpuProgramOutput& output)
    {
        SetCurrentShaderName("Test/Device");
        GpuProgram* program = device->CreateGpuProgram(text.data(), text.size(), output);
        SetCurrentShaderName("");
        return program;
    }

    // TearDown resets these two explicitly. Left to the destructor they would go in the opposite
    // order, buffer first, and only after the base fixture's teardown.
    std::unique_ptr<GfxDeviceGLES30> device;
    std::unique_ptr<HeadlessBackBuffer> back;
    RenderSurfaceHandle backColor;
    RenderSurfaceHandle backDepth;
};

const std::vector<int> kBlack{0, 0, 0, 255};
} // namespace

TEST_F(GfxDeviceGLES30Test, FixedFunctionQuadsDrawThroughTheTransformBlockUploadedOnlyWhenItChanges)
{
    CORVA_GL_TEST_READY();
    ClearBack(0, 0, 0);
    GLCallRecorder recorder;
    // Both strings stop after the target, so they match a call of any size or offset. The first
    // draw may either make the store with its bytes or fill one already made, which is why the two
    // counts are added up there.
    const std::string storeMade = "glBufferData(" + std::to_string(kUniformBuffer);
    const std::string bytesWritten = "glBufferSubData(" + std::to_string(kUniformBuffer);
    // The left half in NDC is pixels 0..7: pixel 3 is inside the quad and pixel 12 still shows the
    // clear colour.
    Quad(-1, -1, 0, 1, 1, 0, 0);
    EXPECT_GE(recorder.CountStartingWith(storeMade) + recorder.CountStartingWith(bytesWritten), 1) << "the first draw uploads";
    EXPECT_EQ(Pixel(3, 8), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 8), kBlack);

    // Nothing changed: no block bytes go up again.
    recorder.ClearLog();
    // Only the colour differs from the draw before. It does not live in the transform block, so
    // the block's bytes stay the same.
    Quad(-1, -1, 0, 1, 0, 1, 0);
    EXPECT_EQ(recorder.CountStartingWith(storeMade) + recorder.CountStartingWith(bytesWritten), 0);
    EXPECT_EQ(Pixel(3, 8), (std::vector<int>{0, 255, 0, 255}));

    // A new world matrix (moved right by one NDC unit) changes the block: written once into the
    // block's store, which is not made again, and drawn moved.
    recorder.ClearLog();
    Matrix4x4f moved;
    moved.SetIdentity();
    // Row 0, column 3 is the x translation: the quad over [-1, 0] lands on [0, 1], pixels 8..15.
    // Nothing is cleared in between, so pixel 3 must still show the green of the previous draw.
    moved.Get(0, 3) = 1.0f;
    device->SetWorldMatrix(moved.m_Data);
    Quad(-1, -1, 0, 1, 0, 0, 1);
    EXPECT_EQ(recorder.CountStartingWith(bytesWritten), 1);
    EXPECT_EQ(recorder.CountStartingWith(storeMade), 0);
    EXPECT_EQ(Pixel(12, 8), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(3, 8), (std::vector<int>{0, 255, 0, 255}));
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_NE(bound, 0) << "the block's buffer is bound at its binding point";

    // Many draws in one frame, each after its own change, each read where its matrix puts it: the
    // writes into the kept store must not reach draws made before them. Eight columns two pixels
    // wide, drawn left to right, each in its own colour.
    ClearBack(0, 0, 0);
    recorder.ClearLog();
    for (int column = 0; column < 8; ++column)
    {
        Matrix4x4f step;
        step.SetIdentity();
        // A step of 0.25 NDC is two pixels, the width of the quad. Column 3 covers NDC [-0.25, 0],
        // pixels 6 and 7, and is read at pixel 7.
        step.Get(0, 3) = 0.25f * column;
        device->SetWorldMatrix(step.m_Data);
        Quad(-1, -1, -0.75f, 1, column / 7.0f, 1.0f - column / 7.0f, 0.5f);
    }
    // Eight, not seven: column 0 sets the identity again, which differs from the moved matrix left
    // by the previous part.
    EXPECT_EQ(recorder.CountStartingWith(bytesWritten), 8);
    for (int column = 0; column < 8; ++column)
    {
        const std::vector<int> got = Pixel(2 * column + 1, 8);
        // Column 3 expects red 255 * 3 / 7 = 109.3, rounded to 109, and green 255 - 109 = 146. The
        // tolerance of 1 allows for the GPU rounding the other way.
        const int red = static_cast<int>(std::lround(255.0 * column / 7.0));
        EXPECT_NEAR(got[0], red, 1) << "column " << column;
        EXPECT_NEAR(got[1], 255 - red, 1) << "column " << column;
    }
}

TEST_F(GfxDeviceGLES30Test, AUserProgramWithItsMatrixInABlockDrawsWhatThePlainUniformOneDraws)
{
    CORVA_GL_TEST_READY();
    // The two programs share these stage texts and differ only in how the matrix is declared in
    // front of them. That declaration stands outside both #ifdef parts, so each stage sees it.
    const std::string vertex = "#ifdef VERTEX\nin highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nout lowp vec4 v;\n"
                               "void main() { v = _glesColor; gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n";
    const std::string fragment = "#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\nin lowp vec4 v;\n"
                                 "void main() { _glesFragColor = v; }\n#endif\n";
    const std::string blockText = "!!GLES3#version 300 es\nlayout(std140) uniform Transforms\n{\n    highp mat4 glstate_matrix_mvp;\n};\n" +
                                  vertex + fragment;
    const std::string plainText = "!!GLES3#version 300 es\nuniform highp mat4 glstate_matrix_mvp;\n" + vertex + fragment;
    // The world matrix halves x and moves it right by half: NDC [-1, 1] lands on [0, 1], pixels 8..15.
    Matrix4x4f world;
    world.SetIdentity();
    world.Get(0, 0) = 0.5f;
    world.Get(0, 3) = 0.5f;
    std::vector<std::vector<int>> rows[2];
    for (int pass = 0; pass < 2; ++pass)
    {
        // Declared before the program and alive to the end of the pass, since the draw below uses
        // its params.
        CreateGpuProgramOutput output;
        std::unique_ptr<GpuProgram> program(Program(pass == 0 ? blockText : plainText, output));
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->IsSupported());
        // A matrix in a block carries the block's id, zero or above; a plain uniform has a
        // negative one. Without this check both passes could take the same path and the comparison
        // would prove nothing.
        const bool inBlock = output.params->GetBuiltinParams().mat[kObjectMatrixMVP].cbID >= 0;
        EXPECT_EQ(inBlock, pass == 0) << "the block program's matrix is a block member";
        ClearBack(0, 0, 0);
        device->SetWorldMatrix(world.m_Data);
        device->SetShaderProgram(program.get(), output.params, nullptr);
        Quad(-1, -1, 1, 1, 1, 1, 0);
        // The device must let go of the program before it is destroyed below.
        device->SetShaderProgram(nullptr, nullptr, nullptr);
        for (int x = 0; x < kSize; ++x)
            rows[pass].push_back(Pixel(x, 5));
        // release() hands the program over to the device; keeping it in the unique_ptr as well
        // would delete it twice.
        device->DestroySubProgram(program.release());
    }
    // Equal rows alone would also pass if both programs drew nothing, so the pixels on either side
    // of the quad's left edge, 7 and 8, and the last one, 15, are checked too.
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[0][7], kBlack);
    EXPECT_EQ(rows[0][8], (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(rows[0][15], (std::vector<int>{255, 255, 0, 255}));
}

TEST_F(GfxDeviceGLES30Test, SetTextureBinds3DAndLeavesEverythingAloneForDimensionOneOrNoName)
{
    CORVA_GL_TEST_READY();
    const TextureID volume = device->CreateTextureID();
    // An ID has no GL name until one is asked for; the unnamed texture further down relies on
    // that.
    const unsigned name = device->GetOrCreateGLTextureName(volume);
    ASSERT_NE(name, 0u);
    device->SetTexture(kShaderFragment, 2, 2, volume, 3, INFINITY);
    GLint bound = 0, active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), name);
    EXPECT_EQ(device->GetState().textures.Unit(2).dimension, 3);

    GLCallRecorder recorder;
    // Three calls that must not reach GL: an ID without a name, dimension 1 on a named texture,
    // and the binding unit 2 already has.
    const TextureID unnamed = device->CreateTextureID();
    device->SetTexture(kShaderFragment, 5, 5, unnamed, 2, INFINITY);
    device->SetTexture(kShaderFragment, 6, 6, volume, 1, INFINITY);
    device->SetTexture(kShaderFragment, 2, 2, volume, 3, INFINITY);
    EXPECT_TRUE(recorder.Log().empty()) << (recorder.Log().empty() ? "" : recorder.Log()[0]);

    // Parameters reach a 3D texture, which stays bound on unit 0 afterwards; unit 0 shows it already
    // while unit 2 is the active one, so unit 0 must still be made active for the parameters.
    device->SetTexture(kShaderFragment, 0, 0, volume, 3, INFINITY);
    // Moves the active unit away from 0, so that the parameters below cannot land on the right
    // unit by luck.
    device->SetTexture(kShaderFragment, 3, 3, volume, 3, INFINITY);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    ASSERT_EQ(active, GL_TEXTURE3);
    device->SetTextureParams(volume, 3, 0, 1, 1, false, 0);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), name);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    device->DeleteTexture(volume);
    EXPECT_EQ(TextureIdMap::Query(volume), 0);

    // On the emulator one more name is taken right after a deletion; elsewhere nothing more.
    for (bool emulator : {false, true})
    {
        GetGraphicsCaps().isMaliEmulator = emulator;
        const TextureID texture = device->CreateTextureID();
        device->GetOrCreateGLTextureName(texture);
        // Cleared after the texture got its name, so the glGenTextures of that step is not counted
        // against the deletion.
        recorder.ClearLog();
        device->DeleteTexture(texture);
        EXPECT_EQ(recorder.Count("glDeleteTextures"), 1);
        EXPECT_EQ(recorder.Count("glGenTextures"), emulator ? 1 : 0) << emulator;
        if (emulator)
        {
            // rfind with position 0 is a starts-with test, and back() is the last call logged, so
            // nothing may follow the extra name.
            EXPECT_EQ(recorder.Log().back().rfind("glGenTextures", 0), 0u) << "right after the deletion";
        }
    }
}

TEST_F(GfxDeviceGLES30Test, WholeTextureUploadsGiveGLTheSizedFormatsOfES30)
{
    CORVA_GL_TEST_READY();
    // RGBA32 texels: the ES 2.0 uploads name the unsized GL_RGBA (6408), this device's GL_RGBA8 (32856),
    // on GL_TEXTURE_2D (3553) and on each cube face from GL_TEXTURE_CUBE_MAP_POSITIVE_X (34069) on.
    const std::vector<uint8_t> texel{255, 0, 0, 255};
    // One RGBA texel of four bytes for each of the six faces, 24 bytes in all.
    const std::vector<uint8_t> faces(6 * 4, 255);
    const TextureID flat = device->CreateTextureID();
    const TextureID cube = device->CreateTextureID();
    GLCallRecorder recorder;
    device->UploadTexture2D(flat, 2, texel.data(), 1, 1, 4, 1, 0, 0, 0, 0);
    device->UploadTextureCube(cube, faces.data(), 4, 1, 4, 1, 0, 0);
    EXPECT_EQ(recorder.CountStartingWith("glTexImage2D(3553, 0, 32856, 1, 1,"), 1);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(recorder.CountStartingWith("glTexImage2D(" + std::to_string(34069 + face) + ", 0, 32856, 1, 1,"), 1)
            << "face " << face;
    // One flat upload plus six faces: the total rules out further uploads in another format that
    // the prefixes above would miss.
    EXPECT_EQ(recorder.CountStartingWith("glTexImage2D"), 7);
    device->DeleteTexture(flat);
    device->DeleteTexture(cube);
}

TEST_F(GfxDeviceGLES30Test, ADepthOnlyTargetClearsOnlyDepthAndWritesNoColour)
{
    CORVA_GL_TEST_READY();
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(device->CreateTextureID(), 8, 8, 1, 2, 1, 0);
    ASSERT_TRUE(depth.IsValid());
    // A default handle, passed with a count of 0: the target has no colour surface at all.
    RenderSurfaceHandle noColor;
    device->SetRenderTargets(0, &noColor, depth, 0, 0);
    GLCallRecorder recorder;
    const float color[4] = {1, 1, 1, 1};
    // Colour is asked for on purpose. The device has to drop that bit itself and not even set a
    // clear colour.
    device->Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
    EXPECT_EQ(recorder.Count("glClear"), 1);
    EXPECT_EQ(recorder.CountStartingWith("glClear(256)"), 1) << "GL_DEPTH_BUFFER_BIT alone";
    EXPECT_EQ(recorder.Count("glClearColor"), 0);

    GfxBlendStateDesc desc{};
    // All four channel bits are set, so any colour write found switched off comes from the target
    // and not from the description.
    desc.writeMask = 15;
    desc.srcBlend = desc.srcBlendAlpha = kBlendOne;
    desc.dstBlend = desc.dstBlendAlpha = kBlendZero;
    device->SetBlendState(device->CreateBlendState(desc), 0.0f);
    // Starts as all true, so a query that wrote nothing would fail the check below. OR-ing the
    // channels gives false only if every one is off; the AND further down gives true only if every
    // one is on.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0] | mask[1] | mask[2] | mask[3], GL_FALSE) << "no colour attachment: colour writes off";

    // Back on the back buffer the same blend state writes colour again.
    device->SetRenderTargets(1, &backColor, backDepth, 0, 0);
    // Set again after the switch, because the colour mask is checked as the result of setting a
    // blend state while a given target is current.
    device->SetBlendState(device->CreateBlendState(desc), 0.0f);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0] & mask[1] & mask[2] & mask[3], GL_TRUE);
    device->DestroyRenderSurface(depth);
}

TEST_F(GfxDeviceGLES30Test, EndFrameInvalidatesTheBackBuffersDepthOnlyAndAdvancesThePool)
{
    CORVA_GL_TEST_READY();
    GLCallRecorder recorder;
    // Not read itself, but it must live as long as the test: glInvalidateFramebuffer is an ES 3.0
    // call and is counted through the first recorder's log.
    GLES30CallRecorder recorder3;
    device->BeginFrame();
    // 17664 = 16384 + 1024 + 256, the colour, stencil and depth bits.
    EXPECT_EQ(recorder.CountStartingWith("glClear(17664)"), 1) << "colour, depth and stencil at the frame start";
    EXPECT_EQ(recorder.CountStartingWith("glViewport(0, 0, 4096, 4096)"), 1);
    EXPECT_EQ(recorder.CountStartingWith("glViewport(0, 0, 16, 16)"), 1) << "the stored viewport comes back";
    recorder.ClearLog();
    const uint32_t poolFrame = GetDataBufferPoolGLES30().GetFrame();
    device->EndFrame();
    EXPECT_EQ(recorder.Count("glInvalidateFramebuffer"), 1);
    EXPECT_EQ(GetDataBufferPoolGLES30().GetFrame(), poolFrame + 1);
    EXPECT_FALSE(device->IsInsideFrame());

    // A scissor in use is off for the frame's clear and on again afterwards, with its rectangle kept.
    device->SetScissorRect(2, 2, 4, 4);
    recorder.ClearLog();
    device->BeginFrame();
    // 3089 is GL_SCISSOR_TEST. glClear obeys the scissor, so left on it would confine the frame's
    // clear to the 4 x 4 rectangle at (2, 2).
    EXPECT_EQ(recorder.CountStartingWith("glDisable(3089)"), 1);
    EXPECT_EQ(recorder.CountStartingWith("glEnable(3089)"), 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(device->IsScissorEnabled());
    device->DisableScissor();
    device->EndFrame();

    RenderSurfaceHandle color = device->CreateRenderColorSurface(device->CreateTextureID(), 8, 8, 1, 1, 2, 0, 0);
    device->BeginFrame();
    device->SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, 0);
    // Cleared after the target switch, so that only what EndFrame does is counted.
    recorder.ClearLog();
    device->EndFrame();
    EXPECT_EQ(recorder.Count("glInvalidateFramebuffer"), 0) << "a render texture is current";
    // The back buffer becomes current again before the surface is destroyed, so the device is not
    // left with a dead target.
    device->SetRenderTargets(1, &backColor, backDepth, 0, 0);
    device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceGLES30Test, SixHundredSteadyFramesMakeAndDeleteNoBuffers)
{
    CORVA_GL_TEST_READY();
    // Returns nothing, as ASSERT_TRUE requires inside it. A failed assertion therefore leaves only
    // this frame, and the loops below go on.
    const auto frame = [this](int i) {
        device->BeginFrame();
        // 8 vertices: a pooled immediate buffer every frame.
        Quad(-1, -1, 0, 0, 1, 0, 0);
        Quad(-1, -1, 0, 0, 1, 0, 0);
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateColor(0, 1, 0, 1);
        // Two quads side by side in one batch, x [0, 0.5] and [0.5, 1], cover pixels 8..15 both
        // ways in green.
        for (float x : {0.0f, 0.5f})
        {
            device->ImmediateVertex(x, 0, 0);
            device->ImmediateVertex(x + 0.5f, 0, 0);
            device->ImmediateVertex(x + 0.5f, 1, 0);
            device->ImmediateVertex(x, 1, 0);
        }
        device->ImmediateEnd();
        // A dynamic chunk of 100 position vertices (1,200 bytes: a mapped pool buffer).
        DynamicVBO& chunks = device->GetDynamicVBO();
        void* vertices = nullptr;
        uint16_t* indices = nullptr;
        // The returned memory may be written only until ReleaseChunk. With an index count of 0,
        // just the vertex pointer is used.
        ASSERT_TRUE(chunks.GetChunk(1u << kShaderChannelVertex, 100, 0, kDrawTriangleStrip, &vertices, &indices));
        float* positions = static_cast<float*>(vertices);
        for (int v = 0; v < 100; ++v)
        {
            // The vertices repeat every four: (-1, 0), (0, 0), (-1, 0.5), (0, 0.5). The strip
            // stays left of x = 0 and so never touches pixel (12, 12), read at the end.
            positions[v * 3 + 0] = -1.0f + (v % 2);
            positions[v * 3 + 1] = 0.5f * (v / 2 % 2);
            positions[v * 3 + 2] = static_cast<float>(i % 2) * 0.0f;
        }
        chunks.ReleaseChunk(100, 0);
        ShaderChannelBindings bindings;
        bindings.Bind(kShaderChannelVertex, 0);
        chunks.DrawChunk(bindings);
        device->EndFrame();
    };
    // Warm-up: the pool may make buffers here until it holds enough for its steady state. The
    // recorder is made afterwards, so these are not counted.
    for (int i = 0; i < 30; ++i)
        frame(i);
    GLCallRecorder recorder;
    for (int i = 0; i < 600; ++i)
        frame(i);
    EXPECT_EQ(recorder.Count("glGenBuffers"), 0);
    EXPECT_EQ(recorder.Count("glDeleteBuffers"), 0);
    // Shows that the reused buffers still draw the right thing, which the two zero counts cannot
    // tell.
    EXPECT_EQ(Pixel(12, 12), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(GfxDeviceGLES30Test, AfterAContextLossNothingOfTheLostContextIsDeletedAndTheScenesDrawAgain)
{
    CORVA_GL_TEST_READY();
    // Clears first, so its result depends on nothing drawn earlier and can be compared before and
    // after the loss. Red fills the buffer, then green covers the lower left quarter, pixels 0..7
    // both ways.
    const auto scene = [this] {
        ClearBack(0, 0, 0);
        Quad(-1, -1, 1, 1, 1, 0, 0);
        Quad(-1, -1, 0, 0, 0, 1, 0);
        return std::vector<std::vector<int>>{Pixel(3, 3), Pixel(12, 12)};
    };
    const std::vector<std::vector<int>> before = scene();
    ASSERT_EQ(before, (std::vector<std::vector<int>>{{0, 255, 0, 255}, {255, 0, 0, 255}}));
    // A cached framebuffer, a texture and pooled buffers exist when the context goes.
    RenderSurfaceHandle target = device->CreateRenderColorSurface(device->CreateTextureID(), 8, 8, 1, 1, 2, 0, 0);
    // Drawing to the target is not needed: setting it and switching back leaves its framebuffer
    // behind without it being current.
    device->SetRenderTargets(1, &target, RenderSurfaceHandle(), 0, 0);
    device->SetRenderTargets(1, &backColor, backDepth, 0, 0);
    device->ImmediateBegin(kPrimitivePoints);
    for (int i = 0; i < 8; ++i)
        device->ImmediateVertex(0, 0, 0);
    device->ImmediateEnd();

    // The same context stands in for the new one: what matters is that no old name is deleted.
    GLCallRecorder recorder;
    // Must forget the GL names without deleting them. In a new context the same numbers may
    // already belong to new objects, and deleting an old name would destroy one of those.
    device->ResetDynamicResources();
    for (const char* call : {"glDeleteBuffers", "glDeleteFramebuffers", "glDeleteRenderbuffers", "glDeleteTextures",
                             "glDeleteProgram", "glDeleteShader", "glDeleteVertexArrays"})
        EXPECT_EQ(recorder.Count(call), 0) << call;
    // The back buffer is handed over again before anything is drawn, as the reset may have dropped
    // it.
    SetBackBufferSurfacesGLES3(backColor, backDepth);
    EXPECT_EQ(scene(), before);
    EXPECT_GE(recorder.Count("glCreateProgram"), 1) << "the generated program was made again";
    EXPECT_GE(recorder.Count("glGenBuffers"), 1) << "the quad index and uniform buffers were made again";
    // Comes after the counts, since destroying the surface may itself delete GL objects.
    device->DestroyRenderSurface(target);
}
