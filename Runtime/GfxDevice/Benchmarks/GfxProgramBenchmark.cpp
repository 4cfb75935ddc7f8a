// GL ES program creation on a headless Mesa context: a mid-size GLSL program created from its text
// (split, compile, link, enumerate) against the same program loaded from the program-binary cache;
// and an unchanged uniform set through the uniform cache against a plain glUniform4fv per call.
//
// Mesa's own shader cache would turn the compile path into a cache lookup after the first
// iteration: every iteration of that path gives its text a new constant, so no driver cache can
// answer it. Run with MESA_SHADER_CACHE_DISABLE=true to have Mesa's cache off altogether; the
// program reports whether the driver still offers program binaries then.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramFromText.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

// Lighting from four lights, two textures, fog-free: what a mid-size shader of a game looks like.
std::string MidSizeProgramText(int variant)
{
    std::string text = "!!GLES\n";
    text += "uniform highp mat4 u_mvp;\nuniform highp mat4 u_world;\nuniform mediump vec4 u_lightPos[4];\n"
            "uniform mediump vec4 u_lightColor[4];\nuniform lowp vec4 u_tint;\nuniform mediump vec4 u_mainST;\n";
    text += "#define VARIANT_CONSTANT " + std::to_string(variant) + ".0\n";
    text += "#ifdef VERTEX\n"
            "attribute highp vec4 _glesVertex;\nattribute mediump vec3 _glesNormal;\n"
            "attribute mediump vec4 _glesMultiTexCoord0;\nvarying mediump vec2 v_uv;\nvarying lowp vec3 v_light;\n"
            "void main()\n{\n"
            "    gl_Position = u_mvp * _glesVertex;\n"
            "    vec3 worldPos = (u_world * _glesVertex).xyz;\n"
            "    vec3 n = normalize(mat3(u_world) * _glesNormal);\n"
            "    vec3 light = vec3(0.0);\n"
            "    for (int i = 0; i < 4; ++i)\n    {\n"
            "        vec3 toLight = u_lightPos[i].xyz - worldPos * u_lightPos[i].w;\n"
            "        float att = 1.0 / (1.0 + dot(toLight, toLight) * u_lightColor[i].w);\n"
            "        light += u_lightColor[i].rgb * max(dot(n, normalize(toLight)), 0.0) * att;\n"
            "    }\n"
            "    v_light = light * (VARIANT_CONSTANT * 0.0 + 1.0);\n"
            "    v_uv = _glesMultiTexCoord0.xy * u_mainST.xy + u_mainST.zw;\n"
            "}\n#endif\n";
    text += "#ifdef FRAGMENT\n"
            "uniform sampler2D u_mainTex;\nuniform sampler2D u_detailTex;\nvarying mediump vec2 v_uv;\n"
            "varying lowp vec3 v_light;\n"
            "void main()\n{\n"
            "    lowp vec4 base = texture2D(u_mainTex, v_uv);\n"
            "    lowp vec4 detail = texture2D(u_detailTex, v_uv * 4.0);\n"
            "    lowp vec3 color = base.rgb * detail.rgb * 2.0 * v_light * u_tint.rgb;\n"
            "    gl_FragColor = vec4(color, base.a * u_tint.a);\n"
            "}\n#endif\n";
    return text;
}

std::unique_ptr<GlslGpuProgramGLES> Create(const std::string& text)
{
    CreateGpuProgramOutput output;
    GpuProgram* program = CreateGpuProgramFromText(text.data(), text.size(), kRendererKindGLES20, output);
    return std::unique_ptr<GlslGpuProgramGLES>(static_cast<GlslGpuProgramGLES*>(program));
}

std::string g_CacheFolder;

void BM_CreateProgramFromText(benchmark::State& state)
{
    GetGraphicsCaps().useProgramBinaryCache = false;
    // Counted across runs and repetitions: no text is ever created twice.
    static int variant = 1;
    for (auto _ : state)
    {
        std::unique_ptr<GlslGpuProgramGLES> program = Create(MidSizeProgramText(variant++));
        GL().GetError(); // a round trip: the link is done
        if (program == nullptr || !program->IsSupported())
            state.SkipWithError("the program did not link");
        benchmark::DoNotOptimize(program.get());
    }
}

void BM_CreateProgramFromBinaryCache(benchmark::State& state)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.useProgramBinaryCache = true;
    caps.programBinaryCacheFolder = g_CacheFolder;
    const std::string text = MidSizeProgramText(0);
    Create(text); // writes the cache file
    if (std::filesystem::is_empty(g_CacheFolder))
    {
        state.SkipWithError("no cache file was written (the driver gave no program binary)");
        return;
    }
    for (auto _ : state)
    {
        std::unique_ptr<GlslGpuProgramGLES> program = Create(text);
        GL().GetError();
        if (program == nullptr || !program->IsSupported())
            state.SkipWithError("the cached program did not link");
        benchmark::DoNotOptimize(program.get());
    }
    caps.useProgramBinaryCache = false;
}

struct UniformTarget
{
    std::unique_ptr<GlslGpuProgramGLES> program;
    GLint location = -1;
};

UniformTarget BindTintProgram()
{
    UniformTarget target;
    GetGraphicsCaps().useProgramBinaryCache = false;
    target.program = Create(MidSizeProgramText(-1));
    if (target.program != nullptr)
    {
        GL().UseProgram(target.program->GetGLProgram(0));
        target.location = GL().GetUniformLocation(target.program->GetGLProgram(0), "u_tint");
    }
    return target;
}

void BM_SetUniformCached4Unchanged(benchmark::State& state)
{
    UniformTarget target = BindTintProgram();
    UniformValueCache cache = target.program->GetUniformCache(0);
    const float value[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    SetUniformCached4(cache, false, target.location, value);
    for (auto _ : state)
    {
        SetUniformCached4(cache, false, target.location, value);
        benchmark::ClobberMemory();
    }
}

void BM_GLUniform4fvPerCall(benchmark::State& state)
{
    UniformTarget target = BindTintProgram();
    const float value[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (auto _ : state)
    {
        GL().Uniform4fv(target.location, 1, value);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_CreateProgramFromText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateProgramFromBinaryCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetUniformCached4Unchanged);
BENCHMARK(BM_GLUniform4fvPerCall);
} // namespace

int main(int argc, char** argv)
{
    HeadlessGLContext context(2);
    if (!context.Valid())
    {
        fprintf(stderr, "GfxProgramBenchmark: no GL context: %s\n", context.Error().c_str());
        return 1;
    }
    if (const char* missing = LoadGLFunctions())
    {
        fprintf(stderr, "GfxProgramBenchmark: %s is missing\n", missing);
        return 1;
    }
    InstallBuiltinShaderParamNames();
    SetConsoleOutputHook(&Quiet);
    GraphicsCaps& caps = GetGraphicsCaps();
    InitSharedGLCapsGLES20(caps);
    caps.maxTexImageUnits = 8;
    SetConsoleOutputHook(nullptr);

    char folder[] = "/tmp/corva-program-benchmark-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    g_CacheFolder = std::string(folder) + "/";

    // Whether Mesa's own cache is off, and what that leaves of program binaries.
    const char* disabled = getenv("MESA_SHADER_CACHE_DISABLE");
    {
        std::unique_ptr<GlslGpuProgramGLES> probe = Create(MidSizeProgramText(-2));
        GLint binaryLength = 0;
        if (probe != nullptr)
            GL().GetProgramiv(probe->GetGLProgram(0), 0x8741, &binaryLength);
        printf("GfxProgramBenchmark: %s, MESA_SHADER_CACHE_DISABLE=%s, program binary length %d, binary formats %s\n",
               caps.versionString.c_str(), disabled != nullptr ? disabled : "(unset)", binaryLength,
               g_ActiveGLExtensionEntryPoints->rows[kGLProgramBinary] != nullptr ? "offered" : "not offered");
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_CacheFolder);
    return 0;
}
