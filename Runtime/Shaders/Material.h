#pragma once
// The asset that binds a shader to property values and activates its passes for drawing. It keeps
// the saved values (serialized with the asset: textures, floats and colours in gamma space) and a
// built property sheet that starts from the shader's defaults, takes the saved values over and is
// what the passes read. Three hashes let render loops group objects with identical pass state.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"

class Shader;
class ShaderChannelBindings;
class Texture;
class Matrix4x4f;
namespace Lumacrest
{
class Pass;
class PropertySheet;
} // namespace Lumacrest

namespace Corva
{
struct CorvaTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
};

// Saved values by property ID.
struct CorvaPropertySheet
{
    std::map<int, CorvaTexEnv> m_TexEnvs;
    std::map<int, float> m_Floats;
    std::map<int, ColorRGBAf> m_Colors;
};

class Material : public NamedObject
{
    CORVA_OBJECT_CLASS(Material, NamedObject, 21)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kProceduralMaterialClassID = 185;

    Material(int memoryLabel, ObjectCreationMode mode);
    ~Material() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    int GetResourceMemorySize() const override;

    static Material* CreateObjectFromCode(int memoryLabel);
    // The shader must not be null.
    static Material* CreateMaterial(Shader& shader, int hideFlags);
    // Saved values and shader of the source; keywords and render queue are not copied.
    static Material* CreateMaterial(const Material& source, int hideFlags);
    static Material* GetDefaultMaterial();
    static Material* GetDefaultDiffuseMaterial();
    // The per-renderer copy of material (the default diffuse one for null); rendererInstanceID 0 for none.
    static Material* GetInstantiatedMaterial(Material* material, int rendererInstanceID, bool allowOutsidePlayMode);
    // Set by the procedural-material code: copies a procedural material its own way.
    static void SetProceduralCopyFunction(Material* (*copy)(Material& source));

    // The default shader stands in for an unset or unresolvable one.
    Shader* GetShader() const;
    // Null clears the reference and keeps the sheet.
    void SetShader(Shader* shader);
    void BuildProperties();
    int GetRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    std::string GetTag(const std::string& tag, bool activeSubShaderOnly, const std::string& defaultValue) const;
    int GetPassCount() const;

    void SetFloat(int id, float value);
    void SetColor(int id, const ColorRGBAf& color);
    void SetColorComponent(int id, int index, float value);
    void SetMatrix(int id, const Matrix4x4f& matrix);
    void SetTexture(int id, Texture* texture);
    void SetTextureOffset(int id, const Vector2f& offset);
    void SetTextureScale(int id, const Vector2f& scale);
    void SetTextureScaleOffsetComponent(int id, int index, float value);
    void SetShaderKeywords(const std::vector<std::string>& names);
    void CopyPropertiesFrom(Material& other);

    float GetFloat(int id);
    ColorRGBAf GetColor(int id);
    Texture* GetTexture(int id) const;
    bool HasProperty(int id);

    // Activates the pass with this material's keywords ORed into the global set, which is restored.
    const ShaderChannelBindings* SetPass(int passIndex, int subShaderIndex);
    const ShaderChannelBindings* SetPassWithShader(Shader* shader, int passIndex, int subShaderIndex);
    const ShaderChannelBindings* SetShadowCasterPass(int subShaderIndex);
    const ShaderChannelBindings* SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex);
    const ShaderChannelBindings* SetShadowCollectorPass(int subShaderIndex);
    const ShaderChannelBindings* SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex);

    void UpdateHashes();
    void UpdateHashesForProperty(int id);

    // The built sheet (built first when missing); null when no shader can build one.
    Lumacrest::PropertySheet* GetPropertySheet();
    const Lumacrest::PropertySheet* GetPropertySheetIfBuilt() const { return m_Properties; }
    const CorvaPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    CorvaPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    const UInt32* GetKeywordMask() const { return m_KeywordMask; }
    UInt32 GetPropertiesHash() const { return m_PropertiesHash; }
    UInt32 GetShadowCasterHash() const { return m_ShadowCasterHash; }
    UInt32 GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    // How often the properties hash was computed; lets callers see that unused properties cost nothing.
    int GetPropertiesHashComputations() const { return m_PropertiesHashComputations; }
    int GetOwnerRenderer() const { return m_OwnerRenderer; }
    const PPtr<Shader>& GetShaderReference() const { return m_Shader; }

private:
    Shader* ResolveShader() const;
    void BuildKeywordMask();
    void ReleaseSheet();
    void EnsureSheet();
    void ComputePropertiesHash(Shader& shader);
    const ShaderChannelBindings* ApplyPassWithKeywords(Shader& shader, Lumacrest::Pass* pass);

    PPtr<Shader> m_Shader;
    // The shader m_Shader resolved to, while its ID is m_ResolvedShaderID and no shader changed since
    // (Shader::GetChangeCount): spares the instance-ID lookup on every pass set.
    mutable Shader* m_ResolvedShader = nullptr;
    mutable int m_ResolvedShaderID = 0;
    mutable uint32_t m_ResolvedShaderChangeCount = 0;
    // The pass last set, with the shader and indices it was found for: good while no shader was
    // destroyed and no runtime shader replaced since (the same count).
    struct KeptPass
    {
        Shader* shader = nullptr;
        Lumacrest::Pass* pass = nullptr;
        uint32_t changes = 0;
        int passIndex = -1;
        int subShaderIndex = -1;
    };
    KeptPass m_KeptPass;
    Lumacrest::PropertySheet* m_Properties = nullptr;
    int m_CustomRenderQueue = -1;
    int m_OwnerRenderer = 0;
    CorvaPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    UInt32 m_KeywordMask[2] = {0, 0};
    UInt32 m_ShadowCasterHash = 0;
    UInt32 m_ShadowCollectorHash = 0;
    UInt32 m_PropertiesHash = 0;
    int m_PropertiesHashComputations = 0;
};
} // namespace Corva

// Registers the material class with the object model (before InitializeAllClasses).
void RegisterMaterialClass();
