/*
 * Keeps the animated components in two lists and updates one of them whenever the player loop
 * calls the hook. InitClass creates the manager and the network provider and installs the hooks;
 * CleanupClass removes them again. Update takes a whole list aside and puts components back one by
 * one, so that an update may alter the lists while the pass runs.
 */
#include "Runtime/Animation/LegacyAnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
LegacyAnimationManager* g_Manager = nullptr;
AnimationStateNetworkProvider* g_NetworkProvider = nullptr;

void ClipChanged(AnimationClip* clip, AnimationClip::ListenerList& listeners)
{
    for (ListNode<AnimationState>* node = listeners.begin(); node != listeners.end(); node = node->GetNext())
        node->GetData()->OnClipChanged(clip);
    // A null clip means it is being destroyed: the states have been told, and now their links are
    // cut.
    if (!clip)
        listeners.ClearLinksOfAll();
}
} // namespace

LegacyAnimationManager* GetLegacyAnimationManager()
{
    return g_Manager;
}

void LegacyAnimationManager::Append(AnimationList& list, ListNode<Animation>& node)
{
    list.push_back(node);
}

void LegacyAnimationManager::Update(double globalTime, bool fixedStep)
{
    AnimationList& list = fixedStep ? m_Physics : m_Normal;
    AnimationList pending;
    pending.splice_back(list);
    // Each component goes back to the list just before its update: it may then leave it, change
    // list or remove others still waiting, which are then not updated.
    while (!pending.empty())
    {
        // A component that joins during the pass lands in the list, not in pending, and waits for
        // the next pass.
        ListNode<Animation>& node = *pending.first();
        list.push_back(node);
        node.GetData()->UpdateAnimation(globalTime);
    }
    pending.ClearLinksOfAll();
}

void LegacyAnimationManager::UpdateHook()
{
    TimeManager* time = GetTimeManager();
    if (g_Manager && time)
        g_Manager->Update(time->GetCurTime(), time->IsUsingFixedTimeStep());
}

void LegacyAnimationManager::InitClass()
{
    // A second call keeps the manager and its lists.
    if (!g_Manager)
        g_Manager = NewObjectWithLabel<LegacyAnimationManager>(kMemAnimation);
    // The loop runs the hook in every fixed step and once per frame.
    GetPlayerLoopHooks().legacyAnimationUpdate = &LegacyAnimationManager::UpdateHook;
    AnimationClip::SetAnimationClipChangedCallback(&ClipChanged);
    if (!g_NetworkProvider)
        g_NetworkProvider = NewObjectWithLabel<AnimationStateNetworkProvider>(kMemAnimation);
    SetIAnimationStateNetworkProvider(g_NetworkProvider);
}

void LegacyAnimationManager::CleanupClass()
{
    AnimationClip::SetAnimationClipChangedCallback(nullptr);
    if (g_Manager)
    {
        // Unlinked first, since nodes left linked would point into the deleted lists.
        g_Manager->m_Normal.ClearLinksOfAll();
        g_Manager->m_Physics.ClearLinksOfAll();
        DeleteObjectWithLabel(g_Manager, kMemAnimation);
        g_Manager = nullptr;
    }
    // A hook installed by someone else is left alone.
    if (GetPlayerLoopHooks().legacyAnimationUpdate == &LegacyAnimationManager::UpdateHook)
        GetPlayerLoopHooks().legacyAnimationUpdate = nullptr;
    // Withdrawn before the deletion, so that the registered pointer does not outlive the provider.
    SetIAnimationStateNetworkProvider(nullptr);
    DeleteObjectWithLabel(g_NetworkProvider, kMemAnimation);
    g_NetworkProvider = nullptr;
}
