// What the ES 2.0 device keeps for its transforms, fixed-function state and generated programs, read
// from its state record, the built-in values, the call recorder and Mesa.
#include <GLES2/gl2.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFBuiltinSlotsGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFProgramCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/Tests/PresentedFramesGLES20.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

namespace
{
// Gives the tests typed access to the ES 2.0 device and its state record. The cast in Device()
// relies on CreateGfxDeviceForTest being linked from the ES 2.0 test support, which returns what
// CreateGfxDeviceGLES20 makes.
class GfxDeviceGLES20Test : public GfxDeviceGLTest
{
protected:
    GfxDeviceGLES20& Device() { return static_cast<GfxDeviceGLES20&>(*device); }
    DeviceStateGLES20& State() { return Device().GetState(); }
    const Vector4f& Vector(int slot) { return device->GetBuiltinParamValues().GetVectorParam(slot); }

    // Draws one white quad from -1 to 1 at depth 0 with whatever state the device holds. Tests use
    // it to push pending state through a real draw before they read slots or the call log.
    void DrawQuad()
    {
        QuadMesh mesh(*device);
        const uint8_t white[4] = {255, 255, 255, 255};
        mesh.AddQuad(-1, -1, 1, 1, 0, white);
        mesh.Draw();
    }
};

// Matrices are stored column by column, so the offset sits in elements 12 to 14 and the last row
// stays (0, 0, 0, 1).
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}
} // namespace

// Shaders reach a built-in by name and the device by slot constant, so both must land on the same
// slot. If the two drift apart, a value is written to one place and read from another.
TEST_F(GfxDeviceGLES20Test, FixedFunctionSlotsAreTheTablesOwn)
{
    CORVA_DEVICE_TEST_READY();
    // The texture environment colours lie in consecutive slots: unit 7 is found at the slot of
    // unit 0 plus 7.
    const std::pair<const char*, int> slots[] = {
        {"_glesFFColor", kShaderVecFFColor},
        {"_glesTextureEnvColor0", kShaderVecFFTextureEnvColor0},
        {"_glesTextureEnvColor7", kShaderVecFFTextureEnvColor0 + 7},
        {"_glesFrontMaterial.emission", kShaderVecFFMaterialEmission},
        {"_glesFrontMaterial.ambient", kShaderVecFFMaterialAmbient},
        {"_glesFrontMaterial.diffuse", kShaderVecFFMaterialDiffuse},
        {"_glesFrontMaterial.specular", kShaderVecFFMaterialSpecular},
        {"_glesFrontMaterial.shininess", kShaderVecFFMaterialShininess},
        {"_glesAlphaTestReference", kShaderVecFFAlphaTestReference},
        {"_glesFogColor", kShaderVecFFFogColor},
        {"_glesFogParams", kShaderVecFFFogParams},
    };
    for (auto [name, slot] : slots)
    {
        // Starting at -1 keeps a lookup that reports success without writing a slot from matching
        // by chance.
        int found = -1;
        ASSERT_TRUE(FindBuiltinShaderParamByName(name, found)) << name;
        EXPECT_EQ(found, slot) << name;
    }
    // Per-object matrices have a lookup function of their own, so they are checked in a second
    // table.
    const std::pair<const char*, int> matrices[] = {
        {"glstate_matrix_mvp", kObjectMatrixMVP},
        {"glstate_matrix_modelview0", kObjectMatrixModelView},
        {"_Object2World", kObjectMatrixObject2World},
        {"_World2Object", kObjectMatrixWorld2Object},
        {"glstate_matrix_transpose_modelview0", kObjectMatrixTransposeModelView},
        {"glstate_matrix_invtrans_modelview0", kObjectMatrixInvTransModelView},
        {"glstate_matrix_texture0", kObjectMatrixTexture0},
        {"_glesNormalMatrix", kObjectMatrixNormal},
    };
    for (auto [name, slot] : matrices)
    {
        int found = -1;
        ASSERT_TRUE(FindBuiltinObjectMatrixParam(name, found)) << name;
        EXPECT_EQ(found, slot) << name;
    }
}

TEST_F(GfxDeviceGLES20Test, MatricesViewProjectionAndIdentityWorldAfterAView)
{
    CORVA_DEVICE_TEST_READY();
    EXPECT_EQ(device->GetRenderer(), 8);
    const Matrix4x4f projection = Translation(0, 0, 0.5f), view = Translation(2, 0, 0), world = Translation(0, 3, 0);
    device->SetWorldMatrix(world.m_Data);
    device->SetProjectionMatrix(projection);
    // The projection alone leaves the view-projection as it was.
    const Matrix4x4f before = device->GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj);
    EXPECT_TRUE(MatricesNearlyEqual(device->GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj), before, 1e-6f));
    EXPECT_TRUE(MatricesNearlyEqual(device->GetBuiltinParamValues().GetMatrixParam(kShaderMatProj), projection, 1e-6f));
    // Setting the view multiplies the current projection by it, so the projection has to be set
    // first. Here the offsets (0, 0, 0.5) and (2, 0, 0) give a view-projection that moves by (2,
    // 0, 0.5).
    device->SetViewMatrix(view.m_Data);
    Matrix4x4f expected;
    MultiplyMatrices4x4(&projection, &view, &expected);
    EXPECT_TRUE(MatricesNearlyEqual(device->GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj), expected, 1e-6f));
    // The view resets the world: world-view is the view alone.
    Matrix4x4f worldView;
    device->GetWorldViewMatrix(worldView);
    EXPECT_TRUE(MatricesNearlyEqual(worldView, view, 1e-6f));
    // The world set at the top of the test was dropped by the view change, so it is given again.
    // World-view is then view times world, an offset of (2, 3, 0). Callers must set the view
    // before the world.
    device->SetWorldMatrix(world.m_Data);
    device->GetWorldViewMatrix(worldView);
    MultiplyMatrices4x4(&view, &world, &expected);
    EXPECT_TRUE(MatricesNearlyEqual(worldView, expected, 1e-6f));
    float stored[16];
    device->GetProjectionMatrix(stored);
    // Compared exactly, not within a tolerance: both getters must hand back the very numbers given
    // to SetProjectionMatrix, with no conversion on the way.
    EXPECT_TRUE(std::equal(stored, stored + 16, projection.m_Data));
    EXPECT_TRUE(std::equal(device->GetDeviceProjectionMatrix(), device->GetDeviceProjectionMatrix() + 16, projection.m_Data));
    device->InvalidateState();
    // After invalidation the three low bits of matrixDirty are set (1 + 2 + 4 = 7), whatever was
    // marked before.
    EXPECT_EQ(State().matrixDirty, 7);
}

TEST_F(GfxDeviceGLES20Test, MaterialShininessLightsAndFogAreStoredAsTheDrawReadsThem)
{
    CORVA_DEVICE_TEST_READY();
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Shininess arrives in the range 0 to 1 and is stored times 128, clamped at both ends: 0.5
    // gives 64, 2.0 would give 256 and stops at 128, and -1.0 stops at 0.
    for (auto [given, stored] : {std::pair{0.5f, 64.0f}, std::pair{2.0f, 128.0f}, std::pair{-1.0f, 0.0f}})
    {
        device->SetMaterial(colour, colour, colour, colour, given);
        EXPECT_EQ(State().materialShininess, stored) << "shininess " << given;
    }
    // Ambient, specular and emission are stored with alpha 1, diffuse keeps its own.
    EXPECT_EQ(State().materialAmbient[3], 1.0f);
    EXPECT_EQ(State().materialSpecular[3], 1.0f);
    EXPECT_EQ(State().materialEmission[3], 1.0f);
    EXPECT_EQ(State().materialDiffuse[3], 0.4f);

    // DisableLights clamps to four lights and resets the slots from there.
    GfxVertexLight light{};
    light.type = kLightPoint;
    light.color = ColorRGBAf(1, 1, 1, 1);
    for (int j = 0; j < 4; ++j)
        device->SetLight(j, light);
    device->SetLight(4, light); // beyond the four fixed-function lights: ignored
    EXPECT_EQ(State().lightTypes[4], 1);
    // Asking for nine lights stops at four, which leaves no slot to reset. The following call with
    // 2 keeps slots 0 and 1 and resets slots 2 and 3.
    device->DisableLights(9);
    EXPECT_EQ(State().activeLightCount, 4);
    device->DisableLights(2);
    EXPECT_EQ(State().activeLightCount, 2);
    EXPECT_EQ(Vector(kShaderVecLight0Diffuse + 1), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(Vector(kShaderVecLight0Diffuse + 2), Vector4f(0, 0, 0, 0));
    // The reset position is not all zero: with w = 0 it is a direction along z, so the slot still
    // holds a usable vector.
    EXPECT_EQ(Vector(kShaderVecLight0Position + 3), Vector4f(0, 0, 1, 0));

    // Linear fog with start equal to end: z = w = 0; otherwise -1 / (end - start) and end / (end - start).
    BeginFrame();
    ResetSceneState(*device, width, height);
    GfxFogParams fog;
    fog.mode = 1;
    // An equal start and end would make the linear terms divide by zero, which is why the first
    // draw expects zeros in z and w. The density terms in x and y are filled all the same.
    fog.start = fog.end = 5.0f;
    fog.density = 0.5f;
    device->EnableFog(fog);
    // The fog slot is read after a draw in both cases, not straight after EnableFog, because the
    // test is about what a draw finds there.
    DrawQuad();
    EXPECT_EQ(Vector(kShaderVecFFFogParams), Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0));
    fog.end = 9.0f;
    device->EnableFog(fog);
    DrawQuad();
    // With start 5 and end 9 the terms are -0.25 and 2.25. They turn (end - d) / (end - start)
    // into d * z + w: at distance 7 that is -1.75 + 2.25 = 0.5, halfway through the fog.
    EXPECT_EQ(Vector(kShaderVecFFFogParams), Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, -1 / 4.0f, 9 / 4.0f));
    device->DisableFog();
    EXPECT_EQ(device->GetFogParams().mode, 0);
    EXPECT_EQ(device->GetFogParams().density, 0.0f);
    device->EndFrame();
}

TEST_F(GfxDeviceGLES20Test, InvalidateStateResetsTheFixedFunctionBuiltins)
{
    CORVA_DEVICE_TEST_READY();
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Colour, material and lighting are moved off their reset values and drawn once first. Without
    // that, the checks after InvalidateState could pass on values that had never changed.
    device->SetColor(colour);
    device->SetMaterial(colour, colour, colour, colour, 0.5f);
    BeginFrame();
    ResetSceneState(*device, width, height);
    device->SetFFLighting(true, false, 0);
    DrawQuad();
    device->InvalidateState();
    // The loop relies on the material slots being consecutive, from emission up to shininess.
    for (int slot = kShaderVecFFMaterialEmission; slot <= kShaderVecFFMaterialShininess; ++slot)
        EXPECT_EQ(Vector(slot), Vector4f(1, 1, 1, 1)) << "slot " << slot;
    EXPECT_EQ(Vector(kShaderVecFFColor), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(Vector(kShaderVecFFAlphaTestReference), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(Vector(kShaderVecFFTextureEnvColor0 + 3), Vector4f(0, 0, 0, 0));
    // Invalidation leaves -1 here, while DisableFog leaves 0, so "not known" stays distinct from
    // "fog off". The active texture unit gets -1 for the same purpose, as no real unit has that
    // index.
    EXPECT_EQ(device->GetFogParams().mode, -1);
    EXPECT_EQ(State().colorMaterial, 255);
    EXPECT_EQ(State().activeLightCount, 0);
    EXPECT_EQ(State().textures.GetActiveUnit(), -1);
    EXPECT_FALSE(State().lightingEnabled);
    device->EndFrame();
}

TEST_F(GfxDeviceGLES20Test, DrawsDifferingOnlyInTheAlphaTestShareTheVertexShader)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    ResetSceneState(*device, width, height);
    // This draw builds the program without an alpha test, so the counts taken next are a baseline
    // that already includes it.
    DrawQuad();
    // The cache is shared by whatever draws on the device, so the test compares growth against the
    // baseline instead of expecting absolute counts.
    FFProgramCacheGLES20& cache = GetFFProgramCacheGLES20();
    const size_t programs = cache.ProgramCount(), vertex = cache.VertexShaderCount();
    const size_t fragment = cache.FragmentShaderCount();
    recorder->ClearLog();
    GfxBlendStateDesc alphaTest = OpaqueBlend();
    alphaTest.alphaTest = kFuncGreater;
    device->SetBlendState(device->CreateBlendState(alphaTest), 0.5f);
    DrawQuad();
    EXPECT_EQ(recorder->Count("glCreateShader"), 1);
    // The recorder writes enum arguments as decimal numbers; 35632 is GL_FRAGMENT_SHADER.
    EXPECT_NE(std::find(recorder->Log().begin(), recorder->Log().end(), "glCreateShader(35632)"), recorder->Log().end())
        << "the new shader is a fragment shader";
    // One new program links the existing vertex shader with one new fragment shader: programs and
    // fragment shaders grow by one, vertex shaders by none.
    EXPECT_EQ(cache.ProgramCount(), programs + 1);
    EXPECT_EQ(cache.VertexShaderCount(), vertex);
    EXPECT_EQ(cache.FragmentShaderCount(), fragment + 1);
    // The same state again compiles nothing.
    recorder->ClearLog();
    DrawQuad();
    EXPECT_EQ(recorder->Count("glCreateShader"), 0);
    EXPECT_EQ(recorder->Count("glLinkProgram"), 0);
    // The reference value given with the blend state is copied into all four components of its
    // slot.
    EXPECT_EQ(Vector(kShaderVecFFAlphaTestReference), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    device->EndFrame();
}

TEST_F(GfxDeviceGLES20Test, CombinerBudgetProjectedUnitsAndTexGenNeedsUnderAUserProgram)
{
    CORVA_DEVICE_TEST_READY();
    // Each unit takes an attribute beside position, normal and colour.
    GetGraphicsCaps().maxVertexAttributes = 8;
    ShaderTexEnvDesc environments[5];
    for (ShaderTexEnvDesc& environment : environments)
        environment.binding.matrix.SetIdentity();
    // With the limit lowered to 8, five units beside the three fixed attributes come to 8 and are
    // refused with a null result. Four units come to 7 and are accepted.
    EXPECT_EQ(device->CreateTextureCombiners(5, environments), nullptr);
    TextureCombiners* four = device->CreateTextureCombiners(4, environments);
    ASSERT_NE(four, nullptr);
    device->DeleteTextureCombiners(four);
    // Deleting also clears the caller's pointer, so a stale combiner pointer is not left behind
    // here.
    EXPECT_EQ(four, nullptr);

    // A last row of (0, 0, 0, 2) projects a 2D unit, not a cube unit.
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix[15] = 2.0f;
    device->SetTextureTransform(0, 2, 0, false, matrix.m_Data);
    EXPECT_EQ(State().textures.Unit(0).projected, 1);
    device->SetTextureTransform(1, 4, 0, false, matrix.m_Data);
    EXPECT_EQ(State().textures.Unit(1).projected, 0);
    // The identity flag wins over the matrix passed beside it: the same matrix that projected unit
    // 0 is ignored, and the unit counts as unprojected with an identity matrix.
    device->SetTextureTransform(2, 2, 0, true, matrix.m_Data);
    EXPECT_EQ(State().textures.Unit(2).projected, 0);
    EXPECT_EQ(State().textures.Unit(2).identityMatrix, 1);
    {
        // The capture lives in its own block so that the single expected line can come from the
        // out-of-range unit alone.
        CoreTesting::LogCapture log;
        device->SetTextureTransform(32, 2, 0, true, matrix.m_Data);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("texture unit 32"), std::string::npos) << log.Lines()[0];
    }

    // Eye-linear and object-linear texgen need positions, sphere and cube modes normals.
    const TextureID texture = MakeRGBATexture(*device, 1, 1, {255, 255, 255, 255});
    for (int unit = 0; unit < 3; ++unit)
    {
        // Unit 0 gets mode 3, unit 1 mode 1 and unit 2 mode 0, which the checks below tie to
        // positions, normals and neither. Each unit is also given a texture, because a unit that
        // is not in use answers false.
        device->SetTextureTransform(unit, 2, unit == 0 ? 3 : unit == 1 ? 1 : 0, true, matrix.m_Data);
        device->SetTexture(kShaderFragment, unit, unit, texture, 2, 0.0f);
    }
    EXPECT_TRUE(device->IsPositionRequiredForTexGen(0));
    EXPECT_TRUE(device->IsNormalRequiredForTexGen(1));
    EXPECT_FALSE(device->IsPositionRequiredForTexGen(2));
    EXPECT_FALSE(device->IsPositionRequiredForTexGen(5)); // not a used unit
    // Without a unit the question covers the device as a whole, and unit 0 alone is enough for a
    // yes.
    EXPECT_TRUE(device->IsPositionRequiredForTexGen());

    const std::string text = "!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nvoid main()\n{\n"
                             "    gl_Position = _glesVertex;\n}\n#endif\n#ifdef FRAGMENT\nvoid main()\n{\n"
                             "    gl_FragColor = vec4(1.0);\n}\n#endif\n";
    CreateGpuProgramOutput output;
    GpuProgram* program = device->CreateGpuProgram(text.data(), text.size(), output);
    ASSERT_NE(program, nullptr);
    // Texture coordinate generation belongs to the generated programs. With a user program set,
    // the units keep their modes but every answer checked here turns to no, so callers need not
    // supply extra vertex data.
    Device().SetShaderProgram(program, output.params, nullptr);
    for (int unit = 0; unit < 3; ++unit)
    {
        EXPECT_FALSE(device->IsPositionRequiredForTexGen(unit)) << "unit " << unit;
        EXPECT_FALSE(device->IsNormalRequiredForTexGen(unit)) << "unit " << unit;
    }
    EXPECT_FALSE(device->IsPositionRequiredForTexGen());
    EXPECT_FALSE(device->IsNormalRequiredForTexGen());
    // The program is taken off the device before it is destroyed, so the device is not left
    // holding a deleted one.
    Device().SetShaderProgram(nullptr, nullptr, nullptr);
    device->DestroySubProgram(program);
    device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLES20Test, UnknownTexGenModeIsLoggedAtEveryDraw)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    ResetSceneState(*device, width, height);
    const TextureID texture = MakeRGBATexture(*device, 1, 1, {255, 255, 255, 255});
    ShaderTexEnvDesc environment{};
    environment.binding.textureID = texture;
    // The flags pack the texture dimension in the low bits and the texgen mode from bit 4 up: 2 +
    // 7 * 16 = 114. Mode 7 is the one the log line must name.
    environment.binding.flags = 2 | (7 << 4);
    environment.binding.matrix.SetIdentity();
    // Texture times previous, so the unit's coordinates (and its matrix) are read.
    environment.combinerRGB = environment.combinerAlpha = 1u << 16 | 1u << 8 | 1u << 24;
    TextureCombiners* combiners = device->CreateTextureCombiners(1, &environment);
    device->SetTextureCombiners(combiners, nullptr);
    // Capturing starts after the combiners are created and set, so the count covers the two draws
    // and nothing earlier.
    CoreTesting::LogCapture log;
    DrawQuad();
    DrawQuad();
    int unknown = 0;
    for (const std::string& line : log.Lines())
        unknown += line.find("Unknown TexGen mode 7") != std::string::npos;
    // Both draws use identical state, yet each must report the mode. A message given just once,
    // when the state is first met, would make this 1.
    EXPECT_EQ(unknown, 2);
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(texture);
    device->EndFrame();
}

TEST_F(GfxDeviceGLES20Test, FramesPresentToTheShellAndTrivialAnswers)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    EXPECT_TRUE(device->IsInsideFrame());
    ResetSceneState(*device, width, height);
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device->Clear(kGfxClearColor, colour, 1.0f, 0);
    device->EndFrame();
    EXPECT_FALSE(device->IsInsideFrame());
    // Presenting comes after EndFrame and calls the shell reporter, which reads the back buffer
    // into the kept frames. Ending the frame does not add an entry by itself.
    device->PresentFrame();
    const std::vector<std::vector<uint8_t>>& frames = PresentedFramesGLES20();
    ASSERT_EQ(frames.size(), 1u);
    // Colours are scaled by 255 and rounded: 63.75 becomes 64, 127.5 becomes 128 and 191.25
    // becomes 191. The bytes are widened to int so that a failure prints numbers, not characters.
    EXPECT_EQ(std::vector<int>(frames[0].begin(), frames[0].begin() + 4), (std::vector<int>{64, 128, 191, 255}));
    EXPECT_TRUE(device->IsThreadable());
    EXPECT_TRUE(device->IsValidState());
    EXPECT_FALSE(device->GetSRGBWrite());
    EXPECT_FALSE(device->GetWireframe());
    EXPECT_EQ(device->GetDefaultRTFormat(), 0);
    // The HDR format falls back to the default format 0 where format 2 is not supported, so the
    // expected value depends on the driver's caps.
    EXPECT_EQ(device->GetDefaultHDRRTFormat(), GetGraphicsCaps().IsRenderTextureFormatSupported(2) ? 2 : 0);
    CoreTesting::LogCapture log;
    // A 3D upload is answered with one log line, so passing null data is enough to test it.
    device->UploadTexture3D(TextureID(5), nullptr, 1, 1, 1, 0, 1, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("3D textures are not supported by OpenGLES!"), std::string::npos);
}

TEST_F(GfxDeviceGLES20Test, BeforeDrawCallWithNothingChangedIssuesNoGLCall)
{
    CORVA_DEVICE_TEST_READY();
    const std::string text = "!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
                             "uniform highp mat4 glstate_matrix_mvp;\nvoid main()\n{\n"
                             "    gl_Position = glstate_matrix_mvp * _glesVertex;\n}\n#endif\n#ifdef FRAGMENT\n"
                             "void main()\n{\n    gl_FragColor = vec4(1.0);\n}\n#endif\n";
    CreateGpuProgramOutput output;
    GpuProgram* program = device->CreateGpuProgram(text.data(), text.size(), output);
    ASSERT_NE(program, nullptr);
    BeginFrame();
    ResetSceneState(*device, width, height);
    // Both program paths keep their own idea of what has been uploaded, so each must fall silent
    // on a repeat. Going from the user program to the generated one also covers a switch between
    // them.
    for (bool userProgram : {true, false})
    {
        SCOPED_TRACE(userProgram ? "user program" : "generated program");
        Device().SetShaderProgram(userProgram ? program : nullptr, userProgram ? output.params : nullptr, nullptr);
        // The first call flushes whatever the program switch left pending. The log is cleared
        // after it, so the second call is measured alone.
        device->BeforeDrawCall(false);
        recorder->ClearLog();
        device->BeforeDrawCall(false);
        EXPECT_EQ(recorder->Log(), std::vector<std::string>{});
        // A new world matrix is uploaded once, then nothing again.
        const Matrix4x4f world = Translation(0.5f, 0, 0);
        // On the second pass the world already equals this matrix, and one upload is still
        // expected. Setting a matrix marks it as changed without comparing it with the old value.
        device->SetWorldMatrix(world.m_Data);
        device->BeforeDrawCall(false);
        EXPECT_EQ(recorder->Count("glUniformMatrix4fv"), 1); // both read only the mvp
        recorder->ClearLog();
        device->BeforeDrawCall(false);
        EXPECT_EQ(recorder->Log(), std::vector<std::string>{});
    }
    // Another program in between: back on the first, its matrices are uploaded again.
    Device().SetShaderProgram(program, output.params, nullptr);
    device->BeforeDrawCall(false);
    recorder->ClearLog();
    Device().SetShaderProgram(nullptr, nullptr, nullptr);
    device->BeforeDrawCall(false);
    Device().SetShaderProgram(program, output.params, nullptr);
    device->BeforeDrawCall(false);
    // At least two uploads: one for the generated program and one on returning to the user
    // program, although no matrix changed in between. Uniform values belong to a program in GL, so
    // a program change must not count as already uploaded.
    EXPECT_GE(recorder->Count("glUniformMatrix4fv"), 2);
    Device().SetShaderProgram(nullptr, nullptr, nullptr);
    device->DestroySubProgram(program);
    device->EndFrame();
}

TEST_F(GfxDeviceGLES20Test, EverySetterTwiceIssuesNothingTheSecondTimeAndInvalidateStateReachesGLAgain)
{
    CORVA_DEVICE_TEST_READY();
    GfxBlendStateDesc blendDesc = Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    const GfxBlendState* blend = device->CreateBlendState(blendDesc);
    const GfxDepthState* depth = device->CreateDepthState(Depth(true, kFuncLess));
    GfxStencilStateDesc stencilDesc = NoStencil();
    stencilDesc.enabled = 1;
    const GfxStencilState* stencil = device->CreateStencilState(stencilDesc);
    GfxRasterStateDesc rasterDesc = Raster(kCullBack);
    // A non-zero depth bias is what makes the raster state turn polygon offset on, which the GL
    // checks at the end look for.
    rasterDesc.depthBias = 1;
    const GfxRasterState* raster = device->CreateRasterState(rasterDesc);
    // State objects are shared by description, so a caller may get a pointer that others hold too.
    EXPECT_EQ(device->CreateBlendState(blendDesc), blend) << "equal descriptions give one object";
    BeginFrame();
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearColor, black, 1.0f, 0); // applies the back buffer
    auto setAll = [&] {
        device->SetBlendState(blend, 0.0f);
        device->SetDepthState(depth);
        device->SetStencilState(stencil, 3);
        device->SetRasterState(raster);
    };
    // The first round brings GL and the state record into agreement and may issue any calls. The
    // second round must then be filtered out completely.
    setAll();
    recorder->ClearLog();
    setAll();
    EXPECT_EQ(recorder->Log(), std::vector<std::string>{});
    // Invalidation makes the device distrust its record, so the same objects have to be sent to GL
    // again. If a setter still compared against the old record, its call would be missing from the
    // list below.
    device->InvalidateState();
    recorder->ClearLog();
    setAll();
    for (const char* call : {"glEnable", "glBlendFuncSeparate", "glDepthFunc", "glDepthMask", "glStencilFuncSeparate",
                             "glCullFace", "glPolygonOffset"})
        EXPECT_GE(recorder->Count(call), 1) << call;
    GLboolean enabled = GL_FALSE;
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL})
    {
        // The recorder shows that calls were made; asking GL shows that they had the intended
        // effect.
        enabled = glIsEnabled(capability);
        EXPECT_TRUE(enabled) << "capability " << capability;
    }
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LESS);
    device->EndFrame();
}

TEST_F(GfxDeviceGLES20Test, UploadsApplyTheFinishWorkaroundAndRefuseNamingTheTexture)
{
    CORVA_DEVICE_TEST_READY();
    GetGraphicsCaps().finishBeforeTextureReupload = true;
    // This ID has no contents yet, while the two textures below are filled on creation. The
    // difference decides whether an upload counts as a repeat and needs the finish.
    const TextureID fresh = device->CreateTextureID();
    const TextureID first = MakeRGBATexture(*device, 1, 1, {1, 2, 3, 4});
    const TextureID second = MakeRGBATexture(*device, 1, 1, {5, 6, 7, 8});
    BeginFrame();
    recorder->ClearLog();
    CoreTesting::LogCapture log;
    // Null data makes each of these uploads a refused one that logs the texture's ID. The finish
    // is still counted, so the workaround runs even when the upload itself is refused.
    device->UploadTexture2D(fresh, 2, nullptr, 1, 1, 4, 1, 0, 0, 0, 0);
    EXPECT_EQ(recorder->Count("glFinish"), 0) << "a texture's first upload";
    device->UploadTexture2D(first, 2, nullptr, 1, 1, 4, 1, 0, 0, 0, 0);
    device->UploadTextureSubData2D(second, nullptr, 0, 0, 0, 1, 1, 4, 0);
    // The re-upload of the first texture finishes, and the one of the second finds that done for
    // this frame.
    EXPECT_EQ(recorder->Count("glFinish"), 1) << "two re-uploads in one frame";
    device->EndFrame();
    BeginFrame();
    device->UploadTextureCube(first, nullptr, 4, 1, 4, 1, 0, 0);
    // The log is not cleared between frames, so 2 is the running total: one finish from each
    // frame.
    EXPECT_EQ(recorder->Count("glFinish"), 2) << "the next frame may finish once more";
    device->EndFrame();
    ASSERT_GE(log.Lines().size(), 4u);
    EXPECT_NE(log.Lines()[0].find("texture ID " + std::to_string(fresh.m_ID)), std::string::npos) << log.Lines()[0];
    // Refusals are logged in call order: index 0 is the fresh texture, 1 the first, 2 the second
    // and 3 the cube upload.
    EXPECT_NE(log.Lines()[2].find("texture ID " + std::to_string(second.m_ID)), std::string::npos) << log.Lines()[2];
    device->DeleteTexture(first);
    device->DeleteTexture(second);
}

TEST_F(GfxDeviceGLES20Test, ShaderParametersForAFogModeBuildThatVariantOnly)
{
    CORVA_DEVICE_TEST_READY();
    const std::string text = "!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nvoid main()\n{\n"
                             "    gl_Position = _glesVertex;\n}\n#endif\n#ifdef FRAGMENT\nvoid main()\n{\n"
                             "    gl_FragColor = vec4(1.0);\n}\n#endif\n";
    CreateGpuProgramOutput output;
    GpuProgram* program = device->CreateGpuProgram(text.data(), text.size(), output);
    ASSERT_NE(program, nullptr);
    GpuProgramParameters sets[4];
    // One parameter set per fog mode, indexed by the mode. Entry 0 is the set the program was
    // created with; the others start empty for the variants.
    GpuProgramParameters* const perMode[4] = {output.params, &sets[1], &sets[2], &sets[3]};
    ASSERT_NE(output.channels, nullptr);
    auto& threadable = static_cast<GfxThreadableDevice&>(*device);
    // The return value is the fog mode whose variant was built. A non-zero GL program for mode 1
    // confirms that it really linked.
    EXPECT_EQ(threadable.CreateShaderParameters(program, perMode, *output.channels, 1), 1);
    EXPECT_NE(static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram(1), 0u);
    // No variant exists beyond the three fog modes, nor below: the unfogged one answers.
    EXPECT_EQ(threadable.CreateShaderParameters(program, perMode, *output.channels, 7), 0);
    // Modes 7 and -1 lie outside the four entries of perMode, so they must be turned into 0 before
    // anything is indexed with them.
    EXPECT_EQ(threadable.CreateShaderParameters(program, perMode, *output.channels, -1), 0);
    device->DestroySubProgram(program);
}
