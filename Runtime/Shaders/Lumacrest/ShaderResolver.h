#pragma once
// How building a runtime shader finds the other shaders its text names (fallback, UsePass,
// dependencies): the shader asset layer answers with their runtime shaders, parsing them first
// when they still need it, and records what it found.

#include <string>

class Shader;

namespace Lumacrest
{
class RuntimeShader;

class ShaderResolver
{
public:
    virtual ~ShaderResolver() = default;
    // Called once when a build starts (an unbaked shader records its dependencies afresh).
    virtual void BeginBuild() {}
    // The shader asset being built, reported when its programs cannot be used; null in tests.
    virtual const Shader* GetOwner() const { return nullptr; }
    // False when no shader of that name is found. Otherwise runtimeShader is its runtime shader,
    // or null when it has none (it is being parsed further up, in a fallback or UsePass cycle).
    virtual bool FindShader(const std::string& name, RuntimeShader*& runtimeShader) = 0;
};
} // namespace Lumacrest
