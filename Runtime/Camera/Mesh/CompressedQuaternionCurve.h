#pragma once
// Quaternion animation curves in packed form: key times in hundredths as differences, values as
// packed quaternions and slopes as 6-bit floats. The animation clip's compressed curve record
// stands on this one; the curve's path travels with it.

#include <string>

#include "Runtime/Camera/Mesh/PackedBitVector.h"
#include "Runtime/Core/Math/AnimationCurve.h"

struct CompressedQuaternionCurve
{
    std::string m_Path;
    PackedBitVector m_Times;
    PackedBitVector m_Values;
    PackedBitVector m_Slopes;
    SInt32 m_PreInfinity = 0;
    SInt32 m_PostInfinity = 0;

    // Empty when the three vectors can be decoded together; else what is wrong: a bit size above 32,
    // data shorter than its items, another number of quaternions than times, or slopes other than
    // four or eight per key.
    std::string CheckConsistency() const;
};

// Ticks are rounded to the nearest hundredth (a key at 0.29 s stays at 0.29 s). Times are counted
// from the first key when it lies before 0.
void CompressQuaternionCurve(CompressedQuaternionCurve& compressed, const std::string& path,
                             const AnimationCurveQuaternion& curve);
// Times come back from 0: a curve that started before 0 is shifted so that it starts there. The
// caller checks consistency first; an inconsistent record decodes what its vectors hold.
void DecompressQuaternionCurve(const CompressedQuaternionCurve& compressed, std::string& path,
                               AnimationCurveQuaternion& curve);
