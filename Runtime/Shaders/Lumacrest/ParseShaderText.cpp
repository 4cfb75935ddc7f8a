#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"

#include <string>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserPass.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderResolver.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace Lumacrest
{
namespace
{
// Shader names of a UsePass reference are at most this long; a longer one cannot be split.
constexpr size_t kMaxUsePassShaderName = 255;

// Appends the named passes of the first subshader of the shader the reference names; false
// when the reference supplies no pass.
bool AppendUsedPasses(const std::string& reference, SubShader& subShader, ShaderResolver& resolver,
                      ShaderErrors& errors)
{
    const size_t slash = reference.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash > kMaxUsePassShaderName)
    {
        errors.Add(("UsePass: unable to separate shader/passname part in '" + reference + "'").c_str(), -1, false);
        return false;
    }
    const std::string shaderName = reference.substr(0, slash);
    const std::string passName = reference.substr(slash + 1);
    RuntimeShader* used = nullptr;
    // A shader being parsed further up (a UsePass cycle) has no runtime shader and supplies nothing.
    if (!resolver.FindShader(shaderName, used) || used == nullptr || used->GetSubShaderCount() == 0)
        return false;
    SubShader& first = used->GetSubShader(0);
    // Collect first: the used shader may be the one whose subshader is being built.
    std::vector<Pass*> passes;
    for (int i = 0; i < first.GetArraySize(); ++i)
        passes.push_back(first.GetPass(i));
    return subShader.AppendPassesNamed(passes.data(), (int)passes.size(), passName) > 0;
}

PropertySheet* BuildDefaultProperties(const ParserShader& parsed)
{
    PropertySheet* sheet = new PropertySheet();
    for (const ParserProperty& property : parsed.properties)
    {
        ShaderPropertyName name;
        name.Init(property.name.c_str());
        const int id = name.index;
        switch (property.type)
        {
        case kParserPropertyColor:
            sheet->MarkColorProperty(id);
            sheet->SetVector(id, property.values);
            break;
        case kParserPropertyVector: sheet->SetVector(id, property.values); break;
        case kParserPropertyFloat:
        case kParserPropertyRange: sheet->SetFloat(id, property.values[0]); break;
        case kParserPropertyTexture:
        {
            sheet->SetTexture(id, nullptr);
            if (TexEnv* env = sheet->FindTexEnv(id))
            {
                env->SetRequiredDimension(property.textureOptions.dimension);
                env->SetTexGen(property.textureOptions.texGenMode);
                if (!property.textureOptions.defaultTexture.empty())
                {
                    ShaderPropertyName defaultTexture;
                    defaultTexture.Init(property.textureOptions.defaultTexture.c_str());
                    env->SetDefaultTextureName(defaultTexture.index);
                }
            }
            break;
        }
        default: break;
        }
    }
    return sheet;
}
} // namespace

RuntimeShader* ParseShaderText(const char* text, size_t length, ShaderResolver& resolver, ParserShader*& outParsed,
                               ShaderErrors& errors, int rendererType)
{
    errors.Clear();
    outParsed = ParseShader(text, length, rendererType, errors);
    if (outParsed == nullptr || errors.HasErrors())
        return nullptr;
    RuntimeShader* shader = BuildRuntimeShader(*outParsed, resolver, errors);
    if (shader->GetSubShaderCount() > 0)
        return shader;
    if (!outParsed->fallbackOff)
        errors.Add("No subshaders can run on this graphics card", -1, true);
    delete shader;
    return nullptr;
}

RuntimeShader* BuildRuntimeShader(const ParserShader& parsed, ShaderResolver& resolver, ShaderErrors& errors)
{
    resolver.BeginBuild();
    RuntimeShader* shader = new RuntimeShader();
    if (parsed.fallback.empty() || parsed.fallback != parsed.name)
        shader->fallbackName = parsed.fallback;
    else
        errors.Add(("can't fallback to the same shader name '" + parsed.name + "'").c_str(), 0, true);
    shader->customEditorName = parsed.customEditor;
    shader->dependencies = parsed.dependencies;
    shader->defaultProperties = BuildDefaultProperties(parsed);
    shader->ReserveSubShaders(parsed.subShaders.size());
    for (const ParserSubShader* parsedSubShader : parsed.subShaders)
        if (SubShader* subShader = BuildRuntimeSubShader(*parsedSubShader, resolver, errors))
            shader->AddSubShader(subShader);
    shader->ResolveFallback(resolver);
    shader->ResolveDependencies(resolver, errors);
    return shader;
}

SubShader* BuildRuntimeSubShader(const ParserSubShader& parsed, ShaderResolver& resolver, ShaderErrors& errors)
{
    SubShader* subShader = new SubShader();
    for (const ParserBasePass* parsedPass : parsed.passes)
    {
        switch (parsedPass->type)
        {
        case kParserPassGrab:
            subShader->AddPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass)));
            break;
        case kParserPassNormal:
            subShader->AddPass(BuildRuntimePass(static_cast<const ParserPass&>(*parsedPass), errors, *subShader));
            break;
        default:
            if (!AppendUsedPasses(static_cast<const ParserUsePass&>(*parsedPass).name, *subShader, resolver, errors))
            {
                delete subShader;
                return nullptr;
            }
            break;
        }
    }
    subShader->GetTags() = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(kPassGrab);
    pass->SetName(parsed.name);
    pass->GetTags() = parsed.tags;
    if (!parsed.textureName.empty())
    {
        ShaderPropertyName name;
        name.Init(parsed.textureName.c_str());
        pass->SetGrabTextureName(name.index);
    }
    return pass;
}

Pass* BuildRuntimePass(const ParserPass& parsed, ShaderErrors&, SubShader&)
{
    Pass* pass = new Pass(kPassNormal);
    pass->SetLighting(parsed.state.lighting);
    pass->GetTags() = parsed.state.tags;
    pass->SetName(parsed.state.name);
    return pass;
}
} // namespace Lumacrest
