/*
 * Appends a time range of one clip's curves to the curve lists of another. Each curve passes
 * through CopyCurveRange, then receives its source's binding fields, clamped ends and, on request,
 * a loop frame. The three transform lists share one template, while float curves have their own
 * loop because their binding also has an attribute, class and script. Curves already in the
 * destination stay and are not matched by path.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveKeyOperations.h"

namespace
{
template <class Curve>
void ClampBothEnds(Curve& curve)
{
    curve.SetStoredPreInfinity(kInternalWrapClamp);
    curve.SetStoredPostInfinity(kInternalWrapClamp);
}

template <class Record>
void CopyTransformCurves(std::vector<Record>& from, std::vector<Record>& to, float start, float end, bool loop,
                         float loopTime)
{
    for (const Record& source : from)
    {
        Record copy;
        if (!CopyCurveRange(source.curve, copy.curve, start, end))
            continue;
        copy.path = source.path;
        copy.hash = source.hash;
        ClampBothEnds(copy.curve);
        // A rotation curve's loop frame also turns to its predecessor's hemisphere.
        if (loop)
            AddLoopFrame(copy.curve, loopTime);
        to.push_back(std::move(copy));
    }
}
} // namespace

void CopyClipCurveRange(AnimationClip& source, AnimationClip& destination, float start, float end, bool addLoopFrame)
{
    if (start > end)
        std::swap(start, end);
    // Copied keys are shifted by start, so this is already in the copy's own time: a range of 1 to
    // 3 at 30 samples per second gives 2 + 1/30, one frame after the last copied key.
    const float loopTime = (end - start) + 1.0f / source.GetSampleRate();
    CopyTransformCurves(source.GetRotationCurves(), destination.GetRotationCurves(), start, end, addLoopFrame,
                        loopTime);
    CopyTransformCurves(source.GetPositionCurves(), destination.GetPositionCurves(), start, end, addLoopFrame,
                        loopTime);
    CopyTransformCurves(source.GetScaleCurves(), destination.GetScaleCurves(), start, end, addLoopFrame, loopTime);
    for (const FloatCurve& from : source.GetFloatCurves())
    {
        FloatCurve copy;
        if (!CopyCurveRange(from.curve, copy.curve, start, end))
            continue;
        copy.path = from.path;
        copy.attribute = from.attribute;
        copy.classID = from.classID;
        copy.script = from.script;
        copy.hash = from.hash;
        ClampBothEnds(copy.curve);
        if (addLoopFrame)
            AddLoopFrame(copy.curve, loopTime);
        destination.GetFloatCurves().push_back(std::move(copy));
    }
}
