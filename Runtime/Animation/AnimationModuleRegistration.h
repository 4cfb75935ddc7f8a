#pragma once
// Registers the animation classes with their factories and class callbacks, in the module's order:
// Animation, AnimationClip, (the animator's controller classes and Animator), Avatar, Motion,
// (the override controller). RegisterAnimationModule puts the same registration into the runtime
// init table; classes already registered are left as they are.

void RegisterAnimationClasses();
