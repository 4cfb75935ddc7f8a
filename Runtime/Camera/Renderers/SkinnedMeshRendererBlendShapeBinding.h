#pragma once
// What animation clips animate on a skinned renderer beyond its serialized fields: the weight of
// one blend-shape channel, named "blendShape." followed by the channel's name and bound through
// the CRC-32 of that name.

#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 20;

    float GetFloatValue(const BoundGenericValue& bound) const override;
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetPPtrValue(const BoundGenericValue&, int) const override {}
    int GetPPtrValue(const BoundGenericValue&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const override;
    std::string SerializedPathToAttribute(Object& component, const char* path) const override;
    // The weight of the channel BindValue stored the index of.
    std::string BoundValueToSerializedPath(const BoundGenericValue& bound) const override;
};

// Made with the skinned renderer's class start and registered for class 137; freed at its
// shutdown with the registry slot cleared.
void RegisterBlendShapeBinding();
void UnregisterBlendShapeBinding();
// The instance while registered, else null.
BlendshapePropertyBinding* GetBlendShapeBinding();
