// The registration check's stand-ins for the material, light and renderer calls still pending: this
// binary registers them so that the check sees every listed call provided. A script that makes one
// here is told so. Only this binary links them: the managed test host installs its doubles under
// the same names, which a registration would keep out.
#include "Runtime/ScriptBindings/Tests/PendingRenderingCalls.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
[[noreturn]] void RenderingCallNotInThisBinary()
{
    RaiseCorvaException("the material, light and renderer calls are not registered in this test binary");
}

const InternalCallEntry kPendingRenderingCalls[] = {
    {"CorvaEngine.Material::Internal_CreateWithMaterial", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::get_shader", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::set_shader", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::INTERNAL_CALL_SetColor", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::GetColor", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::SetTexture", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::GetTexture", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::INTERNAL_CALL_SetTextureOffset", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::INTERNAL_CALL_SetTextureScale", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Material::HasProperty", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Light::INTERNAL_get_color", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Light::INTERNAL_set_color", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::get_enabled", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::set_enabled", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::get_material", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::set_material", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::get_sharedMaterial", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::set_sharedMaterial", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::get_materials", (const void*)&RenderingCallNotInThisBinary},
    {"CorvaEngine.Renderer::get_bounds", (const void*)&RenderingCallNotInThisBinary},
};

const bool g_Added = (AddInternalCallTable(MakeInternalCallTable(kPendingRenderingCalls)), true);
} // namespace

std::vector<std::string> PendingRenderingCallNames()
{
    std::vector<std::string> names;
    for (const InternalCallEntry& entry : kPendingRenderingCalls)
        names.push_back(entry.name);
    return names;
}
