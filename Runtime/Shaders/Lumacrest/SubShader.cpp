/*
 * Keeps an ordered list of reference-counted passes, works out from their tags which render paths
 * they serve and where the shadow passes are, and drops passes that are not supported. Each array
 * entry holds one reference, given back on removal or destruction. m_PassCount can be smaller than
 * the array, because filtering leaves unsupported shadow passes in it uncounted: releasing and
 * channel gathering walk the whole array, while the light-mode search stops at the count.
 */
#include "Runtime/Shaders/Lumacrest/SubShader.h"

#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"

namespace Lumacrest
{
SubShader::SubShader() : m_Passes(kMemDynamicArray), m_UsedPropertyIDs(kMemDynamicArray) {}

SubShader::SubShader(const SubShader& other)
    : lod(other.lod), requiredChannels(other.requiredChannels), castsShadows(other.castsShadows),
      shadowCasterPass(other.shadowCasterPass), shadowCollectorPass(other.shadowCollectorPass),
      m_Passes(kMemDynamicArray), m_Tags(other.m_Tags), m_UsedPropertyIDs(kMemDynamicArray)
{
    m_Passes.reserve(other.m_Passes.size());
    for (Pass* pass : other.m_Passes)
    {
        // The copy shares the pass objects, so it takes its own reference to balance the release
        // in its destructor.
        pass->Retain();
        m_Passes.push_back(pass);
    }
    m_PassCount = (int)m_Passes.size();
}

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

void SubShader::AddPass(Pass* pass)
{
    // Takes over the caller's reference: there is no Retain here, unlike in InsertPassAtFront and
    // AppendPassesNamed.
    m_Passes.push_back(pass);
    ++m_PassCount;
}

void SubShader::RemovePass(int index)
{
    // The pointer is saved before the erase, and released last because that may destroy the pass.
    // Later passes move down one index.
    Pass* pass = m_Passes[index];
    m_Passes.erase(m_Passes.begin() + index);
    --m_PassCount;
    pass->Release();
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    // Every pass already present moves up one, so an index found earlier now names the pass before
    // it.
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_PassCount;
}

int SubShader::AppendPassesNamed(Pass* const* passes, int count, const std::string& name)
{
    int appended = 0;
    for (int i = 0; i < count; ++i)
    {
        if (passes[i]->GetName() != name)
            continue;
        passes[i]->Retain();
        m_Passes.push_back(passes[i]);
        ++m_PassCount;
        ++appended;
    }
    return appended;
}

int SubShader::GetTag(int tagNameID) const
{
    ParserTagMap::const_iterator found = m_Tags.find(tagNameID);
    // -1 cannot clash with a real value, since tag IDs start at 0.
    return found == m_Tags.end() ? -1 : found->second;
}

int SubShader::FindPassByLightMode(int lightMode) const
{
    const char* name = GetLightModeName(lightMode);
    if (name == nullptr || m_PassCount <= 0)
        return -1;
    const int lightModeTag = GetRuntimeTagIDs().lightMode;
    for (int i = 0; i < m_PassCount && i < (int)m_Passes.size(); ++i)
    {
        const int value = m_Passes[i]->GetTag(lightModeTag);
        // Tag IDs are case-sensitive, so the texts are compared instead: two spellings that differ
        // only in case have different IDs but match the same light mode.
        if (value != -1 && StrICmp(GetShaderTagName(value), name) == 0)
            return i;
    }
    return -1;
}

void SubShader::ParseTags()
{
    const RuntimeTagIDs& ids = GetRuntimeTagIDs();
    pathFlags = 0;
    forwardAddUsesShadows = false;
    bool hasAlwaysPass = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ParseLightModeTag())
        {
        case kLightModeVertex: pathFlags |= kPathVertexLit; break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM: pathFlags |= kPathVertexLitLightmapped; break;
        case kLightModeForwardBase: pathFlags |= kPathForward; break;
        case kLightModePrepassBase:
        case kLightModePrepassFinal: pathFlags |= kPathPrepass; break;
        case kLightModeForwardAdd:
            hasForwardAddPass = true;
            if (pass->GetTag(ids.shadowSupport) != -1 || pass->HasShadowKeywordVariants())
                forwardAddUsesShadows = true;
            break;
        case kLightModeAlways: hasAlwaysPass = true; break;
        default: break;
        }
    }
    // Passes tagged as always drawn count only when no other pass named a path: alone, or beside
    // shadow passes, they give vertex-lit and forward, but next to a forward base pass the flags
    // stay forward only.
    if (pathFlags == 0 && hasAlwaysPass)
        pathFlags = kPathVertexLit | kPathForward;
    shadowCasterPass = FindPassByLightMode(kLightModeShadowCaster);
    shadowCollectorPass = FindPassByLightMode(kLightModeShadowCollector);
    if (GetTag(ids.forceNoShadowCasting) == ids.valueTrue)
        castsShadows = false;
    // Stays -1 when there is no queue tag; a text that ParseQueue rejects is logged as an error.
    renderQueue = -1;
    const int queue = GetTag(ids.queue);
    if (queue != -1 && !ParseQueue(GetShaderTagName(queue), renderQueue))
        LogEngineMessage(std::string("Undefined Queue: '") + GetShaderTagName(queue) + "'", 0, "", __LINE__,
                         kLogModeError, 0, 0);
}

// Answers whether the subshader can be used. Losing an ordinary pass normally rejects it, unless
// what remains is shadow passes only.
bool SubShader::FilterPassesByLightMode(const PropertySheet* sheet)
{
    if (m_Passes.size() == 0)
        return true;
    const RuntimeTagIDs& ids = GetRuntimeTagIDs();
    const bool fixedFunction = GetGraphicsCaps().hasFixedFunction;
    const char* shaderName = GetParsedShaderName().c_str();
    bool lostPass = false;
    // The index advances only when the pass stays in the array, since RemovePass moves the next
    // one into the current place.
    for (int i = 0; i < (int)m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(sheet))
        {
            ++i;
            continue;
        }
        if (Pass::IsShadowPass(*pass))
        {
            // Kept in the array but no longer counted, so the loops never draw it.
            --m_PassCount;
            ++i;
            continue;
        }
        if (fixedFunction)
        {
            // With fixed-function hardware one unsupported pass rejects the whole subshader at
            // once, except this lightmap variant, which is dropped silently and does not count as
            // lost. Passes removed before a rejection stay removed.
            if (pass->GetTag(ids.lightMode) != ids.vertexLMRGBMValue)
                return false;
            RemovePass(i);
            continue;
        }
        PrintfToConsole("WARNING: Shader ");
        PrintfToConsole("Unsupported: '%s' - Pass '%s' removed.\n", shaderName, pass->GetName().c_str());
        RemovePass(i);
        lostPass = true;
    }
    if (!lostPass)
        return true;
    if (m_Passes.size() == 0)
    {
        PrintfToConsole("WARNING: Shader ");
        PrintfToConsole("Unsupported: '%s' - All passes removed\n", shaderName);
        return false;
    }
    bool onlyShadowPasses = true;
    for (Pass* pass : m_Passes)
        onlyShadowPasses = onlyShadowPasses && Pass::IsShadowPass(*pass);
    // For example, a lost colour pass beside a shadow caster leaves only the caster: the subshader
    // is kept and flagged as needing a default pass. Had a second colour pass survived, the result
    // would be false.
    if (onlyShadowPasses)
    {
        needsDefaultPass = true;
        return true;
    }
    PrintfToConsole("WARNING: Shader ");
    PrintfToConsole("Unsupported: '%s' - Has unsupported passes\n", shaderName);
    return false;
}

void SubShader::ComputeRequiredChannels(const PropertySheet* sheet)
{
    requiredChannels = 0;
    // The union over the passes: one needing bit 1 and another bit 2 give 3. Uncounted shadow
    // passes contribute too.
    for (Pass* pass : m_Passes)
        requiredChannels |= pass->GetRequiredChannels(sheet);
}

void SubShader::ReleaseDeviceResources()
{
    for (Pass* pass : m_Passes)
        pass->ReleaseDeviceResources();
}
} // namespace Lumacrest
