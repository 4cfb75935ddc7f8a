#pragma once
// The registry of the Animators that take part in the frame: one list for those that move with
// the physics step and one for all others, each run through the batched Animator update twice per
// step around other work of the player loop. Removal swaps in the last entry, so list order is
// not stable.

#include "Runtime/Core/Containers/dynamic_array.h"

class Animator;

// The batched update (delta, run first pass, run second pass, unscaled delta). Null until the
// evaluation installs it; tests install their own.
typedef void (*UpdateAnimatorsFunction)(Animator** animators, int count, float deltaTime, int firstPass,
                                        int secondPass, float unscaledDeltaTime);

class AnimatorManager
{
public:
    AnimatorManager();
    virtual ~AnimatorManager();

    virtual void FixedUpdatePass1();
    virtual void FixedUpdatePass2();
    virtual void UpdatePass1();
    virtual void UpdatePass2();

    // False (nothing changed) unless the Animator is enabled, on an active game object and has a
    // controller reference.
    bool AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);

    const dynamic_array<Animator*>& GetNormalList() const { return m_NormalList; }
    const dynamic_array<Animator*>& GetPhysicsList() const { return m_PhysicsList; }

    static void InitClass();
    static void CleanupClass();

    static void SetUpdateFunction(UpdateAnimatorsFunction function);
    static UpdateAnimatorsFunction GetUpdateFunction();
    // Through the installed update; nothing without one.
    static void RunUpdate(Animator** animators, int count, float deltaTime, int firstPass, int secondPass,
                          float unscaledDeltaTime);
    // A frame delta above 0, or a paused game (time scale below 1e-6) whose unscaled delta moved.
    static bool TimeGate(float deltaTime, float timeScale, double unscaledDeltaTime);

private:
    void RunList(dynamic_array<Animator*>& list, float deltaTime, int firstPass, int secondPass, float unscaled);

    dynamic_array<Animator*> m_NormalList{kMemDynamicArray};
    dynamic_array<Animator*> m_PhysicsList{kMemDynamicArray};
};

// Null before InitClass and after CleanupClass.
AnimatorManager* GetAnimatorManager();
