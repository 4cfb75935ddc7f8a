#pragma once
// What animation clips can animate on any renderer beyond its serialized fields: the material in
// a slot (object-reference curves on "m_Materials.Array.data[N]") and one material property for
// this renderer alone (float curves on "material.<name>" or "material.<name>.<component>",
// written into the renderer's custom property block).

#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

class RendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 21;

    float GetFloatValue(const BoundGenericValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundGenericValue&, float) const override {}
    void SetPPtrValue(const BoundGenericValue& bound, int instanceID) const override;
    int GetPPtrValue(const BoundGenericValue& bound) const override;
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const override;
};

class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 22;
    // Bits 30-31 of the attribute.
    enum Kind
    {
        kVectorComponent = 0,
        kColorComponent = 1,
        kFloatProperty = 2,
    };

    float GetFloatValue(const BoundGenericValue& bound) const override;
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetPPtrValue(const BoundGenericValue&, int) const override {}
    int GetPPtrValue(const BoundGenericValue&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const override;
};

// Made once and registered for the renderer class when it initialises; freed at its shutdown.
void RegisterRendererAnimationBindings();
void FreeRendererAnimationBindings();
