// Generated fixed-function programs on a real Mesa context: a table of keys compiles and links, and
// programs applied with known state draw the colours the fixed-function formulas give.

#include "Runtime/GfxDevice/GLES/Tests/GlslTestSupport.h"

#include <GLES2/gl2.h>
#if CORVA_TEST_GLES_API == 3
#include <GLES3/gl3.h>
#endif

#include <cmath>
#include <memory>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"
#include "Runtime/GfxDevice/GLES/FFShaderKey.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlslShaderCompile.h"

namespace
{
constexpr int kVersion = CORVA_TEST_GLES_API == 3 ? 300 : 200;

// Packs a two-operand combiner: source 2 in bits 0-1, its modifier in bits 2-3, the operation from
// bit 8, source 1 in bits 16-17, its modifier in bits 18-19 and the scale from bit 24. Nothing is
// masked, so sources and modifiers must stay within 0 to 3. Word(1, 0, 1, 0, 0) is 0x01010100.
constexpr uint32_t Word(int source1, int modifier1, int operation, int source2, int modifier2, int scale = 1)
{
    return static_cast<uint32_t>(source1) << 16 | static_cast<uint32_t>(modifier1) << 18 |
           static_cast<uint32_t>(operation) << 8 | static_cast<uint32_t>(source2) | static_cast<uint32_t>(modifier2) << 2 |
           static_cast<uint32_t>(scale) << 24;
}
// Bit 15 marks the three-operand form; operations up to 7 in the two-operand form leave it clear.
// The function takes bits 13-14, source 3 starts at bit 8 and the scale is fixed at 1. Word3(1, 2,
// 0, 3) is 0x0101C003.
constexpr uint32_t Word3(int source1, int function, int source3, int source2)
{
    return static_cast<uint32_t>(source1) << 16 | 0x8000u | static_cast<uint32_t>(function) << 13 |
           static_cast<uint32_t>(source3) << 8 | static_cast<uint32_t>(source2) | 1u << 24;
}
// Operation 1 multiplies its operands: source 1 is the texture and source 0, in the first unit,
// the vertex colour.
constexpr uint32_t kModulateTextureColour = Word(1, 0, 1, 0, 0);

// Turns device states into programs and draws with them. A drawing test builds a program, sets the
// built-in values, calls Apply, uploads the transforms, draws and reads a pixel. The values come
// before Apply, which is handed their table. The transforms come after it, because glUniform calls
// write to the program in use and Apply is what binds it.
class FFProgramTest : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        // SetVector looks parameters up by name, so the names have to be installed before a test
        // body runs.
        InstallBuiltinShaderParamNames();
        GlslProgramTest::SetUp();
        if (!ready)
            return;
#if CORVA_TEST_GLES_API == 3
        // The ES 3.0 device turns uniform buffers on and fills these rows; the generator runs before it.
        GetGraphicsCaps().useUniformBuffers = true;
        for (auto [row, name] : {std::pair{kGLGetActiveUniformBlockiv, "glGetActiveUniformBlockiv"},
                                 std::pair{kGLGetActiveUniformBlockName, "glGetActiveUniformBlockName"},
                                 std::pair{kGLUniformBlockBinding, "glUniformBlockBinding"},
                                 std::pair{kGLGetActiveUniformsiv, "glGetActiveUniformsiv"}})
            g_ActiveGLExtensionEntryPoints->rows[row] = GetGLProcAddress(name);
#endif
    }

    // Generates, compiles and links the program of `state`; null (with the reason) on failure.
    std::unique_ptr<FFProgramGLES> Build(const FFDeviceState& state, int fog, std::string* failure)
    {
        FFShaderKey key;
        BuildFFShaderKey(state, &fog, key);
        std::string vertex, fragment;
        GenerateFFVertexShader(vertex, key, kVersion);
        GenerateFFFragmentShader(fragment, key, kVersion);
        const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
        const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
        // Opened before the compile, so that its messages can be handed back as the reason for a
        // failure.
        CoreTesting::LogCapture log;
        // The fragment shader is not compiled once the vertex shader has failed, so the reason
        // then covers the vertex stage alone.
        const bool compiled = CompileShaderSource(vs, kGlslVertexShader, vertex) &&
                              CompileShaderSource(fs, kGlslFragmentShader, fragment);
        std::unique_ptr<FFProgramGLES> program;
        if (compiled)
            program = std::make_unique<FFProgramGLES>(vs, fs, device);
        // Released whether or not the build worked; GL keeps a shader that is still attached to a
        // program until it is detached.
        glDeleteShader(vs);
        glDeleteShader(fs);
        // A compile failure leaves the pointer null, while a program object that holds GL program
        // 0 is a failure too.
        if (program == nullptr || program->program == 0)
        {
            if (failure != nullptr)
                for (const std::string& line : log.Lines())
                    *failure += line;
            TakeDebugErrors();
            return nullptr;
        }
        return program;
    }

    // The value lands in the device's table and reaches the shader with the next Apply. A name
    // that is not found ends just this helper: the test is marked as failed but carries on.
    void SetVector(const char* name, float x, float y, float z, float w)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinShaderParamByName(name, index)) << name;
        device.GetBuiltinParamValues().SetVectorParam(index, Vector4f(x, y, z, w));
    }

    // What the device does per object: the matrices the per-object slots name.
    void SetIdentityTransforms(const FFProgramGLES& ff)
    {
        // With identity transforms the triangle's coordinates are clip-space coordinates already,
        // and its normals stay as given.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The location is -1 when the matrix is not a plain uniform of the program, as when it
        // lives in a uniform block.
        const GLint mvp = glGetUniformLocation(ff.program, "glstate_matrix_mvp");
        if (mvp >= 0)
            glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
        const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // A program that uses no normals need not have this uniform.
        const GLint normal = glGetUniformLocation(ff.program, "_glesNormalMatrix");
        if (normal >= 0)
            glUniformMatrix3fv(normal, 1, GL_FALSE, identity3);
    }

    // Does nothing in the ES 2.0 build, so the tests can call it after SetIdentityTransforms on
    // either API.
    void UploadIdentityBlock(const FFProgramGLES& ff)
    {
#if CORVA_TEST_GLES_API == 3
        // With uniform buffers the matrix lives in the "_ffTransform" block: one buffer holding it.
        const GLuint block = glGetUniformBlockIndex(ff.program, "_ffTransform");
        ASSERT_NE(block, GL_INVALID_INDEX);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glGenBuffers(1, &blockBuffer);
        glBindBuffer(GL_UNIFORM_BUFFER, blockBuffer);
        glBufferData(GL_UNIFORM_BUFFER, sizeof(identity), identity, GL_STATIC_DRAW);
        // The block's binding point is asked of the program instead of assumed, so the buffer
        // lands where this program reads it.
        GLint binding = -1;
        glGetActiveUniformBlockiv(ff.program, block, GL_UNIFORM_BLOCK_BINDING, &binding);
        glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(binding), blockBuffer);
#endif
    }

    void TearDown() override
    {
#if CORVA_TEST_GLES_API == 3
        // Deleted before the base class takes down what it set up, since the call needs a current
        // context.
        if (blockBuffer != 0)
            glDeleteBuffers(1, &blockBuffer);
#endif
        GlslProgramTest::TearDown();
    }

    // Zero until UploadIdentityBlock creates a buffer; in the ES 2.0 build it stays zero.
    unsigned blockBuffer = 0;
};

uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// One step of tolerance per channel allows for a driver's rounding: 0.5 may be stored as 127 or as
// 128.
void ExpectPixel(const std::vector<uint8_t>& pixel, const float expected[4], const char* what)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(pixel[c], ToByte(expected[c]), 1) << what << " channel " << c;
}

// One texel, so any texture coordinate samples the same colour. The texture is left bound to unit
// 0 for the draw, and the caller deletes it.
GLuint MakeTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const uint8_t texel[4] = {r, g, b, a};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}
} // namespace

// Nothing is drawn here: a row matters for the shader code its state makes the generators write,
// and it passes when that code compiles and links.
TEST_F(FFProgramTest, EveryKindOfKeyCompilesAndLinks)
{
    CORVA_GL_TEST_READY();
    struct Row
    {
        const char* what;
        FFDeviceState state;
        int fog;
    };
    std::vector<Row> rows;
    // The light count and the list of types are separate arguments; the calls below pass as many
    // types as lights, filled in from slot 0.
    auto lit = [](int count, std::initializer_list<int> types, bool specular, int colorMaterial) {
        FFDeviceState state;
        state.lightingEnabled = true;
        state.activeLightCount = count;
        int j = 0;
        for (int type : types)
            state.lightTypes[j++] = type;
        state.separateSpecular = specular;
        state.colorMaterial = colorMaterial;
        return state;
    };
    rows.push_back({"lighting without lights", lit(0, {}, false, 0), 0});
    rows.push_back({"one directional light", lit(1, {1}, false, 0), 0});
    // The label follows the order of the types: 0 is a spot light, 2 a point light and 1 a
    // directional one.
    rows.push_back({"spot, point, directional, specular", lit(3, {0, 2, 1}, true, 1), 0});
    rows.push_back({"four lights, colour material 2", lit(4, {2, 0, 1, 2}, true, 2), 0});
    // Six active lights must still give a program that links.
    rows.push_back({"more lights than four", lit(6, {1, 1, 1, 1, 2, 2}, false, 0), 0});
    // Units with every combiner operation, source and modifier.
    FFDeviceState combiners;
    // The four units together use operations 0 to 4, 6 and 7; operation 5 is left to the next
    // state. Unit 1 also carries the scales 2 and 4, for colour and alpha.
    combiners.unitsUsed = 4;
    combiners.units[0].combinerRGB = Word(1, 0, 0, 0, 0);
    combiners.units[0].combinerAlpha = Word(1, 1, 1, 3, 2);
    combiners.units[1].combinerRGB = Word(2, 2, 2, 0, 3, 2);
    combiners.units[1].combinerAlpha = Word(1, 3, 3, 0, 0, 4);
    combiners.units[2].combinerRGB = Word(1, 0, 6, 0, 0);
    combiners.units[2].combinerAlpha = Word(1, 0, 4, 2, 1);
    // Colour and alpha share one word here, while units 0 to 2 give them different ones, so both
    // cases are generated.
    combiners.units[3].combinerRGB = combiners.units[3].combinerAlpha = Word(1, 0, 7, 3, 0);
    rows.push_back({"two-operand combiners", combiners, 0});
    FFDeviceState threeOperand;
    // The units run through functions 0 to 3, all that the two function bits can hold, with colour
    // and alpha differing in unit 1.
    threeOperand.unitsUsed = 4;
    threeOperand.units[0].combinerRGB = threeOperand.units[0].combinerAlpha = Word3(1, 0, 3, 0);
    threeOperand.units[1].combinerRGB = Word3(1, 1, 2, 0);
    threeOperand.units[1].combinerAlpha = Word3(0, 3, 1, 2);
    threeOperand.units[2].combinerRGB = threeOperand.units[2].combinerAlpha = Word3(1, 2, 0, 3);
    threeOperand.units[3].combinerRGB = Word(1, 0, 5, 0, 0); // unsupported: a neutral expression
    threeOperand.units[3].combinerAlpha = kModulateTextureColour;
    rows.push_back({"three-operand combiners", threeOperand, 0});
    // Texgen 0-5 (with a cube unit for the reflection mode), texture matrices and projection.
    FFDeviceState texGen;
    // Lighting is on as well, so the texgen modes are generated together with lit vertex code.
    texGen.lightingEnabled = true;
    texGen.activeLightCount = 1;
    texGen.lightTypes[0] = 2;
    texGen.unitsUsed = 6;
    for (int unit = 0; unit < 6; ++unit)
    {
        texGen.units[unit].combinerRGB = texGen.units[unit].combinerAlpha = kModulateTextureColour;
        // The unit's number doubles as its mode, so one program holds all six modes.
        texGen.units[unit].texGen = unit;
    }
    // Unit 4 has mode 4, the reflection mode, and is therefore the one that becomes a cube.
    texGen.units[4].dimension = 4;
    // Unit 0 alone gets a matrix that is not the identity, and projection with it.
    texGen.units[0].identityMatrix = false;
    texGen.units[0].projected = true;
    rows.push_back({"texgen 0-5, a projected matrix", texGen, 0});
    FFDeviceState cube;
    cube.unitsUsed = 2;
    cube.units[0].dimension = 4; // identity matrix and no texgen: still sampled through its matrix
    cube.units[1].dimension = 4;
    cube.units[1].texGen = 4;
    cube.units[0].combinerRGB = cube.units[0].combinerAlpha = kModulateTextureColour;
    cube.units[1].combinerRGB = cube.units[1].combinerAlpha = kModulateTextureColour;
    rows.push_back({"cube units", cube, 0});
    // The other rows pass fog 0, so the three fog modes are built here, each with a light and a
    // texture.
    for (int fog = 1; fog <= 3; ++fog)
    {
        FFDeviceState fogged = lit(1, {0}, false, 0);
        fogged.unitsUsed = 1;
        fogged.units[0].combinerRGB = fogged.units[0].combinerAlpha = kModulateTextureColour;
        rows.push_back({"fog", fogged, fog});
    }
    // Even functions build with vertex colour and odd ones without, and function 3 also switches
    // the primitive type to 5. The switches are covered that way without a row for every
    // combination.
    for (int function = 1; function <= 8; ++function)
    {
        FFDeviceState alpha;
        alpha.alphaFunc = function;
        alpha.vertexColorPresent = function % 2 == 0;
        alpha.primitiveType = function == 3 ? 5 : 0;
        rows.push_back({"alpha function", alpha, 0});
    }
    for (const Row& row : rows)
    {
        std::string failure;
        // Keeps console lines of a failing row out of the test output; Build has a capture of its
        // own for the reason.
        CoreTesting::LogCapture quiet;
        std::unique_ptr<FFProgramGLES> program = Build(row.state, row.fog, &failure);
        // An expectation rather than an assertion, so the rows after a failing one are still
        // built.
        EXPECT_NE(program, nullptr) << row.what << " fog " << row.fog << " alpha " << row.state.alphaFunc << "\n" << failure;
    }
#if CORVA_TEST_GLES_API == 3
    // The transform block is registered with the device under its name and size.
    bool registered = false;
    // Any program built above may have registered the block. A matrix of sixteen floats needs at
    // least 64 bytes.
    for (const auto& [name, size] : device.constantBuffers)
        registered = registered || (name == "_ffTransform" && size >= 64);
    EXPECT_TRUE(registered);
#endif
}

// The default state has no texture units, lighting, fog or alpha test in play, so the colour at
// the vertices has to arrive unchanged.
TEST_F(FFProgramTest, VertexColourAlone)
{
    CORVA_GL_TEST_READY();
    std::unique_ptr<FFProgramGLES> ff = Build(FFDeviceState(), 0, nullptr);
    ASSERT_NE(ff, nullptr);
    TestFramebuffer framebuffer(4);
    // The clear colour differs from the expected one, so a draw that never reached the pixel
    // cannot pass.
    framebuffer.Clear(0, 0, 0, 0);
    ff->Apply(device, device.GetBuiltinParamValues(), nullptr);
    EXPECT_EQ(device.boundProgram, ff->program);
    SetIdentityTransforms(*ff);
    UploadIdentityBlock(*ff);
    // The list gives attribute values by number: 1 is the colour, and the later tests add 2 for
    // the normal and 3 for the texture coordinate.
    DrawFullScreenTriangle(0.0f, {{1, {0.2f, 0.4f, 0.6f, 0.8f}}});
    const float expected[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    ExpectPixel(framebuffer.Pixel(1, 2), expected, "vertex colour");
}

TEST_F(FFProgramTest, TextureTimesColour)
{
    CORVA_GL_TEST_READY();
    FFDeviceState state;
    state.unitsUsed = 1;
    state.units[0].combinerRGB = state.units[0].combinerAlpha = kModulateTextureColour;
    std::unique_ptr<FFProgramGLES> ff = Build(state, 0, nullptr);
    ASSERT_NE(ff, nullptr);
    // The location is -1 if the program does not really sample the texture.
    EXPECT_EQ(glGetUniformLocation(ff->program, "u_sampler0") >= 0, true);
    const GLuint texture = MakeTexture(200, 100, 50, 255);
    TestFramebuffer framebuffer(4);
    framebuffer.Clear(0, 0, 0, 0);
    ff->Apply(device, device.GetBuiltinParamValues(), nullptr);
    SetIdentityTransforms(*ff);
    UploadIdentityBlock(*ff);
    DrawFullScreenTriangle(0.0f, {{1, {0.5f, 1.0f, 0.8f, 0.6f}}, {3, {0.5f, 0.5f, 0.0f, 1.0f}}});
    // In bytes this is 100, 100, 40 and 153: red, for example, is 200 halved, and alpha is 255
    // times 0.6.
    const float expected[4] = {200.0f / 255 * 0.5f, 100.0f / 255 * 1.0f, 50.0f / 255 * 0.8f, 0.6f};
    ExpectPixel(framebuffer.Pixel(2, 2), expected, "texture times colour");
    glDeleteTextures(1, &texture);
}

// Gives each term of the lighting formula its own numbers, so that a missing or swapped term
// changes the pixel.
TEST_F(FFProgramTest, OneDirectionalLightOnAQuadFacingIt)
{
    CORVA_GL_TEST_READY();
    FFDeviceState state;
    state.lightingEnabled = true;
    state.activeLightCount = 1;
    state.lightTypes[0] = 1;
    std::unique_ptr<FFProgramGLES> ff = Build(state, 0, nullptr);
    ASSERT_NE(ff, nullptr);
    const float emission[4] = {0.1f, 0.0f, 0.0f, 1.0f}, ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float modelAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f}, diffuse[4] = {0.8f, 0.6f, 0.4f, 0.9f};
    const float light[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    SetVector("_glesFrontMaterial.emission", emission[0], emission[1], emission[2], emission[3]);
    SetVector("_glesFrontMaterial.ambient", ambient[0], ambient[1], ambient[2], ambient[3]);
    SetVector("_glesFrontMaterial.diffuse", diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
    SetVector("glstate_lightmodel_ambient", modelAmbient[0], modelAmbient[1], modelAmbient[2], modelAmbient[3]);
    SetVector("corva_LightColor0", light[0], light[1], light[2], light[3]);
    // A w of 0 makes this a direction. It has unit length, since 0.36 + 0.64 = 1, so its dot
    // product with the normal (0, 0, 1) is simply z, 0.8.
    SetVector("corva_LightPosition0", 0.0f, 0.6f, 0.8f, 0.0f); // towards the light
    TestFramebuffer framebuffer(4);
    framebuffer.Clear(0, 0, 0, 0);
    ff->Apply(device, device.GetBuiltinParamValues(), nullptr);
    SetIdentityTransforms(*ff);
    UploadIdentityBlock(*ff);
    // The white vertex colour has no part in the expected result, which comes from the material
    // and the light.
    DrawFullScreenTriangle(0.0f, {{1, {1, 1, 1, 1}}, {2, {0.0f, 0.0f, 1.0f}}});
    // Red adds up to 0.1 + 0.2 * 0.5 + 0.8 * 0.8 * 1.0 = 0.84; green comes to 0.34 and blue to
    // 0.18.
    const float nDotL = 0.8f;
    float expected[4];
    for (int c = 0; c < 3; ++c)
        expected[c] = emission[c] + ambient[c] * modelAmbient[c] + std::min(nDotL * diffuse[c] * light[c], 1.0f);
    // Alpha is the diffuse material's alone, 0.9, although the other material colours and the
    // light have alpha 1.
    expected[3] = diffuse[3];
    ExpectPixel(framebuffer.Pixel(1, 1), expected, "lit colour");
}

// Draws red over blue, so a kept fragment and a discarded one cannot be mistaken for each other.
TEST_F(FFProgramTest, AlphaTestGreaterKeepsTheClearColourWhereTheTexelFails)
{
    CORVA_GL_TEST_READY();
    FFDeviceState state;
    state.unitsUsed = 1;
    state.units[0].combinerRGB = state.units[0].combinerAlpha = kModulateTextureColour;
    state.alphaFunc = 5; // greater
    std::unique_ptr<FFProgramGLES> ff = Build(state, 0, nullptr);
    ASSERT_NE(ff, nullptr);
    // The reference is the x component. Set once, it stays in the device's table for both passes
    // of the loop.
    SetVector("_glesAlphaTestReference", 0.5f, 0.0f, 0.0f, 0.0f);
    // 64 / 255 is about 0.25 and fails against 0.5; 191 / 255 is about 0.75 and passes. The vertex
    // alpha is 1, so the tested alpha is the texel's own.
    for (auto [alpha, passes] : {std::pair{uint8_t{64}, false}, std::pair{uint8_t{191}, true}})
    {
        const GLuint texture = MakeTexture(255, 255, 255, alpha);
        // A new, freshly cleared target per pass, so the second result owes nothing to the first.
        TestFramebuffer framebuffer(4);
        framebuffer.Clear(0.0f, 0.0f, 1.0f, 1.0f);
        ff->Apply(device, device.GetBuiltinParamValues(), nullptr);
        SetIdentityTransforms(*ff);
        UploadIdentityBlock(*ff);
        DrawFullScreenTriangle(0.0f, {{1, {1, 0, 0, 1}}, {3, {0.5f, 0.5f, 0.0f, 1.0f}}});
        const float drawn[4] = {1.0f, 0.0f, 0.0f, alpha / 255.0f};
        const float clear[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        ExpectPixel(framebuffer.Pixel(2, 1), passes ? drawn : clear, passes ? "texel alpha 0.75" : "texel alpha 0.25");
        glDeleteTextures(1, &texture);
    }
}

// Mixes a red vertex colour with blue fog halfway through the fog range, where both have equal
// weight.
TEST_F(FFProgramTest, LinearFogAtAKnownDepth)
{
    CORVA_GL_TEST_READY();
    std::unique_ptr<FFProgramGLES> ff = Build(FFDeviceState(), 1, nullptr);
    ASSERT_NE(ff, nullptr);
    const float start = 0.0f, end = 1.0f;
    // The shader's factor is depth * z + w of this vector: 1 at the start of the fog, where the
    // colour is untouched, and 0 at its end, where the fog colour is all that remains.
    SetVector("_glesFogParams", 0.0f, 0.0f, -1.0f / (end - start), end / (end - start));
    SetVector("_glesFogColor", 0.0f, 0.0f, 1.0f, 1.0f);
    TestFramebuffer framebuffer(4);
    framebuffer.Clear(0, 0, 0, 0);
    ff->Apply(device, device.GetBuiltinParamValues(), nullptr);
    SetIdentityTransforms(*ff);
    UploadIdentityBlock(*ff);
    const float z = 0.5f;
    DrawFullScreenTriangle(z, {{1, {1, 0, 0, 1}}});
    // Here -1 * 0.5 + 1 = 0.5, so red and blue both come to 0.5. Alpha is 1 in the vertex colour
    // and in the fog colour alike, so it stays 1.
    const float fog = std::clamp(-1.0f / (end - start) * z + end / (end - start), 0.0f, 1.0f);
    const float expected[4] = {1.0f * fog, 0.0f, 1.0f * (1.0f - fog), 1.0f};
    ExpectPixel(framebuffer.Pixel(3, 0), expected, "linear fog");
}
