#pragma once
// The walks over a transform's subtree, for the files that implement Transform.

#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"

// A dormant root's and a dormant root's parent's records.
struct TransformDormancy
{
    // (A dormant root) when it went dormant, and when its "has changed" last caught up with its
    // parent's walks; where it stood in its parent's list when the parent last looked.
    UInt32 dormantEpoch = 0;
    UInt32 hasChangedEpoch = 0;
    UInt32 siblingHint = 0;
    // (A parent) when a walk from here last left out a dormant child, and every flag such walks
    // carried; one bit per child, set for a dormant one, while bitsValid says it matches the list.
    UInt32 skipEpoch = 0;
    UInt32 skippedFlags = 0;
    bool bitsValid = false;
    dynamic_array<UInt64> bits{kMemTransform};
};

// Each walk over a subtree stamps the transforms it visits, so that corrupt data with a cycle in
// the child lists is walked once instead of forever; the walks keep their own stack, so deep
// hierarchies cannot overflow the thread's.
template <class Visit>
void Transform::WalkSubtree(Visit&& visit, bool skipDormant, int childFlags, int deeperFlags)
{
    const UInt32 stamp = ++s_WalkStamp;
    m_WalkStamp = stamp;
    visit(*this, 0);
    if (m_Children.empty())
        return;
    // Pre-order, children in list order: pushed last to first, each with its depth (1 for a child
    // of this transform, 2 for anything deeper). A small subtree walks on the stack (animation
    // notifies its hierarchies every frame); a larger one goes on to the heap, which is then the
    // top of the stack until it empties.
    struct Pending
    {
        Transform* transform;
        int depth;
    };
    constexpr size_t kInlineSlots = 64;
    Pending inlinePending[kInlineSlots];
    size_t inlineCount = 0;
    std::vector<Pending> spilled;
    const auto push = [&](Transform* transform, int depth) {
        if (spilled.empty() && inlineCount < kInlineSlots)
            inlinePending[inlineCount++] = Pending{transform, depth};
        else
            spilled.push_back(Pending{transform, depth});
    };
    const auto pushChildren = [&](Transform& parent, int depth) {
        if (parent.m_Children.empty())
            return;
        if (skipDormant)
            parent.ForEachAwakeChildBackwards([&](Transform* child) { push(child, depth); },
                                             depth == 1 ? childFlags : deeperFlags);
        else
            for (size_t i = parent.m_Children.size(); i-- > 0;)
                if (Transform* child = parent.m_Children[i].Get())
                    push(child, depth);
    };
    pushChildren(*this, 1);
    while (inlineCount > 0 || !spilled.empty())
    {
        Pending next;
        if (!spilled.empty())
        {
            next = spilled.back();
            spilled.pop_back();
        }
        else
            next = inlinePending[--inlineCount];
        Transform* transform = next.transform;
        if (transform->m_WalkStamp == stamp)
            continue;
        transform->m_WalkStamp = stamp;
        visit(*transform, next.depth);
        pushChildren(*transform, 2);
    }
}

// The children that are not dormant, last to first; the dormant ones would have been told
// skippedFlags. Few children are looked at one by one (the
// walk visits them anyway); many are read from the bit per child, learnt in one pass after the
// list last changed, so that the dormant ones are never touched.
template <class Push>
void Transform::ForEachAwakeChildBackwards(Push&& push, int skippedFlags)
{
    // No child was ever dormant here: every one is walked.
    if (!m_Dormancy)
    {
        for (size_t i = m_Children.size(); i-- > 0;)
            if (Transform* child = m_Children[i].Get())
                push(child);
        return;
    }
    constexpr size_t kBitsFrom = 64;
    TransformDormancy& dormancy = *m_Dormancy;
    const size_t count = m_Children.size();
    bool skipped = false;
    if (count < kBitsFrom || !dormancy.bitsValid)
    {
        const bool learn = count >= kBitsFrom;
        if (learn)
        {
            dormancy.bits.resize_uninitialized((count + 63) / 64);
            for (UInt64& word : dormancy.bits)
                word = 0;
        }
        for (size_t i = count; i-- > 0;)
            if (Transform* child = m_Children[i].Get())
            {
                if (child->m_DormantRoot)
                {
                    if (learn)
                    {
                        dormancy.bits[i / 64] |= 1ull << (i % 64);
                        child->Dormancy().siblingHint = (UInt32)i;
                    }
                    skipped = true;
                    continue;
                }
                push(child);
            }
        dormancy.bitsValid = learn;
    }
    else
        for (size_t w = dormancy.bits.size(); w-- > 0;)
        {
            const size_t base = w * 64;
            const size_t bits = count - base < 64 ? count - base : 64;
            const UInt64 inList = bits == 64 ? ~0ull : (1ull << bits) - 1;
            const UInt64 dormant = dormancy.bits[w] & inList;
            skipped |= dormant != 0;
            for (UInt64 awake = ~dormant & inList; awake;)
            {
                const int bit = 63 - __builtin_clzll(awake);
                awake &= ~(1ull << bit);
                if (Transform* child = m_Children[base + (size_t)bit].Get())
                    push(child);
            }
        }
    // What the dormant children missed, for them to catch up with when they wake.
    if (skipped)
    {
        dormancy.skipEpoch = ++s_DormantEpoch;
        dormancy.skippedFlags |= (UInt32)skippedFlags;
    }
}
