#pragma once
// Lets animation clips animate a script component's enabled state ("m_Enabled", as a float).

#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundGenericValue& bound) const override;
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetPPtrValue(const BoundGenericValue&, int) const override {}
    int GetPPtrValue(const BoundGenericValue&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    int BindValue(Object&, const GenericBinding&, BoundGenericValue&) const override { return kBindFloatToBool; }
};

// The binding object for class 114 and binding type 24, registered when the animation module's
// registry is there; the clean-up frees it.
void InitializeMonoBehaviourPropertyBinding();
void CleanupMonoBehaviourPropertyBinding();
MonoBehaviourPropertyBinding* GetMonoBehaviourPropertyBinding();
