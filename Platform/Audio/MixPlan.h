#pragma once
// One block's plan: what the mixer copies out of the objects under the lock, so that it can mix
// without the lock. Kept in the kit and reused block after block (no allocation once grown).

#include <cstdint>

#include "Platform/Audio/AudioKit.h"
#include "Platform/Audio/Effects/EffectUnit.h"
#include "Platform/Audio/KitMemory.h"

namespace AudioKit
{
struct SoundObject;
struct DSPObject;
struct GroupObject;
class DecodeCursor;

struct PlannedChannel
{
    uint32_t slot, generation;
    SoundObject* sound;
    DSPObject* dsp;
    DSPReadCallback playedRead; // null: the played unit passes its (silent) input
    DecodeCursor* cursor;
    int group; // index into the plan's groups
    bool paused, loop, is3D, customRolloff;
    float volume; // × mute
    float frequency, pan;
    Vector position, velocity;
    float minDistance, dopplerLevel, panLevel, spread;
    double x;
    uint32_t positionVersion;
    bool hasStart, hasEnd;
    uint64_t start, end;
    float sendGain; // into the zone reverb
    bool ended;
};

struct PlannedGroup
{
    GroupObject* group;
    int parent; // -1 for the master
    float volume;
    uint32_t firstUnit, unitCount;
};

struct PlannedUnit
{
    DSPObject* dsp;
    DSPReadCallback read; // null: the unit passes its input (or runs its effect)
    EffectUnit* effect;   // null: no built-in processing, or bypassed or inactive
    float parameters[kEffectParameterCount];
};

struct MixPlan
{
    KitVector<PlannedChannel> channels;
    KitVector<PlannedGroup> groups; // children before their parents; the master last
    KitVector<PlannedUnit> units;
    KitVector<GroupObject*> stack;
    Vector listenerPosition, listenerVelocity, listenerForward, listenerUp;
    float dopplerScale;
    RolloffCallback rolloff;
    uint64_t blockStart;
    // The zone reverb of this block: the properties of the zone of largest weight, when one weighs.
    bool zoneActive;
    float zoneWeight;
    ReverbProperties zoneProperties;
};
} // namespace AudioKit
