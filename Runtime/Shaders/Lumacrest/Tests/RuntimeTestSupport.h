#pragma once
// Runtime shaders built from texts in tests, with the other shaders they name held by name.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"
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

// A device program that answers the text it was made from; supported unless the text says "broken".
class TextProgram : public GpuProgram
{
public:
    explicit TextProgram(std::string text) : source(std::move(text)) {}
    void ApplyGpuProgram(int) override {}
    bool IsSupported() const override { return source.find("broken") == std::string::npos; }
    // Texts that say "fragment-only" stand for programs of type 6.
    int GetType() const override { return source.find("fragment-only") == std::string::npos ? 0 : 6; }
    std::string source;
};

// Makes a TextProgram of every program text and records the constant buffers announced.
class ProgramDevice : public NullGfxDevice
{
public:
    explicit ProgramDevice(int renderer) { m_Renderer = renderer; }
    GpuProgram* CreateGpuProgram(const char* text, size_t length, CreateGpuProgramOutput&) override
    {
        return new TextProgram(std::string(text, length));
    }
    void RegisterConstantBuffer(const char* name, int size) override { buffers.emplace_back(name, size); }
    // Refuses combiner records of more units than combinerUnits (-1: any number).
    TextureCombiners* CreateTextureCombiners(int count, const ShaderTexEnvDesc* environments) override
    {
        if (combinerUnits >= 0 && count > combinerUnits)
            return nullptr;
        return NullGfxDevice::CreateTextureCombiners(count, environments);
    }
    std::vector<std::pair<std::string, int>> buffers;
    int combinerUnits = -1;
};

// A pass with a vertex and a fragment program for the ES 2.0 device.
inline std::string RunnablePass(const std::string& name, const std::string& tags = "")
{
    return "Pass { Name \"" + name + "\" " + (tags.empty() ? "" : "Tags { " + tags + " } ") +
           "Program \"vp\" { SubProgram \"gles \" { \"!!GLES vp\" } } "
           "Program \"fp\" { SubProgram \"gles \" { \"!!GLES fp\" } } }";
}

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
