#pragma once
// Animation components on game objects built from code, clips with linear position curves whose
// values are worked out by hand, and a clock the tests move: the time manager and the legacy
// animation manager's pass at that time.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/TimeManager.h"

namespace AnimationTesting
{
// Registers the animation classes (with the manager) and the renderer test engine, once.
void EnsureAnimationEngine();
// The animation classes and the manager alone, in a world another test support started.
void EnsureAnimationClasses();

// A legacy clip of the given length whose position curve at path runs linearly from a to b.
AnimationClip& NewPositionClip(const char* name, float length, int wrapMode, const Vector3f& a, const Vector3f& b,
                               const char* path = "");
// Adds a constant rotation curve at path.
void AddRotationCurve(AnimationClip& clip, const char* path, const Quaternionf& q, float length);
Animation& AddAnimation(Corva::GameObject& gameObject, const std::vector<AnimationClip*>& clips);

class AnimationWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets the clock and runs the manager's frame pass (or fixed pass) at that time.
    void Advance(double time, bool fixedStep = false);
    Corva::GameObject& NewObject(const char* name);
    Vector3f RootPosition(Corva::GameObject& gameObject);

    TimeManager* time = nullptr;
    std::vector<Corva::GameObject*> objects;
};
} // namespace AnimationTesting
