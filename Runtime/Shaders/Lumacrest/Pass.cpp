/*
 * Prepares and applies a pass on the device: whether it can be drawn, which mesh channels it
 * reads, what state it sets and a hash of its program parameters. For a normal pass, IsSupported
 * creates the texture combiners that ApplyPass hands to the state, and GetRequiredChannels
 * completes the bindings ApplyPass falls back on, so both should run before it.
 * ReleaseDeviceResources drops the combiners, also on destruction, and the next successful
 * IsSupported call makes new ones.
 */
#include "Runtime/Shaders/Lumacrest/Pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/GrabTextures.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"

namespace Lumacrest
{
Pass::Pass(int kind) : m_Kind(kind) {}

Pass::~Pass()
{
    ReleaseDeviceResources();
}

void Pass::Release()
{
    // The last reference deletes the pass, so a caller must not touch it after giving its own up.
    if (--m_RefCount == 0)
        delete this;
}

int Pass::GetTag(int tagNameID) const
{
    ParserTagMap::const_iterator found = m_Tags.find(tagNameID);
    return found == m_Tags.end() ? -1 : found->second;
}

// Needs the tags in place first. Besides returning the mode, it packs it into the upper 16 bits of
// m_LightModeWord with the soft vegetation flag in bit 0: mode 3 with the flag gives 0x00030001.
int Pass::ParseLightModeTag()
{
    const RuntimeTagIDs& ids = GetRuntimeTagIDs();
    int lightMode;
    const int value = GetTag(ids.lightMode);
    if (value == -1)
        lightMode = IsLightingOn() ? kLightModeVertex : kLightModeAlways;
    else
    {
        const char* text = GetShaderTagName(value);
        lightMode = FindLightModeByName(text);
        if (lightMode < 0)
        {
            // An unknown name is reported but not fatal; the pass goes on with the mode set below.
            LogEngineMessage(std::string("Invalid lightMode: ") + text, 0, "", __LINE__, kLogModeError, 0, 0);
            lightMode = kLightModeAlways;
        }
    }
    UInt32 softVegetation = 0;
    const int options = GetTag(ids.requireOptions);
    if (options != -1)
    {
        std::string upper = GetShaderTagName(options);
        // Raises ASCII letters only, so the locale has no effect. The search below then finds the
        // option in any case and anywhere in the text.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
        if (upper.find("SOFTVEGETATION") != std::string::npos)
            softVegetation = 1;
    }
    m_LightModeWord = ((UInt32)lightMode << 16) | softVegetation;
    return lightMode;
}

bool Pass::HasShadowKeywordVariants() const
{
    return m_State.HasShadowVariants();
}

// Returns the mask of mesh channels the pass reads, but is no plain query, as it may change
// m_FFChannels. Bindings already there are completed in place; otherwise a set is derived from the
// lighting, colour material, stages and fragment textures.
UInt32 Pass::GetRequiredChannels(const PropertySheet* sheet)
{
    const bool vertexProgram = m_State.GetProgram(kProgramVertex) != nullptr;
    constexpr int kAllTexCoords = 4;
    constexpr int kFirstTexCoord = 5;
    // Without a sheet this gives -1, which bindUnit treats as a texture reading its own
    // coordinates.
    auto texGenOf = [sheet](int propertyID) {
        int dimension = -1, texGen = -1;
        if (sheet)
            sheet->GetTextureBindingInfo(propertyID, dimension, texGen);
        return texGen;
    };
    if (m_FFChannels.GetTargetMap() != 0)
    {
        // A BindChannels block: completed for the way the pass draws.
        if (vertexProgram)
            m_FFChannels.Unbind(kAllTexCoords);
        else
        {
            // Target 4 covers the coordinates of all stages at once, with 255 meaning it has no
            // source. Its source is spread over the stage inputs and the entry then removed: if
            // stages 0 and 1 qualify, targets 5 and 6 get it.
            const uint8_t source = m_FFChannels.GetSourceForTarget(kAllTexCoords);
            if (source != 255)
            {
                // A stage qualifies only if the sheet holds its texture with generation mode 0, so
                // without a sheet none does.
                for (size_t i = 0; i < m_Stages.size(); ++i)
                    if (kFirstTexCoord + (int)i < kVertexCompCount && sheet &&
                        sheet->FindTexEnv(m_Stages[i].texturePropertyID) &&
                        texGenOf(m_Stages[i].texturePropertyID) == 0)
                        m_FFChannels.Bind(source, kFirstTexCoord + (int)i);
                m_FFChannels.Unbind(kAllTexCoords);
            }
            // Positions are bound even if the block left them out.
            m_FFChannels.Bind(kShaderChannelVertex, 1);
        }
        return m_FFChannels.GetSourceMap() | m_ProgramChannelFlags;
    }

    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    if (m_State.lighting)
        bindings.Bind(kShaderChannelNormal, 3);
    if (m_State.colorMaterial != 0)
        bindings.Bind(kShaderChannelColor, 2);
    // Each texture stage reads the normals or its own coordinates, by its coordinate generation.
    auto bindUnit = [&bindings](int texGen, int index) {
        // Modes 1, 4 and 5 need normals and mode 2 needs neither input. The rest, -1 included,
        // read coordinates, with index 2 going to target 7.
        if (texGen == 1 || texGen == 4 || texGen == 5)
            bindings.Bind(kShaderChannelNormal, 3);
        else if (texGen != 2)
        {
            // Inputs end at 28: an index from the text past that binds nothing.
            const int target = kFirstTexCoord + index;
            if (index >= 0 && target < kVertexCompCount)
                bindings.Bind(kShaderChannelTexCoord0, target);
        }
    };
    for (size_t i = 0; i < m_Stages.size(); ++i)
        bindUnit(texGenOf(m_Stages[i].texturePropertyID), (int)i);
    // A fragment program without a vertex program reads texture coordinates per texture parameter.
    Program* fragment = m_State.GetProgram(kProgramFragment);
    if (fragment && !vertexProgram)
    {
        // Goes through every variant, not just the current one, so the mask holds whichever is
        // chosen later.
        for (size_t s = 0; s < fragment->GetSubProgramCount(); ++s)
        {
            const GpuProgramParameters& params = fragment->GetSubProgramAt(s)->GetParams(0);
            for (const GpuProgramParameters::TextureParam& texture : params.GetTextureParams())
                bindUnit(texGenOf(texture.nameID), texture.index);
        }
    }
    // With a vertex program the derived set serves only the returned mask, and m_FFChannels keeps
    // what it had.
    if (!vertexProgram)
        m_FFChannels = bindings;
    return bindings.GetSourceMap() | m_ProgramChannelFlags;
}

void Pass::ReleaseDeviceResources()
{
    m_State.ReleasePrograms();
    m_State.ForgetDeviceStates();
    if (m_Combiners)
        GetGfxDevice().DeleteTextureCombiners(m_Combiners);
    // Cleared so that a second call cannot delete the combiners twice and IsSupported knows to
    // create them again.
    m_Combiners = nullptr;
}

void Pass::CollectStatePropertyIDs(const PropertySheet& defaultSheet, dynamic_array<int>& ids)
{
    m_State.CollectPropertyIDs(defaultSheet, ids);
}

const ShaderChannelBindings* Pass::ApplyPass(UInt32 key, const PropertySheet* sheet, const Shader* shader)
{
    if (m_Kind == kPassGrab)
        ApplyGrabPass(m_GrabTextureName);
    if (m_Kind != kPassNormal)
        return nullptr;
    const ShaderChannelBindings* bindings = m_State.Apply(key, sheet, shader, m_Combiners);
    // The fallback points at a member, so it lives no longer than the pass.
    return bindings ? bindings : &m_FFChannels;
}

// On the first success for a normal pass this also creates the combiners. Later calls repeat the
// program and state checks, then stop at the existing combiners.
bool Pass::IsSupported(const PropertySheet*)
{
    if (m_Kind == kPassUse)
        return false;
    if (m_Kind == kPassGrab)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        // Screen sizes are rarely powers of two, so a grab needs support for other sizes too.
        return RenderTexture::IsEnabled() && caps.npotRenderTextureSupport > 0 && caps.hasScreenGrab;
    }
    const char* shaderName = GetParsedShaderName().c_str();
    // One program without the other counts as none.
    const bool programs = m_State.GetProgram(kProgramVertex) && m_State.GetProgram(kProgramFragment);
    if (!GetGraphicsCaps().hasFixedFunction && !programs)
    {
        PrintfToConsole("WARNING: Shader ");
        PrintfToConsole("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                        shaderName, m_Name.c_str());
        return false;
    }
    if (!m_State.IsSupported())
    {
        PrintfToConsole("WARNING: Shader ");
        PrintfToConsole("Unsupported: '%s' - Pass '%s' shader state not supported\n", shaderName, m_Name.c_str());
        return false;
    }
    // Building again here would overwrite the pointer and lose the existing combiners.
    if (m_Combiners)
        return true;
    // One environment per stage, naming what it reads; the values are resolved at every apply.
    m_CombinerEnvironments.clear();
    m_CombinerEnvironments.resize_initialized(m_Stages.size(), ShaderTexEnvDesc());
    for (size_t i = 0; i < m_Stages.size(); ++i)
    {
        const ParserTextureStage& stage = m_Stages[i];
        ShaderTexEnvDesc& environment = m_CombinerEnvironments[i];
        environment.texturePropertyID = stage.texturePropertyID;
        environment.matrixPropertyID = stage.matrixPropertyID;
        environment.binding.textureUnit = (int)i;
        environment.combinerRGB = stage.rgbCombiner;
        environment.combinerAlpha = stage.alphaCombiner;
        environment.constantColorPropertyID = stage.constantColorPropertyID;
        for (int c = 0; c < 4; ++c)
        {
            // Each component carries both a property ID and a number, so one colour can mix
            // references with literals, whose ID is -1.
            environment.constantComponentPropertyIDs[c] = stage.constantColor[c].propertyID;
            environment.constantColor[c] = stage.constantColor[c].value;
        }
    }
    m_Combiners = GetGfxDevice().CreateTextureCombiners((int)m_CombinerEnvironments.size(),
                                                        m_CombinerEnvironments.data());
    if (!m_Combiners)
    {
        // A failed build leaves no environments behind, and the next call starts afresh.
        m_CombinerEnvironments.clear();
        PrintfToConsole("WARNING: Shader ");
        PrintfToConsole("Unsupported: '%s' - Invalid texture combiner\n", shaderName);
        return false;
    }
    return true;
}

bool Pass::IsShadowPass(const Pass& pass)
{
    const RuntimeTagIDs& ids = GetRuntimeTagIDs();
    const int value = pass.GetTag(ids.lightMode);
    // The -1 test keeps a missing tag from matching a value ID that is itself -1.
    return value != -1 && (value == ids.shadowCasterValue || value == ids.shadowCollectorValue);
}

// Hashes a 12-byte header, made from the pass address and the keyword mask, followed by the
// parameter values of the chosen subprograms. Different inputs can still share a hash.
UInt32 Pass::ComputeProgramParamsHash(UInt64 keywordMask, const PropertySheet* sheet) const
{
    constexpr uint32_t kSeed = 0x9747b28c;
    constexpr size_t kStackBlocks = 124;
    // The subprograms the programs choose for the current keywords, in slot order.
    const uint64_t keywords = g_ShaderKeywords.GetMask();
    SubProgram* chosen[kProgramSlotCount] = {};
    // Starts at the header's 12 bytes. The loop must count the same subprograms, under the same
    // test, as the loop that writes values, or the cursor would run past the buffer.
    size_t size = 12;
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
    {
        Program* program = m_State.GetProgram(slot);
        chosen[slot] = program ? program->GetSubProgram(keywords) : nullptr;
        if (chosen[slot] && chosen[slot]->GetParamsPerFogMode()[0])
            size += static_cast<size_t>(std::max(0, chosen[slot]->GetParams(0).GetValuesSize()));
    }
    // Rounds up to 16-byte blocks: 12 bytes of header and 40 of values make 52, hence 4 blocks. Up
    // to 124 blocks (1984 bytes) fit on the stack.
    const size_t blocks = (size + 15) / 16;
    alignas(16) uint8_t stackBuffer[kStackBlocks * 16] = {};
    uint8_t* buffer = blocks <= kStackBlocks
                          ? stackBuffer
                          : static_cast<uint8_t*>(MallocWithLabel(blocks * 16, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    // The stack buffer starts zeroed but heap memory does not, and bytes left unwritten would make
    // the hash vary.
    if (buffer != stackBuffer)
        std::memset(buffer, 0, blocks * 16);
    // The address is cut to 32 bits and the mask split in two, which keeps the header at three
    // words whatever the pointer size.
    const uint32_t header[3] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)),
                                static_cast<uint32_t>(keywordMask), static_cast<uint32_t>(keywordMask >> 32)};
    std::memcpy(buffer, header, sizeof header);
    uint8_t* cursor = buffer + sizeof header;
    for (SubProgram* subprogram : chosen)
        if (subprogram && subprogram->GetParamsPerFogMode()[0])
        {
            GpuProgramParameters& set = subprogram->GetParams(0);
            GraphicsHelper::PrepareProgramValues(set, sheet, cursor);
            // Moves on by the same clamped size that was counted above, so a negative size takes
            // no room.
            cursor += std::max(0, set.GetValuesSize());
        }
    // Takes the exact size, so the padding of the last block stays out of the hash.
    const uint32_t hash = MurmurHash2A(buffer, size, kSeed);
    if (buffer != stackBuffer)
        FreeWithLabel(buffer, kMemTempAlloc);
    return hash;
}
} // namespace Lumacrest
