#pragma once
// Quaternion animation curves in packed form: key times in hundredths as differences, values as
// packed quaternions and slopes as 6-bit floats.

#include <string>

#include "Runtime/Camera/Mesh/PackedBitVector.h"
#include "Runtime/Core/Math/Quaternion.h"

struct QuaternionKey
{
    float time;
    Quaternionf value;
    Quaternionf inSlope;
    Quaternionf outSlope;
};

struct QuaternionCurve
{
    std::string path;
    dynamic_array<QuaternionKey> keys;
    SInt32 preInfinity = 0;
    SInt32 postInfinity = 0;
};

struct CompressedQuaternionCurve
{
    std::string m_Path;
    PackedBitVector m_Times;
    PackedBitVector m_Values;
    PackedBitVector m_Slopes;
    SInt32 m_PreInfinity = 0;
    SInt32 m_PostInfinity = 0;
};

void CompressQuaternionCurve(CompressedQuaternionCurve& compressed, const QuaternionCurve& curve);
// Times come back from 0: a curve that started before 0 is shifted so that it starts there.
void DecompressQuaternionCurve(const CompressedQuaternionCurve& compressed, QuaternionCurve& curve);
