/*
 * Finds a script's shader by name through the script mapper, or null without a mapper.
 */
#include "Runtime/Shaders/ShaderScriptOperations.h"

#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

Shader* FindShaderForScript(const std::string& name)
{
    ScriptMapper* mapper = GetScriptMapperIfExists();
    return mapper ? mapper->FindShader(name) : nullptr;
}
