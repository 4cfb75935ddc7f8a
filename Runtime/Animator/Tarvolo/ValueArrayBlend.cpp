// The value-array blends: weighted blends of a layer's motions, layers over the accumulated result,
// deltas from a reference and weighted differences. Positions and floats are linear, quaternions
// rotations, scales multiplicative (a weighted geometric mean that keeps a sign), ints discrete;
// bools are never written.
#include <cmath>
#include <cstring>

#include "Runtime/Animator/Tarvolo/Values.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
// |v|^w per lane with the standard single-precision power function.
inline v4 PowAbs(v4 v, float w)
{
    // The magnitude is taken first because pow gives NaN for a negative base with a fractional
    // exponent. A weight of 0 gives 1 in each lane, even where v is 0, so such a factor leaves a
    // product unchanged.
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, Abs(v));
    return Set(std::pow(lanes[0], w), std::pow(lanes[1], w), std::pow(lanes[2], w), std::pow(lanes[3], w));
}

// sgn(x) |acc| |x|^w: one factor of a signed geometric blend.
inline v4 ScaleFactor(v4 acc, v4 x, float w)
{
    // Only the magnitude of acc survives; the sign comes from x. From acc 1, x = -4 at weight 0.5
    // gives -2, and a following x = 9 at 0.5 gives 2 * 3 = +6. The last factor thus decides the
    // sign.
    return CopySign(_mm_mul_ps(Abs(acc), PowAbs(x, w)), x);
}

// normalize(w qx, w qy, w qz, qw): a rotation weighted toward the identity.
inline v4 WeightRotation(v4 q, float w)
{
    // Weight 1 gives q itself, normalised. Between 0 and 1 the angle is not linear in the weight:
    // 90 degrees about x, (0.707, 0, 0, 0.707), at 0.5 becomes (0.447, 0, 0, 0.894), about 53
    // degrees.
    return Normalize4(_mm_mul_ps(q, Set(w, w, w, 1.0f)));
}

} // namespace

// Weights are used as given, never rescaled: two inputs at weight 1 add their positions up. At
// least one input is required, since the int step reads inputs[0] even for a count of 0. The
// output must not be a later input or the defaults, because it is overwritten before those are
// read. Elements with a clear flag are left as they were.
void BlendValueArrays(const ValueArray* defaults, ValueArray* output, const ValueArray* const* inputs,
                      const float* weights, UInt32 count, const ValueArrayMask* mask)
{
    float sum = 0.0f;
    for (UInt32 k = 0; k < count; ++k)
        sum += weights[k];
    // The defaults take up the missing weight: 0.3 and 0.5 leave them 0.2. From a sum of 1 on they
    // are not read. Without defaults the missing share is simply absent, which shrinks positions
    // and floats toward zero.
    const bool fill = defaults != nullptr && sum < 1.0f;
    const float rest = 1.0f - sum;
    // The output accumulates input by input (the defaults last), each input's group resolved once:
    // the same sums in the same order as element by element.
    const UInt32 terms = count + (fill ? 1 : 0);
    // Index count, one past the inputs, stands for the defaults with the remaining weight, so the
    // loops below need no separate case for them.
    auto input = [&](UInt32 k) { return k < count ? inputs[k] : defaults; };
    auto weight = [&](UInt32 k) { return k < count ? weights[k] : rest; };

    const bool* flags = mask->m_PositionValues.Get();
    float4* out = output->m_PositionValues.Get();
    UInt32 n = output->m_PositionCount;
    for (UInt32 k = 0; k < terms; ++k)
    {
        const float4* in = input(k)->m_PositionValues.Get();
        const v4 w = Splat(weight(k));
        // The first term is stored rather than added, so whatever the output held before does not
        // leak into the sum.
        for (UInt32 i = 0; i < n; ++i)
            if (flags[i])
                Store(out[i], k == 0 ? _mm_mul_ps(w, Load(in[i])) : _mm_add_ps(Load(out[i]), _mm_mul_ps(w, Load(in[i]))));
    }

    // Each rotation flipped into the hemisphere of the running sum (the first input's), then the sum
    // normalised.
    flags = mask->m_QuaternionValues.Get();
    out = output->m_QuaternionValues.Get();
    n = output->m_QuaternionCount;
    for (UInt32 k = 0; k < terms; ++k)
    {
        const float4* in = input(k)->m_QuaternionValues.Get();
        const v4 w = Splat(weight(k));
        for (UInt32 i = 0; i < n; ++i)
            if (flags[i])
            {
                const v4 q = Load(in[i]);
                if (k == 0)
                    Store(out[i], _mm_mul_ps(w, q));
                else
                {
                    const v4 acc = Load(out[i]);
                    // The comparison gives an all-ones or all-zero mask, and the AND with -0.0
                    // keeps just its sign bit. XOR with that negates the weight when the dot
                    // product is negative. Since q and -q are the same rotation, adding them at
                    // 0.5 each without this would cancel to zero.
                    const v4 flip = _mm_and_ps(_mm_cmplt_ps(Dot4(acc, q), _mm_setzero_ps()), Splat(-0.0f));
                    Store(out[i], _mm_add_ps(acc, _mm_mul_ps(_mm_xor_ps(w, flip), q)));
                }
            }
    }
    // Normalising waits until all terms are in, so that the terms keep their relative weights. It
    // also removes the total: one input at 0.4 without defaults gives its full rotation, unlike a
    // position.
    for (UInt32 i = 0; i < n; ++i)
        if (flags[i])
            Store(out[i], Normalize4(Load(out[i])));

    // sgn(x) |acc| |x|^w per lane, from acc = 1.
    flags = mask->m_ScaleValues.Get();
    out = output->m_ScaleValues.Get();
    n = output->m_ScaleCount;
    // Scales 2 and 8 at 0.5 each give 1.414 * 2.828 = 4, where a linear blend would give 5. When
    // the defaults fill up the weight they come last, so the sign of the result is theirs however
    // small their share.
    for (UInt32 k = 0; k < terms; ++k)
    {
        const float4* in = input(k)->m_ScaleValues.Get();
        const float w = weight(k);
        for (UInt32 i = 0; i < n; ++i)
            if (flags[i])
                Store(out[i], ScaleFactor(k == 0 ? Splat(1.0f) : Load(out[i]), Load(in[i]), w));
    }

    flags = mask->m_FloatValues.Get();
    float* floats = output->m_FloatValues.Get();
    n = output->m_FloatCount;
    for (UInt32 k = 0; k < terms; ++k)
    {
        const float* in = input(k)->m_FloatValues.Get();
        const float w = weight(k);
        const v4 wv = Splat(w);
        UInt32 i = 0;
        // Four at a time where four flags in a row are set (the usual case), one by one elsewhere.
        for (; i + 4 <= n; i += 4)
        {
            // Reads four flags as one integer; memcpy avoids any alignment demand on flags + i.
            // The test relies on one-byte bools that store true as 1, and the pattern reads the
            // same in either byte order.
            UInt32 four;
            std::memcpy(&four, flags + i, 4);
            if (four == 0x01010101u)
            {
                // Unaligned loads and stores, since a float array need not start on a 16-byte
                // boundary.
                const v4 term = _mm_mul_ps(wv, _mm_loadu_ps(in + i));
                _mm_storeu_ps(floats + i, k == 0 ? term : _mm_add_ps(_mm_loadu_ps(floats + i), term));
                continue;
            }
            for (UInt32 j = i; j < i + 4; ++j)
                if (flags[j])
                    floats[j] = k == 0 ? w * in[j] : floats[j] + w * in[j];
        }
        // The last n % 4 floats: with n = 10 the blocks cover 0 to 7 and this loop takes 8 and 9.
        for (; i < n; ++i)
            if (flags[i])
                floats[i] = k == 0 ? w * in[i] : floats[i] + w * in[i];
    }

    // The strongest input's int; the earlier one on equal weights.
    UInt32 strongest = 0;
    // The defaults do not compete here, even if their share is the largest: with weights 0.2 and
    // 0.2 and a rest of 0.6, the ints still come from input 0.
    for (UInt32 k = 1; k < count; ++k)
        if (weights[k] > weights[strongest])
            strongest = k;
    flags = mask->m_IntValues.Get();
    SInt32* ints = output->m_IntValues.Get();
    const SInt32* chosen = inputs[strongest]->m_IntValues.Get();
    for (UInt32 i = 0; i < output->m_IntCount; ++i)
        if (flags[i])
            ints[i] = chosen[i];
}

// Lays one layer over the output. A set pending flag means that no layer has written the element
// yet, so its base is read from the defaults instead of the output; the flag is cleared once the
// element is written. Layers must therefore be applied in order with the same pending mask. Loops
// run over the layer's counts, which the other arrays and masks must cover.
void BlendValueArrayLayer(const ValueArray* defaults, const ValueArray* layer, const ValueArrayMask* layerMask,
                          float weight, UInt32 additive, ValueArray* output, ValueArrayMask* pending)
{
    // Exactly 1 selects the additive mode; any other value overrides.
    const bool add = additive == 1;
    // At full weight an override stores the layer's value directly, with no arithmetic on the
    // base. The additive mode does not look at this, so a weight of 2 adds the delta twice.
    const bool full = weight >= 1.0f;
    const v4 w = Splat(weight);

    const bool* flags = layerMask->m_PositionValues.Get();
    bool* waiting = pending->m_PositionValues.Get();
    float4* out = output->m_PositionValues.Get();
    for (UInt32 i = 0; i < layer->m_PositionCount; ++i)
    {
        if (!flags[i])
            continue;
        // With base 10, value 20 and weight 0.25 the override gives 12.5 and the additive mode 15.
        // Even at weight 0 a flagged element is written, which brings its default into the output
        // before the pending flag goes.
        const v4 base = Load(waiting[i] ? defaults->m_PositionValues.Get()[i] : out[i]);
        const v4 value = Load(layer->m_PositionValues.Get()[i]);
        if (add)
            Store(out[i], _mm_add_ps(base, _mm_mul_ps(w, value)));
        else
            Store(out[i], full ? value : _mm_add_ps(base, _mm_mul_ps(w, _mm_sub_ps(value, base))));
        waiting[i] = false;
    }

    flags = layerMask->m_QuaternionValues.Get();
    waiting = pending->m_QuaternionValues.Get();
    out = output->m_QuaternionValues.Get();
    for (UInt32 i = 0; i < layer->m_QuaternionCount; ++i)
    {
        if (!flags[i])
            continue;
        const v4 base = Load(waiting[i] ? defaults->m_QuaternionValues.Get()[i] : out[i]);
        const v4 value = Load(layer->m_QuaternionValues.Get()[i]);
        // The weighted delta is multiplied on the right of the base, matching
        // MakeValueArrayRelative, which forms its delta as conj(reference) times value. Swapping
        // the operands would apply the turn in the wrong frame.
        if (add)
            Store(out[i], QuatMul(base, WeightRotation(value, weight)));
        else if (full)
            Store(out[i], value);
        else
        {
            // Brings value into the hemisphere of base, so the interpolation takes the shorter way
            // round; the straight blend then needs normalising to be a rotation again.
            const v4 aligned = _mm_mul_ps(Sign(Dot4(base, value)), value);
            Store(out[i], Normalize4(_mm_add_ps(base, _mm_mul_ps(w, _mm_sub_ps(aligned, base)))));
        }
        waiting[i] = false;
    }

    flags = layerMask->m_ScaleValues.Get();
    waiting = pending->m_ScaleValues.Get();
    out = output->m_ScaleValues.Get();
    for (UInt32 i = 0; i < layer->m_ScaleCount; ++i)
    {
        if (!flags[i])
            continue;
        const v4 base = Load(waiting[i] ? defaults->m_ScaleValues.Get()[i] : out[i]);
        const v4 value = Load(layer->m_ScaleValues.Get()[i]);
        // An additive scale is a ratio with 1 as its neutral value: a delta of 4 at weight 0.5
        // multiplies the base by 2. A negative delta flips the sign at any weight.
        if (add)
            Store(out[i], _mm_mul_ps(base, CopySign(PowAbs(value, weight), value)));
        else if (full)
            Store(out[i], value);
        else
        {
            // Base 1 and value 4 at weight 0.5 give 1 * 2 = 2. A sign cannot be blended, so it
            // switches over once the weight passes 0.5; at exactly 0.5 the base's sign stays.
            const v4 magnitude = _mm_mul_ps(PowAbs(base, 1.0f - weight), PowAbs(value, weight));
            Store(out[i], CopySign(magnitude, weight > 0.5f ? value : base));
        }
        waiting[i] = false;
    }

    flags = layerMask->m_FloatValues.Get();
    waiting = pending->m_FloatValues.Get();
    float* floats = output->m_FloatValues.Get();
    for (UInt32 i = 0; i < layer->m_FloatCount; ++i)
    {
        if (!flags[i])
            continue;
        const float base = waiting[i] ? defaults->m_FloatValues.Get()[i] : floats[i];
        const float value = layer->m_FloatValues.Get()[i];
        if (add)
            floats[i] = base + weight * value;
        else
            floats[i] = full ? value : base + weight * (value - base);
        waiting[i] = false;
    }

    flags = layerMask->m_IntValues.Get();
    waiting = pending->m_IntValues.Get();
    SInt32* ints = output->m_IntValues.Get();
    for (UInt32 i = 0; i < layer->m_IntCount; ++i)
    {
        if (!flags[i])
            continue;
        const SInt32 base = waiting[i] ? defaults->m_IntValues.Get()[i] : ints[i];
        // Ints ignore the additive mode and switch as a whole above 0.5. Otherwise the base is
        // still written, so a pending element receives its default.
        ints[i] = weight > 0.5f ? layer->m_IntValues.Get()[i] : base;
        waiting[i] = false;
    }
}

// Turns values in place into deltas that the additive mode of BlendValueArrayLayer can apply:
// adding one at weight 1 to the reference gives the original value back. Ints and bools stay
// absolute. The reference must cover the counts of values.
void MakeValueArrayRelative(const ValueArray* reference, ValueArray* values, const ValueArrayMask* mask)
{
    const bool* flags = mask->m_PositionValues.Get();
    float4* v = values->m_PositionValues.Get();
    for (UInt32 i = 0; i < values->m_PositionCount; ++i)
        if (flags[i])
            Store(v[i], _mm_sub_ps(Load(v[i]), Load(reference->m_PositionValues.Get()[i])));

    flags = mask->m_QuaternionValues.Get();
    v = values->m_QuaternionValues.Get();
    // Conjugating the reference on the left leaves the turn that, multiplied on the right of the
    // reference, leads to the value.
    for (UInt32 i = 0; i < values->m_QuaternionCount; ++i)
        if (flags[i])
            Store(v[i], Normalize4(QuatMul(Conjugate(Load(reference->m_QuaternionValues.Get()[i])), Load(v[i]))));

    flags = mask->m_ScaleValues.Get();
    v = values->m_ScaleValues.Get();
    // The scale delta is a quotient, not a difference: 6 against a reference of 2 becomes 3.
    for (UInt32 i = 0; i < values->m_ScaleCount; ++i)
        if (flags[i])
            Store(v[i], _mm_mul_ps(Load(v[i]), Rcp(Load(reference->m_ScaleValues.Get()[i]))));

    flags = mask->m_FloatValues.Get();
    float* floats = values->m_FloatValues.Get();
    for (UInt32 i = 0; i < values->m_FloatCount; ++i)
        if (flags[i])
            floats[i] -= reference->m_FloatValues.Get()[i];
}

// Moves the output by a weighted step from b to a, so a float of 10 with a = 5, b = 3 and weight
// 0.5 becomes 11. The output accumulates and must hold valid values beforehand. Negating the
// weight reverses the step: for unit rotations and non-zero scales it undoes an equal positive
// call, up to rounding. Ints and bools are not touched.
void AddValueArrayDelta(const ValueArray* a, const ValueArray* b, ValueArray* output, float weight,
                        const ValueArrayMask* mask)
{
    const v4 w = Splat(weight);
    const bool* flags = mask->m_PositionValues.Get();
    float4* out = output->m_PositionValues.Get();
    for (UInt32 i = 0; i < output->m_PositionCount; ++i)
        if (flags[i])
        {
            const v4 difference = _mm_sub_ps(Load(a->m_PositionValues.Get()[i]), Load(b->m_PositionValues.Get()[i]));
            Store(out[i], _mm_add_ps(Load(out[i]), _mm_mul_ps(w, difference)));
        }

    flags = mask->m_QuaternionValues.Get();
    out = output->m_QuaternionValues.Get();
    for (UInt32 i = 0; i < output->m_QuaternionCount; ++i)
        if (flags[i])
        {
            // The turn from b to a, in the same right-hand convention as the additive layers. The
            // product is normalised so that rounding does not build up in the length over repeated
            // calls.
            const v4 d = QuatMul(Conjugate(Load(b->m_QuaternionValues.Get()[i])), Load(a->m_QuaternionValues.Get()[i]));
            Store(out[i], Normalize4(QuatMul(Load(out[i]), WeightRotation(d, weight))));
        }

    flags = mask->m_ScaleValues.Get();
    out = output->m_ScaleValues.Get();
    for (UInt32 i = 0; i < output->m_ScaleCount; ++i)
        if (flags[i])
        {
            // With a = 8 and b = 2 the ratio is 4, and weight 0.5 doubles the output. If a and b
            // differ in sign the ratio is negative, and the output's sign flips at any weight.
            const v4 r = _mm_mul_ps(Load(a->m_ScaleValues.Get()[i]), Rcp(Load(b->m_ScaleValues.Get()[i])));
            Store(out[i], _mm_mul_ps(Load(out[i]), CopySign(PowAbs(r, weight), r)));
        }

    flags = mask->m_FloatValues.Get();
    float* floats = output->m_FloatValues.Get();
    for (UInt32 i = 0; i < output->m_FloatCount; ++i)
        if (flags[i])
            floats[i] += weight * (a->m_FloatValues.Get()[i] - b->m_FloatValues.Get()[i]);
}
} // namespace tarvolo
