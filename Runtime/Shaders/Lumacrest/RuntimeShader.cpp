/*
 * Keeps an ordered list of owned subshaders and derives from it which one is active, which one
 * serves each rendering path, and the render queue. ResolveFallback appends copies of another
 * shader's subshaders, and ResolveDependencies then drops those whose passes are all filtered out
 * and gathers state property IDs. ApplyQueueTags stores its choices as positions in the list, so
 * they hold only until the list changes and it has to run again after subshaders are added or
 * removed. List order is priority throughout: the earlier subshader wins.
 */
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"

#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderResolver.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"

namespace Lumacrest
{
RuntimeShader::RuntimeShader() : statePropertyIDs(kMemDynamicArray)
{
    // -1 marks a path that no subshader serves, which is the state until ApplyQueueTags runs.
    for (int& path : m_PathSubShaders)
        path = -1;
}

RuntimeShader::~RuntimeShader()
{
    // The sheet is a shared object with a protected destructor, so this gives up one reference
    // instead of deleting it.
    if (defaultProperties)
        defaultProperties->Release();
    for (SubShader* subShader : m_SubShaders)
        delete subShader;
}

void RuntimeShader::RemoveSubShader(int index)
{
    // The index must be in range. The path slots and the active index are not adjusted here.
    delete m_SubShaders[index];
    m_SubShaders.erase(m_SubShaders.begin() + index);
}

int RuntimeShader::GetTag(int tagNameID, bool activeOnly) const
{
    if (activeOnly)
    {
        // Covers an empty list too, where the active index is still 0.
        if (m_ActiveSubShader < 0 || m_ActiveSubShader >= (int)m_SubShaders.size())
            return -1;
        return m_SubShaders[m_ActiveSubShader]->GetTag(tagNameID);
    }
    for (const SubShader* subShader : m_SubShaders)
    {
        const int value = subShader->GetTag(tagNameID);
        if (value != -1)
            return value;
    }
    return -1;
}

int RuntimeShader::GetRenderQueue(int subShaderIndex) const
{
    // -1 on the subshader means it sets no queue of its own, so the shader-wide one applies: own
    // 2450 gives 2450, own -1 with a shader queue of 2000 gives 2000.
    const int own = m_SubShaders[subShaderIndex]->renderQueue;
    return own == -1 ? m_RenderQueue : own;
}

const std::string* RuntimeShader::FindDependency(const std::string& name) const
{
    for (const auto& dependency : dependencies)
        if (dependency.first == name)
            return &dependency.second;
    return nullptr;
}

void RuntimeShader::ApplyQueueTags()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ParseTags();
    // The shader's own limit replaces the global one when set, even if it is higher.
    const int limit = maximumLOD == -1 ? GetMaximumShaderLOD() : maximumLOD;
    const int count = (int)m_SubShaders.size();
    bool anyQualifies = false;
    for (int path = 0; path < kPathCount; ++path)
    {
        m_PathSubShaders[path] = -1;
        for (int i = 0; i < count; ++i)
        {
            const SubShader& subShader = *m_SubShaders[i];
            if (subShader.lod > limit)
                continue;
            // Runs once, during the first path's scan and before its flags are tested, so the
            // active subshader is the first within the LOD limit even if it serves no path.
            if (!anyQualifies)
            {
                anyQualifies = true;
                m_ActiveSubShader = i;
            }
            if (subShader.pathFlags & (1u << path))
            {
                m_PathSubShaders[path] = i;
                break;
            }
        }
    }
    // A later path is served only when no earlier path is served by an earlier subshader; the
    // lightmapped vertex-lit slot is never cleared.
    for (int path : {0, 2, 3})
    {
        if (m_PathSubShaders[path] == -1)
            continue;
        // With slots 1, -1, 0, 2, path 2 stays because subshader 0 comes before path 0's subshader
        // 1, while path 3 is cleared because 1 is less than 2.
        for (int earlier = 0; earlier < path; ++earlier)
            if (m_PathSubShaders[earlier] != -1 && m_PathSubShaders[earlier] < m_PathSubShaders[path])
            {
                m_PathSubShaders[path] = -1;
                break;
            }
    }
    if (!anyQualifies)
        m_ActiveSubShader = 0;

    const RuntimeTagIDs& ids = GetRuntimeTagIDs();
    // Reset first, so a missing queue tag leaves 2000 and not the result of an earlier call.
    m_RenderQueue = 2000;
    // Reads the active subshader's tag, so this has to follow the selection above.
    const int queue = GetTag(ids.queue, true);
    if (queue != -1 && !ParseQueue(GetShaderTagName(queue), m_RenderQueue))
        LogEngineMessage(std::string("Undefined Queue: '") + GetShaderTagName(queue) + "'", 0, "", __LINE__,
                         kLogModeError, 0, 0);
    m_IgnoreProjector = GetTag(ids.ignoreProjector, true) == ids.valueTrue;
}

void RuntimeShader::ResolveFallback(ShaderResolver& resolver)
{
    if (fallbackName.empty())
        return;
    RuntimeShader* fallback = nullptr;
    if (!resolver.FindShader(fallbackName, fallback))
    {
        PrintfToConsole("Shader '%s': fallback shader '%s' not found\n", GetParsedShaderName().c_str(),
                        fallbackName.c_str());
        return;
    }
    // A fallback still being parsed further up (a cycle) has no runtime shader: nothing to copy.
    if (fallback == nullptr || fallback == this)
        return;
    const int count = fallback->GetSubShaderCount();
    ReserveSubShaders((size_t)count);
    // Copies let each shader delete its own subshaders. Appending them keeps the shader's own ones
    // ahead in every first-match search.
    for (int i = 0; i < count; ++i)
        m_SubShaders.push_back(new SubShader(fallback->GetSubShader(i)));
}

void RuntimeShader::ResolveDependencies(ShaderResolver& resolver, ShaderErrors&)
{
    for (const auto& dependency : dependencies)
    {
        RuntimeShader* found = nullptr;
        // A missing dependency is only logged; the entry stays in the list and loading goes on.
        if (!resolver.FindShader(dependency.second, found))
            PrintfToConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetParsedShaderName().c_str(),
                            dependency.first.c_str(), dependency.second.c_str());
    }
    // Goes backwards because removal shifts later entries down: removing index 1 of 3 moves entry
    // 2 to 1, which a forward loop would skip.
    for (int i = (int)m_SubShaders.size() - 1; i >= 0; --i)
        if (!m_SubShaders[i]->FilterPassesByLightMode(defaultProperties))
            RemoveSubShader(i);
    for (SubShader* subShader : m_SubShaders)
    {
        subShader->ComputeRequiredChannels(defaultProperties);
        if (defaultProperties == nullptr)
            continue;
        for (int p = 0; p < subShader->GetPassCount(); ++p)
            subShader->GetPass(p)->CollectStatePropertyIDs(*defaultProperties, statePropertyIDs);
    }
}

void RuntimeShader::ReleaseDeviceResources()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ReleaseDeviceResources();
}
} // namespace Lumacrest

namespace Lumacrest
{
void RuntimeShader::PrepareDeviceStates(UInt32 key, const PropertySheet* sheet)
{
    for (SubShader* subShader : m_SubShaders)
        for (int p = 0; p < subShader->GetArraySize(); ++p)
            subShader->GetPass(p)->GetState().EnsureDeviceStates(key, sheet);
}
} // namespace Lumacrest
