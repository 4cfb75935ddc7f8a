#pragma once
// A parsed shader at run time: its subshaders (fallback copies appended after the own ones),
// the subshader serving each rendering path, the active one under the LOD limit, the render
// queue and the flags derived from the tags.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"

namespace Lumacrest
{
class PropertySheet;
class ShaderErrors;
class ShaderResolver;
class SubShader;
struct ParserShader;

class RuntimeShader
{
public:
    static constexpr int kPathCount = 4;

    RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;
    ~RuntimeShader();

    int GetSubShaderCount() const { return (int)m_SubShaders.size(); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    // Takes ownership.
    void AddSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    void ReserveSubShaders(size_t count) { m_SubShaders.reserve(m_SubShaders.size() + count); }
    // Destroys the subshader and moves the later ones down.
    void RemoveSubShader(int index);

    int GetTag(int tagNameID, bool activeOnly) const;
    int GetRenderQueue(int subShaderIndex) const;
    int GetRenderQueue() const { return m_RenderQueue; }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    int GetPathSubShader(int path) const { return m_PathSubShaders[path]; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    // The shader name of the dependency called name; null when there is none.
    const std::string* FindDependency(const std::string& name) const;

    void ApplyQueueTags();
    // Appends copies of the fallback's subshaders.
    void ResolveFallback(ShaderResolver& resolver);
    // Reports missing dependencies, drops subshaders the device cannot run and collects the
    // property IDs the passes' states read.
    void ResolveDependencies(ShaderResolver& resolver, ShaderErrors& errors);
    void ReleaseDeviceResources();
    // Makes sure every pass has its device state objects for the material's property hash.
    void PrepareDeviceStates(UInt32 key, const PropertySheet* sheet);

    int maximumLOD = -1;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    // Owned: released on destruction.
    PropertySheet* defaultProperties = nullptr;
    dynamic_array<int> statePropertyIDs;

private:
    std::vector<SubShader*> m_SubShaders;
    int m_PathSubShaders[kPathCount];
    int m_ActiveSubShader = 0;
    int m_RenderQueue = 2000;
    bool m_IgnoreProjector = false;
};
} // namespace Lumacrest
