/*
 * Sets up a clip record's channel table and checks loaded clip data against its own counts.
 * CheckClipMuscleConstant tests the channel table first, then the streamed frames through
 * CheckStreamedClip, then the dense samples, and returns the first fault as text.
 */
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"

#include <cstring>

namespace tarvolo
{
ClipMuscleConstant::ClipMuscleConstant()
{
    // -1 means no curve. A zeroed table would instead tie every channel to curve 0.
    for (SInt32& index : m_IndexArray)
        index = -1;
}

namespace
{
std::string CheckStreamedClip(const StreamedClip& streamed)
{
    // A null data pointer counts as no words, whatever m_DataCount says, and passes as an empty
    // stream.
    const UInt32* words = streamed.m_Data.Get();
    const UInt64 count = words ? streamed.m_DataCount : 0;
    UInt64 position = 0;
    int frame = 0;
    while (position < count)
    {
        if (count - position < 2)
            return "streamed frame " + std::to_string(frame) + " ends inside its header";
        // The stream is an array of unsigned words, so memcpy takes the key count's bits as a
        // signed int and a negative count is caught below.
        SInt32 keys;
        std::memcpy(&keys, &words[position + 1], 4);
        position += 2;
        if (keys < 1)
            return "streamed frame " + std::to_string(frame) + " has " + std::to_string(keys) + " keys";
        // Dividing the words left avoids multiplying an unchecked key count. A frame with 2 keys
        // takes 2 + 2 x 5 = 12 words; if only 11 exist, 9 remain after the header, 9 / 5 = 1, and
        // the frame is refused.
        if ((count - position) / 5 < UInt64(keys))
            return "streamed frame " + std::to_string(frame) + " has " + std::to_string(keys) +
                   " keys but the data holds " + std::to_string((count - position) / 5);
        for (SInt32 k = 0; k < keys; ++k, position += 5)
        {
            SInt32 curve;
            std::memcpy(&curve, &words[position], 4);
            if (curve < 0 || UInt32(curve) >= streamed.curveCount)
                return "streamed frame " + std::to_string(frame) + " keys curve " + std::to_string(curve) +
                       " of " + std::to_string(streamed.curveCount);
        }
        ++frame;
    }
    return std::string();
}
} // namespace

std::string CheckClipMuscleConstant(const ClipMuscleConstant& constant)
{
    // Without a clip the curve count is 0, so only -1 entries pass. With 10 streamed, 4 dense and
    // 6 constant curves, entries 0 to 19 are valid.
    const Clip* clip = constant.m_Clip.Get();
    // Pose extraction reads a whole-clip sample through the channel table: every entry names one of
    // the clip's curves or none.
    const UInt64 curves = clip ? (UInt64)clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount +
                                     clip->m_ConstantClip.m_DataCount
                               : 0;
    for (int k = 0; k < kClipMuscleIndexCount; ++k)
    {
        const SInt32 index = constant.m_IndexArray[k];
        if (index != -1 && (index < 0 || (UInt64)index >= curves))
            return "'m_IndexArray' entry " + std::to_string(k) + " is " + std::to_string(index) +
                   ", not -1 or one of the clip's " + std::to_string(curves) + " curves";
        // The additive start pose reads each channel's start value through the same entry.
        if (index != -1 && (UInt64)index >= constant.m_ValueArrayDeltaCount)
            return "'m_IndexArray' entry " + std::to_string(k) + " is " + std::to_string(index) + ", past the " +
                   std::to_string(constant.m_ValueArrayDeltaCount) + " entries of 'm_ValueArrayDelta'";
    }
    if (!clip)
        return std::string();
    std::string fault = CheckStreamedClip(clip->m_StreamedClip);
    if (!fault.empty())
        return fault;
    const DenseClip& dense = clip->m_DenseClip;
    const UInt64 samples = dense.m_SampleArray.Get() ? dense.m_SampleArraySize : 0;
    // Must come before the product below, where a negative count cast to UInt64 would become huge.
    if (dense.m_FrameCount < 0)
        return "dense clip has " + std::to_string(dense.m_FrameCount) + " frames";
    // The product is taken in 64 bits: 70000 frames of 70000 curves would wrap in 32 bits and
    // could appear to fit.
    if (UInt64(dense.m_FrameCount) * dense.m_CurveCount > samples)
        return "dense clip has " + std::to_string(dense.m_FrameCount) + " frames of " +
               std::to_string(dense.m_CurveCount) + " curves but " + std::to_string(samples) + " samples";
    return std::string();
}
} // namespace tarvolo
