/*
 * Creates shaders for tests and ties their lifetime to a fixture. Set-up registers the classes and
 * then places a fresh script mapper in its global slot. Each shader made is recorded in a list and
 * entered in that mapper, and tear-down destroys whatever the list still holds before it empties
 * the slot and destroys the mapper.
 */
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <algorithm>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace ShaderTesting
{
void EnsureShaderClassesRegistered()
{
    // A local static runs the lambda once per process, on the first call.
    static const bool initialized = [] {
        RegisterShaderClasses();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        return true;
    }();
    (void)initialized;
}

void ShaderWorld::SetUp()
{
    EnsureShaderClassesRegistered();
    mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::ClassID, 0, kMemManager, kCreateAndRegister));
    SetGlobalManager(kScriptMapperSlot, mapper);
}

void ShaderWorld::TearDown()
{
    for (Shader* shader : shaders)
        DestroySingleObject(shader);
    shaders.clear();
    SetGlobalManager(kScriptMapperSlot, nullptr);
    DestroySingleObject(mapper);
    mapper = nullptr;
}

Shader* ShaderWorld::MakeShader(const std::string& text)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    shaders.push_back(shader);
    shader->SetScriptText(text, true);
    mapper->AddShader(shader);
    return shader;
}

Shader* ShaderWorld::MakeUnparsedShader(const std::string& name, const std::string& text)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    shaders.push_back(shader);
    shader->AssignScript(text);
    shader->OnAfterLoadThreaded();
    // The text has not been parsed, so the caller supplies the name.
    mapper->AddShader(shader, name);
    return shader;
}

void ShaderWorld::Destroy(Shader* shader)
{
    // Taken off the list first, or TearDown would destroy it a second time.
    shaders.erase(std::remove(shaders.begin(), shaders.end(), shader), shaders.end());
    DestroySingleObject(shader);
}
} // namespace ShaderTesting
