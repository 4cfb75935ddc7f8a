/*
 * Checks the fog patcher first on plain text and then with a real GLSL compiler. A table of six
 * rows, three fog modes with one or two varyings each, pairs a mode with the vertex code it must
 * produce, and both the exact-text test and the compile test walk it. PatchShaderFog edits its two
 * strings in place, so these loops start each row from fresh copies of the shared shader pair. The
 * other tests cover version and preamble parsing, repeated output writes, refused inputs and the
 * varying budget, and need no GL context.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>

#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/Core/Shaders/ShaderFogPatch.h"

namespace
{
// The #define after #version makes the preamble two directives long, which shows that declarations
// go in after the last directive and not just after the version.
const std::string kVertex = "#version 100\n#define FOO 1\n"
                            "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
                            "void main() {\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n}\n";
const std::string kFragment = "#version 100\nprecision mediump float;\nuniform lowp vec4 _Color;\n"
                              "void main() {\n  gl_FragColor = _Color;\n}\n";

// The factor is 1 for the plain surface colour and 0 for pure fog. With params z = -0.1 and w =
// 1.5, a position z of 10 gives 0.5. The code reads gl_Position.z, so it must come after the
// assignment to gl_Position.
const char kLinearOne[] =
    "  _corva_FogVar = clamp (_corva_FogParams.z * gl_Position.z + _corva_FogParams.w, 0.0, 1.0);\n";
// Alpha of the factor is forced to 1, so the pre-multiplied fog colour gets alpha FogColor.a * (1
// - 1) = 0 and the later blend keeps the surface's own alpha.
const char kLinearTwo[] = "  _corva_FogVar = vec4(clamp (_corva_FogParams.z * gl_Position.z + _corva_FogParams.w, 0.0, "
                          "1.0)); _corva_FogVar.a = 1.0;\n"
                          "  _corva_FogColorPreMul = _corva_FogColor * (vec4(1.0)-_corva_FogVar);\n";
// exp2 raises two to its argument: a product of 1 gives the factor 0.5, a product of 3 gives
// 0.125.
const char kExpOne[] = "  float _patchFog = _corva_FogParams.y * gl_Position.z;\n"
                       "  _corva_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
const char kExpTwo[] = "  float _patchFog = _corva_FogParams.y * gl_Position.z;\n"
                       "  _corva_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _corva_FogVar.a = 1.0;\n"
                       "  _corva_FogColorPreMul = _corva_FogColor * (vec4(1.0)-_corva_FogVar);\n";
const char kExp2One[] = "  float _patchFog = _corva_FogParams.x * gl_Position.z;\n"
                        "  _patchFog = _patchFog * _patchFog;\n"
                        "  _corva_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
const char kExp2Two[] = "  float _patchFog = _corva_FogParams.x * gl_Position.z;\n"
                        "  _patchFog = _patchFog * _patchFog;\n"
                        "  _corva_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _corva_FogVar.a = 1.0;\n"
                        "  _corva_FogColorPreMul = _corva_FogColor * (vec4(1.0)-_corva_FogVar);\n";

// A varying must have the same type in both stages or the program does not link, so the
// one-varying and two-varying lists are always picked together for vertex and fragment.
const char kVertexDeclOne[] = "uniform highp vec4 _corva_FogParams;\nvarying lowp float _corva_FogVar;\n";
// The fog colour is a vertex uniform here because it is multiplied by one minus the factor per
// vertex; the matching fragment list then needs no uniform.
const char kVertexDeclTwo[] = "uniform highp vec4 _corva_FogParams;\nuniform lowp vec4 _corva_FogColor;\n"
                              "varying lowp vec4 _corva_FogColorPreMul;\nvarying lowp vec4 _corva_FogVar;\n";
// These lines land ahead of the shader's precision statement, where a fragment shader has no
// default float precision, so each declaration carries its own qualifier.
const char kFragmentDeclOne[] = "uniform lowp vec4 _corva_FogColor;\nvarying lowp float _corva_FogVar;\n";
const char kFragmentDeclTwo[] = "varying lowp vec4 _corva_FogColorPreMul;\nvarying lowp vec4 _corva_FogVar;\n";
// Only rgb is mixed, so alpha passes through. A factor of 0.25 gives a quarter surface colour and
// three quarters fog.
const char kBlendOne[] =
    "\n  _patchFragColor.rgb = mix (_corva_FogColor.rgb, _patchFragColor.rgb, _corva_FogVar); gl_FragColor = "
    "_patchFragColor;\n";
// Gives the same rgb as the mix, surface * f + fog * (1 - f), with the second product already
// interpolated from the vertex stage.
const char kBlendTwo[] = "\n  gl_FragColor = _patchFragColor * _corva_FogVar + _corva_FogColorPreMul;\n";

struct FogCase
{
    int mode;
    bool two;
    const char* computation;
};

const FogCase kCases[] = {
    {kFogLinear, false, kLinearOne}, {kFogLinear, true, kLinearTwo}, {kFogExp, false, kExpOne},
    {kFogExp, true, kExpTwo},        {kFogExp2, false, kExp2One},    {kFogExp2, true, kExp2Two},
};

// Returns 0 on failure, with the driver's message appended to log, so one string can gather the
// messages of both stages. On success the caller owns the shader; messages of a successful compile
// are not collected.
GLuint Compile(GLenum kind, const std::string& text, std::string& log)
{
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // Starting from 0 means that a query which fails and writes nothing counts as a failed
    // compile.
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Empty when the pair compiles and links; the compiler's log otherwise.
std::string CompileAndLink(const std::string& vertex, const std::string& fragment, bool fogged = true)
{
    std::string log;
    // Both stages are compiled even when the first fails, so the log reports the errors of both.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (vs && fs)
    {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        // A link alone does not prove that the fog is used. An unused uniform is dropped and its
        // location is -1, so a fogged pair must also keep its parameters active; the unpatched
        // pair passes false because it has none.
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof(buffer), nullptr, buffer);
            log += buffer;
            if (log.empty())
                log = "link failed";
        }
        else if (fogged && glGetUniformLocation(program, "_corva_FogParams") < 0)
            log = "the fog parameters are not an active uniform";
        glDeleteProgram(program);
    }
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    // A driver may fail without a message. The fixed text keeps the result non-empty, since
    // callers take an empty string as success.
    if (!(vs && fs) && log.empty())
        log = "compile failed";
    return log;
}

// Compares whole texts, so a stray newline or a shifted insertion fails as surely as wrong code
// does.
TEST(ShaderFogPatch, SixInsertionsGiveTheExpectedTexts)
{
    for (const FogCase& row : kCases)
    {
        std::string vertex = kVertex, fragment = kFragment;
        ASSERT_TRUE(PatchShaderFog(vertex, fragment, row.mode, row.two)) << row.mode << row.two;
        // Two insertions are expected: declarations after the #define, and the computation between
        // the gl_Position statement and the closing brace.
        const std::string expectedVertex = std::string("#version 100\n#define FOO 1\n") +
                                           (row.two ? kVertexDeclTwo : kVertexDeclOne) +
                                           "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
                                           "void main() {\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n" +
                                           row.computation + "}\n";
        // Writes to gl_FragColor are redirected to a local declared at the top of main, and the
        // blend follows the last of them. The blank line is the newline that already stood after
        // the opening brace.
        const std::string expectedFragment = std::string("#version 100\n") +
                                             (row.two ? kFragmentDeclTwo : kFragmentDeclOne) +
                                             "precision mediump float;\nuniform lowp vec4 _Color;\n"
                                             "void main() {\nlowp vec4 _patchFragColor;\n\n"
                                             "  _patchFragColor = _Color;" +
                                             (row.two ? kBlendTwo : kBlendOne) + "\n}\n";
        EXPECT_EQ(vertex, expectedVertex) << row.mode << row.two;
        EXPECT_EQ(fragment, expectedFragment) << row.mode << row.two;
    }
    EXPECT_EQ(std::string(kExpOne).size(), 110u);
}

TEST(ShaderFogPatch, VersionAndPreamble)
{
    EXPECT_EQ(GetShaderGLSLVersion("#version 300 es\n"), 300);
    EXPECT_EQ(GetShaderGLSLVersion("  \n# version   150\n"), 150);
    EXPECT_EQ(GetShaderGLSLVersion("#define X\n#version 300 es\n"), 0) << "only the leading directive counts";
    EXPECT_EQ(GetShaderGLSLVersion("void main(){}"), 0);
    // The result is the offset just past the last leading directive line: 16 characters for the
    // version line plus 12 for the #define make 28.
    EXPECT_EQ(FindShaderPreambleEnd("#version 300 es\n#define X 1\nin vec4 v;"), 28u);
    // Leading blanks and indented directives count too: 4 blanks, 4 for "# a" and its newline, 5
    // for the indented "#b" line, so 13.
    EXPECT_EQ(FindShaderPreambleEnd(" \t\r\n# a\n  #b\nx"), 13u);
    // A directive that ends the text without a newline gives the text's length.
    EXPECT_EQ(FindShaderPreambleEnd("#only"), 5u);

    // From version 150 on the varyings are out/in; the declarations follow the last directive.
    std::string vertex = "#version 300 es\n#define X 1\nin vec4 v;\nvoid main()\n{\n  gl_Position = v;\n}\n";
    std::string fragment = "#version 300 es\nprecision mediump float;\nout lowp vec4 _glesFragColor;\n"
                           "void main()\n{\n  _glesFragColor = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, kFogLinear, false));
    const std::string head =
        "#version 300 es\n#define X 1\nuniform highp vec4 _corva_FogParams;\nout lowp float _corva_FogVar;\nin vec4 v;";
    EXPECT_EQ(vertex.substr(0, head.size()), head);
    // Offset 16 is the length of the version line, so the declarations stand before the precision
    // statement.
    EXPECT_EQ(fragment.find("uniform lowp vec4 _corva_FogColor;\nin lowp float _corva_FogVar;\n"), 16u);
    EXPECT_NE(fragment.find("out lowp vec4 _glesFragColor;"), std::string::npos) << "the declaration stays";
    EXPECT_NE(fragment.find("_glesFragColor = _patchFragColor;\n"), std::string::npos);

    // Only the vertex text is examined here: with two varyings, both must be declared as out.
    std::string two = "#version 300 es\nin vec4 v;\nvoid main()\n{\n  gl_Position = v;\n}\n";
    std::string twoFragment = fragment;
    ASSERT_TRUE(PatchShaderFog(two, twoFragment, kFogExp, true));
    EXPECT_NE(two.find("out lowp vec4 _corva_FogColorPreMul;\nout lowp vec4 _corva_FogVar;\n"), std::string::npos);
}

TEST(ShaderFogPatch, OutputWrittenTwiceAndMissingParts)
{
    // Every write to the output has to be redirected, the one to a single component as well;
    // otherwise the fog would be blended into an incomplete colour.
    std::string vertex = kVertex;
    std::string fragment = "precision mediump float;\nvoid helper() {}\nvoid main() {\n  gl_FragColor = vec4(0.5);\n"
                           "  gl_FragColor.a = 1.0;\n}\n";
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, kFogExp2, false));
    EXPECT_NE(fragment.find("\n  _patchFragColor = vec4(0.5);\n  _patchFragColor.a = 1.0;"), std::string::npos);
    size_t writes = 0;
    for (size_t at = fragment.find("gl_FragColor"); at != std::string::npos; at = fragment.find("gl_FragColor", at + 1))
        ++writes;
    EXPECT_EQ(writes, 1u) << "one final assignment";
    // The blend ends in its own newline and is followed by the newline and brace that were already
    // there.
    EXPECT_EQ(fragment.substr(fragment.size() - 5), ";\n\n}\n");

    // Each row removes one thing the patcher needs to find its insertion points, and the rest of
    // the row stays usable, so the refusal can be traced to that one thing.
    const struct
    {
        const char* vertex;
        const char* fragment;
        const char* why;
    } failing[] = {
        {"void main() { }\n", "void main() { gl_FragColor = vec4(1.0); }\n", "no gl_Position"},
        {"void main() { gl_Position = vec4(0.0) }\n", "void main() { gl_FragColor = vec4(1.0); }\n", "no semicolon"},
        {"void main() { gl_Position = vec4(0.0);\n", "void main() { gl_FragColor = vec4(1.0); }\n", "ends after it"},
        {"void main() { gl_Position = vec4(0.0); }\n", "void main() { color = vec4(1.0); }\n", "no output name"},
        {"void main() { gl_Position = vec4(0.0); }\n", "gl_FragColor = vec4(1.0);\n", "no main"},
    };
    for (const auto& row : failing)
    {
        std::string v = row.vertex, f = row.fragment;
        EXPECT_FALSE(PatchShaderFog(v, f, kFogLinear, false)) << row.why;
    }
}

TEST(ShaderFogPatch, TwoVaryingsNeedRoom)
{
    // The double space must still count and the longer word "varyingx" must not, which makes
    // three: 3 + 2 fits a limit of 5 but not 4.
    const std::string text = "varying vec2 a;\nvarying vec4 b;\nvarying  vec4 c;\nvaryingx\n";
    EXPECT_TRUE(CanUseTwoFogVaryings(text, 5)) << "three counted varyings plus two fit in five";
    EXPECT_FALSE(CanUseTwoFogVaryings(text, 4));
    EXPECT_TRUE(CanUseTwoFogVaryings("", 2));
}

TEST(ShaderFogPatch, PatchedShadersCompileAndLink)
{
    // The context comes before the first compile because GL calls need a current one.
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    // Building the plain pair first separates a driver that rejects the base shaders from a fault
    // in the patched text.
    ASSERT_EQ(CompileAndLink(kVertex, kFragment, false), "") << "the unpatched pair builds";
    for (const FogCase& row : kCases)
    {
        std::string vertex = kVertex, fragment = kFragment;
        ASSERT_TRUE(PatchShaderFog(vertex, fragment, row.mode, row.two));
        EXPECT_EQ(CompileAndLink(vertex, fragment), "") << "mode " << row.mode << " two " << row.two << "\n"
                                                        << vertex << "\n" << fragment;
    }
    // A GLSL ES 3.00 pair with out/in qualifiers.
    for (bool two : {false, true})
    {
        std::string vertex = "#version 300 es\n#define X 1\nin vec4 v;\nvoid main()\n{\n  gl_Position = v;\n}\n";
        std::string fragment = "#version 300 es\nprecision mediump float;\nout lowp vec4 _glesFragColor;\n"
                               "void main()\n{\n  _glesFragColor = vec4(1.0);\n}\n";
        ASSERT_TRUE(PatchShaderFog(vertex, fragment, kFogExp2, two));
        EXPECT_EQ(CompileAndLink(vertex, fragment), "") << vertex << "\n" << fragment;
    }
}
} // namespace
