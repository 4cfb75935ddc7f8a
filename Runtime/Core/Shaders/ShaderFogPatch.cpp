/*
 * Rewrites a vertex and fragment GLSL pair so that the pair computes and applies fog.
 * PatchShaderFog drives the work: it inserts declarations after each text's preamble, adds the fog
 * factor after the position write, then redirects the fragment output to a local colour and blends
 * that at the end. Both stages must be given the same variant, because the varyings declared in
 * one are read in the other. The steps edit the strings in place, so offsets are taken or searched
 * again around each insertion.
 */
#include "Runtime/Core/Shaders/ShaderFogPatch.h"

#include <cstring>

namespace
{
bool IsShaderSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SkipSpace(const std::string& text, size_t i)
{
    while (i < text.size() && IsShaderSpace(text[i]))
        ++i;
    return i;
}

// The two texts in one string, appended in place: GCC 12 reports a false -Warray-bounds on the
// moved temporary of std::string(a) + b.
std::string Joined(const char* first, const char* second)
{
    std::string text = first;
    text += second;
    return text;
}

// With two varyings the vertex stage multiplies the fog colour itself and so needs the colour
// uniform; with one, the fragment stage declares it instead. The modern flag only swaps the
// varying keyword for out here and in on the fragment side.
const char* VertexDeclarations(bool two, bool modern)
{
    if (two)
        return modern ? "uniform highp vec4 _corva_FogParams;\nuniform lowp vec4 _corva_FogColor;\n"
                        "out lowp vec4 _corva_FogColorPreMul;\nout lowp vec4 _corva_FogVar;\n"
                      : "uniform highp vec4 _corva_FogParams;\nuniform lowp vec4 _corva_FogColor;\n"
                        "varying lowp vec4 _corva_FogColorPreMul;\nvarying lowp vec4 _corva_FogVar;\n";
    return modern ? "uniform highp vec4 _corva_FogParams;\nout lowp float _corva_FogVar;\n"
                  : "uniform highp vec4 _corva_FogParams;\nvarying lowp float _corva_FogVar;\n";
}

const char* FragmentDeclarations(bool two, bool modern)
{
    if (two)
        return modern ? "in lowp vec4 _corva_FogColorPreMul;\nin lowp vec4 _corva_FogVar;\n"
                      : "varying lowp vec4 _corva_FogColorPreMul;\nvarying lowp vec4 _corva_FogVar;\n";
    return modern ? "uniform lowp vec4 _corva_FogColor;\nin lowp float _corva_FogVar;\n"
                  : "uniform lowp vec4 _corva_FogColor;\nvarying lowp float _corva_FogVar;\n";
}

// The fog factor, computed from the clip-space depth; indexed by mode (1-3) and variant.
const char* VertexFogComputation(int mode, bool two)
{
    // Must follow the assignment of _corva_FogVar, whose value it reads. Setting alpha to 1 makes
    // the premultiplied alpha 0, so the fragment blend leaves the shader's own alpha unchanged.
    static const char* const kPremultiply =
        " _corva_FogVar.a = 1.0;\n  _corva_FogColorPreMul = _corva_FogColor * (vec4(1.0)-_corva_FogVar);\n";
    // The joined strings are static because the function returns pointers into them.
    static const std::string kLinearTwo =
        Joined("  _corva_FogVar = vec4(clamp (_corva_FogParams.z * gl_Position.z + _corva_FogParams.w, 0.0, 1.0));",
               kPremultiply);
    static const std::string kExpTwo = Joined("  float _patchFog = _corva_FogParams.y * gl_Position.z;\n"
                                              "  _corva_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0));",
                                              kPremultiply);
    static const std::string kExp2Two = Joined("  float _patchFog = _corva_FogParams.x * gl_Position.z;\n"
                                               "  _patchFog = _patchFog * _patchFog;\n"
                                               "  _corva_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0));",
                                               kPremultiply);
    switch (mode)
    {
    // A factor of 1 leaves the shader colour as it is and 0 gives pure fog. With z = -0.5, w = 1.5
    // and a depth of 2, the factor is 0.5.
    case kFogLinear:
        return two ? kLinearTwo.c_str()
                   : "  _corva_FogVar = clamp (_corva_FogParams.z * gl_Position.z + _corva_FogParams.w, 0.0, 1.0);\n";
    case kFogExp:
        return two ? kExpTwo.c_str()
                   : "  float _patchFog = _corva_FogParams.y * gl_Position.z;\n"
                     "  _corva_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    // The scaled depth is squared before the exponential: 2 becomes 4, and the factor is 2^-4 =
    // 0.0625.
    case kFogExp2:
        return two ? kExp2Two.c_str()
                   : "  float _patchFog = _corva_FogParams.x * gl_Position.z;\n"
                     "  _patchFog = _patchFog * _patchFog;\n"
                     "  _corva_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    default:
        return "";
    }
}

void ReplaceAllFrom(std::string& text, size_t from, const std::string& what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement is never scanned again.
    for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
} // namespace

// Declarations go at this offset because a #version line has to stay ahead of them. The line break
// after a directive is consumed as white space on the next pass. The scan stops at the first other
// character, a comment included, and returns the text size if there is none.
size_t FindShaderPreambleEnd(const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        if (IsShaderSpace(text[i]))
            ++i;
        else if (text[i] == '#')
        {
            while (i < text.size() && text[i] != '\n')
                ++i;
        }
        else
            break;
    }
    return i;
}

int GetShaderGLSLVersion(const std::string& text)
{
    size_t i = SkipSpace(text, 0);
    if (i >= text.size() || text[i] != '#')
        return 0;
    i = SkipSpace(text, i + 1);
    if (text.compare(i, 7, "version") != 0)
        return 0;
    i = SkipSpace(text, i + 7);
    int version = 0;
    // The bound stops the digits before the int can overflow: the last step starts from at most
    // 99999 and so ends at 999999 or less.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && version < 100000)
        version = version * 10 + (text[i++] - '0');
    return version;
}

bool CanUseTwoFogVaryings(const std::string& vertexText, unsigned maxVaryingVectors)
{
    unsigned count = 0;
    for (size_t at = vertexText.find("varying "); at != std::string::npos; at = vertexText.find("varying ", at + 7))
        ++count;
    // With a limit of 8, six matches leave room for the two extra varyings and seven do not.
    return count + 2 <= maxVaryingVectors;
}

bool PatchShaderFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool twoVaryings)
{
    const size_t vertexPreamble = FindShaderPreambleEnd(vertexText);
    const size_t fragmentPreamble = FindShaderPreambleEnd(fragmentText);
    const int version = GetShaderGLSLVersion(twoVaryings ? vertexText : fragmentText);
    // Version 300 selects in and out; version 100, or no directive (0), selects varying.
    const bool modern = version >= 150;
    vertexText.insert(vertexPreamble, VertexDeclarations(twoVaryings, modern));
    fragmentText.insert(fragmentPreamble, FragmentDeclarations(twoVaryings, modern));

    // The fog factor goes right after the statement that writes the position.
    size_t position = vertexText.find("gl_Position");
    if (position == std::string::npos)
        return false;
    // The statement is taken to end at the first semicolon after the first mention of gl_Position.
    position = vertexText.find(';', position);
    if (position == std::string::npos)
        return false;
    ++position;
    // Stepping over the line breaks starts the fog code on a line of its own. If nothing follows,
    // there is no rest of main to insert before, and the patch fails.
    while (position < vertexText.size() && (vertexText[position] == '\n' || vertexText[position] == '\r'))
        ++position;
    if (position >= vertexText.size())
        return false;
    vertexText.insert(position, VertexFogComputation(fogMode, twoVaryings));

    static const char* const kOutputNames[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};
    std::string output;
    // The order of the list decides, not the position in the text, and only the chosen name is
    // redirected.
    for (const char* name : kOutputNames)
    {
        if (fragmentText.find(name) != std::string::npos)
        {
            output = name;
            break;
        }
    }
    if (output.empty())
        return false;

    // main writes a local colour from here on; the fogged colour goes to the output at the end.
    const size_t main = fragmentText.find("main");
    if (main == std::string::npos)
        return false;
    size_t brace = fragmentText.find('{', main);
    if (brace == std::string::npos)
        return false;
    ++brace;
    fragmentText.insert(brace, "\nlowp vec4 _patchFragColor;\n");
    // Starts inside the body of main, so a declaration of the output ahead of it keeps its name.
    // This has to run before the blend is inserted, or the final write to the real output would be
    // renamed too.
    ReplaceAllFrom(fragmentText, brace, output, "_patchFragColor");

    // The last closing brace in the text is taken as the end of main.
    const size_t last = fragmentText.rfind('}');
    if (last == std::string::npos || last < brace)
        return false;
    // Both forms weight the shader colour by the factor and the fog colour by the remainder: at
    // 0.25 the result is a quarter shader colour and three quarters fog. The single-varying form
    // mixes only rgb, which leaves alpha alone.
    const std::string blend =
        twoVaryings ? "\n  " + output + " = _patchFragColor * _corva_FogVar + _corva_FogColorPreMul;\n"
                    : "\n  _patchFragColor.rgb = mix (_corva_FogColor.rgb, _patchFragColor.rgb, _corva_FogVar); " +
                          output + " = _patchFragColor;\n";
    // One character before the brace: before the line break that ends the last statement.
    fragmentText.insert(last - 1, blend);
    return true;
}
