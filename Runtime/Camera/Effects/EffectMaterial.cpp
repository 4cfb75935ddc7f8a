/*
 * Finds or builds the materials that flare and halo batches draw with, sets their first pass, and
 * brackets camera-space drawing. A manager creates its material once, then for each batch opens a
 * CameraSpaceDrawScope, calls SetEffectPass and draws only when that returns channels.
 */
#include "Runtime/Camera/Effects/EffectMaterial.h"


#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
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
    // The embedded text is used only when there is no mapper or it knows no such shader, so a
    // game's own shader wins.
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

CameraSpaceDrawScope::CameraSpaceDrawScope(GfxDevice& device, bool identityWorld) : m_Device(device)
{
    // Both matrices are saved even when identityWorld is false, because the destructor writes both
    // back unconditionally.
    device.GetViewMatrix(m_SavedView);
    device.GetWorldMatrix(m_SavedWorld);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.m_Data);
    if (identityWorld)
        device.SetWorldMatrix(identity.m_Data);
}

CameraSpaceDrawScope::~CameraSpaceDrawScope()
{
    m_Device.SetViewMatrix(m_SavedView);
    m_Device.SetWorldMatrix(m_SavedWorld);
}
