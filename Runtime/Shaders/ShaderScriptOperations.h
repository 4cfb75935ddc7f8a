#pragma once
// What the managed shader class's "CorvaEngine.Shader::Find" does; the script bindings register it
// (its property IDs come from the bindings' own managed-string conversion).

#include <string>

class Shader;

// The shader of that name through the script mapper (old names included); null when none.
Shader* FindShaderForScript(const std::string& name);
