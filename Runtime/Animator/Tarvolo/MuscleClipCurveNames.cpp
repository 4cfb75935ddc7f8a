// The curve names of a muscle clip's 134 pose channels, composed from the humanoid word lists, with
// an index of their CRC-32 hashes in ascending order. Built once at class initialisation and read
// only afterwards.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"

namespace tarvolo
{
namespace
{
constexpr size_t kNameCapacity = 128;
char g_Names[kClipMuscleIndexCount][kNameCapacity];
MuscleClipCurveHash g_Hashes[kClipMuscleIndexCount];

// Writes the concatenation of parts into channel's buffer, cut at 127 characters.
void Compose(int channel, std::initializer_list<const char*> parts)
{
    char* name = g_Names[channel];
    size_t length = 0;
    for (const char* part : parts)
        for (const char* c = part; *c && length < kNameCapacity - 1; ++c)
            name[length++] = *c;
    name[length] = '\0';
    name[kNameCapacity - 1] = '\0';
}

// The human bones that carry the four goals: left foot, right foot, left hand, right hand.
const int kGoalBones[kHumanGoalCount] = {5, 6, 17, 18};
const char* const kFixedNames[14] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y",
                                     "MotionQ.z", "MotionQ.w", "RootT.x",   "RootT.y",   "RootT.z",
                                     "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};
const char* const kComponents[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
} // namespace

void InitMuscleClipCurveNames()
{
    for (int k = 0; k < 14; ++k)
        Compose(k, {kFixedNames[k]});
    for (int g = 0; g < kHumanGoalCount; ++g)
        for (int c = 0; c < 7; ++c)
            Compose(14 + 7 * g + c, {GetHumanBoneName(kGoalBones[g]), kComponents[c]});
    for (int m = 0; m < kHumanMuscleCount; ++m)
        Compose(42 + m, {GetMuscleName(m)});
    for (int f = 0; f < 5; ++f)
        for (int d = 0; d < 4; ++d)
        {
            Compose(94 + 4 * f + d, {"LeftHand.", GetFingerName(f), ".", GetFingerMuscleName(d)});
            Compose(114 + 4 * f + d, {"RightHand.", GetFingerName(f), ".", GetFingerMuscleName(d)});
        }
    for (int k = 0; k < kClipMuscleIndexCount; ++k)
        g_Hashes[k] = MuscleClipCurveHash{k, CRC32String(g_Names[k])};
    std::sort(g_Hashes, g_Hashes + kClipMuscleIndexCount);
}

const char* GetMuscleClipCurveName(int channel)
{
    return g_Names[channel];
}

const MuscleClipCurveHash* GetMuscleClipCurveHashes()
{
    return g_Hashes;
}

SInt32 FindMuscleClipCurveChannel(UInt32 hash)
{
    const MuscleClipCurveHash key{-1, hash};
    const MuscleClipCurveHash* begin = g_Hashes;
    const MuscleClipCurveHash* end = begin + kClipMuscleIndexCount;
    const MuscleClipCurveHash* found = std::lower_bound(begin, end, key);
    return found != end && found->hash == hash ? found->index : -1;
}
} // namespace tarvolo
