#pragma once
// An Animator's per-frame evaluation, second half (humanoid body output). So far the feet
// stabilisation: a planted foot follows its goal no faster than the foot and the root move.

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
// One foot (left or right) of a humanoid: its stored transform moves towards its goal of the output
// human pose by the allowed speeds, then the goal takes the stored transform and the feet spacing.
// A delta time of 0 leaves the stored foot as it is.
void StabilizeFoot(bool left, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                   AvatarWorkspace& workspace, AvatarOutput& output);
} // namespace tarvolo
