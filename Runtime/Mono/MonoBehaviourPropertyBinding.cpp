/*
 * Presents a script component's enabled state to the animation system as a float, so that a curve
 * can switch it. GenerateBinding accepts the attribute, BindValue declares it a float that drives
 * a bool, and the getter and setter then act on the bound object. One shared binding object is
 * created at initialisation, given to the animation registry if there is one, and deleted at
 * clean-up.
 */
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
constexpr int kScriptEnabledBindingType = 24;
MonoBehaviourPropertyBinding* g_Binding = nullptr;

Behaviour* Target(const BoundGenericValue& bound)
{
    // The cast is unchecked: the bound object has to be a Behaviour.
    return static_cast<Behaviour*>(bound.targetObject);
}
} // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    return Target(bound)->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    // Values within 0.001 of zero count as off: 0.0005 disables, while 0.5 and -1 both enable.
    Target(bound)->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                                   GenericBinding&) const
{
    return attribute == "m_Enabled" && !isPPtrCurve;
}

void InitializeMonoBehaviourPropertyBinding()
{
    // A second call must not register another binding for the same class and type.
    if (g_Binding)
        return;
    g_Binding = NewObjectWithLabel<MonoBehaviourPropertyBinding>(kMemMono);
    if (AnimationBindingRegistry* registry = GetAnimationBindingRegistry())
        registry->RegisterBinding(MonoBehaviour::ClassID, kScriptEnabledBindingType, g_Binding);
}

void CleanupMonoBehaviourPropertyBinding()
{
    DeleteObjectWithLabel(g_Binding, kMemMono);
    g_Binding = nullptr;
}

MonoBehaviourPropertyBinding* GetMonoBehaviourPropertyBinding()
{
    return g_Binding;
}
