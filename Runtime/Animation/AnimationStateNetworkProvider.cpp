/*
 * Copies the enabled flag, weight and time between an Animation's states and a flat record array,
 * matching record i to state i, so both sides need the same state order. An object that is not an
 * Animation reports zero states and is left untouched.
 */
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include <algorithm>

#include "Runtime/Animation/Animation.h"

namespace
{
Animation* AsAnimation(Object& object)
{
    return Object::IsDerivedFrom(object.GetClassID(), Animation::ClassID) ? static_cast<Animation*>(&object) : nullptr;
}
} // namespace

int AnimationStateNetworkProvider::GetNetworkStateCount(Object& object)
{
    Animation* animation = AsAnimation(object);
    return animation ? animation->GetStateCount() : 0;
}

void AnimationStateNetworkProvider::GetNetworkStates(Object& object, AnimationStateNetworkRecord* records, int count)
{
    Animation* animation = AsAnimation(object);
    if (!animation || !records)
        return;
    // With 8 records and 5 states, 5 records are filled and the last 3 keep what they held.
    count = std::min(count, animation->GetStateCount());
    for (int i = 0; i < count; ++i)
    {
        AnimationState& state = *animation->GetStateAtIndex(i);
        AnimationStateNetworkRecord& record = records[i];
        record.enabled = state.IsEnabled() ? 1 : 0;
        // Cleared so that no stale bytes of the caller's buffer travel with the record.
        record.unused[0] = record.unused[1] = record.unused[2] = 0;
        record.weight = state.GetWeight();
        record.time = float(state.GetTime());
    }
}

void AnimationStateNetworkProvider::SetNetworkStates(Object& object, const AnimationStateNetworkRecord* records,
                                                     int count)
{
    Animation* animation = AsAnimation(object);
    if (!animation || !records)
        return;
    count = std::min(count, animation->GetStateCount());
    for (int i = 0; i < count; ++i)
    {
        AnimationState& state = *animation->GetStateAtIndex(i);
        state.SetEnabled(records[i].enabled != 0);
        state.SetWeight(records[i].weight);
        state.SetTime(records[i].time);
    }
}
