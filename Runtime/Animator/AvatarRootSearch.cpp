/*
 * Finds an avatar's root by scoring the transforms of a hierarchy against the skeleton.
 * FindAvatarRoot lists them and scores them in turn, by paths or by child names, keeping the best.
 * For paths, the unfinished CRC state of the parent's path is passed down the recursion, extended
 * by one name per level and finished only for the comparison.
 */
#include "Runtime/Animator/AvatarRootSearch.h"

#include <cstring>

#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Transform.h"

namespace
{
void CollectDepthFirst(Transform& transform, dynamic_array<Transform*>& out)
{
    out.push_back(&transform);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectDepthFirst(*child, out);
}
} // namespace

Transform* FindChildByPathHash(Transform& transform, UInt32 parentState, UInt32 wantedHash, UInt32& outState,
                               int startIndex)
{
    const int count = transform.GetChildCount();
    if (count == 0)
        return nullptr;
    // With 3 children, a start index of 4 begins at child 1 and wraps, so a poor start costs time
    // but skips no child.
    const int start = startIndex < 0 ? 0 : startIndex % count;
    for (int i = 0; i < count; ++i)
    {
        Transform* child = transform.GetChild((start + i) % count);
        if (!child)
            continue;
        const char* name = child->GetName();
        const UInt32 state = tarvolo::CRC32AppendString(parentState, name, name ? strlen(name) : 0);
        if (tarvolo::FinishCRC32(state) == wantedHash)
        {
            // The state before FinishCRC32 goes out, because the next level appends to it.
            outState = state;
            return child;
        }
    }
    return nullptr;
}

int CountSkeletonMatches(Transform& transform, const tarvolo::Skeleton& skeleton, int nodeIndex, UInt32 state)
{
    const tarvolo::Node* nodes = skeleton.m_Node.Get();
    const UInt32* ids = skeleton.m_ID.Get();
    if (!nodes || !ids)
        return 0;
    int total = 0;
    int matches = 0;
    // Children are looked for only after their parent, so the skeleton must store parents first.
    for (UInt32 node = (UInt32)(nodeIndex + 1); node < skeleton.m_Count; ++node)
    {
        if (nodes[node].m_ParentId != nodeIndex)
            continue;
        UInt32 childState = 0;
        // The matches so far are the start index: when the children lie in skeleton order, the
        // third search begins at child 2 and hits at once.
        if (Transform* child = FindChildByPathHash(transform, state, ids[node], childState, matches))
        {
            ++matches;
            // An unmatched node adds nothing for its whole subtree.
            total += 1 + CountSkeletonMatches(*child, skeleton, (int)node, childState);
        }
    }
    return total;
}

int CountNameMatches(Transform& transform, const tarvolo::Skeleton& skeleton, const UInt32* nameIDs)
{
    if (!nameIDs)
        return 0;
    int total = 0;
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (!child)
            continue;
        const UInt32 hash = tarvolo::CRC32String(child->GetName());
        for (UInt32 n = 0; n < skeleton.m_Count; ++n)
            if (nameIDs[n] == hash)
                ++total;
    }
    return total;
}

Transform* FindAvatarRoot(const tarvolo::Skeleton& skeleton, const UInt32* nameIDs, Transform& root,
                          bool hasTransformHierarchy)
{
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    candidates.reserve(2 * (size_t)skeleton.m_Count);
    // Parents come before their children, so the strict comparison below favours the upper one on
    // a tie, and all that lies under a later candidate is itself later in the list.
    CollectDepthFirst(root, candidates);

    Transform* best = nullptr;
    int bestScore = 0;
    const size_t count = candidates.size();
    for (size_t i = 0; i < count; ++i)
    {
        Transform& candidate = *candidates[i];
        // Path scoring starts at node 0 with the empty state, so the candidate's own name is not
        // part of the hashed paths.
        const int score = hasTransformHierarchy
                              ? CountSkeletonMatches(candidate, skeleton, 0, tarvolo::kCRC32EmptyState)
                              : CountNameMatches(candidate, skeleton, nameIDs);
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
        // Nobody left can score more than the transforms that remain.
        if ((size_t)bestScore >= count - (i + 1))
            break;
    }
    return best;
}
