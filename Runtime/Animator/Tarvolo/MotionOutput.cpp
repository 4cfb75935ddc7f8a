/*
 * Resets, copies, blends and layers motion outputs. Select turns the root motion flag, the human
 * flag and the mask into four group switches, and ForSelected runs one lambda over the transforms
 * of the groups switched on. The gravity weight is no transform, so the kernels that select handle
 * it apart, under the delta switch. Copying and layering leave groups that are switched off as
 * they were, while resetting and blending start by overwriting the whole record.
 */
#include <cmath>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace
{
using namespace math;

// A null mask reads as no bits set, so the human groups stay off without one. Bits from 32 up come
// from word1: bit 34 is its bit 2.
bool MaskBit(const HumanPoseMask* mask, UInt32 bit)
{
    if (!mask)
        return false;
    return ((bit < 32 ? mask->word0 : mask->word1) >> (bit % 32)) & 1u;
}

// The sixteen leg muscles in left-right pairs (body muscles 18 + j and 26 + j, mask bits one above).
bool LegMusclesSet(const HumanPoseMask* mask)
{
    // One clear bit among 19 to 34 is enough to drop the whole previous group.
    for (UInt32 j = 0; j < 8; ++j)
        if (!MaskBit(mask, 19 + j) || !MaskBit(mask, 27 + j))
            return false;
    return true;
}

struct Selection
{
    // Select fills these by position, so their order must match its return statement.
    bool delta, motion, previous, target;
};

Selection Select(bool rootMotion, bool human, const HumanPoseMask* mask)
{
    const bool root = human && MaskBit(mask, 0);
    // Root motion with a null mask selects delta and motion only.
    return {rootMotion || root, rootMotion, human && LegMusclesSet(mask), root};
}

// The transforms of each group, as members.
xform MotionOutput::* const kDeltaFields[] = {&MotionOutput::m_DX};
xform MotionOutput::* const kMotionFields[] = {&MotionOutput::m_MotionX, &MotionOutput::m_MotionStartX,
                                               &MotionOutput::m_MotionStopX};
xform MotionOutput::* const kPreviousFields[] = {&MotionOutput::m_PrevRootX, &MotionOutput::m_PrevLeftFootX,
                                                 &MotionOutput::m_PrevRightFootX};
xform MotionOutput::* const kTargetFields[] = {&MotionOutput::m_TargetX};

// Calls f for every transform of every selected group.
template <class F>
void ForSelected(const Selection& selection, F f)
{
    if (selection.delta)
        for (auto field : kDeltaFields)
            f(field);
    if (selection.motion)
        for (auto field : kMotionFields)
            f(field);
    if (selection.previous)
        for (auto field : kPreviousFields)
            f(field);
    if (selection.target)
        for (auto field : kTargetFields)
            f(field);
}

// Callers pass absolute values, since powf of a negative base with a fractional exponent is not a
// number.
inline v4 Powf(v4 base, float exponent)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, base);
    for (float& lane : lanes)
        lane = powf(lane, exponent);
    return _mm_load_ps(lanes);
}

inline v4 Lerp(v4 a, v4 b, float w)
{
    return _mm_add_ps(a, _mm_mul_ps(Splat(w), _mm_sub_ps(b, a)));
}
} // namespace

void ResetMotionOutput(MotionOutput& out)
{
    const xform identity;
    for (xform* x : {&out.m_DX, &out.m_MotionX, &out.m_MotionStartX, &out.m_MotionStopX, &out.m_PrevRootX,
                     &out.m_PrevLeftFootX, &out.m_PrevRightFootX, &out.m_TargetX})
        *x = identity;
    out.m_GravityWeight = 0.0f;
}

void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool human,
                      const HumanPoseMask* mask)
{
    const Selection selection = Select(rootMotion, human, mask);
    ForSelected(selection, [&](xform MotionOutput::*field) { StoreX(destination.*field, LoadX(source.*field)); });
    if (selection.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void BlendMotionOutputs(MotionOutput& out, const MotionOutput* const* inputs, const float* weights, UInt32 count,
                        bool rootMotion, bool human, const HumanPoseMask* mask)
{
    // Rotations accumulate from a zero quaternion; the weight the inputs leave below 1 is filled
    // with the identity at the end.
    const X start{_mm_setzero_ps(), _mm_setzero_ps(), Splat(1.0f)};
    // All eight transforms are overwritten before any input is read, so out must not be one of the
    // inputs. Scale is not accumulated and stays 1.
    for (xform* x : {&out.m_DX, &out.m_MotionX, &out.m_MotionStartX, &out.m_MotionStopX, &out.m_PrevRootX,
                     &out.m_PrevLeftFootX, &out.m_PrevRightFootX, &out.m_TargetX})
        StoreX(*x, start);
    out.m_GravityWeight = 0.0f;

    const Selection selection = Select(rootMotion, human, mask);
    float sum = 0.0f;
    for (UInt32 i = 0; i < count; ++i)
    {
        const float w = weights[i];
        const MotionOutput& input = *inputs[i];
        sum += w;
        ForSelected(selection, [&](xform MotionOutput::*field) {
            xform& x = out.*field;
            const xform& in = input.*field;
            const v4 q = Load(x.q), qi = Load(in.q);
            // q and -q are the same rotation, so an input in the opposite hemisphere is subtracted
            // rather than left to cancel the sum. The first input meets a zero quaternion and
            // keeps its sign.
            const float aligned = GetX(Dot4(q, qi)) < 0.0f ? -w : w;
            Store(x.t, _mm_add_ps(Load(x.t), _mm_mul_ps(Splat(w), Load(in.t))));
            Store(x.q, _mm_add_ps(q, _mm_mul_ps(Splat(aligned), qi)));
        });
        if (selection.delta)
            out.m_GravityWeight += w * input.m_GravityWeight;
    }
    // Weights 0.25 and 0.25 leave 0.5 for the identity rotation; a sum above 1 pads nothing.
    float pad = 1.0f - sum;
    pad = pad < 0.0f ? 0.0f : (pad > 1.0f ? 1.0f : pad);
    ForSelected(selection, [&](xform MotionOutput::*field) {
        xform& x = out.*field;
        Store(x.q, Normalize4(_mm_add_ps(Load(x.q), Set(0.0f, 0.0f, 0.0f, pad))));
    });
    // Unlike the translations, the gravity weight is a true average: inputs 1 and 0 at 0.25 each
    // give 0.25 / 0.5 = 0.5. The test avoids a division by zero.
    if (selection.delta && sum > 0.0f)
        out.m_GravityWeight /= sum;
}

void OverrideMotionOutputLayer(MotionOutput& out, const MotionOutput& layer, float weight, bool rootMotion, bool human,
                               const HumanPoseMask* mask)
{
    if (weight >= 1.0f)
    {
        CopyMotionOutput(out, layer, rootMotion, human, mask);
        return;
    }
    const Selection selection = Select(rootMotion, human, mask);
    ForSelected(selection, [&](xform MotionOutput::*field) {
        xform& x = out.*field;
        const X a = LoadX(x), b = LoadX(layer.*field);
        // Turn the layer's rotation into the hemisphere of the one below (a negative zero counts).
        const v4 k = Sign(Dot4(a.q, b.q));
        const v4 q = Normalize4(Lerp(a.q, _mm_mul_ps(k, b.q), weight));
        // Scale blends geometrically: 4 below and 1 in the layer at weight 0.5 give 2 * 1 = 2. The
        // sign is put back from the side with more weight, the lower one at exactly 0.5.
        const v4 magnitude = _mm_mul_ps(Powf(Abs(a.s), 1.0f - weight), Powf(Abs(b.s), weight));
        const v4 s = CopySign(magnitude, weight > 0.5f ? b.s : a.s);
        StoreX(x, X{Lerp(a.t, b.t, weight), q, s});
    });
    if (selection.delta)
        out.m_GravityWeight += weight * (layer.m_GravityWeight - out.m_GravityWeight);
}

void AddMotionOutputLayer(MotionOutput& out, const MotionOutput& layer, float weight, bool rootMotion, bool human,
                          const HumanPoseMask* mask)
{
    const Selection selection = Select(rootMotion, human, mask);
    ForSelected(selection, [&](xform MotionOutput::*field) {
        xform& x = out.*field;
        const X l = LoadX(layer.*field);
        // The layer's transform scaled by the weight: the rotation's vector part only.
        const X weighted{_mm_mul_ps(Splat(weight), l.t), Normalize4(_mm_mul_ps(l.q, Set(weight, weight, weight, 1.0f))),
                         CopySign(Powf(Abs(l.s), weight), l.s)};
        // The weighted layer is the right operand, and the order matters for transforms. A layer
        // scale of 4 at weight 0.5 contributes a factor of 2, and at weight 0 a factor of 1.
        StoreX(x, Mul(LoadX(x), weighted));
    });
    // Nothing clamps this sum, so stacked layers can take it past 1.
    if (selection.delta)
        out.m_GravityWeight += weight * layer.m_GravityWeight;
}
} // namespace tarvolo
