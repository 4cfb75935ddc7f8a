// The GPU programs of a pass, made only of the compiled variants this device can run.

#include <vector>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"
#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"
#include "Runtime/Shaders/Lumacrest/ParserProgram.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace Lumacrest
{
namespace
{
constexpr int kRendererKeepsEveryProgram = 4;

int PropertyID(const std::string& name)
{
    ShaderPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

} // namespace

// Tells whether the variant's text can run on this renderer; a renderer that keeps every program
// accepts it without looking at the text.
bool DetectProgramKind(const std::string& source, int rendererType)
{
    return rendererType == kRendererKeepsEveryProgram ||
           IsGpuProgramTextSupported(source.data(), source.size(), rendererType);
}

// Returns a new variant that the caller owns. The property names it declares are added to passUses
// at once, so they stay there even if the caller later deletes the variant.
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, UsedPropertyNameSet& passUses)
{
    SubProgram* subProgram = new SubProgram(parsed.source.data(), parsed.source.size(), &errors);
    ShaderChannelBindings& channels = subProgram->GetChannels();
    // Bindings made from the text itself win; the parsed ones are used only when there are none.
    // If those are empty too, the vertex channel is bound to target 1, so the variant has at least
    // one channel.
    if (channels.GetTargetMap() == 0)
    {
        for (int target = 0; target < kParserChannelTargetCount; ++target)
            if (parsed.bindings.sourceOf[target] >= 0)
                channels.Bind(parsed.bindings.sourceOf[target], target);
        if (channels.GetTargetMap() == 0)
            channels.Bind(kShaderChannelVertex, 1);
    }
    // The text's declared parameters go into the unfogged layout only: a device with a layout per fog
    // mode makes the others itself, with the program's fog variant, the first time that fog mode draws
    // (a layout completed here would read as made, and the variant would never be built).
    if (GpuProgramParameters* params = subProgram->GetParamsPerFogMode()[0])
    {
        // The -1 stands where parameters inside a constant buffer pass that buffer's index.
        for (const ParserVectorParam& p : parsed.vectorParams)
            params->AddVectorParam(p.index, p.kind, p.dimension, p.name.c_str(), -1, &passUses);
        for (const ParserMatrixParam& p : parsed.matrixParams)
            params->AddMatrixParam(p.index, p.name.c_str(), p.rows, 4, -1, &passUses);
        for (const ParserConstantBuffer& buffer : parsed.constantBuffers)
        {
            const int nameID = PropertyID(buffer.name);
            // Sizes round up to a multiple of 16: 20 becomes 32, while 16 stays 16.
            const int size = (buffer.size + 15) & ~15;
            // Stays -1 when no binding has the buffer's name; with several, the last one counts.
            int bindIndex = -1;
            for (const ParserBufferParam& binding : parsed.constantBufferBindings)
                if (binding.name == buffer.name)
                    bindIndex = binding.index;
            const int index = params->AddConstantBuffer(nameID, size);
            params->SetConstantBufferBindIndex(index, bindIndex);
            // The layout is filled in even without a device; only the registration is skipped.
            if (IsGfxDeviceCreated())
                GetGfxDevice().RegisterConstantBuffer(buffer.name.c_str(), size);
            for (const ParserVectorParam& p : buffer.vectorParams)
                params->AddVectorParam(p.index, p.kind, p.dimension, p.name.c_str(), index, &passUses);
            for (const ParserMatrixParam& p : buffer.matrixParams)
                params->AddMatrixParam(p.index, p.name.c_str(), p.rows, 4, index, &passUses);
        }
        params->MakeReady();
        for (const ParserTextureParam& p : parsed.textureParams)
            params->AddTextureParam(p.index, p.sampler, p.name.c_str(), p.dimension, &passUses);
        for (const ParserBufferParam& p : parsed.bufferParams)
            params->AddBufferParam(p.index, p.name.c_str(), &passUses);
    }
    return subProgram;
}

// Groups the variants by keyword mask and keeps the usable ones of each mask. A mask with only
// unusable variants passes those on, and AddSubProgram then marks the program invalid, unless the
// renderer keeps every program. Failure for one keyword set thus shows in IsValid instead of
// silently falling back to another set's variant.
Program* BuildProgram(const ParserProgram& parsed, int kind, int gpuProgramID, ShaderErrors& errors,
                      UsedPropertyNameSet& passUses, int rendererType)
{
    static const int shadowsNative = ShaderKeywordMap::Create("SHADOWS_NATIVE");
    // When the keyword has no bit in the mask this is 0, and the test below excludes nothing.
    const UInt64 shadowsNativeBit = shadowsNative < 64 ? (UInt64)1 << shadowsNative : 0;
    const bool nativeShadows = GetGraphicsCaps().hasNativeShadowMap;

    // Masks in order of first appearance, each with its usable and unusable variants.
    struct MaskLists
    {
        UInt64 mask;
        std::vector<SubProgram*> usable;
        std::vector<SubProgram*> unusable;
    };
    std::vector<MaskLists> masks;
    for (const ParserSubProgram* parsedSub : parsed.subPrograms)
    {
        // The pointer is looked up anew for each variant, because push_back may move the list's
        // elements.
        MaskLists* lists = nullptr;
        for (MaskLists& known : masks)
            if (known.mask == parsedSub->keywordMask)
                lists = &known;
        if (lists == nullptr)
        {
            masks.push_back({parsedSub->keywordMask, {}, {}});
            lists = &masks.back();
        }
        const bool keywordsRun =
            rendererType == kRendererKeepsEveryProgram || nativeShadows || (parsedSub->keywordMask & shadowsNativeBit) == 0;
        // A variant skipped here is not a failure: its mask stays listed with both lists empty,
        // adds nothing to the count and leaves the program valid.
        if (!keywordsRun || !DetectProgramKind(parsedSub->source, rendererType))
            continue;
        SubProgram* built = BuildSubProgram(*parsedSub, errors, passUses);
        if (built->GetGpuProgram() && built->GetGpuProgram()->IsSupported())
            lists->usable.push_back(built);
        else
            lists->unusable.push_back(built);
    }
    // With 2 usable and 1 unusable variants for one mask, and 1 unusable for another, the count is
    // 2 + 1 = 3.
    size_t count = 0;
    for (const MaskLists& lists : masks)
        count += lists.usable.empty() ? lists.unusable.size() : lists.usable.size();
    Program* program = new Program((int)count, kind);
    program->SetGpuProgramID(gpuProgramID);
    for (MaskLists& lists : masks)
    {
        // When nothing is usable, the dropped list is the empty usable one, so each built variant
        // is either handed over or deleted, never both.
        std::vector<SubProgram*>& chosen = lists.usable.empty() ? lists.unusable : lists.usable;
        std::vector<SubProgram*>& dropped = lists.usable.empty() ? lists.usable : lists.unusable;
        // Masks keep the order of the text. That matters because ChooseBest gives a tie to the
        // variant added first.
        for (SubProgram* subProgram : chosen)
            program->AddSubProgram(subProgram, (UInt32)lists.mask, (UInt32)(lists.mask >> 32));
        for (SubProgram* subProgram : dropped)
            delete subProgram;
    }
    return program;
}
} // namespace Lumacrest
