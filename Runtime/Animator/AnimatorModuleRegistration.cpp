// The animator's share of the animation module's registration, in the module's order; linked as
// an object of its own so that it replaces the animation library's empty defaults.
#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"

void RegisterAnimatorControllerClasses()
{
    RegisterRuntimeAnimatorControllerClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorClass();
}

void RegisterAnimatorOverrideClasses()
{
    RegisterAnimatorOverrideControllerClass();
}
