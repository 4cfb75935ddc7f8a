/*
 * Holds two process-wide tables: one leads from a class and a new field name to the old field
 * names, the other from an old type name to the new type names. Registration, lookup and clearing
 * all reach them through Tables(), which creates them when they are absent. Entries are the
 * callers' own pointers compared by text, so that text must outlive them. Nothing here locks, so
 * callers must not register or clear while another thread uses the tables. Lookups return fresh
 * vectors, which stay valid after a clear as long as the text does.
 */
#include "Runtime/Serialize/TypeTree/NameConversions.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Core/Startup/StaticInitList.h"

namespace
{
// Orders by the characters, not the address, so equal names held at different addresses are one
// key.
struct TextLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};

// The field names decide only when the classes are equal, which keeps all renames of one class
// together.
struct FieldKeyLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int byClass = strcmp(a.first, b.first);
        return byClass != 0 ? byClass < 0 : strcmp(a.second, b.second) < 0;
    }
};

struct NameConversionTables
{
    // Keyed by {class, new field name}. The set drops a repeated old name and yields the rest in
    // byte order.
    std::map<std::pair<const char*, const char*>, std::set<const char*, TextLess>, FieldKeyLess> fieldRenames;
    // One old name may have several new ones. Equal keys stay in insertion order, and repeated
    // pairs are kept.
    std::multimap<const char*, const char*, TextLess> typeNames;
};

NameConversionTables* g_Tables = nullptr;

void CreateTables()
{
    g_Tables = new NameConversionTables();
}

void DestroyTables()
{
    delete g_Tables;
    // With the pointer null again, a later Tables() call makes new empty tables instead of
    // touching freed memory.
    g_Tables = nullptr;
}

CORVA_REGISTER_STATIC_INIT(CreateTables, DestroyTables, 0);

// Tables are made by the static initialisation run; code that registers earlier still gets them.
NameConversionTables& Tables()
{
    if (!g_Tables)
        CreateTables();
    return *g_Tables;
}

// Each row is {class, old name, new name}, the argument order of RegisterFieldRename. A row serves
// its own class only, which is why m_LodMesh is listed for both SkinnedMeshRenderer and
// MeshFilter.
const char* const kBuiltinFieldRenames[][3] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"PhysicMaterial", "bouncyness", "bounciness"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
};

// Each row is {old name, new name}. The order of rows sharing an old name matters, as lookups
// return it: PPtr<FileTexture> gives Texture2D, then Texture. Lookups take a single step, so
// vector_map gives map and not also vector.
const char* const kBuiltinTypeNameConversions[][2] = {
    {"PPtr<TransformComponent>", "PPtr<Transform>"},
    {"PPtr<FileTexture>", "PPtr<Texture2D>"},
    {"PPtr<FileTexture>", "PPtr<Texture>"},
    {"PPtr<Animation>", "PPtr<AnimationClip>"},
    {"PPtr<GOComponent>", "PPtr<Component>"},
    {"PPtr<Script>", "PPtr<TextAsset>"},
    {"UniqueIdentifier", "GUID"},
    {"Vector3f", "Vector2f"},
    {"Vector3f", "Vector4f"},
    {"vector_set", "set"},
    {"vector_map", "map"},
    {"map", "vector"},
    {"set", "vector"},
    {"list", "vector"},
    {"deque", "vector"},
    {"dynamic_array", "vector"},
    {"TypelessData", "dynamic_array"},
    {"tricky_vector", "vector"},
    {"PPtr<DataTemplate>", "PPtr<Prefab>"},
    {"PPtr<EditorExtension>", "PPtr<Object>"},
    {"GUIStyle", "vector"},
    {"Generic Mono", "GUIStyle"},
    {"Generic Mono", "RectOffset"},
    {"Generic Mono", "GUIStyleState"},
    {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
    {"PPtr<$Font>", "PPtr<Font>"},
    {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
    {"PPtr<AnimationSet>", "PPtr<AnimatorOverrideController>"},
    {"AvatarSkeletonMaskElement", "TransformMaskElement"},
    {"HumanLayerConstant", "LayerConstant"},
    {"PPtr<AnimatorController>", "PPtr<RuntimeAnimatorController>"},
};
} // namespace

void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName)
{
    // The first rename of a field creates its set; later ones join it.
    Tables().fieldRenames[{className, newFieldName}].insert(oldFieldName);
}

void RegisterTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    Tables().typeNames.emplace(oldTypeName, newTypeName);
}

void RegisterBuiltinFieldRenames()
{
    for (const auto& rename : kBuiltinFieldRenames)
        RegisterFieldRename(rename[0], rename[1], rename[2]);
}

void RegisterBuiltinTypeNameConversions()
{
    // Unlike the field renames, a second run without a clear would list each conversion twice.
    for (const auto& conversion : kBuiltinTypeNameConversions)
        RegisterTypeNameConversion(conversion[0], conversion[1]);
}

void ClearNameConversions()
{
    // Empties the tables but keeps them allocated. Built-in entries go too and must be registered
    // again if needed.
    Tables().fieldRenames.clear();
    Tables().typeNames.clear();
}

std::vector<const char*> GetFieldRenames(const char* className, const char* newFieldName)
{
    std::vector<const char*> names;
    // Uses find because operator[] would add an empty entry for every unknown field asked about.
    auto it = Tables().fieldRenames.find({className, newFieldName});
    if (it != Tables().fieldRenames.end())
        names.assign(it->second.begin(), it->second.end());
    return names;
}

std::vector<const char*> GetTypeNameConversions(const char* oldTypeName)
{
    std::vector<const char*> names;
    // An unknown name gives an empty range, and so an empty result.
    auto range = Tables().typeNames.equal_range(oldTypeName);
    for (auto it = range.first; it != range.second; ++it)
        names.push_back(it->second);
    return names;
}
