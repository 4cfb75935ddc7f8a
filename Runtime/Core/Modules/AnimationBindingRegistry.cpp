#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

namespace
{
// The module slot: owned by the animation module.
AnimationBindingRegistry* g_Registry = nullptr;
} // namespace

AnimationBindingRegistry* GetAnimationBindingRegistry()
{
    return g_Registry;
}

void SetAnimationBindingRegistry(AnimationBindingRegistry* registry)
{
    g_Registry = registry;
}
