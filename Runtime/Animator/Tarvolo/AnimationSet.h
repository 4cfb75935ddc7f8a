#pragma once
// The clips and value layout that every Animator of one controller shares: per clip its muscle
// clip and the maps from the controller's value slots to the clip's curves, the value-array
// constant the clips produce, the per-layer value masks and the map from the controller's own
// values to float slots. Created here with empty entries; the animation set bindings fill it.

#include "Runtime/Animator/Tarvolo/Values.h"

namespace tarvolo
{
struct ClipMuscleConstant;

struct AnimationSetClip
{
    const ClipMuscleConstant* m_Clip = nullptr;
    SInt32 m_ClipIndex = -1;
    // Curves the clip needs evaluated: up to its last varying binding or its last muscle curve.
    UInt32 m_TotalUsedOptimizedCurveCount = 0;
    // One curve index per value slot of each type, -1 where the clip has no curve; the sizes are
    // the slot counts of the set's value constant.
    SInt16* m_PositionIndices = nullptr;
    SInt16* m_RotationIndices = nullptr;
    SInt16* m_ScaleIndices = nullptr;
    SInt16* m_FloatIndices = nullptr;
    SInt16* m_IntIndices = nullptr;
    // The clip's object-reference curve mapping (instance IDs of m_ClipPPtrElementSize bytes).
    const void* m_PPtrCurveMapping = nullptr;
    // Entries in the mapping: an int curve's sampled float must name one of them.
    UInt32 m_PPtrCurveMappingCount = 0;
};

struct AnimationSet
{
    UInt32 m_MaxBlendState = 0;
    UInt32 m_LayerCount = 0;
    UInt32 m_ClipCount = 0;
    AnimationSetClip* m_ClipConstant = nullptr;
    // One float slot per controller value, -1 where no clip curve drives it.
    UInt32 m_AdditionalCount = 0;
    SInt32* m_AdditionalIndexArray = nullptr;
    ValueArrayConstant* m_DynamicFullValuesConstant = nullptr;
    // m_LayerCount entries, null until filled.
    ValueArrayMask** m_DynamicValuesMaskArray = nullptr;
    SInt32 m_GravityWeightIndex = -1;
    SInt32 m_ClipPPtrElementSize = -1;
};
} // namespace tarvolo
