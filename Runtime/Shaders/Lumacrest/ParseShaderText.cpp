/*
 * Parses shader text and turns the parser's records into the objects the renderer uses.
 * ParseShaderText runs the parse and stops on errors; BuildRuntimeShader then makes the default
 * properties and goes down through subshaders to passes, with the resolver supplying other shaders
 * for UsePass, fallback and dependencies. While a pass is built, the properties its state reads
 * are recorded for the pass and its subshader. A UsePass that supplies nothing makes its whole
 * subshader disappear, and a shader left without subshaders is not returned by ParseShaderText.
 * Programs are built for the platform that the last parse left in g_ParseContext.
 */
#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"

#include <string>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserPass.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderResolver.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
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
    // The last slash divides the reference, so "Custom/Glow/BASE" means pass "BASE" of shader
    // "Custom/Glow". A slash at position 0 would leave an empty shader name and is refused.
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
    // A shader that is found but has no pass of that name counts as a failure too, like a missing
    // shader.
    return subShader.AppendPassesNamed(passes.data(), (int)passes.size(), passName) > 0;
}

// Returns a new sheet that the caller owns. Each property name is turned into its index first,
// since the sheet is addressed by index.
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
            // No texture is known yet, so the entry is set to null and the default is passed on by
            // name, when there is one.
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
// Property IDs a pass reads: the pass's set with the byte total of new IDs, and the subshader's
// list in order of first use. Literals and the device's built-in parameters are not recorded.
class PropertyUses
{
public:
    PropertyUses(UsedPropertyNameSet& pass, dynamic_array<int>& subShader) : m_Pass(pass), m_SubShader(subShader) {}
    // Adds one property read to both records. The bytes count only when the pass has not seen the
    // ID before: a property used for both zTest and cull adds 4 in total, not 8.
    void Record(int id, UInt32 bytes)
    {
        if (id == -1 || IsBuiltinPropertyID(id))
            return;
        if (m_Pass.Insert(id))
            m_Pass.byteTotal += bytes;
        // Checked separately from the pass's set, because an ID new to this pass may already be
        // listed from an earlier pass.
        for (int known : m_SubShader)
            if (known == id)
                return;
        m_SubShader.push_back(id);
    }

private:
    UsedPropertyNameSet& m_Pass;
    dynamic_array<int>& m_SubShader;
};
} // namespace

// Returns null when the text does not parse, when errors were reported or when no subshader
// remains. outParsed is set before any of these checks, so it can hold a record even when null is
// returned, and the caller owns it either way.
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
    // A shader with its fallback switched off may end up with no subshaders without a message.
    if (!outParsed->fallbackOff)
        errors.Add("No subshaders can run on this graphics card", -1, true);
    delete shader;
    return nullptr;
}

RuntimeShader* BuildRuntimeShader(const ParserShader& parsed, ShaderResolver& resolver, ShaderErrors& errors)
{
    resolver.BeginBuild();
    RuntimeShader* shader = new RuntimeShader();
    // A shader naming itself as fallback gets a message and its fallbackName stays unassigned. The
    // empty test comes first so that a shader with neither name nor fallback is not reported.
    if (parsed.fallback.empty() || parsed.fallback != parsed.name)
        shader->fallbackName = parsed.fallback;
    else
        errors.Add(("can't fallback to the same shader name '" + parsed.name + "'").c_str(), 0, true);
    shader->customEditorName = parsed.customEditor;
    shader->dependencies = parsed.dependencies;
    shader->defaultProperties = BuildDefaultProperties(parsed);
    shader->ReserveSubShaders(parsed.subShaders.size());
    // A null subshader is one whose UsePass failed; it is skipped and the rest keep their order.
    for (const ParserSubShader* parsedSubShader : parsed.subShaders)
        if (SubShader* subShader = BuildRuntimeSubShader(*parsedSubShader, resolver, errors))
            shader->AddSubShader(subShader);
    shader->ResolveFallback(resolver);
    shader->ResolveDependencies(resolver, errors);
    return shader;
}

// Builds the passes in the order written. Returns null when a UsePass supplies nothing; otherwise
// the caller owns the result.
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
            subShader->AddPass(BuildRuntimePass(static_cast<const ParserPass&>(*parsedPass), errors, *subShader,
                                                resolver.GetOwner()));
            break;
        default:
            // Every type other than grab and normal is treated as a UsePass, so a new pass type
            // needs a case of its own above.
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

// Converts one parsed pass in four steps: render state, channel bindings, programs and texture
// stages. Properties are recorded as the values are copied, so the order of the copies below is
// also the order in which new IDs enter the subshader's list.
Pass* BuildRuntimePass(const ParserPass& parsed, ShaderErrors& errors, SubShader& subShader, const Shader* owner)
{
    Pass* pass = new Pass(kPassNormal);
    PropertyUses uses(pass->GetUsedProperties(), subShader.GetUsedPropertyIDs());
    const ParserState& from = parsed.state;
    ShaderState& to = pass->GetState();
    // Passes a value through unchanged and records its property as 4 bytes, one float.
    auto value = [&uses](const ParserValue& v) {
        uses.Record(v.propertyID, 4);
        return v;
    };
    // When one property supplies the whole colour, it is recorded as 16 bytes, four floats, and
    // the channels are replaced by a reference to it. Otherwise each channel is a value that may
    // name a property of its own.
    auto color = [&uses](const ParserColor& c) {
        if (c.colorPropertyID != -1)
        {
            uses.Record(c.colorPropertyID, 16);
            return ParserColor::Reference(c.colorPropertyID);
        }
        uses.Record(c.r.propertyID, 4);
        uses.Record(c.g.propertyID, 4);
        uses.Record(c.b.propertyID, 4);
        uses.Record(c.a.propertyID, 4);
        return c;
    };
    to.depthTest = value(from.zTest);
    to.depthWrite = value(from.zWrite);
    to.alphaTestFunc = value(from.alphaTestFunc);
    to.alphaTestRef = value(from.alphaTestRef);
    to.shininess = value(from.shininess);
    to.cullMode = value(from.cull);
    to.offsetFactor = value(from.offsetFactor);
    to.offsetUnits = value(from.offsetUnits);
    to.alphaToMask = value(from.alphaToMask);
    to.srcBlend = value(from.blendSrc);
    to.dstBlend = value(from.blendDst);
    to.srcBlendAlpha = value(from.blendSrcAlpha);
    to.dstBlendAlpha = value(from.blendDstAlpha);
    to.blendOp = value(from.blendOp);
    to.blendOpAlpha = value(from.blendOpAlpha);
    to.colorMask = value(from.colorMask);
    to.color = color(from.color);
    to.diffuse = color(from.diffuse);
    to.ambient = color(from.ambient);
    to.specular = color(from.specular);
    to.emission = color(from.emission);
    // Braced initialisers run from left to right, so uses are recorded as compare, pass, fail,
    // z-fail.
    to.stencil[ShaderState::kStencilGeneral] = {value(from.stencilComp), value(from.stencilPass),
                                                value(from.stencilFail), value(from.stencilZFail)};
    to.stencil[ShaderState::kStencilFront] = {value(from.stencilCompFront), value(from.stencilPassFront),
                                              value(from.stencilFailFront), value(from.stencilZFailFront)};
    to.stencil[ShaderState::kStencilBack] = {value(from.stencilCompBack), value(from.stencilPassBack),
                                             value(from.stencilFailBack), value(from.stencilZFailBack)};
    to.stencilReadMask = value(from.stencilReadMask);
    to.stencilWriteMask = value(from.stencilWriteMask);
    to.stencilRef = value(from.stencilRef);
    to.fogStart = value(from.fogStart);
    to.fogEnd = value(from.fogEnd);
    to.fogDensity = value(from.fogDensity);
    to.fogColor = color(from.fogColor);
    to.lighting = from.lighting;
    to.separateSpecular = from.separateSpecular;
    to.fogMode = from.fogMode;
    to.colorMaterial = from.colorMaterial;
    to.EnsureDeviceStates(0, GetGlobalProperties());

    pass->GetTags() = from.tags;
    pass->SetName(from.name);
    // The BindChannels block, for drawing without a vertex program.
    ShaderChannelBindings& channels = pass->GetFixedFunctionChannels();
    // sourceOf is indexed by target and holds -1 for an unbound one: sourceOf[2] == 5 becomes
    // Bind(5, 2).
    for (int target = 0; target < kParserChannelTargetCount; ++target)
        if (from.bindings.sourceOf[target] != -1)
            channels.Bind(from.bindings.sourceOf[target], target);

    for (int kind = kParserProgramVertex; kind < kParserProgramSlotCount; ++kind)
    {
        if (parsed.programs[kind] == nullptr)
            continue;
        Program* program = BuildProgram(*parsed.programs[kind], kind, from.gpuProgramID, errors,
                                        pass->GetUsedProperties(), g_ParseContext.targetPlatform);
        pass->AddProgramChannelFlags(to.SetProgram(kind, program, owner));
        // Gives up the reference obtained from BuildProgram, so it has to come after SetProgram.
        program->Release();
    }

    // Texture stages: the records start from their defaults and take what each parsed stage says.
    dynamic_array<ParserTextureStage>& stages = pass->GetTextureStages();
    // Clearing before the resize makes each record a fresh default instead of keeping old
    // contents.
    stages.clear();
    stages.resize_initialized(parsed.stages.size(), ParserTextureStage());
    for (size_t i = 0; i < parsed.stages.size(); ++i)
    {
        const ParserTextureStage& source = parsed.stages[i];
        ParserTextureStage& stage = stages[i];
        stage.texturePropertyID = source.texturePropertyID;
        uses.Record(source.texturePropertyID, 80);
        stage.matrixPropertyID = source.matrixPropertyID;
        // 64 bytes is one 4x4 matrix of floats.
        uses.Record(source.matrixPropertyID, 64);
        stage.rgbCombiner = source.rgbCombiner;
        stage.alphaCombiner = source.alphaCombiner;
        // A stage without a constant colour keeps the default fields and records no colour
        // property.
        if (source.hasConstantColor)
        {
            // The four channels go through the same helper as the state colours, so a property for
            // the whole colour replaces them here too and is recorded with 16 bytes.
            const ParserColor converted = color(ParserColor{source.constantColor[0], source.constantColor[1],
                                                            source.constantColor[2], source.constantColor[3],
                                                            source.constantColorPropertyID});
            stage.constantColor[0] = converted.r;
            stage.constantColor[1] = converted.g;
            stage.constantColor[2] = converted.b;
            stage.constantColor[3] = converted.a;
            stage.constantColorPropertyID = converted.colorPropertyID;
            stage.hasConstantColor = true;
        }
    }
    return pass;
}
} // namespace Lumacrest
