#pragma once
// A material whose textures are generated from a procedural package: typed inputs, the special
// inputs "$time", "$outputsize" and "$randomseed", generation flags, a loading behaviour and
// the output textures. It hands input changes and generation requests to the procedural system.

#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Graphics/Procedural/SubstanceValue.h"
#include "Runtime/Shaders/Material.h"

class Mutex;
class ProceduralTexture;
class SubstanceArchive;
class Texture2D;
struct SubstanceLinkedData;
struct SubstanceImageInput;

struct SubstanceEnumItem
{
    int value = 0;
    std::string text;
};

struct SubstanceInput
{
    enum Flags : UInt32
    {
        kValueChanged = 0x2,
        kCleared = 0x4,
        kRefresh = 0x8,
        kClamp = 0x10,
    };

    std::string name, label, group;
    // 7: enum, 8: texture; others carried unchanged.
    int type = 1;
    SubstanceValue value;
    // The kit's type code: 0-3 floats of 1-4 components, 4 integer, 5 image, 8-10 integers of 2-4.
    int internalType = 0;
    UInt32 internalIndex = 0;
    UInt32 internalIdentifier = 0;
    UInt32 linkedIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    UInt32 flags = kRefresh;
    std::set<UInt32> alteredTexturesUID;
};

// Components of an internal type's value; 0 for types without scalars.
int SubstanceComponentCount(int internalType);
bool IsSubstanceIntegerType(int internalType);

// Not entered in the class registry: no procedural material is loaded from a file.
class ProceduralMaterial : public Corva::Material
{
    CORVA_OBJECT_CLASS(ProceduralMaterial, Corva::Material, 185)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:

    enum Flags : UInt32
    {
        kOldLoadingBehavior = 0x1,
        kAnimated = 0x4,
        kOwnTexturesOnRebuild = 0x8,
        kConstantSizeAndSeed = 0x20,
        kQueuedWhilePlaying = 0x40,
        kLinkedDataOfPackage = 0x80,
        kBroken = 0x800,
        kKeepGeneratedPixels = 0x1000,
        kRemoved = 0x4000,
        kInputChangedAtRuntime = 0x10000,
    };

    // Reads the procedural system's load epoch, which must exist.
    ProceduralMaterial(int memoryLabel, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    // Loading thread: resolution with thread-safe lookups, alpha sources, and submission for the
    // behaviours generated at load.
    void OnAfterLoadThreaded() override;
    // Main thread: the material's own step, then resolution and queueing unless the mode has
    // bit 0x2; the animated list always.
    void OnAfterLoad(int mode) override;
    // Mode 0 on the main thread (ordinary resolution, loading on demand), mode 1 on the loading
    // thread (thread-safe lookups accepting only objects of the expected class). Missing outputs,
    // a missing package outside behaviour 3 or an unresolvable output mark the material broken.
    void ResolveReferences(int mode);
    // Every procedural material reloads its outputs after the other textures did.
    static void ReloadAll(bool unload, bool reload);

    // New, with a runtime instance ID, defaults and the after-load step of the mode.
    static ProceduralMaterial* Create(int creationMode, int memoryLabel);
    // The per-renderer copy: same package, prototype, textures, inputs and loading behaviour; it
    // makes textures of its own at its first rebuild and keeps its linked data with the package.
    static ProceduralMaterial* Clone(const ProceduralMaterial& source);
    // Material instancing copies procedural materials through Clone from then on.
    static void InstallInstancingCopy();
    // Texture reloads reach procedural textures through ReloadAll from then on.
    static void InstallTextureReload();

    // Guards the inputs of every procedural material.
    static Mutex& GetSubstanceMutex();

    void SetInputValue(const std::string& name, const float values[4]);
    void SetInputWithSpecials(const std::string& name, const SubstanceValue& value);
    void ClampInputValue(const SubstanceInput& input, SubstanceValue& value) const;
    void UpdateAnimatedTime(float time);
    void RebuildTextures();
    // Output textures of its own in place of the shared ones, generated with every input.
    void CreateOwnTextures();
    void ReleaseLinkedData();
    // Outputs taking their alpha from another output learn that output's package identifier.
    void ResolveAlphaSources();

    UInt32 GetSubstanceFlags() const { return m_SubstanceFlags; }
    void SetSubstanceFlags(UInt32 flags) { m_SubstanceFlags = flags; }
    bool IsBroken() const { return (m_SubstanceFlags & kBroken) != 0; }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    UInt32 GetLoadEpoch() const { return m_LoadEpoch; }
    SubstanceLinkedData* GetLinkedData() const { return m_LinkedData; }
    void SetLinkedData(SubstanceLinkedData* data) { m_LinkedData = data; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }
    void SetLastAnimationTime(float time) { m_LastAnimationTime = time; }
    const std::vector<ProceduralTexture*>& GetOutputTextures() const { return m_OutputTextures; }
    const std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() const { return m_Textures; }
    // Referenced and resolved at once.
    void AddOutputTexture(ProceduralTexture* texture);
    SubstanceArchive* GetPackage() const { return m_Package; }
    const PPtr<SubstanceArchive>& GetPackageReference() const { return m_SubstancePackage; }
    // Referenced and resolved at once.
    void SetPackage(SubstanceArchive* package);
    void SetPackageReference(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }
    void SetTextureReferences(std::vector<PPtr<ProceduralTexture>> textures) { m_Textures = std::move(textures); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    void SetGenerateMipmaps(bool generate) { m_GenerateMipmaps = generate; }
    const UInt8* GetHash() const { return m_Hash; }
    UInt8* GetHash() { return m_Hash; }
    // One entry per image input (internal type 5), in input order.
    size_t GetImageInputCount() const { return m_ImageInputs.size(); }
    Texture2D* GetImageInputSource(size_t index) const;
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }

private:
    void ReleaseImageInputs();

    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_Package = nullptr;
    SubstanceLinkedData* m_LinkedData = nullptr;
    std::string m_PrototypeName;
    int m_Width = 9;
    int m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_OutputTextures;
    std::vector<SubstanceInput> m_Inputs;
    UInt8 m_Hash[16] = {};
    std::vector<SubstanceImageInput*> m_ImageInputs;
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    UInt32 m_SubstanceFlags = 0;
    int m_LoadingBehavior = 1;
    UInt32 m_LoadEpoch = 0;
};
