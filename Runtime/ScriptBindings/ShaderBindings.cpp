// CorvaEngine.Shader: finding a shader by name and property IDs.
#include <mono/metadata/object.h>

#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/ScriptBindings/ShaderPropertyIDFromScriptingString.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptOperations.h"

namespace
{
// Old shader names find their renamed shader; null when no shader has the name.
MonoObject* Shader_Find(MonoString* name)
{
    return ObjectToScriptingObject(FindShaderForScript(ScriptingStringToStd(name)));
}

int Shader_PropertyToID(MonoString* name)
{
    return ShaderPropertyIDFromScriptingString(name);
}

const InternalCallEntry kShaderCalls[] = {
    {"CorvaEngine.Shader::Find", (const void*)&Shader_Find},
    {"CorvaEngine.Shader::PropertyToID", (const void*)&Shader_PropertyToID},
};
} // namespace

void AddShaderBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kShaderCalls));
}
