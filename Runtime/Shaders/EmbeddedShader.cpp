/*
 * Builds a shader from text in memory, registering the shader classes before producing the object,
 * and finds one by trying the script mapper, then the caller's cached instance ID, then a new
 * build.
 */
#include "Runtime/Shaders/EmbeddedShader.h"

#include <string>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

Shader* CreateEmbeddedShader(const unsigned char* text, size_t size)
{
    RegisterShaderClasses();
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    if (shader == nullptr)
        return nullptr;
    shader->SetHideFlags(kHideFlagsInternal);
    shader->SetScriptText(std::string(reinterpret_cast<const char*>(text), size), true);
    return shader;
}

Shader* FindShaderOrEmbedded(const char* name, int& cachedID, const unsigned char* text, size_t size)
{
    if (ScriptMapper* mapper = GetScriptMapperIfExists())
        if (Shader* shader = mapper->FindShader(name))
            return shader;
    if (Shader* existing = PPtr<Shader>(cachedID).Resolve())
        return existing;
    // A failed build leaves cachedID as it was, so the next call tries again.
    Shader* shader = CreateEmbeddedShader(text, size);
    if (shader != nullptr)
        cachedID = shader->GetInstanceID();
    return shader;
}
