#pragma once
// A GLSL program of the GL ES devices: one text split into a vertex and a fragment source, compiled and
// linked (or loaded from the program-binary cache), with fog variants 1-3 built on demand by rewriting
// the sources, and the values of its parameters uploaded through a per-variant uniform cache.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GLES/GlslShaderCompile.h"

#include "Runtime/GfxDevice/GLES/GpuProgramGL.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"

class GpuProgramParameters;
class ShaderChannelBindings;
struct CreateGpuProgramOutput;

constexpr int kGlslFogVariantCount = 4;
constexpr int kGpuProgramKindGLES = 6;

class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    // `text` is the program text after its kind prefix.
    GlslGpuProgramGLES(const std::string& text, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;
    GlslGpuProgramGLES(const GlslGpuProgramGLES&) = delete;
    GlslGpuProgramGLES& operator=(const GlslGpuProgramGLES&) = delete;

    // The device binds the program itself (ApplyForDraw).
    void ApplyGpuProgram(int) override {}

    // The fog mode whose variant exists or was built now, else 0 (the unfogged variant).
    int GetFogVariant(int fogMode, GpuProgramParameters& params, ShaderChannelBindings& channels);
    // Binds the variant of the device's fog mode (variant 0 when that one has none), uploads the values
    // and the fog uniforms; answers the fog mode drawn with, 0 without a program.
    int ApplyForDraw(GpuProgramParameters& params, const uint8_t* packedValues);

    unsigned GetGLProgram(int variant) const { return m_Programs[variant]; }
    const std::string& GetVertexSource() const { return m_VertexSource; }
    const std::string& GetFragmentSource() const { return m_Source; }
    const UniformValueCache& GetUniformCache(int variant) const { return m_Caches[variant]; }
    UniformValueCache& GetUniformCache(int variant) { return m_Caches[variant]; }
    int GetFogColorLocation(int variant) const { return m_FogColorLocation[variant]; }
    int GetFogParamsLocation(int variant) const { return m_FogParamsLocation[variant]; }
    int GetKind() const { return m_Kind; }

private:
    bool BuildGlslProgram(const std::string& text, ShaderChannelBindings& channels);
    bool CompileAndLinkVariant(int variant, const std::string& vertexSource, const std::string& fragmentSource,
                               ShaderChannelBindings& channels);
    bool LinkFromBinaryCache(int variant, const std::string& vertexSource, const std::string& finalFragment,
                             ShaderChannelBindings& channels, const std::string& cachePath, uint64_t hash);
    void StoreInBinaryCache(int variant, const std::string& cachePath, uint64_t hash);
    void BindVariantAttributes(int variant, const std::string& vertexSource, ShaderChannelBindings& channels,
                               bool& bound, AttributeBindings* made = nullptr);

    unsigned m_Programs[kGlslFogVariantCount] = {};
    UniformValueCache m_Caches[kGlslFogVariantCount];
    std::string m_VertexSource;
    unsigned m_VertexShaders[kGlslFogVariantCount] = {};
    unsigned m_FragmentShaders[kGlslFogVariantCount] = {};
    int m_FogColorLocation[kGlslFogVariantCount] = {-1, -1, -1, -1};
    int m_FogParamsLocation[kGlslFogVariantCount] = {-1, -1, -1, -1};
    bool m_FogFailed[kGlslFogVariantCount] = {};
};

// The program as a GLSL program when it is one. Programs carry their kind, so the state setters
// that run for every pass tell them apart without a run-time type search.
inline GlslGpuProgramGLES* AsGlslProgram(GpuProgram* program)
{
    return program && program->GetType() == kGpuProgramKindGLES ? static_cast<GlslGpuProgramGLES*>(program) : nullptr;
}
