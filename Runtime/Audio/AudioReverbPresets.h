#pragma once
// The 27 reverb preset records that reverb zones and the reverb filter take their values from
// (0 off, 1 generic, ... 26 psychotic); any other number means the component's own values.

#include "Platform/Audio/AudioKit.h"

constexpr int kReverbPresetCount = 27;
// The first number that means "user": the component's fields as they are.
constexpr int kUserReverbPreset = 27;

// 0..26. A negative number is no preset either: it would have no record.
inline bool IsReverbPreset(int preset)
{
    return preset >= 0 && preset < kReverbPresetCount;
}
// The preset's full record; preset must satisfy IsReverbPreset.
AudioKit::ReverbProperties GetReverbPreset(int preset);
