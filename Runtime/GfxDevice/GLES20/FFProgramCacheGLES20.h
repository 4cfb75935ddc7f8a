#pragma once
// The generated fixed-function programs, shared by every draw of the process: programs keyed by the
// whole fixed-function key, and vertex and fragment shaders keyed by the parts of it each reads, so
// keys that differ only in what one stage reads share the other stage's shader.

#include <map>

#include "Runtime/GfxDevice/GLES/FFShaderKey.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceAllocator.h"

class GfxDevice;
struct FFProgramGLES;

struct FFProgramKeyLess
{
    bool operator()(const FFShaderKey& a, const FFShaderKey& b) const;
};
struct FFVertexKeyLess
{
    bool operator()(const FFShaderKey& a, const FFShaderKey& b) const;
};
struct FFFragmentKeyLess
{
    bool operator()(const FFShaderKey& a, const FFShaderKey& b) const;
};

class FFProgramCacheGLES20
{
public:
    FFProgramCacheGLES20() = default;
    ~FFProgramCacheGLES20() { Forget(); }
    FFProgramCacheGLES20(const FFProgramCacheGLES20&) = delete;
    FFProgramCacheGLES20& operator=(const FFProgramCacheGLES20&) = delete;

    // The program of the key, generated, compiled and linked on a miss (kept even when that failed).
    FFProgramGLES& GetProgram(const FFShaderKey& key, GfxDevice& device, int glslVersion);
    // Deletes every generated shader and program and empties the maps.
    void Destroy();
    // Empties the maps without a GL call: after a context loss the names belong to the lost context.
    void Forget();

    size_t ProgramCount() const { return m_Programs.size(); }
    size_t VertexShaderCount() const { return m_VertexShaders.size(); }
    size_t FragmentShaderCount() const { return m_FragmentShaders.size(); }

private:
    unsigned GetShader(const FFShaderKey& key, bool vertex, int glslVersion);

    std::map<FFShaderKey, FFProgramGLES*, FFProgramKeyLess, GfxDeviceAllocator<std::pair<const FFShaderKey, FFProgramGLES*>>>
        m_Programs;
    std::map<FFShaderKey, unsigned, FFVertexKeyLess, GfxDeviceAllocator<std::pair<const FFShaderKey, unsigned>>>
        m_VertexShaders;
    std::map<FFShaderKey, unsigned, FFFragmentKeyLess, GfxDeviceAllocator<std::pair<const FFShaderKey, unsigned>>>
        m_FragmentShaders;
};

FFProgramCacheGLES20& GetFFProgramCacheGLES20();
// The reset's step for the generated programs: every GL shader and program deleted, the caches emptied.
void DestroyFFShaderCaches();
