#pragma once
// One pass of a runtime subshader: a normal pass with its render state and programs, or a grab
// pass. Passes are shared between subshaders by reference count (a fallback copy and a UsePass
// copy refer to the same pass).

#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"
#include "Runtime/Shaders/Lumacrest/ParserState.h"
#include "Runtime/Shaders/Lumacrest/ParserTextureStage.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"

class Shader;

namespace Lumacrest
{
class PropertySheet;

enum PassKind
{
    kPassNormal = 0,
    // Never present at run time: a UsePass is resolved by copying the other shader's passes.
    kPassUse = 1,
    kPassGrab = 2,
};

class Pass
{
public:
    explicit Pass(int kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    // At 0 the pass is destroyed.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    int GetKind() const { return m_Kind; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    ParserTagMap& GetTags() { return m_Tags; }
    const ParserTagMap& GetTags() const { return m_Tags; }
    // The tag's value ID, -1 when the pass has no such tag.
    int GetTag(int tagNameID) const;

    // The light mode of the LightMode tag (or of the Lighting flag when untagged); also stores
    // the light mode word.
    int ParseLightModeTag();
    UInt32 GetLightModeWord() const { return m_LightModeWord; }

    int GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(int nameID) { m_GrabTextureName = nameID; }

    UsedPropertyNameSet& GetUsedProperties() { return m_UsedProperties; }
    // The fixed-function texture stages (SetTexture lines) in order; the records keep the parser's
    // combiner encoding.
    dynamic_array<ParserTextureStage>& GetTextureStages() { return m_Stages; }
    const dynamic_array<ParserTextureStage>& GetTextureStages() const { return m_Stages; }
    const UsedPropertyNameSet& GetUsedProperties() const { return m_UsedProperties; }

    // The channel bindings it draws with when no vertex program brings its own: the BindChannels
    // block's, completed by GetRequiredChannels.
    ShaderChannelBindings& GetFixedFunctionChannels() { return m_FFChannels; }
    const ShaderChannelBindings& GetFixedFunctionChannels() const { return m_FFChannels; }
    // Supported passes of kind 0 hold the device's combiner record, built once for every material.
    TextureCombiners* GetCombiners() const { return m_Combiners; }

    bool IsSupported(const PropertySheet* sheet);
    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    // Whether the state's Lighting flag is on.
    bool IsLightingOn() const { return m_State.lighting; }
    UInt32 GetProgramChannelFlags() const { return m_ProgramChannelFlags; }
    void AddProgramChannelFlags(UInt32 flags) { m_ProgramChannelFlags |= flags; }
    // Applies the pass to the device; the channel bindings to draw with, or null.
    const ShaderChannelBindings* ApplyPass(UInt32 key, const PropertySheet* sheet, const Shader* shader);
    // Whether one of its programs has variants for the shadow keywords.
    bool HasShadowKeywordVariants() const;
    // Completes the fixed-function channels as a side effect.
    UInt32 GetRequiredChannels(const PropertySheet* sheet);
    // A hash of this pass, the keyword mask and the parameter values its programs' subprograms for the
    // current keywords would set from the sheet; meaningful within one run only.
    UInt32 ComputeProgramParamsHash(UInt64 keywordMask, const PropertySheet* sheet) const;
    // Adds every property ID its render state reads, each once.
    void CollectStatePropertyIDs(const PropertySheet& defaultSheet, dynamic_array<int>& ids);
    // Releases its GPU program references, deletes its combiner object and forgets its device state
    // objects.
    void ReleaseDeviceResources();

    // A pass whose LightMode value is "SHADOWCASTER" or "SHADOWCOLLECTOR" (exact texts).
    static bool IsShadowPass(const Pass& pass);

private:
    ~Pass();

    int m_Kind;
    int m_RefCount = 1;
    UInt32 m_LightModeWord = 0;
    int m_GrabTextureName = -1;
    UInt32 m_ProgramChannelFlags = 0;
    TextureCombiners* m_Combiners = nullptr;
    // What the combiner record points at: one environment per texture stage, naming the properties
    // the stage reads. Never resized while the record lives.
    dynamic_array<ShaderTexEnvDesc> m_CombinerEnvironments{kMemShader};
    ShaderChannelBindings m_FFChannels;
    ShaderState m_State;
    std::string m_Name;
    ParserTagMap m_Tags;
    UsedPropertyNameSet m_UsedProperties;
    dynamic_array<ParserTextureStage> m_Stages{kMemShader};
};
} // namespace Lumacrest
