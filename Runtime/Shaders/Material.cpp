/*
 * Keeps a material's values in two forms: saved maps that are serialized, and a reference-counted
 * property sheet, copied from the shader's defaults, that passes are applied with. Building the
 * sheet first fills gaps in the saved maps and then lays the saved values over the defaults.
 * Setters update the sheet and, except for matrices, an existing saved entry, then refresh the
 * hash of the properties that drive render state. Applying a pass hands over this hash and the
 * sheet, with the material's keywords added to the global set for that call. Resolved shaders and
 * passes are reused until the global shader change count moves.
 */
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/BuiltinDiffuseShader.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

// Inside the namespace, so that the class registers as "Material", the name files and the
// built-in resource table know it by.
namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(Material, false)
}
CORVA_IMPLEMENT_OBJECT_SERIALIZE(Corva::Material)

namespace Corva
{
namespace
{
constexpr int kCreatedFromCodeMode = 4;
constexpr UInt32 kScaleOffsetMetaFlag = 0x200000;

// A raw pointer that the destructor clears, whereas the diffuse default below is held by instance
// ID and resolved again on each request.
Material* s_DefaultMaterial = nullptr;
int s_DefaultDiffuseMaterial = 0;
Material* (*s_ProceduralCopy)(Material& source) = nullptr;

bool IsLinear() { return GetActiveColorSpace() == kLinearColorSpace; }

// Saved colours stay in gamma space and are converted on their way into the sheet. In linear mode
// a colour channel of 0.5 becomes about 0.21; a plain vector property keeps 0.5, because its
// numbers are not colours.
Vector4f ToSheetColor(const Lumacrest::PropertySheet& sheet, int id, const ColorRGBAf& color)
{
    if (sheet.IsColorProperty(id) && IsLinear())
    {
        const ColorRGBAf linear = GammaToLinearSpace(color);
        return Vector4f(linear.r, linear.g, linear.b, linear.a);
    }
    return Vector4f(color.r, color.g, color.b, color.a);
}

// A property name as the file holds it: a string turned into an ID on reading.
struct FastPropertyName
{
    // Points at the pair's own key, so reading stores the ID straight into the pair.
    int* id;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::string name;
        // IDs are indices into a name table of the running process, so the file gets the name
        // instead. A transfer that neither reads nor writes leaves the name empty and the ID
        // untouched.
        if constexpr (TransferFunction::IsWriting())
        {
            ShaderPropertyName property;
            property.index = *id;
            name = property.GetName();
        }
        transfer.Transfer(name, "name");
        if constexpr (TransferFunction::IsReading())
        {
            ShaderPropertyName property;
            property.Init(name.c_str());
            *id = property.index;
        }
    }
};

template <class Value>
struct SavedPair
{
    // -1 stands for no property until a name has been read.
    int first = -1;
    Value second{};
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        FastPropertyName name{&first};
        transfer.Transfer(name, "first");
        transfer.Transfer(second, "second");
    }
};

struct SavedTexEnv
{
    CorvaTexEnv value;
    static const char* GetTypeString() { return "CorvaTexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.m_Texture, "m_Texture");
        transfer.Transfer(value.m_Scale, "m_Scale", kScaleOffsetMetaFlag);
        transfer.Transfer(value.m_Offset, "m_Offset", kScaleOffsetMetaFlag);
    }
};

// One saved map in the file: an array of (name, value) pairs; reading replaces the contents.
template <class Stored, class Value>
struct SavedMap
{
    // Borrowed from the material, which must outlive the transfer.
    std::map<int, Value>* map;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::vector<SavedPair<Stored>> pairs;
        // Reference remapping takes this branch as well as writing, because it needs the current
        // entries to walk over.
        if constexpr (!TransferFunction::IsReading())
        {
            for (auto& entry : *map)
            {
                SavedPair<Stored> pair;
                pair.first = entry.first;
                if constexpr (std::is_same_v<Stored, SavedTexEnv>)
                    pair.second.value = entry.second;
                else
                    pair.second = entry.second;
                pairs.push_back(pair);
            }
        }
        transfer.TransferSTLStyleArray(pairs);
        // The pairs are copies, so references changed by a remap must be stored back into the map.
        // Only reading clears the map first; a remap keeps the same keys and overwrites their
        // values in place. If a file holds the same name twice, the later pair wins.
        if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
        {
            if constexpr (TransferFunction::IsReading())
                map->clear();
            for (auto& pair : pairs)
            {
                if constexpr (std::is_same_v<Stored, SavedTexEnv>)
                    (*map)[pair.first] = pair.second.value;
                else
                    (*map)[pair.first] = pair.second;
            }
        }
    }
};

struct SavedProperties
{
    CorvaPropertySheet* sheet;
    static const char* GetTypeString() { return "CorvaPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        SavedMap<SavedTexEnv, CorvaTexEnv> texEnvs{&sheet->m_TexEnvs};
        SavedMap<float, float> floats{&sheet->m_Floats};
        SavedMap<ColorRGBAf, ColorRGBAf> colors{&sheet->m_Colors};
        transfer.Transfer(texEnvs, "m_TexEnvs");
        transfer.Transfer(floats, "m_Floats");
        transfer.Transfer(colors, "m_Colors");
    }
};

Lumacrest::RuntimeShader* RuntimeShaderOf(Shader* shader)
{
    return shader ? shader->GetRuntimeShader() : nullptr;
}

bool Contains(const dynamic_array<int>& ids, int id)
{
    for (int value : ids)
        if (value == id)
            return true;
    return false;
}
} // namespace

Material::Material(int memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

// Forgetting the default here makes the next GetDefaultMaterial create a new one instead of
// returning a dangling pointer.
Material::~Material()
{
    ReleaseSheet();
    if (s_DefaultMaterial == this)
        s_DefaultMaterial = nullptr;
}

// The sheet, the keyword mask and the hashes are not transferred; OnAfterLoad derives them from
// what is. The field order and the name strings are the file layout, so changing them affects
// existing data.
template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    SavedProperties saved{&m_SavedProperties};
    transfer.Transfer(saved, "m_SavedProperties");
}

// Gives up this material's reference only; the sheet lives on while someone else holds one. The
// pointer is cleared so that EnsureSheet knows to build again.
void Material::ReleaseSheet()
{
    if (m_Properties)
    {
        m_Properties->Release();
        m_Properties = nullptr;
    }
}

// Spreads the keyword indices over two 32-bit words: index 5 sets bit 5 of the first word, index
// 35 sets bit 3 of the second. An index outside 0-63 sets no bit. The mask starts from zero, so
// dropped keywords disappear.
void Material::BuildKeywordMask()
{
    m_KeywordMask[0] = m_KeywordMask[1] = 0;
    for (const std::string& name : m_ShaderKeywords)
    {
        const int index = ShaderKeywordMap::Create(name.c_str());
        if (index >= 0 && index < 32)
            m_KeywordMask[0] |= 1u << index;
        else if (index >= 32 && index < 64)
            m_KeywordMask[1] |= 1u << (index - 32);
    }
}

void Material::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    BuildKeywordMask();
    ReleaseSheet();
    BuildProperties();
}

// Clears the saved values and the custom queue but keeps the shader reference and the keyword
// names. The sheet is then rebuilt from the shader's defaults, which also refills the saved maps.
void Material::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CustomRenderQueue = -1;
    ReleaseSheet();
    m_SavedProperties = CorvaPropertySheet();
    if (GetShader())
    {
        BuildKeywordMask();
        BuildProperties();
    }
}

int Material::GetResourceMemorySize() const
{
    int size = Super::GetResourceMemorySize();
    if (m_Properties)
        size += (int)m_Properties->GetMemorySize();
    return size;
}

// Runs the same steps as a loaded material goes through, so the result already has its keyword
// mask and, if a default shader with a runtime shader is available, a sheet.
Material* Material::CreateObjectFromCode(int memoryLabel)
{
    auto* material = static_cast<Material*>(Object::Produce(ClassID, 0, memoryLabel, kCreateAndRegister));
    if (material == nullptr)
        return nullptr;
    material->ResetToDefaults();
    material->OnAfterLoad(kCreatedFromCodeMode);
    return material;
}

Material* Material::CreateMaterial(Shader& shader, int hideFlags)
{
    Material* material = CreateObjectFromCode(kMemBaseObject);
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetShaderName().c_str());
    // The sheet built during creation belongs to the fallback shader, as no shader was set yet; it
    // has to be built again once the reference is in place.
    material->m_Shader = PPtr<Shader>(&shader);
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterial(const Material& source, int hideFlags)
{
    Material* material = CreateObjectFromCode(kMemBaseObject);
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    CorvaPropertySheet& saved = material->m_SavedProperties;
    saved.m_TexEnvs.insert(source.m_SavedProperties.m_TexEnvs.begin(), source.m_SavedProperties.m_TexEnvs.end());
    saved.m_Floats.insert(source.m_SavedProperties.m_Floats.begin(), source.m_SavedProperties.m_Floats.end());
    saved.m_Colors.insert(source.m_SavedProperties.m_Colors.begin(), source.m_SavedProperties.m_Colors.end());
    material->BuildProperties();
    return material;
}

Material* Material::GetDefaultMaterial()
{
    if (s_DefaultMaterial == nullptr)
    {
        s_DefaultMaterial = CreateObjectFromCode(kMemBaseObject);
        s_DefaultMaterial->SetHideFlags(kHideFlagsInternal);
    }
    return s_DefaultMaterial;
}

// Creates the material on first use and again if the earlier one is gone. The shader comes from
// the script mapper, then the built-in diffuse shader, then the general default, and null is
// returned when none of them is available.
Material* Material::GetDefaultDiffuseMaterial()
{
    if (Material* existing = PPtr<Material>(s_DefaultDiffuseMaterial).Resolve())
        return existing;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapperIfExists())
        shader = mapper->FindShader("Diffuse");
    if (shader == nullptr)
        shader = GetBuiltinDiffuseShader();
    if (shader == nullptr)
        shader = Shader::GetDefault();
    if (shader == nullptr)
        return nullptr;
    Material* material = CreateMaterial(*shader, kHideFlagsInternal);
    s_DefaultDiffuseMaterial = material->GetInstanceID();
    return material;
}

void Material::SetProceduralCopyFunction(Material* (*copy)(Material& source))
{
    s_ProceduralCopy = copy;
}

// Gives a renderer its own copy. A material already owned by that renderer comes back unchanged,
// so repeated calls do not pile up copies. With a null material the default diffuse one is the
// source.
Material* Material::GetInstantiatedMaterial(Material* material, int rendererInstanceID, bool allowOutsidePlayMode)
{
    if (material == nullptr)
        material = GetDefaultDiffuseMaterial();
    if (material == nullptr)
        return nullptr;
    if (material->m_OwnerRenderer == rendererInstanceID)
        return material;
    // Only reports the problem; the copy is still made.
    if (!allowOutsidePlayMode && !Object::IsWorldPlaying())
        ErrorStringObject("Instantiating material due to calling renderer.material during edit mode. This will leak "
                          "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
                          rendererInstanceID);
    Material* copy = nullptr;
    // Procedural materials go through the registered hook, which creates the object; the fields
    // below are then copied over for both kinds.
    if (material->GetClassID() == kProceduralMaterialClassID && s_ProceduralCopy)
        copy = s_ProceduralCopy(*material);
    else
        copy = CreateObjectFromCode(material->GetMemoryLabel());
    if (copy == nullptr)
        return nullptr;
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_OwnerRenderer = rendererInstanceID;
    if (material->m_Properties)
    {
        // Creating the copy may already have given it a sheet, whose reference would be lost if
        // the pointer were just overwritten.
        copy->ReleaseSheet();
        copy->m_Properties = new Lumacrest::PropertySheet(*material->m_Properties);
        // The duplicate must name its new material as owner, so that changes in the sheet refresh
        // the hashes of the copy and not of the source.
        copy->m_Properties->SetOwner(copy);
    }
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_KeywordMask[0] = material->m_KeywordMask[0];
    copy->m_KeywordMask[1] = material->m_KeywordMask[1];
    // The sheet and the shader are the same as the source's, so the hashes can be taken over
    // without computing them again.
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_PropertiesHash = material->m_PropertiesHash;
    return copy;
}

// The kept pointer is used only while the same nonzero ID is referenced and no shader has changed
// since it was resolved. If the count was 7 when it was stored and is 8 now, the shader is
// resolved again.
Shader* Material::GetShader() const
{
    const int id = m_Shader.GetInstanceID();
    if (id != 0 && id == m_ResolvedShaderID && Shader::GetChangeCount() == m_ResolvedShaderChangeCount)
        return m_ResolvedShader;
    return ResolveShader();
}

Shader* Material::ResolveShader() const
{
    const int id = m_Shader.GetInstanceID();
    // Read before resolving: if resolving itself moves the count, the older number is stored and
    // the next GetShader looks the shader up again.
    const uint32_t changes = Shader::GetChangeCount();
    // Only a found shader is kept: a missing one may be loaded or registered later under the ID.
    m_ResolvedShaderID = 0;
    Shader* shader = m_Shader.Resolve();
    // A missing shader is replaced by the default one for this call, and nothing is kept because
    // the ID above stays 0.
    if (shader == nullptr)
        return Shader::GetDefault();
    m_ResolvedShader = shader;
    m_ResolvedShaderID = id;
    m_ResolvedShaderChangeCount = changes;
    return shader;
}

// Clearing the shader drops just the reference: the current sheet and saved values stay, and
// GetShader then answers with the default shader. A new shader rebuilds the sheet, with saved
// values carried over for the properties both shaders have.
void Material::SetShader(Shader* shader)
{
    if (shader == nullptr)
    {
        m_Shader = PPtr<Shader>();
        return;
    }
    m_Shader = PPtr<Shader>(shader);
    BuildProperties();
}

// Works in three steps whose order matters: copy the shader's defaults, add saved entries for
// properties not saved yet, then write the saved values into the sheet. Without a runtime shader
// or default sheet the material is left with no sheet, so callers must check for null.
void Material::BuildProperties()
{
    ReleaseSheet();
    Shader* shader = GetShader();
    Lumacrest::RuntimeShader* runtime = RuntimeShaderOf(shader);
    if (runtime == nullptr || runtime->defaultProperties == nullptr)
        return;
    // A copy, because the defaults are shared by the materials of this shader and must not change
    // with one of them.
    m_Properties = new Lumacrest::PropertySheet(*runtime->defaultProperties);
    m_Properties->SetOwner(this);

    // Saved entries for every default the file did not hold.
    const Lumacrest::PropertySheet& defaults = *runtime->defaultProperties;
    // emplace does nothing when the ID is already there, so a value from the file or a setter is
    // not replaced by the default.
    for (const auto& entry : defaults.GetFloats())
        m_SavedProperties.m_Floats.emplace(entry.first, entry.second);
    for (const auto& entry : defaults.GetVectors())
    {
        bool companion = false;
        // The addresses are compared to find vectors that a texture uses for its scale and offset
        // or its texel size. They follow from the texture, so saving them as colours would
        // duplicate that data. The loops must take the entries by reference, or the addresses
        // would not match.
        for (const auto& texture : defaults.GetTextures())
            if (texture.second.scaleOffset == &entry.second.x || texture.second.texelSize == &entry.second.x)
                companion = true;
        if (!companion)
            m_SavedProperties.m_Colors.emplace(entry.first,
                                               ColorRGBAf(entry.second.x, entry.second.y, entry.second.z, entry.second.w));
    }
    for (const auto& entry : defaults.GetTextures())
    {
        if (m_SavedProperties.m_TexEnvs.count(entry.first))
            continue;
        CorvaTexEnv env;
        if (entry.second.texEnv)
        {
            const float* m = entry.second.texEnv->GetMatrix();
            // The placement is read from the matrix: the diagonal holds the scale and elements 12
            // and 13 the translation. Scale (2, 3) with offset (0.5, 0.25) gives m[0] = 2, m[5] =
            // 3, m[12] = 0.5 and m[13] = 0.25.
            env.m_Scale = Vector2f(m[0], m[5]);
            env.m_Offset = Vector2f(m[12], m[13]);
        }
        m_SavedProperties.m_TexEnvs.emplace(entry.first, env);
    }

    // The saved values over the defaults, for the IDs the sheet holds.
    for (const auto& entry : m_SavedProperties.m_Floats)
        if (m_Properties->GetFloats().count(entry.first))
            m_Properties->SetFloat(entry.first, entry.second);
    // Saved IDs unknown to this shader are skipped here but stay in the saved maps, so their
    // values return when a shader that has them is set again.
    for (const auto& entry : m_SavedProperties.m_Colors)
        if (m_Properties->GetVectors().count(entry.first))
        {
            const Vector4f value = ToSheetColor(*m_Properties, entry.first, entry.second);
            m_Properties->SetVector(entry.first, &value.x);
        }
    for (const auto& entry : m_SavedProperties.m_TexEnvs)
        if (m_Properties->GetTextures().count(entry.first))
        {
            const CorvaTexEnv& env = entry.second;
            m_Properties->SetTextureWithScaleOffset(entry.first, env.m_Texture.Resolve(), env.m_Scale.x, env.m_Scale.y,
                                                    env.m_Offset.x, env.m_Offset.y);
        }
    // Comes last because the hash is computed from the final sheet values.
    UpdateHashes();
}

void Material::EnsureSheet()
{
    if (m_Properties == nullptr)
        BuildProperties();
}

// Can still return null after trying to build, when the shader has no runtime shader or no default
// sheet.
Lumacrest::PropertySheet* Material::GetPropertySheet()
{
    EnsureSheet();
    return m_Properties;
}

// A custom queue of 0 counts as set; a negative one, such as the initial -1 after a reset, defers
// to the shader. Without a runtime shader the answer is 2000.
int Material::GetRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Lumacrest::RuntimeShader* runtime = RuntimeShaderOf(GetShader());
    return runtime ? runtime->GetRenderQueue() : 2000;
}

std::string Material::GetTag(const std::string& tag, bool activeSubShaderOnly, const std::string& defaultValue) const
{
    // Resolves the reference directly and not through GetShader, so a material whose shader is
    // missing yields the caller's default value and not a tag of the fallback shader.
    Lumacrest::RuntimeShader* runtime = RuntimeShaderOf(m_Shader.Resolve());
    if (runtime == nullptr)
        return defaultValue;
    const int valueID = runtime->GetTag(Lumacrest::GetShaderTagID(tag.c_str()), activeSubShaderOnly);
    if (valueID < 0)
        return defaultValue;
    return Lumacrest::GetShaderTagName(valueID);
}

int Material::GetPassCount() const
{
    Lumacrest::RuntimeShader* runtime = RuntimeShaderOf(GetShader());
    // The count is checked first because an empty shader has no active subshader to index.
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return 0;
    return runtime->GetSubShader(runtime->GetActiveSubShaderIndex()).GetPassCount();
}

// The sheet is ensured first because building it also creates the saved entries that the lookup
// relies on. An ID without a saved entry is written to the sheet alone, and that value goes when
// the sheet is rebuilt.
void Material::SetFloat(int id, float value)
{
    EnsureSheet();
    auto saved = m_SavedProperties.m_Floats.find(id);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    if (m_Properties)
        m_Properties->SetFloat(id, value);
    UpdateHashesForProperty(id);
}

// The saved map takes the colour as given and the sheet the converted one. Saving the converted
// value would convert it a second time at the next build.
void Material::SetColor(int id, const ColorRGBAf& color)
{
    EnsureSheet();
    auto saved = m_SavedProperties.m_Colors.find(id);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    if (m_Properties)
    {
        const Vector4f value = ToSheetColor(*m_Properties, id, color);
        m_Properties->SetVector(id, &value.x);
    }
    UpdateHashesForProperty(id);
}

void Material::SetColorComponent(int id, int index, float value)
{
    EnsureSheet();
    auto saved = m_SavedProperties.m_Colors.find(id);
    if (saved != m_SavedProperties.m_Colors.end() && index >= 0 && index < 4)
        (&saved->second.r)[index] = value;
    // Index 3 is alpha, which is not gamma encoded and so goes in unconverted. The index check
    // above guards the saved entry alone; the sheet gets the index as passed.
    if (m_Properties)
    {
        float converted = value;
        if (index != 3 && m_Properties->IsColorProperty(id) && IsLinear())
            converted = GammaToLinearSpace(value);
        m_Properties->SetVectorComponent(id, index, converted);
    }
    UpdateHashesForProperty(id);
}

// Matrices have no saved map: the 16 floats live in the sheet and are not restored when it is
// rebuilt or the material is loaded.
void Material::SetMatrix(int id, const Matrix4x4f& matrix)
{
    EnsureSheet();
    if (m_Properties)
        m_Properties->SetFloatArray(id, 16, &matrix.Get(0, 0));
    UpdateHashesForProperty(id);
}

void Material::SetTexture(int id, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    // Looks at the material's own reference, so with a missing shader the texture goes into the
    // saved entry without building a sheet from the fallback shader.
    Shader* shader = m_Shader.Resolve();
    if (shader && shader->GetRuntimeShader())
    {
        EnsureSheet();
        if (m_Properties)
            m_Properties->SetTexture(id, texture);
    }
    UpdateHashesForProperty(id);
}

void Material::SetTextureOffset(int id, const Vector2f& offset)
{
    EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    if (m_Properties)
        m_Properties->SetTextureOffset(id, offset.x, offset.y);
    UpdateHashesForProperty(id);
}

void Material::SetTextureScale(int id, const Vector2f& scale)
{
    EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    if (m_Properties)
        m_Properties->SetTextureScale(id, scale.x, scale.y);
    UpdateHashesForProperty(id);
}

// Takes one float of the placement, as in TexEnv: index 1 with value 2 sets the saved scale y to
// 2, index 2 sets offset x. Another index leaves the saved entry alone.
void Material::SetTextureScaleOffsetComponent(int id, int index, float value)
{
    EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        if (index == 0)
            saved->second.m_Scale.x = value;
        else if (index == 1)
            saved->second.m_Scale.y = value;
        else if (index == 2)
            saved->second.m_Offset.x = value;
        else if (index == 3)
            saved->second.m_Offset.y = value;
    }
    if (m_Properties)
        m_Properties->SetTextureScaleOffsetComponent(id, index, value);
    UpdateHashesForProperty(id);
}

// The mask must be rebuilt with the list, since applying a pass looks at the mask and not at the
// names.
void Material::SetShaderKeywords(const std::vector<std::string>& names)
{
    m_ShaderKeywords = names;
    BuildKeywordMask();
    UpdateHashes();
}

// Takes over saved values and sheet but not the shader, the keywords or the queue. The source is
// not const because asking for its sheet may build it.
void Material::CopyPropertiesFrom(Material& other)
{
    m_SavedProperties = other.m_SavedProperties;
    ReleaseSheet();
    if (Lumacrest::PropertySheet* source = other.GetPropertySheet())
    {
        m_Properties = new Lumacrest::PropertySheet(*source);
        m_Properties->SetOwner(this);
    }
    UpdateHashes();
}

// Reads the sheet, so a missing property and a missing sheet both give 0.
float Material::GetFloat(int id)
{
    EnsureSheet();
    if (m_Properties == nullptr)
        return 0.0f;
    auto found = m_Properties->GetFloats().find(id);
    return found == m_Properties->GetFloats().end() ? 0.0f : found->second;
}

ColorRGBAf Material::GetColor(int id)
{
    EnsureSheet();
    if (m_Properties == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    auto found = m_Properties->GetVectors().find(id);
    if (found == m_Properties->GetVectors().end())
        return ColorRGBAf(0, 0, 0, 0);
    const ColorRGBAf stored(found->second.x, found->second.y, found->second.z, found->second.w);
    // Undoes the conversion made on setting: 0.5 is stored as about 0.21 in linear mode and comes
    // back as roughly 0.5.
    if (m_Properties->IsColorProperty(id) && IsLinear())
        return LinearToGammaSpace(stored);
    return stored;
}

// Answers from the saved entry and does not build a sheet, which lets it be const; an ID without a
// saved entry gives null.
Texture* Material::GetTexture(int id) const
{
    auto found = m_SavedProperties.m_TexEnvs.find(id);
    return found == m_SavedProperties.m_TexEnvs.end() ? nullptr : found->second.m_Texture.Resolve();
}

bool Material::HasProperty(int id)
{
    EnsureSheet();
    return m_Properties && m_Properties->HasProperty(id);
}

// Hashes the values of the properties that the shader's render state refers to, then has the
// runtime shader prepare device states under that hash, which ApplyPass is later given. The caller
// must have checked that the runtime shader exists.
void Material::ComputePropertiesHash(Shader& shader)
{
    Lumacrest::RuntimeShader* runtime = shader.GetRuntimeShader();
    const dynamic_array<int>& ids = runtime->statePropertyIDs;
    m_PropertiesHash = Lumacrest::ShaderState::ComputePropertiesHash(ids.data(), ids.size(), m_Properties);
    ++m_PropertiesHashComputations;
    runtime->PrepareDeviceStates(m_PropertiesHash, m_Properties);
}

void Material::UpdateHashes()
{
    // Zeroed before the checks, so a material that lost its shader or sheet does not keep hashes
    // of the old one.
    m_ShadowCasterHash = m_ShadowCollectorHash = m_PropertiesHash = 0;
    Shader* shader = GetShader();
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    ComputePropertiesHash(*shader);
}

// Cheaper form for the setters: a property that no render state depends on cannot alter the hash,
// so the computation is skipped.
void Material::UpdateHashesForProperty(int id)
{
    Shader* shader = GetShader();
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    if (Contains(shader->GetRuntimeShader()->statePropertyIDs, id))
        ComputePropertiesHash(*shader);
}

const ShaderChannelBindings* Material::ApplyPassWithKeywords(Shader& shader, Lumacrest::Pass* pass)
{
    if (pass == nullptr)
        return nullptr;
    // Without keywords of its own the material leaves the global set as it is.
    if ((m_KeywordMask[0] | m_KeywordMask[1]) == 0)
        return pass->ApplyPass(m_PropertiesHash, m_Properties, &shader);
    // Keywords can be added but not switched off here: global bits 001 and material bits 100 apply
    // the pass with 101. The global set is put back right afterwards, so the next material does
    // not inherit them.
    const ShaderKeywordSet saved = g_ShaderKeywords;
    g_ShaderKeywords.words[0] |= m_KeywordMask[0];
    g_ShaderKeywords.words[1] |= m_KeywordMask[1];
    const ShaderChannelBindings* channels = pass->ApplyPass(m_PropertiesHash, m_Properties, &shader);
    g_ShaderKeywords = saved;
    return channels;
}

const ShaderChannelBindings* Material::SetPass(int passIndex, int subShaderIndex)
{
    return SetPassWithShader(GetShader(), passIndex, subShaderIndex);
}

// Keeps the last pass looked up, which suits drawing repeatedly with the same one. A hit needs the
// same shader, both indices and an unchanged shader count, since a reload may replace the passes
// the pointer refers to. Index checks run on a miss; kept indices have already passed them.
const ShaderChannelBindings* Material::SetPassWithShader(Shader* shader, int passIndex, int subShaderIndex)
{
    EnsureSheet();
    KeptPass& kept = m_KeptPass;
    const uint32_t changes = Shader::GetChangeCount();
    // A kept pass is stored together with a non-null shader, so a match here also means that the
    // shader can be dereferenced.
    if (kept.pass && kept.shader == shader && kept.changes == changes && kept.passIndex == passIndex &&
        kept.subShaderIndex == subShaderIndex)
        return ApplyPassWithKeywords(*shader, kept.pass);
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return nullptr;
    Lumacrest::RuntimeShader& runtime = *shader->GetRuntimeShader();
    if (subShaderIndex < 0 || subShaderIndex >= runtime.GetSubShaderCount())
        return nullptr;
    Lumacrest::SubShader& subShader = runtime.GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return nullptr;
    kept.pass = subShader.GetPass(passIndex);
    kept.shader = shader;
    kept.changes = changes;
    kept.passIndex = passIndex;
    kept.subShaderIndex = subShaderIndex;
    return ApplyPassWithKeywords(*shader, kept.pass);
}

const ShaderChannelBindings* Material::SetShadowCasterPass(int subShaderIndex)
{
    return SetShadowCasterPassWithShader(GetShader(), subShaderIndex);
}

// The shader picks the pass for the subshader; if it has none, the null pass falls through to a
// null result.
const ShaderChannelBindings* Material::SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex)
{
    EnsureSheet();
    return shader ? ApplyPassWithKeywords(*shader, shader->GetShadowCasterPass(subShaderIndex)) : nullptr;
}

const ShaderChannelBindings* Material::SetShadowCollectorPass(int subShaderIndex)
{
    return SetShadowCollectorPassWithShader(GetShader(), subShaderIndex);
}

const ShaderChannelBindings* Material::SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex)
{
    EnsureSheet();
    return shader ? ApplyPassWithKeywords(*shader, shader->GetShadowCollectorPass(subShaderIndex)) : nullptr;
}
} // namespace Corva

namespace
{
// Called when a sheet reports a change to its owner; a sheet without an owning material has no
// hashes to refresh.
void MarkMaterialChanged(Corva::Material* material)
{
    if (material)
        material->UpdateHashes();
}
} // namespace

namespace
{
// Every live material's hashes against its shader's new runtime shader.
void UpdateAllMaterialHashes()
{
    // The sheets are kept as they are; recomputing the hashes also prepares the device states in
    // the new runtime shaders.
    std::vector<Object*> materials;
    FindAllDerivedObjects(Corva::Material::ClassID, &materials, 1);
    for (Object* object : materials)
        static_cast<Corva::Material*>(object)->UpdateHashes();
}
} // namespace

// Registers the shader classes first, because materials depend on them. The check keeps a repeated
// call from registering the callbacks twice, while setting the hooks again just stores the same
// functions.
void RegisterMaterialClass()
{
    RegisterShaderClasses();
    if (!Object::HasClassCallbacks(Corva::Material::ClassID))
        Object::RegisterClassCallbacks(Corva::Material::ClassID, &Corva::Material::RegisterClass, nullptr, nullptr,
                                       nullptr);
    Lumacrest::PropertySheet::SetOwnerChangedHook(MarkMaterialChanged);
    Shader::SetShadersReloadedHook(UpdateAllMaterialHashes);
}
