#include "Runtime/Camera/Effects/EffectMaterial.h"


#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

Corva::Material* CreateEffectMaterial(const char* shaderName, const unsigned char* builtinText, size_t builtinSize)
{
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapperIfExists())
        shader = mapper->FindShader(shaderName);
    if (shader == nullptr && builtinText != nullptr)
        shader = CreateEmbeddedShader(builtinText, builtinSize);
    if (shader == nullptr)
        return nullptr;
    return Corva::Material::CreateMaterial(*shader, kHideFlagsInternal);
}

const ShaderChannelBindings* SetEffectPass(Corva::Material& material)
{
    Shader* shader = material.GetShader();
    const Lumacrest::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return nullptr;
    return material.SetPassWithShader(shader, 0, runtime->GetActiveSubShaderIndex());
}
