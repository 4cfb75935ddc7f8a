#pragma once
// Matching a transform hierarchy against an avatar skeleton by hashed names and paths: the
// skeleton's node IDs are the path hashes of its transforms relative to the avatar root, so the
// root is the transform under which the most of those paths are found.

#include "Runtime/Core/BaseTypes.h"

class Transform;
namespace tarvolo
{
struct Skeleton;
}

// The first child, tried round-robin from startIndex, whose path (parent state, "/", name) hashes
// to wantedHash; its state goes to outState. Null when none.
Transform* FindChildByPathHash(Transform& transform, UInt32 parentState, UInt32 wantedHash, UInt32& outState,
                               int startIndex);
// How many of the skeleton's nodes below nodeIndex are found below the transform, following the
// skeleton's parent links.
int CountSkeletonMatches(Transform& transform, const tarvolo::Skeleton& skeleton, int nodeIndex, UInt32 state);
// Pairs of a direct child and a name ID (one per skeleton node) whose hash agrees.
int CountNameMatches(Transform& transform, const tarvolo::Skeleton& skeleton, const UInt32* nameIDs);
// The transform at or below root that matches the skeleton best (the first of equal scores), by
// paths with a transform hierarchy and by the direct children's names without; null when none
// matches at all.
Transform* FindAvatarRoot(const tarvolo::Skeleton& skeleton, const UInt32* nameIDs, Transform& root,
                          bool hasTransformHierarchy);
