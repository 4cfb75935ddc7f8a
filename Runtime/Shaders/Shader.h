#pragma once
// The shader asset: the text of one shader and the runtime shader parsed from it. A shader that
// cannot be parsed, or cannot run here, draws with the built-in error shader's runtime shader.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Objects/TextAsset.h"

namespace Corva
{
class Material;
}

class ShaderChannelBindings;

namespace Lumacrest
{
class Pass;
class PropertySheet;
class RuntimeShader;
} // namespace Lumacrest

class Shader : public TextAsset
{
    CORVA_OBJECT_CLASS(Shader, TextAsset, 48)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr const char* kErrorShaderFileName = "Internal-ErrorShader.shader";

    Shader(int memoryLabel, ObjectCreationMode mode);
    ~Shader() override;

    bool ReleaseMainThreadResources() override;
    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded() override;
    const char* GetName() const override { return m_ShaderName.c_str(); }
    // Stores the text unchanged and parses it; answers IsSupported.
    bool SetScriptText(const std::string& text, bool keepBytes) override;

    // The error shader, loaded the first time.
    static Shader* GetDefault();
    // The error shader's runtime shader, which every new shader starts with; no shader owns it.
    static Lumacrest::RuntimeShader* GetSharedDefaultRuntimeShader();
    static void DeleteDefaultRuntimeShader();
    // Goes up whenever a shader is destroyed or a shader's runtime shader is replaced or dropped: a
    // shader pointer kept from resolving a reference, and a pass kept from a shader's runtime shader,
    // stay good while it stays. Atomic: shaders may be unloaded on a loading thread.
    static uint32_t GetChangeCount() { return s_ChangeCount.load(std::memory_order_relaxed); }

    // False when the shader draws with the error shader's runtime shader.
    bool IsSupported() const;
    // Whether the material's pass may draw at the current quality level. No pass of this system's
    // shaders is limited by quality, so every pass the material's active sub-shader has may.
    bool IsPassEnabledForQuality(int passIndex, const Corva::Material& material) const;
    void Parse(const std::string& text);
    void UpdateShadowPasses();
    Lumacrest::Pass* FindPassWithLightMode(int lightMode) const;
    Lumacrest::Pass* GetShadowCasterPass(int subShaderIndex) const;
    Lumacrest::Pass* GetShadowCollectorPass(int subShaderIndex) const;
    int GetActiveSubShaderIndex() const;
    int FindSubShaderWithTag(int tagNameID, int tagValueID) const;
    // Applies that pass of the runtime shader; the channel bindings to draw with, or null.
    const ShaderChannelBindings* ApplyPass(int subShaderIndex, int passIndex, UInt32 propertiesHash,
                                           const Lumacrest::PropertySheet* sheet);
    // The shader the runtime shader's dependency of that name names; null when none.
    Shader* GetDependency(const std::string& name);

    // Re-parses every shader, then tells the materials (through the hook the material code installs) to
    // recompute their hashes against the new runtime shaders. The error shader's runtime shader is made
    // again first and every shader drawing as it moves to the new one.
    static void ReloadAllShaders();
    // Every runtime shader, the shared default's too, releases its programs, combiners and device state
    // objects: the device that made them is going (its context still current).
    static void ReleaseAllDeviceResources();
    static void SetShadersReloadedHook(void (*hook)());
    // Failed shaders draw as the error shader from the end of the frame on.
    static void RegisterFailedShader(Shader* shader);
    static void ReplaceFailedShaders();
    static size_t GetFailedShaderCount();

    Lumacrest::RuntimeShader* GetRuntimeShader() const { return m_RuntimeShader; }
    const std::string& GetShaderName() const { return m_ShaderName; }
    std::vector<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool NeedsParse() const { return m_NeedsParse; }

private:
    void DestroyOwnRuntimeShader();
    static void ReloadDefaultRuntimeShader(const std::vector<Object*>& shaders);
    void ReplaceRuntimeShader(Lumacrest::RuntimeShader* runtime);

    static std::atomic<uint32_t> s_ChangeCount;

    Lumacrest::RuntimeShader* m_RuntimeShader = nullptr;
    Lumacrest::Pass* m_ShadowCasterPass = nullptr;
    Lumacrest::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
};

// Registers the shader asset classes with the object model (before InitializeAllClasses).
void RegisterShaderClasses();
