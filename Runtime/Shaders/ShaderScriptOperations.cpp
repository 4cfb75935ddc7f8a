#include "Runtime/Shaders/ShaderScriptOperations.h"

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

Shader* FindShaderForScript(const std::string& name)
{
    ScriptMapper* mapper = GetScriptMapperIfExists();
    return mapper ? mapper->FindShader(name) : nullptr;
}

int ShaderPropertyToID(const std::string& name)
{
    ShaderPropertyName property;
    property.Init(name.c_str());
    return property.index;
}
