#pragma once
// The module interface through which other modules read and write the states of an Animation as
// 12-byte records: enabled byte, weight, time. Records of another module are trusted no further
// than the state count.

#include "Runtime/Core/Modules/ModuleInterfaces.h"

class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int GetNetworkStateCount(Object& animation) override;
    void GetNetworkStates(Object& animation, AnimationStateNetworkRecord* records, int count) override;
    void SetNetworkStates(Object& animation, const AnimationStateNetworkRecord* records, int count) override;
};
