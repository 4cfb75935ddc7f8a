/*
 * Keeps a terrain's splat and basemap materials between calls and brings them up to date whenever
 * they are asked for. Both getters run LoadShaders, which picks the three shaders and throws the
 * materials away when the template material changes; they then make what is lacking and set the
 * textures from the terrain data's splat database. Cached pointers are checked against stored
 * instance IDs before use, because the engine may have destroyed the materials in between.
 * FindTerrainShader resolves the built-in names, with cached IDs shared by all terrains.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <cstddef>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/BuiltinDiffuseShader.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainData.h"

// The arrays are declared without a length, so sizeof cannot measure them here; each comes with
// its own size symbol.
extern "C" const unsigned char corva_terrain_first_pass_shader[];
extern "C" const size_t corva_terrain_first_pass_shader_size;
extern "C" const unsigned char corva_terrain_add_pass_shader[];
extern "C" const size_t corva_terrain_add_pass_shader_size;
extern "C" const unsigned char corva_terrain_billboard_tree_shader[];
extern "C" const size_t corva_terrain_billboard_tree_shader_size;
extern "C" const unsigned char corva_terrain_detail_billboard_shader[];
extern "C" const size_t corva_terrain_detail_billboard_shader_size;
extern "C" const unsigned char corva_terrain_detail_vertexlit_shader[];
extern "C" const size_t corva_terrain_detail_vertexlit_shader_size;
extern "C" const unsigned char corva_terrain_detail_waving_shader[];
extern "C" const size_t corva_terrain_detail_waving_shader_size;

namespace
{
constexpr int kHideFlags = 13;

// The materials are engine objects too: the engine's cleanup may have destroyed them already.
void DestroyIfAlive(Corva::Material*& material, int& instanceID)
{
    // The pointer may dangle, so it is compared with what its ID finds and not followed first.
    // Clearing both values afterwards makes a second call do nothing.
    if (material && FindInstanceID(instanceID) == material)
        DestroySingleObject(material);
    material = nullptr;
    instanceID = 0;
}
const char* const kFirstPassName = "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass";
const char* const kAddPassName = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass";
const char* const kDiffuseName = "Diffuse";

int s_FirstPassShader = 0;
int s_AddPassShader = 0;

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

int MainTexID()
{
    static const int id = PropertyID("_MainTex");
    return id;
}

int ControlID()
{
    static const int id = PropertyID("_Control");
    return id;
}

// The copy can overwrite textures already set on the material, so callers set the terrain's own
// textures after it, not before.
void CopyTemplate(Corva::Material& material, Corva::Material& templateMaterial)
{
    material.CopyPropertiesFrom(templateMaterial);
    material.SetShaderKeywords(templateMaterial.GetShaderKeywords());
}
} // namespace

// Tries three sources in turn. An embedded name returns at once with whatever FindShaderOrEmbedded
// gives; other names go to the script mapper, and the built-in diffuse shader is the last resort
// for "Diffuse" alone.
Shader* FindTerrainShader(const char* name)
{
    const std::string wanted(name);
    struct Embedded
    {
        const char* name;
        int* cachedID;
        const unsigned char* text;
        const size_t* size;
    };
    // Static, so that the cached IDs outlast the call; the table below is built anew each time and
    // merely points at them.
    static int s_BillboardTreeShader = 0, s_DetailBillboardShader = 0, s_DetailVertexlitShader = 0,
               s_DetailWavingShader = 0;
    const Embedded shaders[] = {
        {kFirstPassName, &s_FirstPassShader, corva_terrain_first_pass_shader, &corva_terrain_first_pass_shader_size},
        {kAddPassName, &s_AddPassShader, corva_terrain_add_pass_shader, &corva_terrain_add_pass_shader_size},
        {"Hidden/TerrainEngine/BillboardTree", &s_BillboardTreeShader, corva_terrain_billboard_tree_shader,
         &corva_terrain_billboard_tree_shader_size},
        {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass", &s_DetailBillboardShader,
         corva_terrain_detail_billboard_shader, &corva_terrain_detail_billboard_shader_size},
        {"Hidden/TerrainEngine/Details/Vertexlit", &s_DetailVertexlitShader, corva_terrain_detail_vertexlit_shader,
         &corva_terrain_detail_vertexlit_shader_size},
        {"Hidden/TerrainEngine/Details/WavingDoublePass", &s_DetailWavingShader, corva_terrain_detail_waving_shader,
         &corva_terrain_detail_waving_shader_size},
    };
    for (const Embedded& shader : shaders)
        if (wanted == shader.name)
            return FindShaderOrEmbedded(name, *shader.cachedID, shader.text, *shader.size);
    if (ScriptMapper* mapper = GetScriptMapperIfExists())
        if (Shader* shader = mapper->FindShader(wanted))
            return shader;
    if (wanted == kDiffuseName)
        return GetBuiltinDiffuseShader();
    return nullptr;
}

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData) {}

SplatMaterials::~SplatMaterials()
{
    Cleanup();
}

// Clearing m_BasemapShader also makes the next LoadShaders run in full, since that field is its
// sign that the shaders are loaded. m_WarnedAboutPasses stays set, so the layer warning is not
// repeated.
void SplatMaterials::Cleanup()
{
    m_BasemapShader = nullptr;
    m_FirstPassShader = nullptr;
    m_AddPassShader = nullptr;
    for (int b = 0; b < kMaxPasses; ++b)
        DestroyIfAlive(m_PassMaterials[b], m_PassMaterialIDs[b]);
    DestroyIfAlive(m_BasemapMaterial, m_BasemapMaterialID);
    m_TemplateMaterial = nullptr;
}

void SplatMaterials::LoadShaders(Corva::Material* templateMaterial)
{
    if (m_BasemapShader && templateMaterial == m_TemplateMaterial)
        return;
    // Existing materials were created with the old template's shaders, so they must go before new
    // shaders are chosen.
    if (templateMaterial != m_TemplateMaterial)
    {
        Cleanup();
        m_TemplateMaterial = templateMaterial;
    }
    // Either dependency may be missing by itself, and the fallbacks below fill just the gaps. A
    // template shader without "AddPassShader" still draws layers 0 to 3, while later layers use
    // the shader found under kAddPassName.
    if (templateMaterial)
        if (Shader* shader = templateMaterial->GetShader())
        {
            m_FirstPassShader = shader;
            m_AddPassShader = shader->GetDependency("AddPassShader");
            m_BasemapShader = shader->GetDependency("BaseMapShader");
        }
    if (!m_BasemapShader)
        m_BasemapShader = FindTerrainShader(kDiffuseName);
    if (!m_FirstPassShader)
        m_FirstPassShader = FindTerrainShader(kFirstPassName);
    if (!m_AddPassShader)
        m_AddPassShader = FindTerrainShader(kAddPassName);
    bool missing = false;
    for (Shader** shader : {&m_FirstPassShader, &m_AddPassShader})
        if (!*shader)
        {
            missing = true;
            *shader = FindTerrainShader(kDiffuseName);
        }
    if (missing)
        LogEngineMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, __FILE__, __LINE__, kLogModeError, 0, 0);
}

Corva::Material* SplatMaterials::GetBasemapMaterial(Corva::Material* templateMaterial)
{
    LoadShaders(templateMaterial);
    TerrainData* data = m_TerrainData.Resolve();
    Texture2D* basemap = data ? data->GetSplatDatabase().GetBasemap() : nullptr;
    if (m_BasemapMaterial && FindInstanceID(m_BasemapMaterialID) != m_BasemapMaterial)
        m_BasemapMaterial = nullptr;
    // Without a template the texture is set just once, at creation. A material that has lost it is
    // therefore remade with the current basemap.
    if (m_BasemapMaterial && m_BasemapMaterial->GetTexture(MainTexID()) == nullptr)
        DestroyIfAlive(m_BasemapMaterial, m_BasemapMaterialID);
    if (!m_BasemapMaterial)
    {
        if (!m_BasemapShader)
            return nullptr;
        m_BasemapMaterial = Corva::Material::CreateMaterial(*m_BasemapShader, kHideFlags);
        m_BasemapMaterialID = m_BasemapMaterial->GetInstanceID();
        m_BasemapMaterial->SetTexture(MainTexID(), basemap);
    }
    // Copied on every call so that edits to the template show up. The copy may replace _MainTex
    // with the template's texture, hence the second SetTexture.
    if (templateMaterial)
    {
        CopyTemplate(*m_BasemapMaterial, *templateMaterial);
        m_BasemapMaterial->SetTexture(MainTexID(), basemap);
    }
    return m_BasemapMaterial;
}

// Walks the layers in order, setting up a material at the start of each group of four and filling
// one channel per layer. Without terrain data the count is 0, but the array is still returned.
Corva::Material** SplatMaterials::GetSplatMaterials(Corva::Material* templateMaterial, int& outPassCount)
{
    TerrainData* data = m_TerrainData.Resolve();
    LoadShaders(templateMaterial);
    outPassCount = 0;
    if (!data)
        return m_PassMaterials;
    SplatDatabase& splats = data->GetSplatDatabase();
    const int layers = (int)splats.GetSplatPrototypes().size();
    // A terrain without layers still gets one round. If the shader takes four splats, that round
    // clears the control map (0 < 0 fails below) and the first splat slot.
    int iterations = layers > 1 ? layers : 1;
    // 32 materials hold 128 layers; the rest are not drawn.
    if (iterations > 4 * kMaxPasses)
    {
        if (!m_WarnedAboutPasses)
            LogEngineMessage("Terrain " + std::string(data->GetName()) + " has " + std::to_string(layers) +
                                 " splat layers; only the first " + std::to_string(4 * kMaxPasses) + " are drawn",
                             0, __FILE__, __LINE__, kLogModeWarning, data->GetInstanceID(), 0);
        m_WarnedAboutPasses = true;
        iterations = 4 * kMaxPasses;
    }
    int pass = -1;
    Corva::Material* material = nullptr;
    for (int i = 0; i < iterations; ++i)
    {
        // Layer 6 lands in material 1, channel 2. With four-splat shaders, nine layers reach b =
        // 2, which gives three passes.
        const int b = i / 4;
        const int c = i % 4;
        if (b != pass)
        {
            pass = b;
            if (m_PassMaterials[b] && FindInstanceID(m_PassMaterialIDs[b]) != m_PassMaterials[b])
                m_PassMaterials[b] = nullptr;
            material = m_PassMaterials[b];
            if (!material)
            {
                Shader* shader = i <= 3 ? m_FirstPassShader : m_AddPassShader;
                if (!shader)
                    break;
                material = Corva::Material::CreateMaterial(*shader, kHideFlags);
                // Passes made with the same shader get rising queues: from a base queue of 2000,
                // passes 1 and 2 get 2001 and 2002.
                const int queue = material->GetRenderQueue() + b;
                if (material->GetCustomRenderQueue() != queue)
                    material->SetCustomRenderQueue(queue);
                m_PassMaterials[b] = material;
                m_PassMaterialIDs[b] = material->GetInstanceID();
            }
            if (templateMaterial)
                CopyTemplate(*material, *templateMaterial);
            if (material->HasProperty(MainTexID()))
                material->SetTexture(MainTexID(), splats.GetBasemap());
            // A shader not tagged for four splats gets no layer textures and ends the loop. As
            // pass already equals b, its material is still counted, so an untagged first pass
            // gives a count of 1.
            if (material->GetTag("SplatCount", false, "") != "4")
                break;
        }
        material->SetTexture(ControlID(), b < layers ? splats.GetAlphaTexture(b) : nullptr);
        SetSplatTextureProperties(*material, c, i, true);
    }
    outPassCount = pass + 1;
    return m_PassMaterials;
}

void SplatMaterials::SetSplatTextureProperties(Corva::Material& material, int channel, int splatIndex,
                                               bool withNormalMaps)
{
    TerrainData* data = m_TerrainData.Resolve();
    if (!data)
        return;
    // A single character holds the channel, so it must stay within 0 to 9. The caller passes 0 to
    // 3; channel 2 gives "_Splat2" and "_Normal2".
    const char digit[2] = {(char)('0' + channel), 0};
    const int splatID = PropertyID((std::string("_Splat") + digit).c_str());
    const int normalID = PropertyID((std::string("_Normal") + digit).c_str());
    const bool hasSplat = material.HasProperty(splatID);
    const bool hasNormal = withNormalMaps && material.HasProperty(normalID);
    dynamic_array<SplatPrototype>& layers = data->GetSplatDatabase().GetSplatPrototypes();
    if (splatIndex < (int)layers.size())
    {
        const Vector3f size = data->GetHeightmap().GetSize();
        const SplatPrototype& layer = layers[(size_t)splatIndex];
        // Scale is the number of tiles across the terrain, and the offset is in tiles as well. A
        // width of 1000 with tiles of 10 and a tile offset of 5 gives 100 and 100 * 0.005 = 0.5.
        // The tile's y values go with the terrain's z axis.
        const Vector2f scale(size.x / layer.tileSize.x, size.z / layer.tileSize.y);
        const Vector2f offset(scale.x * (layer.tileOffset.x / size.x), scale.y * (layer.tileOffset.y / size.z));
        if (hasSplat)
        {
            material.SetTexture(splatID, layer.texture.Resolve());
            material.SetTextureScale(splatID, scale);
            material.SetTextureOffset(splatID, offset);
        }
        if (hasNormal)
            material.SetTexture(normalID, layer.normalMap.Resolve());
        return;
    }
    // Reached when the terrain has no layers. The material is reused between calls, so the texture
    // of a layer since removed would otherwise stay bound.
    if (hasSplat)
        material.SetTexture(splatID, nullptr);
    if (hasNormal)
        material.SetTexture(normalID, nullptr);
}
