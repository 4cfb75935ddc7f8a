#pragma once
// One runtime subshader: its passes (one reference held per entry), tags, the rendering paths it
// serves and its shadow passes.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Shaders/Lumacrest/ParserState.h"

namespace Lumacrest
{
class Pass;
class PropertySheet;

enum RenderPathFlags
{
    kPathVertexLit = 1 << 0,
    kPathVertexLitLightmapped = 1 << 1,
    kPathForward = 1 << 2,
    kPathPrepass = 1 << 3,
};

class SubShader
{
public:
    SubShader();
    // The fallback copy: the same passes (one more reference each), tags, required channels, LOD,
    // shadow casting and shadow pass indices; flags and queue wait for the next ApplyQueueTags.
    explicit SubShader(const SubShader& other);
    SubShader& operator=(const SubShader&) = delete;
    // Releases its passes.
    ~SubShader();

    // Takes over the caller's reference.
    void AddPass(Pass* pass);
    Pass* GetPass(int index) const { return m_Passes[index]; }
    int GetArraySize() const { return (int)m_Passes.size(); }
    int GetPassCount() const { return m_PassCount; }
    // Removes the entry and releases it; the pass count goes down with it.
    void RemovePass(int index);
    void InsertPassAtFront(Pass* pass);
    // Appends every pass of passes[0 .. count) named exactly name; returns how many.
    int AppendPassesNamed(Pass* const* passes, int count, const std::string& name);

    void ParseTags();
    int FindPassByLightMode(int lightMode) const;
    // False when the subshader cannot run on this device; the caller then destroys it.
    bool FilterPassesByLightMode(const PropertySheet* sheet);
    void ComputeRequiredChannels(const PropertySheet* sheet);
    void ReleaseDeviceResources();

    ParserTagMap& GetTags() { return m_Tags; }
    const ParserTagMap& GetTags() const { return m_Tags; }
    int GetTag(int tagNameID) const;
    dynamic_array<int>& GetUsedPropertyIDs() { return m_UsedPropertyIDs; }

    int lod = 0;
    UInt32 requiredChannels = 0;
    UInt32 pathFlags = 0;
    bool hasForwardAddPass = false;
    bool forwardAddUsesShadows = false;
    bool needsDefaultPass = false;
    bool castsShadows = true;
    int shadowCasterPass = -1;
    int shadowCollectorPass = -1;
    int renderQueue = -1;

private:
    dynamic_array<Pass*> m_Passes;
    int m_PassCount = 0;
    ParserTagMap m_Tags;
    dynamic_array<int> m_UsedPropertyIDs;
};
} // namespace Lumacrest
