#pragma once
// The process's two update lists of legacy Animation components, one walked once per frame and
// one in each fixed step, the player-loop hook that walks them, the clip-changed hook and the
// state network provider. A component may leave, join or change list during a pass. Main thread.

#include "Runtime/Core/Containers/LinkedList.h"

class Animation;

class LegacyAnimationManager
{
public:
    typedef List<Animation> AnimationList;

    AnimationList& GetNormalList() { return m_Normal; }
    AnimationList& GetPhysicsList() { return m_Physics; }
    // Moves the node to the end of the list, out of whatever list held it.
    void Append(AnimationList& list, ListNode<Animation>& node);
    // One pass over the physics-time list (fixed step) or the normal list at the global time.
    void Update(double globalTime, bool fixedStep);

    // From the Animation class's start and end: the manager, the player-loop hook, the clip hook
    // and the network provider.
    static void InitClass();
    static void CleanupClass();
    // The hook: the time manager's time and fixed-step flag.
    static void UpdateHook();

private:
    AnimationList m_Normal;
    AnimationList m_Physics;
};

// Null before the Animation class starts and after it ends.
LegacyAnimationManager* GetLegacyAnimationManager();
