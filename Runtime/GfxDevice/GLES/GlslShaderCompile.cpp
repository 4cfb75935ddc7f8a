/*
 * Compiles single shaders and settles which GL location each vertex attribute gets, either from
 * the attribute table and the names found in the vertex source or by copying the layout of an
 * already linked program. GL applies attribute bindings only at the next link, so both ways of
 * binding have to run before the program is linked. The list of bindings they can fill is what the
 * last function compares with the linked result. Compile failures go to the engine log with the
 * driver's message.
 */
#include "Runtime/GfxDevice/GLES/GlslShaderCompile.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/CurrentShaderName.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/VertexAttributeTable.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

#include <cstdio>
#include <vector>

namespace
{
constexpr int kInfoLogBytes = 4096;
constexpr int kAttributeNameBytes = 256;
constexpr int kFirstTangentTarget = 7;
constexpr int kLastTangentTarget = 11;
// Shader input target t (5..12) stands for texture coordinate set t - 5 at GL location t - 2; the
// tangent borrows the location of the set whose target it takes.
constexpr int kTangentLocationOffset = 2;

void LogError(const std::string& message) { LogEngineMessage(message, 0, "", 0, kLogModeError, 0, 0); }

// Stops counting at `enough`, so the result is never larger than that and a long source is not
// scanned further than needed.
int CountOccurrences(const std::string& text, const char* word, int enough)
{
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos && count < enough; at = text.find(word, at + 1))
        ++count;
    return count;
}
} // namespace

bool CompileShaderSource(unsigned shader, int kind, const std::string& source)
{
    // The length is passed along with the pointer, so GL does not depend on a terminator to find
    // the end of the text.
    const GLchar* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    GL().ShaderSource(shader, 1, &text, &length);
    GL().CompileShader(shader);
    GLint status = 0;
    GL().GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 0)
        PrintGlslLog(shader, kind, &source);
    return status != 0;
}

void PrintGlslLog(unsigned object, int kind, const std::string* source)
{
    std::vector<GLchar> log(kInfoLogBytes, 0);
    GLsizei length = 0;
    if (kind == kGlslProgram)
        GL().GetProgramInfoLog(object, kInfoLogBytes, &length, log.data());
    else
        GL().GetShaderInfoLog(object, kInfoLogBytes, &length, log.data());
    if (length <= 0)
        return;
    // GL's length leaves out the terminator, so at most 4095 of the 4096 bytes are log text.
    const std::string logText(log.data(), static_cast<size_t>(std::min<GLsizei>(length, kInfoLogBytes - 1)));
    if (source != nullptr)
    {
        LogError("-------- " + GetCurrentShaderName() + "\n");
        LogError(std::string("-------- failed compiling ") + (kind == kGlslVertexShader ? "vertex program" : "fragment shader") +
                 ":\n");
        PrintLongMessageByLines(*source, -1);
    }
    LogError("-------- GLSL error: " + logText + "\n\n");
}

bool BindAttributesFromSource(const std::string& vertexSource, ShaderChannelBindings& channels, unsigned program,
                              AttributeBindings* made)
{
    const int maxAttributes = GetGraphicsCaps().maxVertexAttributes;
    for (const VertexAttributeRow& row : kVertexAttributeTable)
    {
        if (vertexSource.find(row.glslName) == std::string::npos)
            continue;
        // Valid locations run from 0 to maxAttributes - 1. Bindings already made for earlier rows
        // stay in place when this returns false.
        if (row.glLocation >= maxAttributes)
        {
            LogError("Shader uses too many vertex attributes for this platform");
            return false;
        }
        if (row.glLocation < 0)
            continue;
        GL().BindAttribLocation(program, static_cast<GLuint>(row.glLocation), row.glslName);
        if (made != nullptr)
            made->emplace_back(row.glslName, row.glLocation);
        // The channel is recorded for the same row as the location, so the vertex data set up from
        // `channels` matches what the shader reads.
        const int channel = ParseShaderChannelName(row.semantic);
        if (channel >= 0)
            channels.Bind(channel, row.shaderInputTarget);
    }
    // One occurrence can be a bare declaration; a second one suggests that the tangent is really
    // used. This step follows the table loop because it looks for a target the loop left free.
    if (CountOccurrences(vertexSource, "TANGENT", 2) >= 2)
    {
        for (int target = kFirstTangentTarget; target <= kLastTangentTarget; ++target)
        {
            // 255 marks a target with no source channel. With targets 7 and 8 taken, the tangent
            // goes to target 9 and so to location 7; with all five taken it gets no binding here.
            if (channels.GetSourceForTarget(target) != 255)
                continue;
            channels.Bind(kShaderChannelTangent, target);
            GL().BindAttribLocation(program, static_cast<GLuint>(target - kTangentLocationOffset), "_glesTANGENT");
            if (made != nullptr)
                made->emplace_back("_glesTANGENT", target - kTangentLocationOffset);
            break;
        }
    }
    return true;
}

// Gives a program that is still to be linked the same attribute layout as a linked one, so both
// can be drawn with the same vertex setup. `source` must be linked already, since its active
// attributes are read.
void CopyAttributeBindings(unsigned destination, unsigned source, AttributeBindings* made)
{
    GLint count = 0;
    GL().GetProgramiv(source, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        GLchar name[kAttributeNameBytes] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        GL().GetActiveAttrib(source, static_cast<GLuint>(i), kAttributeNameBytes, &length, &size, &type, name);
        if (length <= 0 || length >= kAttributeNameBytes)
            continue;
        const GLint location = GL().GetAttribLocation(source, name);
        // Built-in inputs such as gl_VertexID can be listed as active but have location -1, and
        // cannot be bound.
        if (location >= 0)
        {
            GL().BindAttribLocation(destination, static_cast<GLuint>(location), name);
            if (made != nullptr)
                made->emplace_back(name, location);
        }
    }
}

bool AttributesSitWhereBound(unsigned program, const AttributeBindings& bindings)
{
    for (const auto& [name, location] : bindings)
    {
        const GLint at = GL().GetAttribLocation(program, name.c_str());
        // A location of -1 means the linker dropped the attribute as unused, which is no mismatch.
        if (at >= 0 && at != location)
            return false;
    }
    return true;
}
