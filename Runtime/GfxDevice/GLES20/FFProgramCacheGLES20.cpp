/*
 * Generates fixed-function shaders and programs on demand and keeps them in three ordered maps.
 * GetProgram looks up the whole key and on a miss takes both stages from GetShader, whose maps
 * order keys by fewer fields. One shader can therefore serve several programs, which is why the
 * cache deletes shaders itself, apart from the programs. The GLSL version is not part of any key,
 * so callers must keep to one version while the cache holds entries.
 */
#include "Runtime/GfxDevice/GLES20/FFProgramCacheGLES20.h"

#include <GLES2/gl2.h>

#include <string>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslShaderCompile.h"

namespace
{
// Compares field by field, smaller first; returns from the caller at the first difference.
#define FF_COMPARE(field)                                                                                             \
    if (a.field != b.field)                                                                                            \
    return a.field < b.field

// Returns true if some unit differs, with the order in less; false means the units are equal. Only
// a.unitCount is read, so callers must have found the counts equal first. With RGB combiners {1,
// 5} against {1, 3} and the rest equal, unit 0 passes, unit 1 sets less to 5 < 3, which is false,
// and the result is true.
bool CompareUnitCombiners(const FFShaderKey& a, const FFShaderKey& b, bool& less)
{
    for (int unit = 0; unit < a.unitCount && unit < kFFMaxUnits; ++unit)
    {
        if (a.texGen[unit] != b.texGen[unit])
            return less = a.texGen[unit] < b.texGen[unit], true;
        if (a.combinerRGB[unit] != b.combinerRGB[unit])
            return less = a.combinerRGB[unit] < b.combinerRGB[unit], true;
        if (a.combinerAlpha[unit] != b.combinerAlpha[unit])
            return less = a.combinerAlpha[unit] < b.combinerAlpha[unit], true;
    }
    return false;
}
} // namespace

// A field left out here would make two different keys equivalent, and the map would answer one
// with the other's program.
bool FFProgramKeyLess::operator()(const FFShaderKey& a, const FFShaderKey& b) const
{
    FF_COMPARE(lightTypes);
    FF_COMPARE(unitMatrixBits);
    FF_COMPARE(cubeMask);
    FF_COMPARE(unitCount);
    FF_COMPARE(lightCount);
    FF_COMPARE(fogMode);
    FF_COMPARE(alphaFunc);
    FF_COMPARE(ffFlags);
    bool less = false;
    // Equal keys must give false in both directions, as std::map requires, so less counts only
    // when a difference was found.
    return CompareUnitCombiners(a, b, less) && less;
}

// alphaFunc and the combiners are absent, so keys that differ only there share one vertex shader.
// A field the vertex generator starts to read must be added here.
bool FFVertexKeyLess::operator()(const FFShaderKey& a, const FFShaderKey& b) const
{
    FF_COMPARE(lightTypes);
    FF_COMPARE(unitMatrixBits);
    FF_COMPARE(cubeMask);
    FF_COMPARE(unitCount);
    FF_COMPARE(lightCount);
    FF_COMPARE(fogMode);
    FF_COMPARE(ffFlags);
    for (int unit = 0; unit < a.unitCount && unit < kFFMaxUnits; ++unit)
        FF_COMPARE(texGen[unit]);
    return false;
}

// Light fields, unit matrix bits and ffFlags are absent: keys with 1 and 4 lights that otherwise
// match share a fragment shader.
bool FFFragmentKeyLess::operator()(const FFShaderKey& a, const FFShaderKey& b) const
{
    FF_COMPARE(cubeMask);
    FF_COMPARE(unitCount);
    FF_COMPARE(fogMode);
    FF_COMPARE(alphaFunc);
    bool less = false;
    return CompareUnitCombiners(a, b, less) && less;
}
#undef FF_COMPARE

unsigned FFProgramCacheGLES20::GetShader(const FFShaderKey& key, bool vertex, int glslVersion)
{
    // Indexing inserts 0 for a new key, and 0 is no shader name, so it means not made yet. The
    // pointer stays good because map nodes do not move.
    unsigned* slot = vertex ? &m_VertexShaders[key] : &m_FragmentShaders[key];
    if (*slot != 0)
        return *slot;
    std::string text;
    if (vertex)
        GenerateFFVertexShader(text, key, glslVersion);
    else
        GenerateFFFragmentShader(text, key, glslVersion);
    const GLuint shader = GL().CreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    CompileShaderSource(shader, vertex ? kGlslVertexShader : kGlslFragmentShader, text);
    *slot = shader;
    return shader;
}

FFProgramGLES& FFProgramCacheGLES20::GetProgram(const FFShaderKey& key, GfxDevice& device, int glslVersion)
{
    auto found = m_Programs.find(key);
    if (found != m_Programs.end())
        return *found->second;
    const unsigned vertexShader = GetShader(key, true, glslVersion);
    const unsigned fragmentShader = GetShader(key, false, glslVersion);
    FFProgramGLES* program = NewObjectWithLabel<FFProgramGLES>(kMemShader, vertexShader, fragmentShader, device);
    // The map owns the program; the returned reference holds until Destroy or Forget.
    m_Programs.emplace(key, program);
    return *program;
}

void FFProgramCacheGLES20::Destroy()
{
    for (auto& entry : m_Programs)
        DeleteObjectWithLabel(entry.second, kMemShader);
    for (auto& entry : m_VertexShaders)
        if (entry.second != 0)
            GL().DeleteShader(entry.second);
    for (auto& entry : m_FragmentShaders)
        if (entry.second != 0)
            GL().DeleteShader(entry.second);
    m_Programs.clear();
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

void FFProgramCacheGLES20::Forget()
{
    for (auto& entry : m_Programs)
    {
        // With the name set to 0 first, deleting the object cannot hand a name of the lost context
        // to GL.
        entry.second->program = 0;
        DeleteObjectWithLabel(entry.second, kMemShader);
    }
    m_Programs.clear();
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

FFProgramCacheGLES20& GetFFProgramCacheGLES20()
{
    // Built on first use; at process exit its destructor runs Forget, which makes no GL calls.
    static FFProgramCacheGLES20 cache;
    return cache;
}

void DestroyFFShaderCaches() { GetFFProgramCacheGLES20().Destroy(); }
