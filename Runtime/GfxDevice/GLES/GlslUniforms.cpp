/*
 * Walks the active uniforms of a linked program and records each usable one in the program
 * parameters under its engine name. Uniform blocks come first, when the device uses uniform
 * buffers, and become constant buffers. After that vectors and matrices become value parameters,
 * one per array element, and samplers become texture parameters with a unit of their own. Fog
 * uniforms and names starting with "gl_" are passed over.
 */
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Shaders/VertexUtilities.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kUniformNameBytes = 1024;
// The largest size whose element indices are sure to fit the two digits that the name buffers
// leave room for.
constexpr int kMaxArraySize = 99;

// These values belong to ES 3.0; a plain ES 2.0 header does not define them.
constexpr GLenum kGLActiveUniformBlocks = 0x8A36;
constexpr GLenum kGLUniformBlockDataSize = 0x8A40;
constexpr GLenum kGLUniformBlockIndex = 0x8A3A;
constexpr GLenum kGLUniformOffset = 0x8A3B;
constexpr GLenum kGLSampler3D = 0x8B5F;
constexpr GLenum kGLSampler2DShadow = 0x8B62;
constexpr GLenum kGLSamplerCubeShadow = 0x8DC5;

using GetActiveUniformBlockiv = void(GL_APIENTRY*)(GLuint, GLuint, GLenum, GLint*);
using GetActiveUniformBlockName = void(GL_APIENTRY*)(GLuint, GLuint, GLsizei, GLsizei*, GLchar*);
using UniformBlockBinding = void(GL_APIENTRY*)(GLuint, GLuint, GLuint);
using GetActiveUniformsiv = void(GL_APIENTRY*)(GLuint, GLsizei, const GLuint*, GLenum, GLint*);

// Pairs a GLSL name, spelled exactly as the driver reports it, with the engine parameter that
// supplies its value. The macro below writes the four rows of one light, so light 2 maps
// "_glesLightSource[2].diffuse" to "corva_LightColor2".
struct BuiltinUniformName
{
    const char* glsl;
    const char* parameter;
};

#define CORVA_LIGHT_ROWS(n)                                                                                            \
    {"_glesLightSource[" #n "].diffuse", "corva_LightColor" #n},                                                      \
        {"_glesLightSource[" #n "].position", "corva_LightPosition" #n},                                              \
        {"_glesLightSource[" #n "].spotDirection", "corva_SpotDirection" #n},                                         \
        {"_glesLightSource[" #n "].atten", "corva_LightAtten" #n}
constexpr BuiltinUniformName kBuiltinUniformNames[] = {
    CORVA_LIGHT_ROWS(0), CORVA_LIGHT_ROWS(1), CORVA_LIGHT_ROWS(2), CORVA_LIGHT_ROWS(3),
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};
#undef CORVA_LIGHT_ROWS

// Null when no entry point table is active or the row is empty; the callers test for it before
// calling.
GLProc ExtensionRow(int row)
{
    return g_ActiveGLExtensionEntryPoints != nullptr ? g_ActiveGLExtensionEntryPoints->rows[row] : nullptr;
}

// Splits a GL type into value type and component count: GL_INT_VEC3 gives kGpuValueInt and 3.
// False for matrices and samplers, which leaves both outputs untouched.
bool VectorShape(GLenum type, int& valueType, int& components)
{
    switch (type)
    {
    case GL_FLOAT: valueType = kGpuValueFloat; components = 1; return true;
    case GL_FLOAT_VEC2: valueType = kGpuValueFloat; components = 2; return true;
    case GL_FLOAT_VEC3: valueType = kGpuValueFloat; components = 3; return true;
    case GL_FLOAT_VEC4: valueType = kGpuValueFloat; components = 4; return true;
    case GL_INT: valueType = kGpuValueInt; components = 1; return true;
    case GL_INT_VEC2: valueType = kGpuValueInt; components = 2; return true;
    case GL_INT_VEC3: valueType = kGpuValueInt; components = 3; return true;
    case GL_INT_VEC4: valueType = kGpuValueInt; components = 4; return true;
    case GL_BOOL: valueType = kGpuValueBool; components = 1; return true;
    case GL_BOOL_VEC2: valueType = kGpuValueBool; components = 2; return true;
    case GL_BOOL_VEC3: valueType = kGpuValueBool; components = 3; return true;
    case GL_BOOL_VEC4: valueType = kGpuValueBool; components = 4; return true;
    default: return false;
    }
}

// Shadow samplers count as their plain kind. A cube map answers 4, and 0 means that the type is
// not a sampler handled here.
int TextureDimension(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case kGLSampler2DShadow: return 2;
    case kGLSampler3D: return 3;
    case GL_SAMPLER_CUBE:
    case kGLSamplerCubeShadow: return 4;
    default: return 0;
    }
}

void EnumerateUniformBlocks(unsigned program, GpuProgramParameters& params)
{
    auto blockiv = reinterpret_cast<GetActiveUniformBlockiv>(ExtensionRow(kGLGetActiveUniformBlockiv));
    auto blockName = reinterpret_cast<GetActiveUniformBlockName>(ExtensionRow(kGLGetActiveUniformBlockName));
    auto blockBinding = reinterpret_cast<UniformBlockBinding>(ExtensionRow(kGLUniformBlockBinding));
    // All three entry points are needed to describe and bind a block, so without any one of them
    // no block is recorded.
    if (blockiv == nullptr || blockName == nullptr || blockBinding == nullptr)
        return;
    GLint blocks = 0;
    GL().GetProgramiv(program, kGLActiveUniformBlocks, &blocks);
    for (GLint i = 0; i < blocks; ++i)
    {
        GLchar name[kUniformNameBytes] = {};
        GLsizei length = 0;
        blockName(program, static_cast<GLuint>(i), kUniformNameBytes, &length, name);
        // The clamp keeps the terminator inside the buffer whatever length the driver reports.
        name[std::clamp<GLsizei>(length, 0, kUniformNameBytes - 1)] = '\0';
        GLint size = 0;
        blockiv(program, static_cast<GLuint>(i), kGLUniformBlockDataSize, &size);
        ShaderPropertyName property;
        property.Init(name);
        const int index = params.AddConstantBuffer(property.index, size);
        // Binding point i: the device's buffer cache binds the buffer of block i there.
        params.SetConstantBufferBindIndex(index, i);
        blockBinding(program, static_cast<GLuint>(i), static_cast<GLuint>(i));
    }
}
} // namespace

// The match is exact and case-sensitive, with the index and member included; null tells the caller
// to keep the GLSL name.
const char* FindBuiltinUniformName(const char* glslName)
{
    for (const BuiltinUniformName& row : kBuiltinUniformNames)
        if (strcmp(row.glsl, glslName) == 0)
            return row.parameter;
    return nullptr;
}

// Writes at most two digits and a terminator, so `out` needs room for 3 characters. 7 gives "7",
// 42 gives "42", and values outside 0 to 99 are clamped.
void WriteArrayIndexSuffix(char* out, int k)
{
    k = std::clamp(k, 0, kMaxArraySize);
    if (k >= 10)
        *out++ = static_cast<char>('0' + k / 10);
    *out++ = static_cast<char>('0' + k % 10);
    *out = '\0';
}

// With bindSamplers the program must be the one in use, because glUniform1i writes to the current
// program. Parameters are added to what `params` already holds.
void EnumerateProgramUniforms(unsigned program, GpuProgramParameters& params, bool bindSamplers)
{
    if (GetGraphicsCaps().useUniformBuffers)
        EnumerateUniformBlocks(program, params);
    auto uniformsiv = reinterpret_cast<GetActiveUniformsiv>(ExtensionRow(kGLGetActiveUniformsiv));

    GLint count = 0;
    GL().GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        // Room for the name, "[", two digits, "]" and the terminator past a cut name.
        char name[kUniformNameBytes + 8] = {};
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        GL().GetActiveUniform(program, static_cast<GLuint>(i), kUniformNameBytes, &length, &arraySize, &type, name);
        length = std::clamp<GLsizei>(length, 0, kUniformNameBytes - 1);
        name[length] = '\0';
        if (strcmp(name, "_corva_FogParams") == 0 || strcmp(name, "_corva_FogColor") == 0)
            continue; // the fog variants set these themselves
        // Looked up before the name is changed below, since the table rows hold the full GLSL
        // spelling.
        const char* parameterName = FindBuiltinUniformName(name);
        if (strncmp(name, "gl_", 3) == 0)
            continue;

        GLint location = GL().GetUniformLocation(program, name);
        int block = -1;
        // A uniform inside a block has no location. Its byte offset in the block takes the place
        // of the location, and `block` says which block it is in; for an ordinary uniform `block`
        // stays -1.
        if (location == -1 && uniformsiv != nullptr)
        {
            const GLuint index = static_cast<GLuint>(i);
            uniformsiv(program, 1, &index, kGLUniformOffset, &location);
            uniformsiv(program, 1, &index, kGLUniformBlockIndex, &block);
        }

        bool endsWithIndexZero = false;
        const bool isArray = IsArrayUniformName(name, static_cast<size_t>(length), arraySize, endsWithIndexZero);
        if (isArray)
        {
            if (arraySize > kMaxArraySize)
            {
                LogEngineMessage("GLSL: array sizes larger than 99 not supported", 0, "", 0, kLogModeError, 0, 0);
                arraySize = kMaxArraySize;
            }
            // GL reports an array under the name of its first element. Taking off the three
            // characters of "[0]" turns "_Bones[0]" into "_Bones", the stem for the element names.
            if (endsWithIndexZero)
            {
                length -= 3;
                name[length] = '\0';
            }
        }

        int valueType = 0, components = 0;
        const bool isVector = VectorShape(type, valueType, components);
        const bool isMatrix = type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4;
        if (isVector || isMatrix)
        {
            // Only matrices use this: 3 for GL_FLOAT_MAT3, 4 for GL_FLOAT_MAT4, both square.
            const int rows = type == GL_FLOAT_MAT3 ? 3 : 4;
            auto add = [&](int at, const char* as) {
                if (isVector)
                    params.AddVectorParam(at, valueType, components, as, block, nullptr);
                else
                    params.AddMatrixParam(at, as, rows, rows, block, nullptr);
            };
            if (isArray && arraySize > 1)
            {
                // The GLSL spelling with brackets is used to ask for the location, the engine
                // spelling without them to name the parameter. "_Bones" of size 3 yields
                // "_Bones0", "_Bones1" and "_Bones2".
                for (int k = 0; k < arraySize; ++k)
                {
                    char element[kUniformNameBytes + 8];
                    snprintf(element, sizeof(element), "%s[%d]", name, k);
                    const GLint elementLocation = GL().GetUniformLocation(program, element);
                    char elementName[kUniformNameBytes + 8];
                    // Copies the stem without its terminator; the suffix writer puts one after the
                    // digits.
                    memcpy(elementName, name, static_cast<size_t>(length));
                    WriteArrayIndexSuffix(elementName + length, k);
                    add(elementLocation, elementName);
                }
            }
            else
            {
                // An array of one element is still named like an element, so "_Bones[0]" becomes
                // "_Bones0". The location was read before the name was cut and stays valid.
                if (isArray && endsWithIndexZero)
                    WriteArrayIndexSuffix(name + length, 0);
                add(location, parameterName != nullptr ? parameterName : name);
            }
            continue;
        }
        const int dimension = TextureDimension(type);
        if (dimension == 0 || !bindSamplers)
            continue;
        // The number of texture parameters so far is the next free unit. Adding one parameter per
        // sampler below keeps the units consecutive: the first sampler of an empty set gets 0, the
        // next 1.
        const int unit = static_cast<int>(params.GetTextureParams().size());
        GL().Uniform1i(location, unit);
        params.AddTextureParam(unit, -1, parameterName != nullptr ? parameterName : name, dimension, nullptr);
    }
}
