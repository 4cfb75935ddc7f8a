// GLSL programs on a real Mesa context: split, compile and link, attribute and uniform reflection,
// fog variants, uploads through the uniform cache, failures with their log lines, and pixels drawn.

#include "Runtime/GfxDevice/GLES/Tests/GlslTestSupport.h"

#include <GLES2/gl2.h>
#if CORVA_TEST_GLES_API == 3
#include <GLES3/gl3.h>
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramFromText.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/CurrentShaderName.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/GLES/VertexAttributeTable.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
constexpr int kRendererKind = CORVA_TEST_GLES_API == 3 ? kRendererKindGLES30 : kRendererKindGLES20;

// The search goes on after the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty: it would match at every position and
// the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A program text in the binary's dialect: $IN and $OUT are the vertex stage's attribute and varying
// words, $VIN the fragment stage's varying, $FRAG the colour output, $TEX2D and $TEXCUBE the samplers.
std::string ProgramText(const std::string& shared, const std::string& vertex, const std::string& fragment,
                        bool declareOutput = true)
{
    const bool es3 = CORVA_TEST_GLES_API == 3;
    // The shared part stands in front of both blocks, so both stages see it. The vertex and
    // fragment texts must end with a line break, or the #endif would be glued to their last line.
    // With declareOutput false the ES 3.0 text has to declare its own colour output; in ES 2.0 the
    // flag changes nothing, because gl_FragColor is built in.
    std::string text = std::string(es3 ? "!!GLES3#version 300 es\n" : "!!GLES\n") + shared + "#ifdef VERTEX\n" + vertex +
                       "#endif\n#ifdef FRAGMENT\n" + (es3 && declareOutput ? "out lowp vec4 _glesFragColor;\n" : "") +
                       fragment + "#endif\n";
    // The dollar sign keeps the words apart: "$IN" does not occur inside "$VIN", so the order of
    // these replacements does not matter. "$IN highp vec4 _glesVertex" becomes "in highp vec4
    // _glesVertex" for ES 3.0 and "attribute highp vec4 _glesVertex" for ES 2.0.
    ReplaceAll(text, "$IN", es3 ? "in" : "attribute");
    ReplaceAll(text, "$OUT", es3 ? "out" : "varying");
    ReplaceAll(text, "$VIN", es3 ? "in" : "varying");
    ReplaceAll(text, "$FRAG", es3 ? "_glesFragColor" : "gl_FragColor");
    ReplaceAll(text, "$TEX2D", es3 ? "texture" : "texture2D");
    ReplaceAll(text, "$TEXCUBE", es3 ? "texture" : "textureCube");
    return text;
}

const char* const kPositionVertex = "$IN highp vec4 _glesVertex;\nvoid main()\n{\n    gl_Position = _glesVertex;\n}\n";

// One matrix, one float and one vector, so a single draw passes through three uniform shapes. The
// pixel is u_color times u_scale, which lets a test state the colour it expects.
std::string ColorProgramText()
{
    return ProgramText("uniform highp mat4 u_matrix;\nuniform lowp float u_scale;\nuniform lowp vec4 u_color;\n",
                       "$IN highp vec4 _glesVertex;\nvoid main()\n{\n    gl_Position = u_matrix * _glesVertex;\n}\n",
                       "void main()\n{\n    $FRAG = u_color * u_scale;\n}\n");
}

// Keeps a program together with the output object its creation filled. Members are destroyed in
// reverse order, so the program goes before the output. The output lives on the heap and keeps its
// address when a Created is returned by value.
struct Created
{
    std::unique_ptr<CreateGpuProgramOutput> output = std::make_unique<CreateGpuProgramOutput>();
    std::unique_ptr<GlslGpuProgramGLES> program;
};

Created Create(const std::string& text)
{
    Created created;
    GpuProgram* program = CreateGpuProgramFromText(text.data(), text.size(), kRendererKind, *created.output);
    // The cast relies on the texts of these tests being GLSL ones, for which the created object is
    // a GlslGpuProgramGLES. A null result leaves the pointer empty, and the tests assert on that
    // before they use it.
    created.program.reset(static_cast<GlslGpuProgramGLES*>(program));
    return created;
}

// Asks the driver and not the engine's reflection, so it can serve as the independent answer the
// reflected indices are compared with. A name that is no active uniform gives -1.
GLint Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

std::vector<float> UniformFloats(unsigned program, const char* name, int count)
{
    // glGetUniformfv writes as many floats as the uniform has, up to 16 for a mat4, whatever count
    // says. The buffer therefore has room for the largest case and is cut afterwards. The odd fill
    // value shows up in a failure when nothing was written.
    std::vector<float> values(16, -12345.0f);
    glGetUniformfv(program, Uniform(program, name), values.data());
    values.resize(static_cast<size_t>(count));
    return values;
}

GLint UniformInt(unsigned program, const char* name)
{
    // Four elements leave room for an integer vector, although just the first is returned. The
    // answer stays -1 when the query writes nothing.
    GLint value[4] = {-1, -1, -1, -1};
    glGetUniformiv(program, Uniform(program, name), value);
    return value[0];
}

// Clamps and rounds to the nearest byte: 0.4 gives 102, and 0.5 is 127.5 before rounding and gives
// 128.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// One step of tolerance per channel, because a driver may round a value such as 127.5 down where
// ToByte rounds it up.
void ExpectPixelNear(const std::vector<uint8_t>& pixel, const float expected[4], const char* what)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(pixel[c], ToByte(expected[c]), 1) << what << " channel " << c;
}

// Adds two things the programs of these tests depend on: the built-in parameter names, through
// which reflected uniforms are renamed, and a current shader name, which the expected log lines
// quote. TearDown empties the name again so that it does not reach the next test.
class GlslGpuProgramTest : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        InstallBuiltinShaderParamNames();
        GlslProgramTest::SetUp();
        SetCurrentShaderName("Test/Program");
    }
    void TearDown() override
    {
        SetCurrentShaderName("");
        GlslProgramTest::TearDown();
    }
};
} // namespace

// The text uses each of its inputs and samplers, because GL reports just the active ones and a
// linker may drop the rest. All three elements of u_array are read for the same reason: with its
// tail unused, the array could be reported with a smaller size than 3.
TEST_F(GlslGpuProgramTest, AttributesUniformsAndSamplersAreReflected)
{
    CORVA_GL_TEST_READY();
    const std::string text = ProgramText(
        "uniform mediump vec4 u_array[3];\nuniform highp mat4 u_matrix;\nuniform highp mat3 u_rotation;\n"
        "uniform highp int u_count;\nstruct LightSource { highp vec4 diffuse; highp vec4 position; };\n"
        "uniform LightSource _glesLightSource[4];\nstruct LightModel { highp vec4 ambient; };\n"
        "uniform LightModel _glesLightModel;\n",
        "$IN highp vec4 _glesVertex;\n$IN lowp vec4 _glesColor;\n$IN mediump vec3 _glesNormal;\n"
        "$IN mediump vec4 _glesMultiTexCoord0;\n$IN mediump vec4 _glesMultiTexCoord1;\n#define TANGENT _glesTANGENT\n"
        "$IN mediump vec4 TANGENT;\n$OUT lowp vec4 v_c;\nvoid main()\n{\n"
        "    gl_Position = u_matrix * _glesVertex + vec4(u_rotation * _glesNormal, 0.0);\n"
        "    v_c = _glesColor + _glesMultiTexCoord0 * _glesMultiTexCoord1 + TANGENT + _glesLightSource[1].diffuse +\n"
        "          _glesLightModel.ambient + u_array[0] + u_array[1] + u_array[2] + vec4(float(u_count));\n}\n",
        "uniform sampler2D u_first;\nuniform samplerCube u_cube;\nuniform sampler2D u_second;\n$VIN lowp vec4 v_c;\n"
        "void main()\n{\n    $FRAG = v_c * $TEX2D(u_first, vec2(0.5)) * $TEXCUBE(u_cube, vec3(1.0)) *"
        " $TEX2D(u_second, vec2(0.5));\n}\n");
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    ASSERT_TRUE(created.program->IsSupported());
    const unsigned program = created.program->GetGLProgram(0);
    ASSERT_NE(program, 0u);

    // Attribute locations follow the table; the tangent takes target 7, the location of set 2.
    for (const VertexAttributeRow& row : kVertexAttributeTable)
        if (row.glLocation >= 0 && row.glLocation <= 4)
        {
            // Locations 0 to 4 belong to inputs this text declares. The higher sets are not
            // declared, and the driver would answer -1 for them.
            EXPECT_EQ(glGetAttribLocation(program, row.glslName), row.glLocation) << row.glslName;
        }
    // The text leaves coordinate set 2 unused, so the tangent can stand in for it: location 3 + 2
    // = 5 and target 5 + 2 = 7.
    EXPECT_EQ(glGetAttribLocation(program, "_glesTANGENT"), 5);
    const ShaderChannelBindings& channels = *created.output->channels;
    EXPECT_EQ(channels.GetSourceForTarget(7), kShaderChannelTangent);
    EXPECT_EQ(channels.GetSourceForTarget(5), kShaderChannelTexCoord0);
    EXPECT_EQ(channels.GetSourceForTarget(6), kShaderChannelTexCoord1);
    EXPECT_EQ(channels.GetSourceForTarget(1), kShaderChannelVertex);
    EXPECT_EQ(channels.GetSourceForTarget(2), kShaderChannelColor);
    EXPECT_EQ(channels.GetSourceForTarget(3), kShaderChannelNormal);

    GpuProgramParameters& params = *created.output->params;
    params.MakeReady();
    // The built-in name table renames the light uniforms.
    const GpuProgramParam* light = params.FindParam(PropertyID("corva_LightColor1"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->index, Uniform(program, "_glesLightSource[1].diffuse"));
    const GpuProgramParam* ambient = params.FindParam(PropertyID("glstate_lightmodel_ambient"));
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->index, Uniform(program, "_glesLightModel.ambient"));
    // The array reported as "u_array[0]", size 3: one parameter per element, located through "[k]".
    for (int k = 0; k < 3; ++k)
    {
        // Element 1 is the parameter "u_array1", and its index has to be the location GL gives for
        // "u_array[1]".
        const std::string name = "u_array" + std::to_string(k);
        const GpuProgramParam* element = params.FindParam(PropertyID(name.c_str()));
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(element->index, Uniform(program, ("u_array[" + std::to_string(k) + "]").c_str()));
        EXPECT_EQ(element->colCount, 4);
        EXPECT_EQ(element->arraySize, 1);
    }
    const GpuProgramParam* matrix = params.FindParam(PropertyID("u_matrix"));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->rowCount, 4);
    const GpuProgramParam* rotation = params.FindParam(PropertyID("u_rotation"));
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->rowCount, 3);
    EXPECT_EQ(rotation->colCount, 3);
    const GpuProgramParam* count = params.FindParam(PropertyID("u_count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->type, kGpuValueInt);

    // Samplers take units in enumeration order, and GL holds those units.
    const auto& textures = params.GetTextureParams();
    ASSERT_EQ(textures.size(), 3u);
    // Keyed by name because the order in which the driver lists the uniforms is not fixed. The
    // number beside each name is the expected dimension: 2 for the two sampler2D uniforms, 4 for
    // the samplerCube.
    const std::map<int, std::pair<const char*, int>> samplers = {
        {PropertyID("u_first"), {"u_first", 2}}, {PropertyID("u_cube"), {"u_cube", 4}}, {PropertyID("u_second"), {"u_second", 2}}};
    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        auto found = samplers.find(textures[unit].nameID);
        ASSERT_NE(found, samplers.end());
        EXPECT_EQ(textures[unit].index, static_cast<int>(unit));
        EXPECT_EQ(textures[unit].dimension, found->second.second);
        // The unit stored in GL must equal the parameter's index. Otherwise a texture would be
        // bound on one unit and sampled from another.
        EXPECT_EQ(UniformInt(program, found->second.first), static_cast<GLint>(unit)) << found->second.first;
    }
}

// The array is indexed with a value taken from the vertex, so the compiler cannot tell which
// elements are used and has to keep the array whole. The engine then sees the size 150 and keeps
// elements 0 to 98.
TEST_F(GlslGpuProgramTest, ArraysAbove99AreCutWithAnError)
{
    CORVA_GL_TEST_READY();
    const std::string text = ProgramText(
        "uniform highp vec4 u_big[150];\n",
        "$IN highp vec4 _glesVertex;\nvoid main()\n{\n    gl_Position = u_big[int(_glesVertex.w)];\n}\n",
        "void main()\n{\n    $FRAG = vec4(1.0);\n}\n");
    CoreTesting::LogCapture log;
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    EXPECT_EQ(log.Count("GLSL: array sizes larger than 99 not supported"), 1);
    GpuProgramParameters& params = *created.output->params;
    params.MakeReady();
    EXPECT_EQ(params.GetValueParams().size(), 99u);
    const unsigned program = created.program->GetGLProgram(0);
    // 0 and 98 are the ends of the kept range; 9 and 10 are where the number in the name grows
    // from one digit to two.
    for (int k : {0, 9, 10, 98})
    {
        const GpuProgramParam* element = params.FindParam(PropertyID(("u_big" + std::to_string(k)).c_str()));
        ASSERT_NE(element, nullptr) << k;
        EXPECT_EQ(element->index, Uniform(program, ("u_big[" + std::to_string(k) + "]").c_str()));
    }
    EXPECT_EQ(params.FindParam(PropertyID("u_big99")), nullptr);
}

TEST_F(GlslGpuProgramTest, PackedValuesDrawTheirColour)
{
    CORVA_GL_TEST_READY();
    Created created = Create(ColorProgramText());
    ASSERT_NE(created.program, nullptr);
    ASSERT_TRUE(created.program->IsSupported());
    GpuProgramParameters& params = *created.output->params;
    NamedValueSource source;
    source.Set("u_matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    source.Set("u_scale", {0.5f});
    // Scaled by 0.5 this gives 0.5, 0.2, 0.4, 0.5, that is the bytes 128, 51, 102, 128.
    source.Set("u_color", {1.0f, 0.4f, 0.8f, 1.0f});
    const std::vector<uint8_t> packed = PackValues(params, source);

    TestFramebuffer framebuffer(8);
    // Cleared to zero first, so a draw that leaves nothing behind cannot pass for the expected
    // colour.
    framebuffer.Clear(0, 0, 0, 0);
    // The answer is the variant that was applied; 0 is the one without fog.
    EXPECT_EQ(created.program->ApplyForDraw(params, packed.data()), 0);
    EXPECT_EQ(device.boundProgram, created.program->GetGLProgram(0));
    DrawFullScreenTriangle();
    const float expected[4] = {0.5f, 0.2f, 0.4f, 0.5f};
    ExpectPixelNear(framebuffer.Pixel(3, 3), expected, "colour from the packed values");
}

TEST_F(GlslGpuProgramTest, PackedTextureValuesReachTheDeviceOnTheirUnits)
{
    CORVA_GL_TEST_READY();
    const std::string text = ProgramText("", kPositionVertex,
                                         "uniform sampler2D u_a;\nuniform sampler2D u_b;\nvoid main()\n{\n"
                                         "    $FRAG = $TEX2D(u_a, vec2(0.5)) + $TEX2D(u_b, vec2(0.5));\n}\n");
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    GpuProgramParameters& params = *created.output->params;
    NamedValueSource source;
    // The two numbers are just identifiers. The test's device records them with the unit they were
    // given, and nothing is drawn with them.
    source.SetTexture("u_a", 41);
    source.SetTexture("u_b", 42);
    const std::vector<uint8_t> packed = PackValues(params, source);
    // Drops what creating the program may have recorded, so the count below covers ApplyForDraw
    // alone.
    device.textureCalls.clear();
    created.program->ApplyForDraw(params, packed.data());
    ASSERT_EQ(device.textureCalls.size(), 2u);
    for (const auto& texture : params.GetTextureParams())
    {
        // Which sampler got unit 0 depends on the driver's order. The expected texture is
        // therefore picked by name, and the unit is taken from the parameter.
        const int expectedID = texture.nameID == PropertyID("u_a") ? 41 : 42;
        bool found = false;
        for (const auto& call : device.textureCalls)
            found = found || (call.unit == texture.index && call.texture == expectedID && call.dim == 2);
        EXPECT_TRUE(found) << "unit " << texture.index;
    }
}

// Sends values through the cache and counts the GL calls that come out, then reads the uniform
// back from the driver to see what arrived.
TEST_F(GlslGpuProgramTest, UniformCacheSendsChangesOnlyAndTruncatesIntegers)
{
    CORVA_GL_TEST_READY();
    const std::string text = ProgramText("uniform lowp vec4 u_color;\nuniform highp int u_count;\n", kPositionVertex,
                                         "void main()\n{\n    $FRAG = u_color * float(u_count);\n}\n");
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    const unsigned program = created.program->GetGLProgram(0);
    // glUniform calls act on the program in use, and the cache functions called below take a
    // location but no program, so it has to be bound here.
    glUseProgram(program);
    UniformValueCache cache = created.program->GetUniformCache(0);
    // The cache is addressed by uniform location, so it has to reach past the location used below.
    ASSERT_GT(cache.count, Uniform(program, "u_color"));
    GLCallRecorder recorder;
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The first call sends, and the second is dropped because nothing changed. Further down a
    // change in the fourth component alone is enough to send the vector again.
    SetUniformCached4(cache, false, Uniform(program, "u_color"), color);
    SetUniformCached4(cache, false, Uniform(program, "u_color"), color);
    EXPECT_EQ(recorder.Count("glUniform4fv"), 1);
    const float changed[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    SetUniformCached4(cache, false, Uniform(program, "u_color"), changed);
    EXPECT_EQ(recorder.Count("glUniform4fv"), 2);
    EXPECT_EQ(UniformFloats(program, "u_color", 4), std::vector<float>(changed, changed + 4));

    // Integer uniforms are handed over as floats and cut towards zero: 2.9 becomes 2 and -2.9
    // becomes -2, where rounding down would give -3.
    const float count[4] = {2.9f, 0.0f, 0.0f, 0.0f};
    SetUniformCached1(cache, true, Uniform(program, "u_count"), count);
    EXPECT_EQ(recorder.Count("glUniform1iv"), 1);
    EXPECT_EQ(UniformInt(program, "u_count"), 2);
    const float negative[4] = {-2.9f, 0.0f, 0.0f, 0.0f};
    SetUniformCached1(cache, true, Uniform(program, "u_count"), negative);
    EXPECT_EQ(UniformInt(program, "u_count"), -2);
}

TEST_F(GlslGpuProgramTest, TheApplierDispatchesVectorsAndHandsTexturesToTheDevice)
{
    CORVA_GL_TEST_READY();
    const std::string text = ProgramText("uniform lowp vec3 u_tint;\n", kPositionVertex,
                                         "void main()\n{\n    $FRAG = vec4(u_tint, 1.0);\n}\n");
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    const unsigned program = created.program->GetGLProgram(0);
    glUseProgram(program);
    UniformValueCache cache = created.program->GetUniformCache(0);
    // The applier keeps pointers to the device and to this local cache, so both have to outlive
    // it.
    GLESUniformApplier applier{&device, &cache};
    GLCallRecorder recorder;
    const float tint[3] = {0.1f, 0.2f, 0.3f};
    // The last argument is the number of components and selects the glUniform3fv path. The
    // repeated call finds equal values in the cache and sends nothing, so the count stays at 1.
    applier.SetVector(false, Uniform(program, "u_tint"), tint, 3);
    applier.SetVector(false, Uniform(program, "u_tint"), tint, 3);
    EXPECT_EQ(recorder.Count("glUniform3fv"), 1);
    EXPECT_EQ(UniformFloats(program, "u_tint", 3), std::vector<float>(tint, tint + 3));

    device.textureCalls.clear();
    // Textures do not go through the uniform cache. The applier passes its arguments on to the
    // device, and each is compared with what was recorded.
    applier.SetTexture(kShaderFragment, 3, -1, 4, TextureID(77));
    ASSERT_EQ(device.textureCalls.size(), 1u);
    const auto& call = device.textureCalls[0];
    EXPECT_EQ(call.shaderType, kShaderFragment);
    EXPECT_EQ(call.unit, 3);
    EXPECT_EQ(call.samplerUnit, -1);
    EXPECT_EQ(call.texture, 77);
    EXPECT_EQ(call.dim, 4);
    uint32_t biasBits = 0;
    // The bias is compared by its bits, so the check is exact and needs no float tolerance.
    memcpy(&biasBits, &call.bias, 4);
    EXPECT_EQ(biasBits, 0x7F800000u);
}

// Builds the three fog variants one after the other and applies each with matching device fog,
// then reads the fog uniforms back from that variant's own GL program.
TEST_F(GlslGpuProgramTest, FogVariantsLinkAndGetTheirFogValues)
{
    CORVA_GL_TEST_READY();
    const std::string text = ColorProgramText();
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    const float density = 0.5f;
    struct Row
    {
        int mode;
        float start, end;
        float expected[4];
    };
    // With density 0.5 the first two values are 0.6005612 and 0.7213475 in all modes. Just mode 1
    // uses the distances: start 2 and end 10 give -1/8 = -0.125 and 10/8 = 1.25, so that distance
    // * -0.125 + 1.25 is 1 at the start and 0 at the end.
    const Row rows[] = {
        {1, 2.0f, 10.0f, {density * 1.2011224f, density * 1.442695f, -1.0f / 8.0f, 10.0f / 8.0f}},
        {2, 2.0f, 10.0f, {density * 1.2011224f, density * 1.442695f, 0.0f, 0.0f}},
        {3, 2.0f, 10.0f, {density * 1.2011224f, density * 1.442695f, 0.0f, 0.0f}},
    };
    for (const Row& row : rows)
    {
        // Fresh objects for each variant: GetFogVariant fills them for the variant's own GL
        // program, and the values are then packed against them and not against variant 0.
        GpuProgramParameters params;
        ShaderChannelBindings channels;
        ASSERT_EQ(created.program->GetFogVariant(row.mode, params, channels), row.mode);
        const unsigned program = created.program->GetGLProgram(row.mode);
        ASSERT_NE(program, 0u);
        EXPECT_NE(program, created.program->GetGLProgram(0));
        // Variants take the attribute bindings of variant 0.
        EXPECT_EQ(glGetAttribLocation(program, "_glesVertex"), 0);
        // Must be set before ApplyForDraw, which takes the fog mode from the device and answers
        // the variant it chose.
        device.fog = GfxFogParams{row.mode, {0.2f, 0.4f, 0.6f, 1.0f}, row.start, row.end, density};
        NamedValueSource source;
        // The other uniforms are left out because nothing is drawn here; the checks read just the
        // fog uniforms.
        source.Set("u_matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        const std::vector<uint8_t> packed = PackValues(params, source);
        EXPECT_EQ(created.program->ApplyForDraw(params, packed.data()), row.mode);
        EXPECT_EQ(device.boundProgram, program);
        EXPECT_EQ(UniformFloats(program, "_corva_FogParams", 4), std::vector<float>(row.expected, row.expected + 4))
            << "fog mode " << row.mode;
        EXPECT_EQ(UniformFloats(program, "_corva_FogColor", 4), std::vector<float>({0.2f, 0.4f, 0.6f, 1.0f}));
        // A second ask answers the variant built.
        EXPECT_EQ(created.program->GetFogVariant(row.mode, params, channels), row.mode);
    }
    // Linear fog with start equal to end: no division, the last two are 0.
    device.fog = GfxFogParams{1, {0, 0, 0, 0}, 5.0f, 5.0f, density};
    GpuProgramParameters params;
    ShaderChannelBindings channels;
    // The variant for mode 1 already exists from the loop above, so this builds nothing new and
    // the changed distances alone make the difference.
    ASSERT_EQ(created.program->GetFogVariant(1, params, channels), 1);
    created.program->ApplyForDraw(params, nullptr);
    const std::vector<float> fogParams = UniformFloats(created.program->GetGLProgram(1), "_corva_FogParams", 4);
    EXPECT_EQ(fogParams[2], 0.0f);
    EXPECT_EQ(fogParams[3], 0.0f);
}

// Follows a failed fog patch to the end: the request answers 0, the error is logged once, and a
// draw under fog still uses the plain program.
TEST_F(GlslGpuProgramTest, AFogModeWithoutAVariantDrawsUnfogged)
{
    CORVA_GL_TEST_READY();
    // An output the fog patch does not know: it cannot make the fogged copy.
    const bool es3 = CORVA_TEST_GLES_API == 3;
    const std::string text = ProgramText(
        "uniform lowp vec4 u_color;\n", kPositionVertex,
        es3 ? "out lowp vec4 o_color;\nvoid main()\n{\n    o_color = u_color;\n}\n"
            : "void main()\n{\n    gl_FragData[ 0] = u_color;\n}\n",
        false);
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    ASSERT_TRUE(created.program->IsSupported());
    GpuProgramParameters params;
    ShaderChannelBindings channels;
    {
        CoreTesting::LogCapture log;
        EXPECT_EQ(created.program->GetFogVariant(1, params, channels), 0);
        EXPECT_EQ(log.Count("failed to patch fog code into shader"), 1);
        // Never tried again.
        EXPECT_EQ(created.program->GetFogVariant(1, params, channels), 0);
        // The count is still 1 after the second request. A retry would have logged the message
        // again.
        EXPECT_EQ(log.Count("failed to patch fog code into shader"), 1);
    }
    // The device still asks for fog mode 1, with white fog. The program draws pure green, so fog
    // mixed in would lift red and blue above 0 and the pixel check would notice.
    device.fog = GfxFogParams{1, {1, 1, 1, 1}, 0.0f, 1.0f, 1.0f};
    GpuProgramParameters& variant0 = *created.output->params;
    NamedValueSource source;
    source.Set("u_color", {0.0f, 1.0f, 0.0f, 1.0f});
    const std::vector<uint8_t> packed = PackValues(variant0, source);
    TestFramebuffer framebuffer(8);
    framebuffer.Clear(0, 0, 0, 0);
    EXPECT_EQ(created.program->ApplyForDraw(variant0, packed.data()), 0);
    EXPECT_EQ(device.boundProgram, created.program->GetGLProgram(0));
    DrawFullScreenTriangle();
    const float expected[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    ExpectPixelNear(framebuffer.Pixel(4, 4), expected, "unfogged draw");
}

// Two failures that are reported differently. A failed compile prints the name, the stage, the
// source and the driver's log. A failed link has no single stage to blame and prints the driver's
// log.
TEST_F(GlslGpuProgramTest, CompileAndLinkFailuresPrintTheSourceAndTheDriverLog)
{
    CORVA_GL_TEST_READY();
    const std::string broken = ProgramText("", "$IN highp vec4 _glesVertex;\nvoid main()\n{\n    gl_Position = nope;\n}\n",
                                           "void main()\n{\n    $FRAG = vec4(1.0);\n}\n");
    {
        // The capture ends with this block, so the counts for the link failure further down start
        // from nothing.
        CoreTesting::LogCapture log;
        Created created = Create(broken);
        ASSERT_NE(created.program, nullptr);
        EXPECT_FALSE(created.program->IsSupported());
        const std::vector<std::string> lines = log.Lines();
        // The first two lines are read by index below, so the test ends here if they are not
        // there.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_NE(lines[0].find("-------- Test/Program\n"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("-------- failed compiling vertex program:\n"), std::string::npos) << lines[1];
        EXPECT_EQ(log.Count("    gl_Position = nope;"), 1) << "the source is printed";
        EXPECT_EQ(log.Count("-------- GLSL error: "), 1);
        // Once in the printed source and once in the driver's own message.
        EXPECT_EQ(log.Count("nope"), 2) << "the driver's log names the unknown identifier";
        EXPECT_EQ(lines.back(), "Warning: Creation of shader 'Test/Program' failed.");
        // The driver reports the failed compile through the debug output as well.
        const std::vector<std::string> debugErrors = TakeDebugErrors();
        ASSERT_EQ(debugErrors.size(), 1u);
        EXPECT_NE(debugErrors[0].find("nope"), std::string::npos) << debugErrors[0];
    }
    // A varying the vertex stage does not write: the link fails, with the driver's log only.
    const std::string unlinked = ProgramText("", "$IN highp vec4 _glesVertex;\nvoid main()\n{\n    gl_Position = _glesVertex;\n}\n",
                                             "$VIN lowp vec4 v_missing;\nvoid main()\n{\n    $FRAG = v_missing;\n}\n");
    CoreTesting::LogCapture log;
    Created created = Create(unlinked);
    ASSERT_NE(created.program, nullptr);
    EXPECT_FALSE(created.program->IsSupported());
    EXPECT_GE(log.Count("-------- GLSL error: "), 1);
    // Both stages compile on their own, so the compile message must not appear.
    EXPECT_EQ(log.Count("failed compiling"), 0);
    EXPECT_EQ(log.Count("Warning: Creation of shader 'Test/Program' failed."), 1);
    TakeDebugErrors(); // the driver may report the failed link there too
}

TEST_F(GlslGpuProgramTest, AnUnclosedBlockFailsWithoutTouchingTheDriver)
{
    CORVA_GL_TEST_READY();
    // The vertex block is opened and never closed, so splitting the text into stages already
    // fails. That is why the recorder must see no glCompileShader call and the log names the
    // missing #endif.
    const std::string text = std::string(CORVA_TEST_GLES_API == 3 ? "!!GLES3" : "!!GLES") + "#ifdef VERTEX\nvoid main() {}\n";
    CoreTesting::LogCapture log;
    GLCallRecorder recorder;
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    EXPECT_FALSE(created.program->IsSupported());
    EXPECT_EQ(recorder.Count("glCompileShader"), 0);
    EXPECT_EQ(log.Count("GLSL program text of shader 'Test/Program' has a VERTEX or FRAGMENT block without its #endif"), 1);
    EXPECT_EQ(log.Count("Warning: Creation of shader 'Test/Program' failed."), 1);
}

TEST_F(GlslGpuProgramTest, DeviceLimitsRefuseWhatTheDeviceLacks)
{
    CORVA_GL_TEST_READY();
    GraphicsCaps& caps = GetGraphicsCaps();
    {
        // The recorder is needed just while the limits are read. After this block the lowered
        // numbers live on in the caps, and the programs below are created against the driver's own
        // answers.
        GLCallRecorder recorder;
        recorder.OverrideInteger(GL_MAX_VERTEX_ATTRIBS, 4);
        recorder.OverrideInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, 0);
        CoreTesting::LogCapture quiet;
        ReadGLStringsAndLimits(caps);
    }
    ASSERT_EQ(caps.maxVertexAttributes, 4);
    ASSERT_EQ(caps.maxVertexTextureUnits, 0);

    // Set 1 sits at location 4: one past the lowered limit. Binding stops there, compilation goes on.
    const std::string attributes = ProgramText(
        "", "$IN highp vec4 _glesVertex;\n$IN highp vec4 _glesMultiTexCoord1;\nvoid main()\n{\n"
            "    gl_Position = _glesVertex + _glesMultiTexCoord1;\n}\n",
        "void main()\n{\n    $FRAG = vec4(1.0);\n}\n");
    {
        CoreTesting::LogCapture log;
        Created created = Create(attributes);
        ASSERT_NE(created.program, nullptr);
        EXPECT_EQ(log.Count("Shader uses too many vertex attributes for this platform"), 1);
        // The driver's real limit is higher than the lowered one, so the program still links, with
        // the unbound input placed wherever the linker puts it.
        EXPECT_TRUE(created.program->IsSupported());
    }
#if CORVA_TEST_GLES_API == 2
    // The check looks for the ES 2.0 sampling functions; ES 3.0 devices have vertex texture units.
    const std::string vertexTexture = ProgramText(
        "uniform sampler2D u_height;\n",
        "$IN highp vec4 _glesVertex;\nvoid main()\n{\n    gl_Position = _glesVertex + $TEX2D(u_height, vec2(0.5));\n}\n",
        "void main()\n{\n    $FRAG = vec4(1.0);\n}\n");
    CoreTesting::LogCapture log;
    Created created = Create(vertexTexture);
    ASSERT_NE(created.program, nullptr);
    // The driver itself could sample in the vertex stage. The refusal comes from the limit of 0 in
    // the caps.
    EXPECT_FALSE(created.program->IsSupported());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("GLES20: Test/Program:\n"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("GLES20: vprog textures are used, but not supported.\n"), std::string::npos) << lines[1];
#endif
}

TEST_F(GlslGpuProgramTest, TooManySamplersMarkTheProgramUnsupported)
{
    CORVA_GL_TEST_READY();
    // Written straight into the caps. The driver links the program without trouble, so the refusal
    // can come just from the engine's own count of two samplers against one unit.
    GetGraphicsCaps().maxTexImageUnits = 1;
    const std::string text = ProgramText("", kPositionVertex,
                                         "uniform sampler2D u_a;\nuniform sampler2D u_b;\nvoid main()\n{\n"
                                         "    $FRAG = $TEX2D(u_a, vec2(0.5)) + $TEX2D(u_b, vec2(0.5));\n}\n");
    CoreTesting::LogCapture log;
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    EXPECT_FALSE(created.program->IsSupported());
    EXPECT_EQ(log.Count("Warning: Shader 'Test/Program' exceeds the number of texture image units, marking as unsupported."), 1);
}

namespace
{
// Gives each test an empty cache folder of its own and switches the cache on, so that files left
// by another test or by a normal run cannot be loaded by mistake.
class ProgramBinaryCacheTest : public GlslGpuProgramTest
{
protected:
    void SetUp() override
    {
        GlslGpuProgramTest::SetUp();
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char folder[] = "/tmp/corva-program-cache-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        // The closing slash is part of the value: subfolder names are appended to it directly.
        cacheFolder = std::string(folder) + "/";
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.programBinaryCacheFolder = cacheFolder;
        caps.useProgramBinaryCache = true;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(cacheFolder);
        GlslGpuProgramTest::TearDown();
    }

    // The order of a directory listing is not defined. The tests take the first entry just after
    // they have checked that there is exactly one.
    std::vector<std::string> CacheFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(cacheFolder))
            files.push_back(entry.path().string());
        return files;
    }

    // Creates the colour program and draws with it: the pixel it leaves.
    std::vector<uint8_t> CreateAndDraw(GLCallRecorder* recorder, int& compiles, int& binaryLoads)
    {
        // The log is emptied first and counted right after the creation, so the numbers belong to
        // this one program. Without a recorder both counts are -1, which cannot be mistaken for
        // "none".
        if (recorder != nullptr)
            recorder->ClearLog();
        Created created = Create(ColorProgramText());
        compiles = recorder != nullptr ? recorder->Count("glCompileShader") : -1;
        binaryLoads = recorder != nullptr ? recorder->Count("glProgramBinaryOES") : -1;
        EXPECT_NE(created.program, nullptr);
        if (created.program == nullptr || !created.program->IsSupported())
            return {};
        GpuProgramParameters& params = *created.output->params;
        NamedValueSource source;
        source.Set("u_matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        // With a scale of 1 the pixel is u_color itself: the bytes 51, 153, 255, 255.
        source.Set("u_scale", {1.0f});
        source.Set("u_color", {0.2f, 0.6f, 1.0f, 1.0f});
        const std::vector<uint8_t> packed = PackValues(params, source);
        TestFramebuffer framebuffer(4);
        framebuffer.Clear(0, 0, 0, 0);
        created.program->ApplyForDraw(params, packed.data());
        DrawFullScreenTriangle();
        return framebuffer.Pixel(1, 1);
    }

    std::string cacheFolder;
};

std::vector<uint8_t> ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, which the size checks of the callers
    // then report.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Truncating matters when a shorter text replaces a longer file: no tail of the old content
    // may remain.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    // The lowest byte comes first, so 01 00 00 00 reads as 1. The last byte is made unsigned
    // before the shift, because a value from 0x80 up would otherwise move into the sign bit of an
    // int. At least four bytes must remain from the given position.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
} // namespace

// Creates the same program twice with the cache folder empty at first. The first creation compiles
// and leaves a file, and the second must load that file without compiling.
TEST_F(ProgramBinaryCacheTest, ASecondCreationLoadsTheBinaryAndDrawsTheSamePixels)
{
    CORVA_GL_TEST_READY();
    ASSERT_NE(g_ActiveGLExtensionEntryPoints->rows[kGLProgramBinary], nullptr) << "Mesa offers program binaries";
    GLCallRecorder recorder;
    int compiles = 0, loads = 0;
    const std::vector<uint8_t> first = CreateAndDraw(&recorder, compiles, loads);
    // One vertex and one fragment shader.
    EXPECT_EQ(compiles, 2);
    EXPECT_EQ(loads, 0);
    const float expected[4] = {0.2f, 0.6f, 1.0f, 1.0f};
    ExpectPixelNear(first, expected, "compiled program");
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(files[0]).filename().string().size(), 32u);
    // Header: magic, layout version, binary length, hash; then the format word and the binary.
    const std::vector<uint8_t> file = ReadAll(files[0]);
    ASSERT_GT(file.size(), 24u);
    EXPECT_EQ(Word(file, 0), 0x42505643u);
    EXPECT_EQ(Word(file, 4), 1u);
    // The binary starts at byte 24: three words fill the first 12 bytes, the hash the next 8 and
    // the format word the last 4. The stored length counts the binary alone, so for a file of 1000
    // bytes it is 976.
    EXPECT_EQ(Word(file, 8), file.size() - 24);

    const std::vector<uint8_t> second = CreateAndDraw(&recorder, compiles, loads);
    EXPECT_EQ(compiles, 0) << "loaded from the cache";
    EXPECT_EQ(loads, 1);
    // Compared exactly, without the tolerance used for the expected colour: the loaded program
    // should leave the very same pixel.
    EXPECT_EQ(second, first);
}

// Damages the cache file in four ways and checks for each that the program is compiled, draws the
// reference pixel and leaves a file that loads again.
TEST_F(ProgramBinaryCacheTest, DamagedFilesAreRefusedCompiledFromSourceAndRewritten)
{
    CORVA_GL_TEST_READY();
    ASSERT_NE(g_ActiveGLExtensionEntryPoints->rows[kGLProgramBinary], nullptr) << "Mesa offers program binaries";
    GLCallRecorder recorder;
    int compiles = 0, loads = 0;
    const std::vector<uint8_t> reference = CreateAndDraw(&recorder, compiles, loads);
    ASSERT_EQ(CacheFiles().size(), 1u);
    const std::string path = CacheFiles()[0];
    const std::vector<uint8_t> good = ReadAll(path);
    ASSERT_GT(good.size(), 64u);

    // With 16 bytes gone, the length in the header no longer equals the file size less 24.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 16);
    std::vector<uint8_t> otherRenderer = good;
    otherRenderer[12] ^= 0x5A; // the hash over the sources, the renderer and the version texts
    std::vector<uint8_t> random(good.size());
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. Bits 16 to 23
    // are taken because the lowest bits of such a generator repeat after a few steps.
    uint32_t state = 12345;
    for (uint8_t& byte : random)
        byte = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 16);
    std::vector<uint8_t> badBinary = good; // a header that matches, a binary the driver refuses
    // Starts four bytes into the binary, so the 24 header bytes stay intact and the file passes
    // the engine's checks. The refusal then has to come from the driver, which is why this row
    // expects one load.
    for (size_t i = 28; i < badBinary.size(); i += 3)
        badBinary[i] ^= 0xFF;
    struct Row
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int expectedLoads; // header refusals never reach the driver
    };
    const Row rows[] = {{"truncated", truncated, 0},
                        {"another renderer", otherRenderer, 0},
                        {"random bytes", random, 0},
                        {"refused binary", badBinary, 1}};
    for (const Row& row : rows)
    {
        // Written over the same path, because the file name follows from the sources, the renderer
        // and the version, and the next creation looks for exactly that name.
        WriteAll(path, row.bytes);
        const std::vector<uint8_t> pixel = CreateAndDraw(&recorder, compiles, loads);
        EXPECT_EQ(loads, row.expectedLoads) << row.what;
        EXPECT_EQ(compiles, 2) << row.what << ": compiled from source";
        EXPECT_EQ(pixel, reference) << row.what;
        const std::vector<uint8_t> rewritten = ReadAll(path);
        ASSERT_GE(rewritten.size(), 24u) << row.what;
        EXPECT_EQ(Word(rewritten, 8), rewritten.size() - 24) << row.what << ": the file is whole again";
        // A second creation proves that the rewritten file is usable and not merely of the right
        // length.
        CreateAndDraw(&recorder, compiles, loads);
        EXPECT_EQ(compiles, 0) << row.what << ": the rewritten file loads";
    }
}

// A binary keeps the attribute locations it was linked with. A file for the same sources, renderer
// and version, but linked with the position at another location (as a program whose tangent took
// another free target is), passes every header check: it must be compiled again, not drawn with its
// position read from an array nobody feeds.
TEST_F(ProgramBinaryCacheTest, ABinaryLinkedWithItsAttributesElsewhereIsCompiledAgain)
{
    CORVA_GL_TEST_READY();
    auto getBinary = reinterpret_cast<void (*)(GLuint, GLsizei, GLsizei*, GLenum*, void*)>(
        g_ActiveGLExtensionEntryPoints->rows[kGLGetProgramBinary]);
    ASSERT_NE(getBinary, nullptr) << "Mesa offers program binaries";
    std::string vertex, fragment;
    {
        Created first = Create(ColorProgramText());
        ASSERT_NE(first.program, nullptr);
        GLuint shaders[2] = {};
        GLsizei count = 0;
        glGetAttachedShaders(first.program->GetGLProgram(0), 2, &count, shaders);
        ASSERT_EQ(count, 2);
        // The sources are read back from the attached shaders because the cache key is made from
        // the text of each stage, and not from the combined text the program was created from.
        for (GLuint shader : shaders)
        {
            GLint type = 0, length = 0;
            glGetShaderiv(shader, GL_SHADER_TYPE, &type);
            glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
            // The reported length includes the terminating null, and the string holds at least one
            // character even when the length is 0. Cutting it at the null matters, since an extra
            // character would change the key.
            std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetShaderSource(shader, length, nullptr, text.data());
            text.resize(std::strlen(text.c_str()));
            (type == GL_VERTEX_SHADER ? vertex : fragment) = text;
        }
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    const ProgramBinaryKey key = MakeProgramBinaryKey(vertex, fragment, caps.rendererString, caps.versionString);
    ASSERT_EQ(CacheFiles().size(), 1u);
    // If this name differed, the file planted below would not match the engine's key, and the test
    // would see a refusal for the wrong reason.
    ASSERT_EQ(std::filesystem::path(CacheFiles()[0]).filename().string(), key.fileName) << "the engine's own key";

    // The same sources linked by hand with the position at location 3 instead of the table's 0.
    const GLuint other = glCreateProgram();
    for (const auto& [type, text] : {std::pair<GLenum, std::string>{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = glCreateShader(type);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(other, shader);
        glDeleteShader(shader);
    }
    // A bound location takes effect at the next link, so this has to stand before glLinkProgram.
    glBindAttribLocation(other, 3, "_glesVertex");
    glLinkProgram(other);
    ASSERT_EQ(glGetAttribLocation(other, "_glesVertex"), 3);
    GLint length = 0;
    glGetProgramiv(other, 0x8741 /* GL_PROGRAM_BINARY_LENGTH */, &length);
    ASSERT_GT(length, 0);
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    getBinary(other, length, &written, &format, binary.data());
    glDeleteProgram(other);
    // The length asked for above is the room needed. The call reports how much it really wrote,
    // and just that much belongs in the file.
    binary.resize(static_cast<size_t>(written));
    // Replaces the engine's file under the same name with the same hash, so nothing in the header
    // gives the other attribute location away.
    ASSERT_TRUE(WriteProgramBinaryFile(CacheFiles()[0], key.hash, format, binary));

    GLCallRecorder recorder;
    int compiles = 0, loads = 0;
    const std::vector<uint8_t> pixel = CreateAndDraw(&recorder, compiles, loads);
    // One load together with two compiles shows the order: the driver is given the binary first,
    // and the engine turns to the sources after that.
    EXPECT_EQ(loads, 1) << "the file passes the header's checks";
    EXPECT_EQ(compiles, 2) << "compiled from source";
    const float expected[4] = {0.2f, 0.6f, 1.0f, 1.0f};
    ExpectPixelNear(pixel, expected, "the program with its position where the device feeds it");
    CreateAndDraw(&recorder, compiles, loads);
    EXPECT_EQ(compiles, 0) << "the rewritten file loads";
}

TEST_F(ProgramBinaryCacheTest, AnUnwritableFolderOnlySkipsTheCache)
{
    CORVA_GL_TEST_READY();
    // Two levels that do not exist, so a file cannot be created there unless somebody makes the
    // folders first.
    GetGraphicsCaps().programBinaryCacheFolder = cacheFolder + "missing/deeper/";
    GLCallRecorder recorder;
    int compiles = 0, loads = 0;
    const std::vector<uint8_t> pixel = CreateAndDraw(&recorder, compiles, loads);
    const float expected[4] = {0.2f, 0.6f, 1.0f, 1.0f};
    ExpectPixelNear(pixel, expected, "program without a cache");
    // The listing would also show a folder named "missing", so this checks that neither a file nor
    // a folder was created.
    EXPECT_TRUE(CacheFiles().empty());
}

#if CORVA_TEST_GLES_API == 3
// Follows one uniform block through the program's creation: reflected as a constant buffer,
// registered with the device by name and size, and bound in GL to the index the parameters state.
TEST_F(GlslGpuProgramTest, UniformBlocksBecomeConstantBuffersRegisteredWithTheDevice)
{
    CORVA_GL_TEST_READY();
    // What the ES 3.0 device turns on, with the rows its probe fills.
    GetGraphicsCaps().useUniformBuffers = true;
    // The loader leaves these rows null, so they are filled by hand. This must happen before the
    // program is created, because the block is reflected during creation.
    for (auto [row, name] : {std::pair{kGLGetActiveUniformBlockiv, "glGetActiveUniformBlockiv"},
                             std::pair{kGLGetActiveUniformBlockName, "glGetActiveUniformBlockName"},
                             std::pair{kGLUniformBlockBinding, "glUniformBlockBinding"},
                             std::pair{kGLGetActiveUniformsiv, "glGetActiveUniformsiv"}})
        g_ActiveGLExtensionEntryPoints->rows[row] = GetGLProcAddress(name);
    const std::string text = ProgramText("layout(std140) uniform Globals\n{\n    highp vec4 u_first;\n    highp vec4 u_second;\n};\n",
                                         kPositionVertex, "void main()\n{\n    $FRAG = u_first + u_second;\n}\n");
    Created created = Create(text);
    ASSERT_NE(created.program, nullptr);
    ASSERT_TRUE(created.program->IsSupported());
    const GpuProgramParameters& params = *created.output->params;
    ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
    const auto& buffer = params.GetConstantBuffers()[0];
    EXPECT_EQ(buffer.name, PropertyID("Globals"));
    // Two vec4 members of 16 bytes each.
    EXPECT_EQ(buffer.size, 32);
    EXPECT_EQ(buffer.bindIndex, 0);
    // Members are located by their offsets in the block (std140: 0 and 16).
    std::map<int, int> offsets;
    for (const GpuProgramParam& member : buffer.params)
        offsets[member.nameID] = member.index;
    EXPECT_EQ(offsets[PropertyID("u_first")], 0);
    EXPECT_EQ(offsets[PropertyID("u_second")], 16);
    ASSERT_EQ(device.constantBuffers.size(), 1u);
    EXPECT_EQ(device.constantBuffers[0], (std::pair<std::string, int>{"Globals", 32}));
    // Starts at -1 so that the 0 checked below has to come from the driver.
    GLint binding = -1;
    glGetActiveUniformBlockiv(created.program->GetGLProgram(0), 0, 0x8A3F /* GL_UNIFORM_BLOCK_BINDING */, &binding);
    EXPECT_EQ(binding, 0);
}
#endif
