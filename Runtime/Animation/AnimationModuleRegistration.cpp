#include "Runtime/Animation/AnimationModuleRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/Object.h"

namespace
{
void Register(int classID, ClassCallback registerFunction, ClassCallback init, ClassCallback cleanup)
{
    if (!Object::HasClassCallbacks(classID))
        Object::RegisterClassCallbacks(classID, registerFunction, init, nullptr, cleanup);
}

// AnimationClip's registration registers its base first; Motion's own entry then finds it there.
void RegisterMotionClass()
{
    if (!Object::FindClassRecord(Motion::ClassID))
        Motion::RegisterClass();
}
} // namespace

// The animator's classes live in a library above this one; its registration object replaces these
// empty defaults wherever it is linked.
__attribute__((weak)) void RegisterAnimatorControllerClasses() {}
__attribute__((weak)) void RegisterAnimatorOverrideClasses() {}

void RegisterAnimationClasses()
{
    Register(Animation::ClassID, &Animation::RegisterClass, &Animation::InitializeClass, &Animation::CleanupClass);
    Register(AnimationClip::ClassID, &AnimationClip::RegisterClass, nullptr, nullptr);
    RegisterAnimatorControllerClasses();
    Register(Avatar::ClassID, &Avatar::RegisterClass, nullptr, nullptr);
    Register(Motion::ClassID, &RegisterMotionClass, nullptr, nullptr);
    RegisterAnimatorOverrideClasses();
}

// Overrides the registry's weak default, which adds an empty pair; the registry runs the second
// routine at start-up.
void RegisterAnimationModule()
{
    RuntimeInitCleanupRegistry::Add({&RegisterAnimationClasses, &RegisterAnimationClasses});
}
