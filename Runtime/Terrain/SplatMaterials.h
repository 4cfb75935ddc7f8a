#pragma once
// The materials a terrain renderer draws its patches with: near patches once per group of four
// splat layers (the first group with the first-pass shader, each further one with the add-pass
// shader, weights from one alpha map each), far patches with one material showing the basemap.
// The shaders come from the template material when there is one, else by the built-in names.

#include "Runtime/Core/Objects/PPtr.h"

class Shader;
class TerrainData;
namespace Corva
{
class Material;
}

class SplatMaterials
{
public:
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrainData);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // Drops the shaders and destroys every material made.
    void Cleanup();
    // The pass materials; entries 0 .. outPassCount - 1 are drawn.
    Corva::Material** GetSplatMaterials(Corva::Material* templateMaterial, int& outPassCount);
    Corva::Material* GetBasemapMaterial(Corva::Material* templateMaterial);

    Shader* GetBasemapShader() const { return m_BasemapShader; }
    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }

private:
    void LoadShaders(Corva::Material* templateMaterial);
    void SetSplatTextureProperties(Corva::Material& material, int channel, int splatIndex, bool withNormalMaps);

    PPtr<TerrainData> m_TerrainData;
    Shader* m_BasemapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Corva::Material* m_PassMaterials[kMaxPasses] = {};
    Corva::Material* m_BasemapMaterial = nullptr;
    // Their instance IDs: the owner destroys only what the engine has not destroyed already.
    int m_PassMaterialIDs[kMaxPasses] = {};
    int m_BasemapMaterialID = 0;
    Corva::Material* m_TemplateMaterial = nullptr;
    bool m_WarnedAboutPasses = false;
};

// The shader of the name from the game's data when the script mapper has it, else the engine's
// own terrain shaders ("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "...-AddPass", the tree
// billboards' "Hidden/TerrainEngine/BillboardTree" and the three "Hidden/TerrainEngine/Details/..."
// shaders) and its "Diffuse"; null for any other name the data lacks.
Shader* FindTerrainShader(const char* name);
