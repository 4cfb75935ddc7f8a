// Material::SetPass of a pass with ten program parameters on the ES 2.0 device (headless Mesa)
// against the device calls that pass makes, issued directly with the parameter values prepared
// once beforehand, in the same run. Run build/Runtime/Shaders/Benchmarks/MaterialSetPassBenchmark.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES20/Tests/HeadlessBackBufferGLES20.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Ignores its arguments and returns 0. Make installs it first, so the rest of the set-up and both
// benchmarks run with it in place.
int Quiet(int, const char*, va_list) { return 0; }

// Writes the shader with uniforms _P0 to _P9 and a matching property for each. For i = 3 the
// property line is _P3 ("p", Vector) = (0.3, 0.5, 0.25, 1).
std::string ShaderText()
{
    std::string properties, uniforms, sum;
    for (int i = 0; i < 10; ++i)
    {
        const std::string n = std::to_string(i);
        properties += "_P" + n + " (\"p\", Vector) = (0." + n + ", 0.5, 0.25, 1)\n";
        uniforms += "uniform highp vec4 _P" + n + ";\n";
        // The vertex program adds up all ten uniforms, because a GLSL compiler may remove a
        // uniform that does not affect the output, and the pass would then have fewer parameters
        // to set.
        sum += " + _P" + n;
    }
    return "Shader \"Bench/TenParameters\" {\nProperties {\n" + properties +
           "}\nSubShader { Pass { Cull Off ZTest Always ZWrite Off\nProgram \"vp\" { SubProgram \"gles \" {\n"
           "Bind \"vertex\" Vertex\n\"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n" +
           uniforms + "varying lowp vec4 v_c;\nvoid main()\n{\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                      "    v_c = vec4(0.0)" +
           sum + ";\n}\n#endif\n#ifdef FRAGMENT\nvarying lowp vec4 v_c;\nvoid main()\n{\n    gl_FragColor = v_c;\n}\n"
                 "#endif\n\"\n} } } }\n}\n";
}

// Parameter values from the material's sheet, for the one preparation the direct path makes.
class Source : public GpuProgramPropertySource
{
public:
    // Keeps a reference, so the sheet must outlive this object. Make uses it for a single
    // PrepareValues call and then lets it go.
    explicit Source(const Lumacrest::PropertySheet& sheet) : m_Sheet(sheet) {}
    const float* GetFloatValue(int id, int& kind) override
    {
        // The sheet returns the float by value while the interface wants an address, so the value
        // is parked in a member. The next call overwrites it.
        m_Float = m_Sheet.GetFloatValue(id, &kind);
        return &m_Float;
    }
    const float* GetVectorValue(int id, int& kind) override { return m_Sheet.GetVectorValue(id, &kind); }
    const float* GetMatrixValue(int id, int requested, int& count, int& kind) override
    {
        return m_Sheet.GetFloatArrayValue(id, requested, &count, &kind);
    }
    // The shader text declares only vector properties, so there is no texture to hand out.
    const void* GetTextureBinding(int, int, uint8_t*, int& kind) override
    {
        kind = 4;
        return nullptr;
    }
    uint32_t GetBufferValue(int id, const void*& source, int& kind) override
    {
        source = &m_Sheet;
        return m_Sheet.GetBufferValueResolved(id, &kind);
    }

private:
    const Lumacrest::PropertySheet& m_Sheet;
    float m_Float = 0;
};

// State shared by both benchmarks. Members are destroyed in reverse order, so handover goes before
// the back buffer it was made from, and the context goes last. The plain pointers are not deleted
// here. After a failed Make some of them are still null, so error must be checked before any is
// used.
struct Scene
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    std::unique_ptr<HeadlessBackBufferGLES20> handover;
    GfxDeviceGLES20* device = nullptr;
    Shader* shader = nullptr;
    Corva::Material* material = nullptr;
    Lumacrest::Pass* pass = nullptr;
    Lumacrest::SubProgram* vertex = nullptr;
    std::vector<uint8_t> prepared;
    std::string error;

    bool Fail(const std::string& why)
    {
        error = why;
        return false;
    }

    // Sets up the GL side, then the engine classes, then the material, each step relying on the
    // ones before it. The first failure stores its text in error and ends the set-up.
    bool Make()
    {
        SetConsoleOutputHook(Quiet);
        InstallBuiltinShaderParamNames();
        // The context comes before the loading of GL functions and the creation of the device, as
        // GL calls need a current context.
        context = std::make_unique<HeadlessGLContext>(2);
        if (!context->Valid())
            return Fail(context->Error());
        if (const char* failure = LoadGLFunctions())
            return Fail(failure);
        LoadGLExtensionEntryPoints();
        device = CreateGfxDeviceGLES20();
        SetGfxDevice(device);
        backBuffer = std::make_unique<HeadlessBackBuffer>(64, 64);
        if (!backBuffer->Valid())
            return Fail("the back buffer is incomplete");
        handover = std::make_unique<HeadlessBackBufferGLES20>(*backBuffer);
        handover->BeginFrame();
        device->SetBackBufferColorSurface(RenderSurfaceHandle(handover->Color()));
        device->SetBackBufferDepthSurface(RenderSurfaceHandle(handover->Depth()));
        device->BeginFrame();

        // Classes are registered and initialized before Produce is asked for a shader by its class
        // ID.
        RegisterMaterialClass();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        if (!shader->SetScriptText(ShaderText(), true))
            return Fail("the ten-parameter shader does not run here");
        material = Corva::Material::CreateMaterial(*shader, 0);
        pass = shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
        Lumacrest::SubProgram* chosen[6] = {};
        pass->GetState().SelectSubPrograms(shader, chosen);
        // Takes the program in the first slot, or the one in the second when the first is empty.
        vertex = chosen[0] ? chosen[0] : chosen[1];
        if (vertex == nullptr)
            return Fail("no program chosen");
        // One material pass sets the parameter layout up; the direct path then reuses it.
        material->SetPass(0, 0);
        // Both the preparation here and the direct benchmark use parameter set 0 of this program;
        // the prepared bytes follow its layout and must not be paired with another set.
        GpuProgramParameters& params = vertex->GetParams(0);
        if (params.GetValuesSize() <= 0)
            return Fail("the program has no parameter values");
        prepared.resize((size_t)params.GetValuesSize() + 16);
        Source source(*material->GetPropertySheet());
        // The values are gathered once, outside any timed loop. The direct benchmark hands the
        // same bytes to the device on each iteration.
        params.PrepareValues(source, prepared.data(), prepared.data(), nullptr, nullptr);
        return true;
    }
};

// Returns the one scene, built on the first call. The library may call a benchmark function
// several times while it settles the iteration count, and a fresh context and device each time
// would be wasteful.
Scene& GetScene()
{
    static Scene scene;
    // The initializer of a local static runs once, so a failed Make is not repeated; later callers
    // see the stored error and skip.
    static const bool made = scene.Make();
    (void)made;
    return scene;
}

// The scene is fetched before the loop, so its set-up stays out of the measured time.
void BM_MaterialSetPass(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // DoNotOptimize keeps the result of SetPass alive, so the compiler cannot treat it as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.material->SetPass(0, 0));
}

// What the pass's apply issues for this state, with every value already in hand.
void BM_DirectDeviceCalls(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // Everything that can be looked up beforehand is fetched here, which leaves the loop with the
    // device calls and the stencil query.
    GfxDeviceGLES20& device = *scene.device;
    GpuProgram* program = scene.vertex->GetGpuProgram();
    GpuProgramParameters* params = &scene.vertex->GetParams(0);
    const Lumacrest::ShaderState::DeviceStates& states = scene.pass->GetState().GetDeviceStates()[0];
    const float white[4] = {1, 1, 1, 1};
    const float black[4] = {0, 0, 0, 1};
    for (auto _ : state)
    {
        device.DisableFog();
        device.SetShaderProgram(program, params, scene.prepared.data());
        device.SetFFLighting(false, false, 0);
        // Fixed colours stand in for values that would otherwise be looked up, so these calls cost
        // no access to the property sheet.
        device.SetMaterial(white, white, black, black, 0.0f);
        device.SetColor(white);
        device.SetBlendState(states.blend, 0.0f);
        device.SetDepthState(states.depth);
        device.SetRasterState(states.raster);
        // Asked on every iteration, so the cost of the query is part of the direct figure.
        if (Lumacrest::IsStencilUseAllowed())
            device.SetStencilState(states.stencil, 0);
    }
}

// Benchmarks run in the order of registration, so when both are selected the direct calls go first
// and build the scene that SetPass then reuses.
BENCHMARK(BM_DirectDeviceCalls);
BENCHMARK(BM_MaterialSetPass);
} // namespace

BENCHMARK_MAIN();
