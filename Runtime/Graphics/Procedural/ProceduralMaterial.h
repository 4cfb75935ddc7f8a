#pragma once
// A material whose textures are generated from a procedural package: typed inputs, the special
// inputs "$time", "$outputsize" and "$randomseed", generation flags, a loading behaviour and
// the output textures. It hands input changes and generation requests to the procedural system.

#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Graphics/Procedural/SubstanceValue.h"
#include "Runtime/Shaders/Material.h"

class Mutex;
class ProceduralTexture;
struct SubstanceArchive;
struct SubstanceLinkedData;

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

    // New, with a runtime instance ID, defaults and the after-load step of the mode.
    static ProceduralMaterial* Create(int creationMode, int memoryLabel);
    // The per-renderer copy: same package, prototype, textures, inputs and loading behaviour; it
    // makes textures of its own at its first rebuild and keeps its linked data with the package.
    static ProceduralMaterial* Clone(const ProceduralMaterial& source);
    // Material instancing copies procedural materials through Clone from then on.
    static void InstallInstancingCopy();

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
    void AddOutputTexture(ProceduralTexture* texture) { m_OutputTextures.push_back(texture); }
    SubstanceArchive* GetPackage() const { return m_Package; }
    void SetPackage(SubstanceArchive* package) { m_Package = package; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }

private:
    SubstanceArchive* m_Package = nullptr;
    SubstanceLinkedData* m_LinkedData = nullptr;
    std::string m_PrototypeName;
    std::vector<ProceduralTexture*> m_OutputTextures;
    std::vector<SubstanceInput> m_Inputs;
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    UInt32 m_SubstanceFlags = 0;
    int m_LoadingBehavior = 1;
    UInt32 m_LoadEpoch = 0;
};
