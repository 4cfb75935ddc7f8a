#pragma once
// Both polynomial forms of a curve's two curves side by side, integrated and measured together,
// for the bounds of curve-driven velocities and forces.

#include "Runtime/Particles/SegmentedCubic.h"
#include "Runtime/Particles/TwoSegmentCubic.h"

template <class T>
class AnimationCurveTpl;
typedef AnimationCurveTpl<float> AnimationCurve;

struct TwoSegmentCubicPair
{
    TwoSegmentCubic max;
    TwoSegmentCubic min;
};

struct SegmentedCubicPair
{
    SegmentedCubic max;
    SegmentedCubic min;
};

// The second form from curveMin in modes 2 and 3, else curveMax again; false when a curve needs
// more segments than the form holds.
bool BuildSegmentedCubicPair(SegmentedCubicPair& pair, const AnimationCurve& curveMax, const AnimationCurve& curveMin,
                             float scalar, int mode);
void IntegrateTwoSegmentCubicPair(TwoSegmentCubicPair& pair);
void DoubleIntegrateTwoSegmentCubicPair(TwoSegmentCubicPair& pair);
void IntegrateSegmentedCubicPair(SegmentedCubicPair& pair);
void DoubleIntegrateSegmentedCubicPair(SegmentedCubicPair& pair);
void GetTwoSegmentIntegralRange(float& outMin, float& outMax, const TwoSegmentCubicPair& pair);
void GetTwoSegmentDoubleIntegralRange(float& outMin, float& outMax, const TwoSegmentCubicPair& pair);
void GetSegmentedIntegralRange(float& outMin, float& outMax, const SegmentedCubicPair& pair);
void GetSegmentedDoubleIntegralRange(float& outMin, float& outMax, const SegmentedCubicPair& pair);
