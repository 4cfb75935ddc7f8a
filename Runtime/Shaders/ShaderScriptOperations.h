#pragma once
// What the managed shader class's native calls do ("CorvaEngine.Shader::Find" and
// "CorvaEngine.Shader::PropertyToID"); the scripting host registers the calls.

#include <string>

class Shader;

// The shader of that name through the script mapper (old names included); null when none.
Shader* FindShaderForScript(const std::string& name);
// The property-name ID scripts use in place of the name.
int ShaderPropertyToID(const std::string& name);
