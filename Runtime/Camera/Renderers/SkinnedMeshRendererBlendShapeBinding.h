#pragma once
// What animation clips animate on a skinned renderer beyond its serialized fields: the weight of
// one blend-shape channel, named "blendShape." followed by the channel's name and bound through
// the CRC-32 of that name.

#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 20;

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int) const override {}
    int GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override;
    std::string SerializedPropertyPathToCurveAttribute(Object& component, const char* path) const override;
    // The channel the binding's attribute names on the target's mesh (the index BindValue stores).
    std::string CurveAttributeToSerializedPath(Object& target, const GenericBinding& binding) const override;
};

// Made with the skinned renderer's class start and registered for class 137; freed at its
// shutdown with the registry slot cleared.
void RegisterBlendShapeBinding();
void UnregisterBlendShapeBinding();
// The instance while registered, else null.
BlendshapePropertyBinding* GetBlendShapeBinding();
