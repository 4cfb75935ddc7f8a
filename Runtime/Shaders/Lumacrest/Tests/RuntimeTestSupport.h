#pragma once
// Runtime shaders built from texts in tests, with the other shaders they name held by name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderResolver.h"

namespace LumacrestTesting
{
// Shaders by name; a name mapped to null stands for a shader without a runtime shader.
class NamedShaders : public Lumacrest::ShaderResolver
{
public:
    bool FindShader(const std::string& name, Lumacrest::RuntimeShader*& runtimeShader) override
    {
        lookups.push_back(name);
        auto found = shaders.find(name);
        if (found == shaders.end())
            return false;
        runtimeShader = found->second;
        return true;
    }
    std::map<std::string, Lumacrest::RuntimeShader*> shaders;
    std::vector<std::string> lookups;
};

struct BuiltShader
{
    std::unique_ptr<Lumacrest::RuntimeShader> shader;
    Lumacrest::ShaderErrors errors;
    std::string name;
};

// Parses for the ES 2.0 device (renderer type 8).
inline BuiltShader Build(const std::string& text, Lumacrest::ShaderResolver& resolver, int rendererType = 8)
{
    BuiltShader built;
    Lumacrest::ParserShader* parsed = nullptr;
    built.shader.reset(
        Lumacrest::ParseShaderText(text.data(), text.size(), resolver, parsed, built.errors, rendererType));
    if (parsed)
        built.name = parsed->name;
    delete parsed;
    return built;
}

inline BuiltShader Build(const std::string& text)
{
    NamedShaders none;
    return Build(text, none);
}
} // namespace LumacrestTesting
