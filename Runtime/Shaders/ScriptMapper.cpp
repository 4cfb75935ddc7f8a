/*
 * Finds shaders by name, both for general lookups and for a shader being parsed that refers to
 * another by name. The mapper stores which name each shader was added under and derives the
 * reverse index from that, rebuilding it after each change or load. A name that finds no shader is
 * tried once more through a fixed table of old names. FindShaderByNameInDependencies either
 * searches a given dependency list or asks the mapper and records what it found, and it parses the
 * result before returning it.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include <cstring>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Shader.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ScriptMapper, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

namespace
{
struct ShaderNameAlias
{
    const char* oldName;
    const char* currentName;
};

// Searched from the top by old name, and a result is not looked up again, so each row must give
// the final name directly. Several old names may share one current name: "Lightmapped/Glossy" and
// "Lightmapped/Specular" both lead to "Legacy Shaders/Lightmapped/Specular". Rows with equal names
// change nothing.
const ShaderNameAlias kShaderNameAliases[] = {
    {"VertexLit", "VertexLit"},
    {"Diffuse", "Diffuse"},
    {"Glossy", "Specular"},
    {"Bumped", "Bumped Diffuse"},
    {"BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {"DiffuseDetail", "Diffuse Detail"},
    {"Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {"Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};

// One stored (shader, name) entry.
struct ObjectToNameEntry
{
    PPtr<Shader> first;
    std::string second;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// Parses a shader found by name that was loaded but not parsed yet, keeping the parse context's
// current shader name for the parse that asked.
void ParseIfNeeded(Shader* shader)
{
    if (shader == nullptr || !shader->NeedsParse())
        return;
    // Must be a copy: the parse context is global, and parsing this shader may overwrite the name
    // in it.
    const std::string saved = Lumacrest::g_ParseContext.shaderName;
    shader->Parse(shader->GetScript());
    // Runs after the parse, so that it works on the freshly parsed shader.
    shader->UpdateShadowPasses();
    Lumacrest::g_ParseContext.shaderName = saved;
}
} // namespace

// The stored part travels as a count and (shader, name) pairs in instance-ID order.
template <>
struct SerializeTraits<NameToObjectMap::ObjectToName>
{
    static const char* GetTypeString() { return "map"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 4;
    template <class TransferFunction>
    static void Transfer(NameToObjectMap::ObjectToName& data, TransferFunction& transfer)
    {
        // Goes through a plain list because the map's keys are const and cannot be changed in
        // place by a transfer that reads or remaps them.
        std::vector<ObjectToNameEntry> entries;
        for (const auto& entry : data)
            entries.push_back({entry.first, entry.second});
        transfer.TransferSTLStyleArray(entries);
        // Remapping can change the instance IDs the map is keyed by, so it needs a refill just as
        // reading does. A transfer that only writes leaves the map alone.
        if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
        {
            data.clear();
            // A shader listed twice keeps its first name.
            for (const ObjectToNameEntry& entry : entries)
                data.insert(std::make_pair(entry.first, entry.second));
        }
    }
};

// Only the shader-to-name side is stored. The reverse index holds shader references too, so it is
// rebuilt whenever those may have changed.
template <class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(objectToName, "m_ObjectToName");
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
        RebuildNameToObject();
}

// A shader keeps the name it was first added under: adding it as "A" and later as "B" leaves "A"
// and skips the rebuild. A null shader is ignored.
void NameToObjectMap::Add(Shader* shader, const std::string& name)
{
    if (shader == nullptr)
        return;
    if (objectToName.insert(std::make_pair(PPtr<Shader>(shader), name)).second)
        RebuildNameToObject();
}

// Starts from empty, so no stale name survives. The cost grows with the number of stored shaders
// and is paid on every successful Add.
void NameToObjectMap::RebuildNameToObject()
{
    nameToObject.clear();
    for (const auto& entry : objectToName)
        nameToObject.insert(std::make_pair(entry.second, entry.first));
}

ScriptMapper::ScriptMapper(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

ScriptMapper::~ScriptMapper() = default;

// Records the name the shader has at this moment; adding it again after a rename does not update
// the entry.
void ScriptMapper::AddShader(Shader* shader)
{
    if (shader)
        m_Shaders.Add(shader, shader->GetName());
}

// Walks the shaders stored under the name and skips references that no longer resolve. Of two
// ordinary shaders the later one wins, and an ordinary one replaces an internal one found before
// it. Of two internal ones the first stays.
Shader* ScriptMapper::FindShaderExact(const std::string& name) const
{
    Shader* result = nullptr;
    auto range = m_Shaders.nameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = it->second.Resolve();
        if (shader == nullptr)
            continue;
        // A later shared default (hide flags 13) never replaces a shader found already.
        if (result != nullptr && (shader->GetHideFlags() & kHideFlagsInternal) == kHideFlagsInternal)
            continue;
        result = shader;
    }
    return result;
}

// An exact match goes before the alias table, so a shader that really bears an old name is still
// found. For "Glossy" the second attempt looks for "Specular". Null when both fail.
Shader* ScriptMapper::FindShader(const std::string& name) const
{
    if (Shader* shader = FindShaderExact(name))
        return shader;
    if (const char* current = FindShaderNameAlias(name))
        return FindShaderExact(current);
    return nullptr;
}

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}

ScriptMapper* GetScriptMapper()
{
    return static_cast<ScriptMapper*>(GetGlobalManager(kScriptMapperSlot));
}

ScriptMapper* GetScriptMapperIfExists()
{
    return static_cast<ScriptMapper*>(GetGlobalManagerIfExists(kScriptMapperSlot));
}

// Compares whole names, case included, and returns null for an unknown one. The result points to a
// string literal and stays valid for the life of the program.
const char* FindShaderNameAlias(const std::string& oldName)
{
    for (const ShaderNameAlias& alias : kShaderNameAliases)
        if (oldName == alias.oldName)
            return alias.currentName;
    return nullptr;
}

int GetShaderNameAliasCount()
{
    return (int)(sizeof(kShaderNameAliases) / sizeof(kShaderNameAliases[0]));
}

// With baked set, only the given dependencies are searched and the list stays as it is. Otherwise
// the mapper is asked, and the shader found is added to the list. The parse context's shader name
// is the same afterwards as before, so the caller's own parse can go on.
Shader* FindShaderByNameInDependencies(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    const std::string saved = Lumacrest::g_ParseContext.shaderName;
    Shader* found = nullptr;
    if (baked)
    {
        // Looked up once before the loop; null when the name is not an old one.
        const char* current = FindShaderNameAlias(name);
        for (const PPtr<Shader>& dependency : dependencies)
        {
            Shader* shader = dependency.Resolve();
            if (shader == nullptr)
                continue;
            // Each candidate is parsed before its name is compared, so the search may parse
            // shaders that turn out not to match.
            ParseIfNeeded(shader);
            // Either name will do, and the first match in list order wins: a request for "Glossy"
            // takes whichever of "Glossy" and "Specular" is listed first.
            if (shader->GetShaderName() == name || (current != nullptr && shader->GetShaderName() == current))
            {
                found = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapperIfExists())
        found = mapper->FindShader(name);
    Lumacrest::g_ParseContext.shaderName = saved;
    if (found == nullptr)
        return nullptr;
    // Does nothing for a shader the loop above has already parsed; one from the mapper may still
    // need it.
    ParseIfNeeded(found);
    if (!baked)
    {
        bool present = false;
        // Compares instance IDs, which needs no resolving, so that repeated lookups of a shader
        // leave a single entry in the list.
        for (const PPtr<Shader>& dependency : dependencies)
            present = present || dependency.GetInstanceID() == found->GetInstanceID();
        if (!present)
            dependencies.push_back(PPtr<Shader>(found));
    }
    return found;
}
