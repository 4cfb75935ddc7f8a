/*
 * Drives the enabled Animators from the player loop, in two passes per fixed step and two per
 * frame. The loop calls plain functions that forward to the one global manager, which checks the
 * time and hands a copy of the matching list to the update function. An Animator is filed under
 * physics or normal by its update mode and stores its own index in that list, so it can be removed
 * without a search. The lists and those indices must change together.
 */
#include "Runtime/Animator/AnimatorManager.h"

#include <cmath>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
AnimatorManager* g_AnimatorManager = nullptr;
UpdateAnimatorsFunction g_UpdateFunction = nullptr;

// The hooks take plain function pointers, so these four functions stand between the loop and the
// manager. They test for null because CleanupClass deletes the manager but leaves the hooks
// installed.
void FixedFirst()
{
    if (g_AnimatorManager)
        g_AnimatorManager->FixedUpdatePass1();
}
void FixedSecond()
{
    if (g_AnimatorManager)
        g_AnimatorManager->FixedUpdatePass2();
}
void First()
{
    if (g_AnimatorManager)
        g_AnimatorManager->UpdatePass1();
}
void Second()
{
    if (g_AnimatorManager)
        g_AnimatorManager->UpdatePass2();
}
} // namespace

AnimatorManager* GetAnimatorManager()
{
    return g_AnimatorManager;
}

AnimatorManager::AnimatorManager() = default;
AnimatorManager::~AnimatorManager() = default;

// A second call keeps the existing manager and its lists, and just sets the same hooks again.
void AnimatorManager::InitClass()
{
    if (!g_AnimatorManager)
        g_AnimatorManager = NewObjectWithLabel<AnimatorManager>(kMemAnimation);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.animatorFixedFirstPass = &FixedFirst;
    hooks.animatorFixedSecondPass = &FixedSecond;
    hooks.animatorFirstPass = &First;
    hooks.animatorSecondPass = &Second;
}

void AnimatorManager::CleanupClass()
{
    DeleteObjectWithLabel(g_AnimatorManager, kMemAnimation);
    g_AnimatorManager = nullptr;
}

// Null brings back the Animators' own update, as RunUpdate falls back to it.
void AnimatorManager::SetUpdateFunction(UpdateAnimatorsFunction function)
{
    g_UpdateFunction = function;
}

UpdateAnimatorsFunction AnimatorManager::GetUpdateFunction()
{
    return g_UpdateFunction;
}

void AnimatorManager::RunUpdate(Animator** animators, int count, float deltaTime, int firstPass, int secondPass,
                                float unscaledDeltaTime)
{
    if (count <= 0)
        return;
    // Tests may put their own update in place of the Animators' own.
    UpdateAnimatorsFunction update = g_UpdateFunction ? g_UpdateFunction : &Animator::UpdateAnimators;
    update(animators, count, deltaTime, firstPass, secondPass, unscaledDeltaTime);
}

// Decides whether a frame is worth an update. With a delta of 0, a time scale of 0 and 0.016 real
// seconds passed it says yes, so Animators on unscaled time can run while the game is paused. With
// the same delta at time scale 1 it says no.
bool AnimatorManager::TimeGate(float deltaTime, float timeScale, double unscaledDeltaTime)
{
    if (deltaTime > 0.0f)
        return true;
    return std::fabs(timeScale) < 1e-6f && unscaledDeltaTime > 0.0;
}

void AnimatorManager::RunList(dynamic_array<Animator*>& list, float deltaTime, int firstPass, int secondPass,
                              float unscaled)
{
    if (list.empty())
        return;
    // The update works on a copy: Animators may leave the list while it runs.
    dynamic_array<Animator*> snapshot(kMemTempAlloc);
    // Removal moves the last Animator into the freed slot, so a loop over the live list could miss
    // the one that moved.
    snapshot.assign(list.begin(), list.end());
    RunUpdate(snapshot.data(), (int)snapshot.size(), deltaTime, firstPass, secondPass, unscaled);
}

// The pass is chosen by the two flags, 1 and 0 here and 0 and 1 in the second pass. Fixed steps go
// by the fixed delta alone, with no time gate, and pass 0 as the unscaled delta.
void AnimatorManager::FixedUpdatePass1()
{
    TimeManager* time = GetTimeManager();
    if (time && time->GetFixedDeltaTime() != 0.0f)
        RunList(m_PhysicsList, time->GetFixedDeltaTime(), 1, 0, 0.0f);
}

void AnimatorManager::FixedUpdatePass2()
{
    TimeManager* time = GetTimeManager();
    if (time && time->GetFixedDeltaTime() != 0.0f)
        RunList(m_PhysicsList, time->GetFixedDeltaTime(), 0, 1, 0.0f);
}

// Both frame passes put the same time values through the same gate, so an unchanged clock lets
// both run or neither.
void AnimatorManager::UpdatePass1()
{
    TimeManager* time = GetTimeManager();
    if (time && TimeGate(time->GetDeltaTime(), time->GetTimeScale(), time->GetUnscaledRealDelta()))
        RunList(m_NormalList, time->GetDeltaTime(), 1, 0, (float)time->GetUnscaledRealDelta());
}

void AnimatorManager::UpdatePass2()
{
    TimeManager* time = GetTimeManager();
    if (time && TimeGate(time->GetDeltaTime(), time->GetTimeScale(), time->GetUnscaledRealDelta()))
        RunList(m_NormalList, time->GetDeltaTime(), 0, 1, (float)time->GetUnscaledRealDelta());
}

// Returns whether the Animator is in the list of its current mode when the call ends, so adding it
// twice is harmless and still gives true. It must be enabled, on an active object and have a
// controller. Only the current mode's list is checked, so a change of mode calls for
// RemoveAnimator first, or the Animator would stand in both.
bool AnimatorManager::AddAnimator(Animator& animator)
{
    Corva::GameObject* gameObject = animator.GetGameObject();
    if (!animator.GetEnabled() || !gameObject || !gameObject->IsActiveInHierarchy() ||
        animator.GetControllerReference().IsNull())
        return false;
    if (animator.GetUpdateMode() == Animator::kAnimatePhysics)
    {
        if (animator.m_PhysicsListIndex != -1)
            return true;
        // The index is taken before the push, when the list's size equals the slot about to be
        // filled.
        animator.m_PhysicsListIndex = (int)m_PhysicsList.size();
        m_PhysicsList.push_back(&animator);
    }
    else
    {
        if (animator.m_NormalListIndex != -1)
            return true;
        animator.m_NormalListIndex = (int)m_NormalList.size();
        m_NormalList.push_back(&animator);
    }
    return true;
}

namespace
{
// Removes in constant time by moving the last entry into the gap, which does not keep the list's
// order. Removing A from [A, B, C] gives [C, B], with C's index now 0 and A's -1. The index
// parameter is a reference to the removed Animator's own field.
void SwapRemove(dynamic_array<Animator*>& list, int& index, int Animator::*field)
{
    // An index outside the list is only reset, and the list stays as it is.
    if (index < 0 || (size_t)index >= list.size())
    {
        index = -1;
        return;
    }
    Animator* last = list.back();
    list[(size_t)index] = last;
    last->*field = index;
    list.pop_back();
    // This has to come last. When the removed Animator is itself the last entry, the assignment
    // through the field above writes its old index back, and this line then clears it.
    index = -1;
}
} // namespace

// Checks both lists and ignores the update mode, which may have changed since the Animator was
// added. For one that is in neither list nothing happens.
void AnimatorManager::RemoveAnimator(Animator& animator)
{
    if (animator.m_NormalListIndex != -1)
        SwapRemove(m_NormalList, animator.m_NormalListIndex, &Animator::m_NormalListIndex);
    if (animator.m_PhysicsListIndex != -1)
        SwapRemove(m_PhysicsList, animator.m_PhysicsListIndex, &Animator::m_PhysicsListIndex);
}
