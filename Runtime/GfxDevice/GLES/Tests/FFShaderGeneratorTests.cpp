// The fixed-function key and the GLSL text generated for it, compared with text written out by hand.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"
#include "Runtime/GfxDevice/GLES/FFShaderKey.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Combiner words: first operand source and modifier, operation, second operand, scale.
constexpr uint32_t Word(int source1, int modifier1, int operation, int source2, int modifier2, int scale = 1)
{
    // The fields are ORed in without masking, so a value too wide for its place runs into its
    // neighbour: sources have two bits, with the modifier directly above. Word(kTexture, 0, 1,
    // kPrev, 0) is 0x10000 for the texture, 0x100 for operation 1 and 0x1000000 for scale 1,
    // together 0x01010100.
    return static_cast<uint32_t>(source1) << 16 | static_cast<uint32_t>(modifier1) << 18 |
           static_cast<uint32_t>(operation) << 8 | static_cast<uint32_t>(source2) | static_cast<uint32_t>(modifier2) << 2 |
           static_cast<uint32_t>(scale) << 24;
}
// The three-operand form: function (0 lerp, 1 multiply-add, 2 unsupported, 3 multiply-subtract), third source.
constexpr uint32_t Word3(int source1, int function, int source3, int source2)
{
    // Bit 15 marks this form. The function takes bits 13 and 14 below it, and the third source
    // sits where Word puts its operation. Word3(kTexture, 0, kVertexColor, kPrev) gives
    // 0x01018300. The largest operation used with Word, 0x7F, reaches bit 14 and so leaves the
    // mark clear. Scale is fixed at 1 and both modifiers at 0.
    return static_cast<uint32_t>(source1) << 16 | 0x8000u | static_cast<uint32_t>(function) << 13 |
           static_cast<uint32_t>(source3) << 8 | static_cast<uint32_t>(source2) | 1u << 24;
}
// Operand sources as the two-bit fields hold them. In the expected GLSL they turn into texture,
// prev, _glesTextureEnvColorN with N the unit number, and v_color.
constexpr int kTexture = 1, kPrev = 0, kConstant = 2, kVertexColor = 3;

// Keeps a copy of the global graphics caps around every test. Some tests switch useUniformBuffers
// or hasQCOMAlphaTest, which change the key or the generated text, so without the restore in
// TearDown one test's setting would alter the results of the next.
class FFShaderTextTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = GetGraphicsCaps(); }
    void TearDown() override { GetGraphicsCaps() = saved; }
    GraphicsCaps saved;
};

// Fog goes in by address, since BuildFFShaderKey takes a pointer to the fog word. The caps are
// consulted while the key and the text are built, so a test has to set them before it calls this.
FFShaderKey KeyFor(const FFDeviceState& state, int fog = 0)
{
    FFShaderKey key;
    BuildFFShaderKey(state, &fog, key);
    return key;
}

// RGB and alpha get the same word on purpose: equal words come out as a single .rgba statement,
// while differing words come out as separate .rgb and .a statements.
FFDeviceState OneModulatingUnit()
{
    FFDeviceState state;
    state.unitsUsed = 1;
    state.units[0].combinerRGB = state.units[0].combinerAlpha = Word(kTexture, 0, 1, kPrev, 0);
    return state;
}
} // namespace

// Compares the whole text, so declaration order, indentation and blank lines all count. The normal
// attribute is declared even though nothing here is lit, and version 200 produces no #version
// line.
TEST_F(FFShaderTextTest, NoLightingNoTexturesES20)
{
    const FFShaderKey key = KeyFor(FFDeviceState());
    std::string vertex, fragment;
    GenerateFFVertexShader(vertex, key, 200);
    GenerateFFFragmentShader(fragment, key, 200);
    EXPECT_EQ(vertex, "    uniform highp mat4 glstate_matrix_mvp;\n"
                      "attribute highp vec4 _glesVertex;\n"
                      "attribute mediump vec3 _glesNormal;\n"
                      "attribute lowp vec4 _glesColor;\n"
                      "varying lowp vec4 v_color;\n"
                      "\nvoid main()\n"
                      "{\n"
                      "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                      "    vec4 vertexColor = _glesColor;\n"
                      "    v_color = vertexColor;\n"
                      "}\n");
    EXPECT_EQ(fragment, "varying lowp vec4 v_color;\n"
                        "\nvoid main()\n"
                        "{\n"
                        "    lowp vec4 color = v_color;\n"
                        "    gl_FragColor = color;\n"
                        "}\n");
}

// One texture unit adds a texture coordinate attribute and varying to the vertex shader, and a
// sampler, an environment colour and a combiner block to the fragment shader. The environment
// colour is declared although this combiner doesn't read it. For unit 0, prev starts out as
// v_color because no earlier stage exists.
TEST_F(FFShaderTextTest, OneUnitModulatingTextureAndColourES20)
{
    const FFShaderKey key = KeyFor(OneModulatingUnit());
    std::string vertex, fragment;
    GenerateFFVertexShader(vertex, key, 200);
    GenerateFFFragmentShader(fragment, key, 200);
    EXPECT_EQ(vertex, "    uniform highp mat4 glstate_matrix_mvp;\n"
                      "attribute highp vec4 _glesVertex;\n"
                      "attribute mediump vec3 _glesNormal;\n"
                      "attribute lowp vec4 _glesColor;\n"
                      "varying lowp vec4 v_color;\n"
                      "attribute mediump vec4 _glesMultiTexCoord0;\n"
                      "varying mediump vec2 v_texCoord0;\n"
                      "\nvoid main()\n"
                      "{\n"
                      "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                      "    vec4 vertexColor = _glesColor;\n"
                      "    v_texCoord0 = _glesMultiTexCoord0.xy;\n"
                      "    v_color = vertexColor;\n"
                      "}\n");
    EXPECT_EQ(fragment, "varying lowp vec4 v_color;\n"
                        "varying mediump vec2 v_texCoord0;\n"
                        "uniform sampler2D u_sampler0;\n"
                        "uniform lowp vec4 _glesTextureEnvColor0;\n"
                        "\nvoid main()\n"
                        "{\n"
                        "    lowp vec4 color = v_color;\n"
                        "    {\n"
                        "        /* Combiner 0 */\n"
                        "        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"
                        "        lowp vec4 prev = v_color;\n"
                        "        color = (texture).rgba * (prev).rgba;\n"
                        "    }\n"
                        "    gl_FragColor = color;\n"
                        "}\n");
}

// The same state as the ES 2.0 case, so the differences come from the version and the uniform
// buffer flag: in and out replace attribute and varying, texture() replaces texture2D(), and the
// matrix moves into a block. GLSL ES 3.00 has no gl_FragColor, hence the declared output. The
// fragment uniforms stay outside any block.
TEST_F(FFShaderTextTest, OneUnitModulatingTextureAndColourES30WithUniformBuffers)
{
    // Has to come before the vertex text is generated, otherwise the matrix would be expected in
    // the _ffTransform block but written as a plain uniform.
    GetGraphicsCaps().useUniformBuffers = true;
    const FFShaderKey key = KeyFor(OneModulatingUnit());
    std::string vertex, fragment;
    GenerateFFVertexShader(vertex, key, 300);
    GenerateFFFragmentShader(fragment, key, 300);
    EXPECT_EQ(vertex, "#version 300 es\n"
                      "uniform _ffTransform {\n"
                      "     highp mat4 glstate_matrix_mvp;\n"
                      "};\n"
                      "in highp vec4 _glesVertex;\n"
                      "in mediump vec3 _glesNormal;\n"
                      "in lowp vec4 _glesColor;\n"
                      "out lowp vec4 v_color;\n"
                      "in mediump vec4 _glesMultiTexCoord0;\n"
                      "out mediump vec2 v_texCoord0;\n"
                      "\nvoid main()\n"
                      "{\n"
                      "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                      "    vec4 vertexColor = _glesColor;\n"
                      "    v_texCoord0 = _glesMultiTexCoord0.xy;\n"
                      "    v_color = vertexColor;\n"
                      "}\n");
    EXPECT_EQ(fragment, "#version 300 es\n"
                        "in lowp vec4 v_color;\n"
                        "in mediump vec2 v_texCoord0;\n"
                        "uniform sampler2D u_sampler0;\n"
                        "uniform lowp vec4 _glesTextureEnvColor0;\n"
                        "out lowp vec4 _glesFragColor;\n"
                        "\nvoid main()\n"
                        "{\n"
                        "    lowp vec4 color = v_color;\n"
                        "    {\n"
                        "        /* Combiner 0 */\n"
                        "        lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n"
                        "        lowp vec4 prev = v_color;\n"
                        "        color = (texture).rgba * (prev).rgba;\n"
                        "    }\n"
                        "    _glesFragColor = color;\n"
                        "}\n");
}

// Feeds single combiner words straight to the emitter, without a key or a complete shader, so a
// wrong operand, modifier or scale shows up as one short line.
TEST_F(FFShaderTextTest, CombinerStagesWriteTheirExpressions)
{
    struct Row
    {
        int unit;
        uint32_t word;
        // Selects both the target and the swizzle: color with .rgba, color.rgb with .rgb, or
        // color.a with .a.
        int channel;
        const char* expected;
        const char* logged; // null: nothing
    };
    // The fourth row traced: unit 1 picks _glesTextureEnvColor1, modifier 2 on the texture gives
    // one minus its colour, modifier 3 on the constant gives one minus its replicated alpha,
    // operation 4 subtracts, and scale 2 appends the multiplication by float(2.0). A scale of 1
    // appends nothing. Unsupported operations still write a statement, with the value one, so that
    // the shader text stays complete.
    const Row rows[] = {
        {0, Word(kTexture, 0, 0, kPrev, 0), kFFChannelColor, "        color = (texture).rgba;\n", nullptr},
        {0, Word(kTexture, 0, 2, kPrev, 0), kFFChannelRGB, "        color.rgb = ((texture).rgb + (prev).rgb);\n", nullptr},
        {0, Word(kTexture, 1, 3, kVertexColor, 0), kFFChannelAlpha,
         "        color.a = ((texture).a + (v_color).a - float(0.5));\n", nullptr},
        {1, Word(kTexture, 2, 4, kConstant, 3, 2), kFFChannelColor,
         "        color = ((vec4(1.0) - texture).rgba - (vec4(1.0) - _glesTextureEnvColor1).aaaa) * float(2.0);\n", nullptr},
        {0, Word(kTexture, 1, 1, kPrev, 3, 4), kFFChannelRGB,
         "        color.rgb = (texture).aaa * (vec4(1.0) - prev).aaa * float(4.0);\n", nullptr},
        // Modifiers above 3 give the bare operand.
        {0, Word(kTexture, 4, 1, kPrev, 0), kFFChannelColor, "        color = (texture) * (prev).rgba;\n", nullptr},
        // dot3: nothing on the alpha channel, the whole colour otherwise.
        {0, Word(kTexture, 0, 6, kPrev, 0), kFFChannelAlpha, "", nullptr},
        {0, Word(kTexture, 0, 6, kPrev, 0), kFFChannelRGB,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n", nullptr},
        {0, Word(kTexture, 0, 7, kPrev, 0), kFFChannelColor,
         "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n", nullptr},
        {0, Word3(kTexture, 0, kVertexColor, kPrev), kFFChannelColor,
         "        color = mix((prev).rgba, (texture).rgba, (v_color).a);\n", nullptr},
        {0, Word3(kTexture, 0, kVertexColor, kPrev), kFFChannelRGB,
         "        color.rgb = mix((prev).rgb, (texture).rgb, (v_color).a);\n", nullptr},
        {0, Word3(kTexture, 1, kConstant, kPrev), kFFChannelColor,
         "        color = ((texture).rgba * (_glesTextureEnvColor0).aaaa + (prev).rgba);\n", nullptr},
        {0, Word3(kTexture, 3, kConstant, kPrev), kFFChannelRGB,
         "        color.rgb = ((texture).rgb * (_glesTextureEnvColor0).aaa - (prev).rgb);\n", nullptr},
        {0, Word3(kTexture, 2, kVertexColor, kPrev), kFFChannelColor,
         "        color = mix((prev).rgba, (texture).rgba, (v_color).a);\n",
         "Combiner function not supported by OpenGLES, defaulting to LERP!"},
        {0, Word(kTexture, 0, 5, kPrev, 0), kFFChannelRGB, "        color.rgb = vec3(1.0);\n",
         "Error: Unsupported combiner operation 5\n"},
        {0, Word(kTexture, 0, 0x7F, kPrev, 0), kFFChannelAlpha, "        color.a = float(1.0);\n",
         "Error: Unsupported combiner operation 127\n"},
    };
    for (const Row& row : rows)
    {
        // Declared inside the loop so that a row is judged by its own messages; a capture shared
        // between rows would make the emptiness check fail after the first logged row.
        CoreTesting::LogCapture log;
        std::string out;
        EmitCombinerStage(out, row.unit, row.word, row.channel);
        EXPECT_EQ(out, row.expected) << std::hex << row.word;
        if (row.logged != nullptr)
            EXPECT_EQ(log.Count(row.logged), 1) << std::hex << row.word;
        else
            EXPECT_TRUE(log.Lines().empty()) << std::hex << row.word;
    }
    CoreTesting::LogCapture log;
    std::string out;
    // Called directly because source 7 doesn't fit the two-bit field: shifted by Word it would
    // spill into the modifier bits. An unknown source is replaced by opaque white and logged, so
    // the expression around it remains valid.
    EmitCombinerSource(out, 0, kFFChannelColor, 0, 7);
    EXPECT_EQ(out, "(vec4(1.0)).rgba");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Error: Unsupported combiner source 7\n"});
}

// Sets several unrelated state fields at once and checks that they land in separate parts of the
// key without disturbing one another.
TEST_F(FFShaderTextTest, KeyFieldsFromTheDeviceState)
{
    FFDeviceState state;
    state.lightingEnabled = true;
    state.activeLightCount = 3;
    state.lightTypes[0] = 1;
    state.lightTypes[1] = 2;
    state.lightTypes[2] = 0;
    state.separateSpecular = true;
    state.colorMaterial = 2;
    state.vertexColorPresent = false;
    // More units than the key holds, to show that the count is cut to 8.
    state.unitsUsed = 12;
    state.units[1].dimension = 4;
    state.units[2].texGen = 3;
    state.units[3].identityMatrix = false;
    state.units[3].projected = true;
    state.primitiveType = 5;
    state.alphaFunc = 5;
    // Of 0x103, just the low byte, 3, may reach the key.
    const FFShaderKey key = KeyFor(state, 0x103);
    EXPECT_EQ(key.lightCount, 3);
    // Four bits per light, with light 0 lowest: types 1, 2 and 0 give the digits 021 from the
    // right upwards, and the unused places are filled with F. A zero digit is therefore a real
    // light type and not an empty place.
    EXPECT_EQ(key.lightTypes, 0xFFFFF021u) << std::hex << key.lightTypes;
    EXPECT_EQ(key.ffFlags, kFFLighting | kFFSpecular | kFFColorMaterialAmbientDiffuse | kFFNoVertexColor | kFFPoints);
    EXPECT_EQ(key.unitCount, 8) << "clamped";
    EXPECT_EQ(key.cubeMask, 0x02);
    // Two bits per unit: the even bit asks for a texture matrix and the odd one for projection.
    // Unit 2 sets bit 4 through its coordinate generation alone; unit 3 sets bit 6 for its matrix
    // and bit 7 for projection.
    EXPECT_EQ(key.unitMatrixBits, (1u << 4) | (1u << 6) | (1u << 7));
    EXPECT_EQ(key.fogMode, 3) << "the low byte of the fog word";
    EXPECT_EQ(key.alphaFunc, 5);

    struct AlphaRow
    {
        int function;
        bool qcom;
        int expected;
    };
    // Function 8 passes everything, so it shares the key value 0 with the rows for 0 and 255, and
    // no extra shader variant arises. Function 1 must survive because it rejects every fragment.
    // In the last row the QCOM alpha test capability is on, so function 5 is left out of the key.
    for (const AlphaRow& row : {AlphaRow{8, false, 0}, AlphaRow{255, false, 0}, AlphaRow{0, false, 0},
                                AlphaRow{1, false, 1}, AlphaRow{5, true, 0}})
    {
        GetGraphicsCaps().hasQCOMAlphaTest = row.qcom;
        FFDeviceState alpha;
        alpha.alphaFunc = row.function;
        EXPECT_EQ(KeyFor(alpha).alphaFunc, row.expected) << row.function;
    }
    // The last row left the flag on; the part below starts again from a known setting.
    GetGraphicsCaps().hasQCOMAlphaTest = false;

    FFDeviceState plain;
    plain.lightingEnabled = true;
    // Taking the low byte of -1 would give 255, so this value needs its own handling to end up as
    // mode 0.
    int fogOff = -1;
    FFShaderKey key2;
    BuildFFShaderKey(plain, &fogOff, key2);
    EXPECT_EQ(key2.fogMode, 0) << "a fog word of -1";
    EXPECT_EQ(key2.ffFlags, kFFLighting | kFFAllLightsDirectional) << "no lights count as all directional";
}

// Unknown modes must fall back to zero in the key, with one message for each. The capture has to
// exist before KeyFor runs, because the messages are logged while the key is built.
TEST_F(FFShaderTextTest, OutOfRangeModesAreLoggedNeverIndexed)
{
    CoreTesting::LogCapture log;
    FFDeviceState state;
    state.lightingEnabled = true;
    state.colorMaterial = 3;
    state.unitsUsed = 1;
    state.units[0].texGen = 9;
    const FFShaderKey key = KeyFor(state);
    EXPECT_EQ(log.Count("Unsupported color material mode"), 1);
    EXPECT_EQ(log.Count("Unsupported texture coordinate generation mode 9"), 1);
    EXPECT_EQ(key.ffFlags & (kFFColorMaterialAmbientDiffuse | kFFColorMaterialEmission), 0);
    EXPECT_EQ(key.texGen[0], 0);
}

// Looks for single lines instead of comparing whole shaders, so each check stays tied to one rule
// and unrelated changes to the text don't break it.
TEST_F(FFShaderTextTest, TheLinesEachRuleDemandsOrForbids)
{
    // Returns the vertex text first and the fragment text second, both generated from the same key
    // so that their varyings belong together.
    auto texts = [](const FFDeviceState& state, int fog = 0, int version = 200) {
        const FFShaderKey key = KeyFor(state, fog);
        std::pair<std::string, std::string> out;
        GenerateFFVertexShader(out.first, key, version);
        GenerateFFFragmentShader(out.second, key, version);
        return out;
    };
    auto has = [](const std::string& text, const char* line) { return text.find(line) != std::string::npos; };

    FFDeviceState directional;
    directional.lightingEnabled = true;
    directional.activeLightCount = 1;
    directional.lightTypes[0] = 1;
    auto [dirVertex, dirFragment] = texts(directional);
    // A directional light needs no eye-space position, so neither the model-view matrix nor the
    // position computed from it may appear.
    EXPECT_FALSE(has(dirVertex, "glstate_matrix_modelview0"));
    EXPECT_FALSE(has(dirVertex, "eyePosition  ="));
    // One light is active, yet uniforms with indexes up to 3 are expected: the declarations don't
    // shrink with the light count.
    for (const char* uniform : {"uniform vec4 corva_LightColor3;\n", "uniform vec4 corva_LightAtten3;\n",
                                "uniform vec4 corva_SpotDirection2;\n", "uniform vec4 corva_LightPosition0;\n"})
        EXPECT_TRUE(has(dirVertex, uniform)) << uniform;
    EXPECT_TRUE(has(dirVertex, "    color += computeDirLight(light0, eyeNormal, vertexColor);\n"));

    // Copied from the directional state with just the light type changed, so the added matrix and
    // eye position can be put down to the type.
    FFDeviceState point = directional;
    point.lightTypes[0] = 2;
    const std::string pointVertex = texts(point).first;
    EXPECT_TRUE(has(pointVertex, "    uniform highp mat4 glstate_matrix_modelview0;\n"));
    EXPECT_TRUE(has(pointVertex, "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"));

    FFDeviceState twoUnits;
    twoUnits.unitsUsed = 2;
    twoUnits.units[0].combinerRGB = twoUnits.units[0].combinerAlpha = Word(kTexture, 0, 1, kPrev, 0);
    twoUnits.units[1].combinerRGB = Word(kTexture, 0, 2, kPrev, 0);
    // Differs from the RGB word, which forces unit 1 into two statements. Both read prev, a copy
    // of color taken before the stage, so the alpha statement isn't affected by the RGB one
    // written just before it.
    twoUnits.units[1].combinerAlpha = Word(kTexture, 0, 0, kPrev, 0);
    const std::string units = texts(twoUnits).second;
    EXPECT_TRUE(has(units, "        color = (texture).rgba * (prev).rgba;\n"));
    EXPECT_TRUE(has(units, "        color.rgb = ((texture).rgb + (prev).rgb);\n        color.a = (texture).a;\n"));
    EXPECT_TRUE(has(units, "        lowp vec4 prev = color;\n"));

    FFDeviceState never;
    never.alphaFunc = 1;
    const std::string neverText = texts(never).second;
    // Function 1 discards with no condition around it, so the string includes the preceding and
    // following lines to prove that no if was written.
    EXPECT_TRUE(has(neverText, "    gl_FragColor = color;\n        discard;\n}\n"));
    FFDeviceState greater;
    greater.alphaFunc = 5;
    // The shader tests for failure, so the comparison is the reverse of the alpha function:
    // greater becomes a discard on <=. With a reference of 0.5, an alpha of 0.5 is discarded and
    // 0.6 is kept. The missing space after the operator is part of the expected text.
    EXPECT_TRUE(has(texts(greater).second, "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"));
    FFDeviceState always;
    always.alphaFunc = 8;
    const std::string alwaysText = texts(always).second;
    EXPECT_FALSE(has(alwaysText, "discard"));
    EXPECT_FALSE(has(alwaysText, "_glesAlphaTestReference"));

    // Set this late because the checks above expect plain uniforms. TearDown puts the old value
    // back.
    GetGraphicsCaps().useUniformBuffers = true;
    FFDeviceState matrix;
    matrix.unitsUsed = 1;
    matrix.units[0].identityMatrix = false;
    matrix.units[0].projected = true;
    auto [es3Vertex, es3Fragment] = texts(matrix, 1, 300);
    // A result of 0 from rfind with position 0 means the text begins with this line. GLSL requires
    // #version to come before everything but comments and white space, so finding it somewhere in
    // the text wouldn't be enough.
    EXPECT_EQ(es3Vertex.rfind("#version 300 es\n", 0), 0u);
    EXPECT_EQ(es3Fragment.rfind("#version 300 es\n", 0), 0u);
    EXPECT_TRUE(has(es3Vertex, "uniform _ffUVTransform {\n highp mat4 glstate_matrix_texture0;\n};\n"));
    // Projection divides by w after the matrix has been applied: a transformed coordinate of (2,
    // 4, 0, 2) yields (1, 2).
    EXPECT_TRUE(has(es3Vertex, "    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n"));
    EXPECT_TRUE(has(es3Fragment, "    _glesFragColor = color * _glesFogVar + _glesFogColorPreMul;\n"));
    EXPECT_TRUE(has(es3Fragment, "out lowp vec4 _glesFragColor;\n"));
}
