#pragma once
// Registers the animation classes with their factories and class callbacks, in the module's order:
// Animation, AnimationClip, (the animator's controller classes and Animator), Avatar, Motion,
// (the override controller). RegisterAnimationModule puts the same registration into the runtime
// init table; classes already registered are left as they are.

void RegisterAnimationClasses();

// RuntimeAnimatorController (93), AnimatorController (91) and Animator (95); then
// AnimatorOverrideController (221). Empty unless the animator's registration is linked.
void RegisterAnimatorControllerClasses();
void RegisterAnimatorOverrideClasses();
