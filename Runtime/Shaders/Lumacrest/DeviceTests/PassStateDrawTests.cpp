// Pass render state, program variants and the builtin textures through a real GL ES device on Mesa
// (the ES version comes from the test binary and MESA_GLES_VERSION_OVERRIDE), with pixels read back.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ClearActiveRenderTarget.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/DrawUtilServices.h"
#include "Runtime/Shaders/Lumacrest/DeviceTests/PassThroughGfxDevice.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/BuiltinTextureExpectations.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace
{
using namespace Lumacrest;
using Rgba = std::vector<int>;

// Turns a property name into the index under which the sheet stores its value.
int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// An index of -1 marks a literal. Ref gives a property index instead, and the value then comes
// from the sheet when the state is applied.
ShaderValue Lit(float v) { return ShaderValue{v, -1}; }
ShaderValue Ref(int id) { return ShaderValue{0.0f, id}; }

void ExpectNear(const Rgba& actual, const Rgba& expected, int tolerance, const std::string& what)
{
    // A failed ASSERT returns from this helper only, and the calling test goes on. Only red, green
    // and blue are compared, so the expected colour may leave out alpha.
    ASSERT_EQ(actual.size(), 4u);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << what << ", channel " << c;
}

// Opaque, all channels, no depth test, no culling, no stencil.
void Opaque(ShaderState& state)
{
    // Factor 1 for the source and 0 for the destination: the quad's colour replaces what is there.
    state.srcBlend = state.srcBlendAlpha = Lit(1);
    state.dstBlend = state.dstBlendAlpha = Lit(0);
    state.colorMask = Lit(15);
    state.depthTest = Lit(0);
}

const uint8_t kRedHalf[4] = {255, 0, 0, 128};
const uint8_t kGreen[4] = {0, 255, 0, 255};
const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kWhite[4] = {255, 255, 255, 255};
const float kBlue[4] = {0, 0, 1, 1};
const float kBlack[4] = {0, 0, 0, 1};

// Gives each test a device, the shader system and an empty property sheet. TearDown goes the other
// way round: the sheet is released while the shader system still exists, and both are gone before
// the base class ends the device.
class PassStateDrawTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        InstallBuiltinShaderParamNames();
        BuildBuiltinParamTables();
        InitShaderSystem();
        sheet = new PropertySheet();
    }
    void TearDown() override
    {
        sheet->Release();
        CleanupShaderSystem();
        GfxDeviceGLTest::TearDown();
    }
    void StartScene(const float clear[4])
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        // Flags 7 clear colour, depth and stencil together, to depth 1 and stencil 0, so nothing
        // from an earlier row can decide a later one.
        device->Clear(7, clear, 1.0f, 0);
    }
    // Draws one quad over the full height, between x0 and x1 in clip space. The device states are
    // made from the current sheet values before Apply uses them, so a test must set its properties
    // before calling this. A z of -0.5 ends up at depth (-0.5 + 1) / 2 = 0.25.
    void DrawQuad(ShaderState& state, float x0, float x1, float z, const uint8_t color[4])
    {
        state.EnsureDeviceStates(0, sheet);
        state.Apply(0, sheet, nullptr);
        QuadMesh mesh(*device);
        mesh.AddQuad(x0, -1, x1, 1, z, color);
        mesh.Draw();
    }

    PropertySheet* sheet = nullptr;
};

TEST_F(PassStateDrawTest, BlendModesOverAKnownColourFromLiteralsAndProperties)
{
    CORVA_DEVICE_TEST_READY();
    const int src = ID("_SrcBlend"), dst = ID("_DstBlend");
    sheet->SetFloat(src, 5);  // SrcAlpha
    sheet->SetFloat(dst, 10); // OneMinusSrcAlpha
    struct Row
    {
        const char* name;
        ShaderValue src, dst;
        Rgba expected;
    };
    const Row rows[] = {
        // (1, 0, 0) x 128/255 + (0, 0, 1) x 127/255.
        {"SrcAlpha OneMinusSrcAlpha", Lit(5), Lit(10), {128, 0, 127}},
        {"the same from float properties", Ref(src), Ref(dst), {128, 0, 127}},
        {"One One", Lit(1), Lit(1), {255, 0, 255}},
        {"Zero SrcColor", Lit(0), Lit(3), {0, 0, 0}},
    };
    // One One adds red to blue, giving (255, 0, 255). Zero SrcColor multiplies the blue below by
    // the quad's red, channel by channel, and leaves black. The tolerance of 1 allows for rounding
    // of the 128/255 blend.
    for (const Row& row : rows)
    {
        StartScene(kBlue);
        ShaderState state;
        Opaque(state);
        state.srcBlend = state.srcBlendAlpha = row.src;
        state.dstBlend = state.dstBlendAlpha = row.dst;
        DrawQuad(state, -1, 1, 0, kRedHalf);
        ExpectNear(Pixel(8, 8), row.expected, 1, row.name);
    }
}

TEST_F(PassStateDrawTest, ColorMaskKeepsTheMaskedChannels)
{
    CORVA_DEVICE_TEST_READY();
    const int mask = ID("_Mask");
    struct Row
    {
        float mask;
        Rgba expected;
    };
    // Bits 8 red, 4 green, 2 blue, 1 alpha; a white quad over blue.
    const Row rows[] = {{15, {255, 255, 255}}, {8 | 1, {255, 0, 255}}, {4, {0, 255, 255}}, {0, {0, 0, 255}},
                        {99, {255, 255, 255}}};
    // Mask 9 writes red and alpha: green stays 0 and blue keeps its 255, hence (255, 0, 255). The
    // value 99 has to act as 15; cut to its low four bits it would be 3, and red and green would
    // stay 0.
    for (const Row& row : rows)
    {
        StartScene(kBlue);
        sheet->SetFloat(mask, row.mask);
        ShaderState state;
        Opaque(state);
        state.colorMask = Ref(mask);
        DrawQuad(state, -1, 1, 0, kWhite);
        ExpectNear(Pixel(4, 4), row.expected, 0, "mask " + std::to_string(row.mask));
    }
}

TEST_F(PassStateDrawTest, DepthTestAndWrite)
{
    CORVA_DEVICE_TEST_READY();
    struct Row
    {
        const char* name;
        float firstWrite, secondTest;
        Rgba expected;
    };
    // A red quad at depth 0.25, then a green one at 0.75.
    const Row rows[] = {
        {"written, then tested Less", 1, 2, {255, 0, 0}},
        {"not written, then tested Less", 0, 2, {0, 255, 0}},
        {"written, then tested Greater", 1, 5, {0, 255, 0}},
        {"written, then no test", 1, 0, {0, 255, 0}},
    };
    // Less compares 0.75 with the stored depth: it fails against 0.25 and red stays, but passes
    // against the cleared 1.0 when the first quad wrote nothing. Greater passes against 0.25.
    for (const Row& row : rows)
    {
        StartScene(kBlack);
        ShaderState first;
        Opaque(first);
        first.depthWrite = Lit(row.firstWrite);
        // Always (8) instead of the 0 set by Opaque: GL writes no depth while the depth test is
        // disabled, so the first quad would leave no 0.25 behind.
        first.depthTest = Lit(8);
        DrawQuad(first, -1, 1, -0.5f, kRed);
        ShaderState second;
        Opaque(second);
        second.depthTest = Lit(row.secondTest);
        DrawQuad(second, -1, 1, 0.5f, kGreen);
        ExpectNear(Pixel(8, 8), row.expected, 0, row.name);
    }
}

TEST_F(PassStateDrawTest, CullModeFromAFloatProperty)
{
    CORVA_DEVICE_TEST_READY();
    const int cull = ID("_Cull");
    struct Row
    {
        float value;
        bool visible;
    };
    // The quad winds counter-clockwise on screen, the engine's back face: 2 culls it, 1 keeps it.
    const Row rows[] = {{2.7f, false}, {-1, true}, {5, false}, {1, true}, {0, true}};
    // Fractions and values out of range must still give a usable mode: 2.7 and 5 hide the quad as
    // 2 does, and -1 shows it as 0 does.
    for (const Row& row : rows)
    {
        StartScene(kBlack);
        sheet->SetFloat(cull, row.value);
        ShaderState state;
        Opaque(state);
        state.cullMode = Ref(cull);
        DrawQuad(state, -1, 1, 0, kGreen);
        ExpectNear(Pixel(8, 8), row.visible ? Rgba{0, 255, 0} : Rgba{0, 0, 0}, 0,
                   "cull " + std::to_string(row.value));
    }
}

TEST_F(PassStateDrawTest, StencilReferenceAndCompareColourOnlyTheMatchingPixels)
{
    CORVA_DEVICE_TEST_READY();
    const int ref = ID("_StencilRef");
    sheet->SetFloat(ref, 3);
    // The mark is 3 in both rounds. Reference 3 colours the marked half; reference 4 matches
    // neither the 3 on the left nor the cleared 0 on the right, so everything stays black.
    for (float reference : {3.0f, 4.0f})
    {
        StartScene(kBlack);
        // First pass: the left half writes 3 (Comp Always, Pass Replace), no colour.
        ShaderState mark;
        Opaque(mark);
        mark.colorMask = Lit(0);
        mark.stencilRef = Ref(ref);
        mark.stencil[ShaderState::kStencilGeneral] = StencilOperations{Lit(8), Lit(2), Lit(0), Lit(0)};
        // Covers x from -1 to 0, the left half. The scene is not restarted before the second pass,
        // as that would clear the stencil values written here.
        DrawQuad(mark, -1, 0, 0, kWhite);
        // Second pass: green where the stencil equals the reference (Comp Equal, Pass Keep).
        ShaderState colour;
        Opaque(colour);
        colour.stencilRef = Lit(reference);
        colour.stencil[ShaderState::kStencilGeneral] = StencilOperations{Lit(3), Lit(0), Lit(0), Lit(0)};
        DrawQuad(colour, -1, 1, 0, kGreen);
        const bool matches = reference == 3.0f;
        ExpectNear(Pixel(3, 8), matches ? Rgba{0, 255, 0} : Rgba{0, 0, 0}, 0,
                   "marked half, reference " + std::to_string(reference));
        ExpectNear(Pixel(12, 8), {0, 0, 0}, 0, "unmarked half, reference " + std::to_string(reference));
    }
}

#if CORVA_TEST_GLES_API == 3
// One text holds both stages, chosen by VERTEX and FRAGMENT. It breaks off after the equals sign
// so that a colour expression can follow, and the footer ends the statement and the stage. The
// version line comes straight after the !!GLES3 mark because GLSL ES 3.00 wants it first in the
// source.
const char kProgramHeader[] = "!!GLES3#version 300 es\nuniform highp mat4 glstate_matrix_mvp;\n"
                              "#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
                              "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                              "#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = ";
const char kProgramFooter[] = "; }\n#endif\n";
const char kOtherPlatform[] = "!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n";
#else
const char kProgramHeader[] = "!!GLES\nuniform highp mat4 glstate_matrix_mvp;\n"
                              "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
                              "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                              "#ifdef FRAGMENT\nvoid main() { gl_FragColor = ";
const char kProgramFooter[] = "; }\n#endif\n";
const char kOtherPlatform[] = "!!GLES3#version 300 es\n#ifdef VERTEX\nvoid main() {}\n#endif\n";
#endif

// Builds a program text that fills the quad with the given GLSL expression and ignores the vertex
// colour, so a pixel tells which variant drew. The tests hand the result straight to AddSubProgram
// and keep no pointer to it.
SubProgram* Variant(const char* colour)
{
    const std::string text = std::string(kProgramHeader) + colour + kProgramFooter;
    SubProgram* subprogram = new SubProgram(text.data(), text.size(), nullptr);
    subprogram->GetChannels().Bind(0, 1);
    return subprogram;
}

TEST_F(PassStateDrawTest, ProgramVariantChosenByTheKeywordSetDraws)
{
    CORVA_DEVICE_TEST_READY();
    const int keyword = ShaderKeywordMap::Create("CORVA_TEST_GREEN");
    Program* program = new Program(2, kProgramVertex);
    program->AddSubProgram(Variant("vec4(1.0, 0.0, 0.0, 1.0)"), 0, 0);
    // The keyword's index becomes a bit in a 32-bit mask, so it has to be below 32.
    program->AddSubProgram(Variant("vec4(0.0, 1.0, 0.0, 1.0)"), 1u << keyword, 0);
    ASSERT_EQ(program->GetSubProgramCount(), 2u) << "both texts became device programs";
    ASSERT_TRUE(program->IsValid());
    ShaderState state;
    EXPECT_EQ(state.SetProgram(kProgramVertex, program, nullptr), 1u) << "position only";
    // Drops the test's own reference. The state still draws with the program below, until
    // ReleasePrograms.
    program->Release();

    const ShaderKeywordSet saved = g_ShaderKeywords;
    struct Row
    {
        bool enabled;
        Rgba expected;
    };
    // Off, on, then off again: the last row shows that the choice follows the current keywords and
    // does not stick to the variant used before.
    for (const Row& row : {Row{false, {255, 0, 0}}, Row{true, {0, 255, 0}}, Row{false, {255, 0, 0}}})
    {
        // Each row starts from the saved set, so the keyword enabled in one row is off again in
        // the next.
        g_ShaderKeywords = saved;
        if (row.enabled)
            g_ShaderKeywords.Enable(keyword);
        StartScene(kBlack);
        Opaque(state);
        DrawQuad(state, -1, 1, 0, kWhite);
        ExpectNear(Pixel(8, 8), row.expected, 0, row.enabled ? "keyword on" : "keyword off");
    }
    // The keyword set is global and would otherwise carry over into later tests.
    g_ShaderKeywords = saved;
    state.ReleasePrograms();
}

TEST_F(PassStateDrawTest, ApplyReachesTheRealDeviceInOrder)
{
    CORVA_DEVICE_TEST_READY();
    PassThroughGfxDevice pass(static_cast<GfxThreadableDevice&>(*device));
    const int keyword = ShaderKeywordMap::Create("CORVA_TEST_GREEN");
    Program* program = new Program(1, kProgramVertex);
    // The only variant asks for a keyword that this test never enables. It is still the one to be
    // drawn, as the nearest choice when no exact match exists.
    program->AddSubProgram(Variant("vec4(0.0, 1.0, 0.0, 1.0)"), 1u << keyword, 0);
    ShaderState state;
    state.SetProgram(kProgramVertex, program, nullptr);
    program->Release();
    Opaque(state);
    state.fogMode = 1;
    // Done before the recording device is put in place, so that the calls that create state
    // objects stay out of the recorded list.
    state.EnsureDeviceStates(0, sheet);

    StartScene(kBlack);
    // The recorder is the current device for Apply alone; it passes the calls on, so the real
    // device is ready for the draw that follows.
    SetGfxDevice(&pass);
    state.Apply(0, sheet, nullptr);
    SetGfxDevice(device);
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 1, 1, 0, kWhite);
    mesh.Draw();
    ExpectNear(Pixel(8, 8), {0, 255, 0}, 0, "drawn with the only variant");
    // Queries made on the way (fog mode, threadable, the program's preparation) are not part of the order.
    std::vector<std::string> order;
    // Keeps the calls that set state, in the order they came. A new query made by Apply has to be
    // added to this filter, or the comparison fails.
    for (const std::string& call : pass.calls)
        if (call != "GetFogParams" && call != "IsThreadable" && call != "CreateShaderParameters" &&
            call != "GetBoundGLProgramRecord")
            order.push_back(call);
    const std::vector<std::string> expected = {"EnableFog",     "SetShaderProgram", "SetFFLighting",  "SetMaterial",
                                               "SetColor",      "SetBlendState",    "SetDepthState",  "SetRasterState",
                                               "SetStencilState"};
    EXPECT_EQ(order, expected);
    state.ReleasePrograms();
}

TEST_F(PassStateDrawTest, TextsTheDeviceRefusesMarkTheProgramInvalid)
{
    CORVA_DEVICE_TEST_READY();
    // The other ES version's text: the device makes no program of it.
    for (const char* text : {kOtherPlatform})
    {
        // Captures the messages logged while the device refuses the text.
        CoreTesting::LogCapture quiet;
        Program* program = new Program(1, kProgramVertex);
        program->AddSubProgram(new SubProgram(text, std::strlen(text), nullptr), 0, 0);
        EXPECT_FALSE(program->IsValid()) << text;
        // The refused text is not kept as a variant, and a state given such a program reports
        // errors and counts as unsupported.
        EXPECT_EQ(program->GetSubProgramCount(), 0u);
        ShaderState state;
        state.SetProgram(kProgramVertex, program, nullptr);
        EXPECT_TRUE(state.HasProgramErrors());
        EXPECT_FALSE(state.IsSupported());
        program->Release();
    }
}

// Three quads (left, middle and right third) in one device vertex buffer, one submesh each.
class ThirdsMesh : public DrawableMesh
{
public:
    // The quads split x at -1/3 and 1/3, which on a target 16 pixels wide is near columns 5.3 and
    // 10.7; the tests read columns 2, 8 and 13, well inside each third.
    explicit ThirdsMesh(GfxDevice& device) : quads(device)
    {
        const uint8_t* colours[3] = {kRed, kGreen, kWhite};
        for (int i = 0; i < 3; ++i)
        {
            quads.AddQuad(-1 + i * 2.0f / 3, -1, -1 + (i + 1) * 2.0f / 3, 1, 0, colours[i]);
            // An offset in bytes, not indices: 6 indices of 2 bytes each give 0, 12 and 24.
            submeshes[i].firstByte = i * 6 * 2;
            submeshes[i].indexCount = 6;
            submeshes[i].topology = kPrimitiveTriangles;
            // The submeshes share one buffer of 3 x 4 = 12 vertices and their indices count from
            // its start, so each one names the whole range.
            submeshes[i].firstVertex = 0;
            submeshes[i].vertexCount = 12;
        }
        // Has to run before GetOrCreateVBO is used, which just returns the buffer. It also draws
        // into the current target, so tests start their scene after making the mesh.
        quads.Draw(); // uploads the vertices and indices
    }
    uint32_t GetSubMeshCount() const override { return 3; }
    const DrawSubMesh& GetSubMesh(uint32_t index) const override { return submeshes[index]; }
    VBO* GetOrCreateVBO(uint32_t) override { return quads.vbo; }

    QuadMesh quads;
    DrawSubMesh submeshes[3];
};

TEST_F(PassStateDrawTest, DrawUtilDrawsSubmeshesOfADeviceVertexBuffer)
{
    CORVA_DEVICE_TEST_READY();
    ThirdsMesh mesh(*device);
    const ShaderChannelBindings channels = QuadMesh::Bindings();
    ShaderState state;
    Opaque(state);
    state.EnsureDeviceStates(0, sheet);

    StartScene(kBlack);
    state.Apply(0, sheet, nullptr);
    // An index past the end is brought down to the last submesh, here 7 to 2, so only the white
    // third appears.
    DrawUtil::DrawMeshRaw(channels, mesh, 7);
    ExpectNear(Pixel(2, 8), {0, 0, 0}, 0, "submesh 7 of 3: not the first");
    ExpectNear(Pixel(8, 8), {0, 0, 0}, 0, "submesh 7 of 3: not the second");
    ExpectNear(Pixel(13, 8), {255, 255, 255}, 0, "submesh 7 of 3 draws the last");

    StartScene(kBlack);
    state.Apply(0, sheet, nullptr);
    Matrix4x4f away, view, identity;
    away.SetIdentity();
    // Elements 12 and 13 are the x and y translation. A draw that kept this world matrix instead
    // of the object matrix would show nothing.
    away.m_Data[12] = 5; // off screen
    view.SetIdentity();
    view.m_Data[13] = 0.25f;
    identity.SetIdentity();
    // Setting the view resets the world matrix on these devices: the view first.
    device->SetViewMatrix(view.m_Data);
    device->SetWorldMatrix(away.m_Data);
    // The view stays (no camera); the object matrix undoes the view's shift for the draw.
    Matrix4x4f object = identity;
    object.m_Data[13] = -0.25f;
    // Index -1 draws all submeshes.
    DrawUtil::DrawMesh(channels, mesh, object, -1);
    ExpectNear(Pixel(2, 8), {255, 0, 0}, 0, "all submeshes: first");
    ExpectNear(Pixel(8, 8), {0, 255, 0}, 0, "all submeshes: second");
    ExpectNear(Pixel(13, 8), {255, 255, 255}, 0, "all submeshes: third");
    // With the object matrix alone the quads would end at y = 0.75, below the centre of row 15 at
    // 0.9375, so this pixel fails if the draw drops the view.
    ExpectNear(Pixel(8, 15), {0, 255, 0}, 0, "the top row is covered: view and object matrix cancel");
    float after[16];
    device->GetWorldMatrix(after);
    EXPECT_FLOAT_EQ(after[12], 5) << "world matrix restored";
    device->GetViewMatrix(after);
    EXPECT_FLOAT_EQ(after[13], 0.25f) << "view matrix restored";
}

TEST_F(PassStateDrawTest, ClearActiveRenderTargetClearsWhatItsFlagsName)
{
    CORVA_DEVICE_TEST_READY();
    StartScene(kBlue);
    ClearActiveRenderTarget(1, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    ExpectNear(Pixel(5, 5), {0, 255, 0}, 0, "colour cleared");
    // Stencil only: the colour stays; a quad tested for Equal 5 then shows.
    ClearActiveRenderTarget(4, ColorRGBAf(1, 0, 0, 1), 1.0f, 5);
    ExpectNear(Pixel(5, 5), {0, 255, 0}, 0, "colour kept by a stencil clear");
    ShaderState state;
    Opaque(state);
    state.stencilRef = Lit(5);
    state.stencil[ShaderState::kStencilGeneral] = StencilOperations{Lit(3), Lit(0), Lit(0), Lit(0)};
    DrawQuad(state, -1, 1, 0, kWhite);
    // StartScene left the stencil at 0, so the white quad can pass Equal 5 only through the value
    // given to the second clear.
    ExpectNear(Pixel(5, 5), {255, 255, 255}, 0, "the stencil was cleared to 5");
}

TEST_F(PassStateDrawTest, BuiltinTexturesOnThisDevice)
{
    CORVA_DEVICE_TEST_READY();
    EnsureTextureClassesRegistered();
    const bool es3 = CORVA_TEST_GLES_API == 3;
    EXPECT_EQ(GetGraphicsCaps().has3DTexture, es3);
    InitBuiltinTextures();
    // The attenuation ramp's format follows the device's LumAlpha16 support.
    CheckBuiltinTextures(es3, GetGraphicsCaps().IsTextureFormatSupported(kTexFormatLumAlpha16));

    // Sheets read this device's built-in tables: the white texture's binding, a built-in vector.
    int source = -1;
    TexEnvBinding binding;
    // The source output tells where the value was found. The test sets none of these names on the
    // sheet, so the lookup has to fall through to the built-in tables.
    sheet->GetTextureBinding(ID("white"), 2, 1, binding, &source);
    EXPECT_EQ(source, kSourceBuiltin);
    EXPECT_EQ(binding.textureID, GetWhiteTexture()->GetTextureID());
    const float* texel = sheet->GetVectorValue(ID("white_TexelSize"), &source);
    EXPECT_EQ(source, kSourceBuiltin);
    EXPECT_FLOAT_EQ(texel[2], 4);
    int index = -1;
    // Stops the test when the name is unknown, because the index is used right after.
    ASSERT_TRUE(FindBuiltinShaderParamByName("_ScreenParams", index));
    // Compares addresses, not values: the sheet must hand out the device's own storage, so that
    // later changes there are seen without setting the sheet again.
    EXPECT_EQ(&device->GetBuiltinParamValues().GetVectorParam(index).x, sheet->GetVectorValue(ID("_ScreenParams")));
}
} // namespace
