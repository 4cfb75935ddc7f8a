#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

#include <climits>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/CurrentShaderName.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace Lumacrest
{
namespace
{
constexpr int kDefaultTexEnvCount = 6;

// The module globals the design names: created by the first InitShaderSystem, gone after Cleanup.
struct ShaderSystemState
{
    bool initialized = false;
    int maximumLOD = INT_MAX;
    PropertySheet* globalProperties = nullptr;
    TexEnv* defaultTexEnvs[kDefaultTexEnvCount] = {};
};

ShaderSystemState& State()
{
    static ShaderSystemState state;
    return state;
}

void ClearNameMaps()
{
    ShaderPropertyName::Cleanup();
    ClearShaderTags();
    ShaderKeywordMap::Destroy();
}

void ClearNameMapsAtShutdown() { ClearNameMaps(); }
} // namespace

CORVA_REGISTER_STATIC_INIT(nullptr, ClearNameMapsAtShutdown, 0);

void InitShaderSystem()
{
    ShaderSystemState& state = State();
    if (state.initialized)
        return;
    state.initialized = true;
    // The render state's defaults name built-in values (the fog's among them): their names must be
    // known as built-ins before the first shader is parsed, or they would read as material
    // properties that no material sets.
    InstallBuiltinShaderParamNames();
    state.maximumLOD = INT_MAX;
    state.globalProperties = new PropertySheet();
    for (int dimension = 0; dimension < kDefaultTexEnvCount; ++dimension)
    {
        TexEnv* env = NewObjectWithLabel<TexEnv>(kMemShader);
        env->SetRequiredDimension(dimension);
        state.defaultTexEnvs[dimension] = env;
    }
}

void CleanupShaderSystem()
{
    ShaderSystemState& state = State();
    if (state.globalProperties)
        state.globalProperties->Release();
    state.globalProperties = nullptr;
    for (TexEnv*& env : state.defaultTexEnvs)
    {
        DeleteObjectWithLabel(env, kMemShader);
        env = nullptr;
    }
    state.initialized = false;
    ClearNameMaps();
    SetCurrentShaderName(std::string());
}

PropertySheet* GetGlobalProperties() { return State().globalProperties; }

const TexEnv* GetDefaultTexEnv(int dimension)
{
    if (dimension < 0 || dimension >= kDefaultTexEnvCount)
        return nullptr;
    return State().defaultTexEnvs[dimension];
}

int GetMaximumShaderLOD() { return State().maximumLOD; }
void SetMaximumShaderLOD(int lod) { State().maximumLOD = lod; }
} // namespace Lumacrest
