// The built-in value names and the four value-array blends, against the tests' own double-precision
// reference of the blending formulas, over seeded tables and the edge cases that matter.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"
#include "Runtime/Animator/Tarvolo/Values.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using tarvolo::testdata::CountingAllocator;

// Compares the value-name table with CRCs computed by zlib, then runs each array blend on seeded
// data and checks every element against the same formula worked out in doubles. The blend tests
// draw their tables from one helper that owns everything it hands out and frees it when the test's
// scope ends. Because the blends write in place, a test snapshots the output before the call; the
// snapshot feeds the reference where the old output is an operand, and proves that unflagged
// elements kept their value. Seeded loops cover the general formulas, while the edge-case tests
// use hand-picked numbers for ties, thresholds, signs and null defaults.
TEST(TarvoloValueNames, EveryIdIsTheCrcOfItsNameAndDistinct)
{
    const ValueName* names = GetBuiltinValueNames();
    ASSERT_NE(names, nullptr);
    std::set<UInt32> ids;
    for (int i = 0; i < kBuiltinValueNameCount; ++i)
    {
        // This must abort rather than merely record a failure, because strlen on a null name in
        // the next statement would be undefined.
        ASSERT_NE(names[i].name, nullptr) << i;
        // The length from strlen leaves out the terminating zero, so an id covers the characters
        // of the name alone.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(names[i].name), (uInt)std::strlen(names[i].name));
        EXPECT_EQ(names[i].id, (UInt32)crc) << names[i].name;
        EXPECT_EQ(GetBuiltinValueID(i), names[i].id);
        ids.insert(names[i].id);
    }
    // The set drops repeated ids, so its size reaches the table count only when no two names share
    // one.
    EXPECT_EQ(ids.size(), (size_t)kBuiltinValueNameCount);
    // A literal id catches what the loop above cannot: an entry whose name and id were changed
    // together still satisfies the CRC check.
    EXPECT_EQ(GetBuiltinValueID(43), 0x7D7FBE84u);
    EXPECT_EQ(GetBuiltinValueID(0), 0xBE047A60u);
    struct Entry
    {
        int index;
        const char* name;
    };
    // Callers address names by index, and two entries that swapped places would still pass the CRC
    // loop, so a sample of positions is pinned to its names.
    const Entry listed[] = {{0, "T"},          {12, "Result"},        {43, "GravityWeight"}, {67, "LeftFoot.WeightT"},
                            {70, "RightFoot.WeightR"}, {92, "PositionX"}, {98, "QuaternionW"}, {102, "DynamicCurve"}};
    for (const Entry& e : listed)
    {
        EXPECT_STREQ(names[e.index].name, e.name);
    }
    EXPECT_EQ(GetBuiltinValueNames(), names) << "one table";
}

// What the binding builder does with the gravity-weight name: the float slot that carries it, or -1.
TEST(TarvoloValueNames, GravityWeightSlotIsFoundByItsId)
{
    CountingAllocator allocator;
    const UInt32 types[] = {1, 1, 3};
    ValueArrayConstant* c = CreateValueArrayConstantFromTypes(types, 3, allocator);
    // Slots 0 and 2 get unrelated ids and slot 1 keeps the one it was created with, so the first
    // lookup has to miss.
    c->m_ValueArray[0].m_ID = GetBuiltinValueID(0);
    c->m_ValueArray[2].m_ID = 99;
    EXPECT_EQ(FindValueIndex(c, GetBuiltinValueID(kGravityWeightValueName)), -1);
    // 13 is the length of the literal without its terminator. Hashing the text here, not calling
    // GetBuiltinValueID, makes the lookup depend on the id really being the CRC of the name.
    c->m_ValueArray[1].m_ID = (UInt32)crc32(0L, reinterpret_cast<const Bytef*>("GravityWeight"), 13);
    EXPECT_EQ(FindValueIndex(c, GetBuiltinValueID(kGravityWeightValueName)), 1);
    DestroyValueArrayConstant(c, allocator);
}

namespace
{
// The loops below use this one bound for every group, so the type list built in the constructor
// must give each group exactly this many values.
constexpr UInt32 kPerGroup = 8;

// Arrays of one constant with kPerGroup values in each of the six groups.
struct Arrays
{
    CountingAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    // These lists own what Array, Copy, Mask and FullMask return, so tests must not free those
    // pointers. Growth of a vector moves only the pointers, so ones handed out earlier stay valid.
    std::vector<ValueArray*> arrays;
    std::vector<ValueArrayMask*> masks;

    Arrays()
    {
        std::vector<UInt32> types;
        // Six codes times kPerGroup gives 48 entries, with values of one type next to each other.
        for (UInt32 code : {6u, 7u, 8u, 1u, 3u, 4u})
            for (UInt32 i = 0; i < kPerGroup; ++i)
                types.push_back(code);
        constant = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), allocator);
    }
    ~Arrays()
    {
        // Arrays and masks go before the constant they were created from, and everything returns
        // to the allocator that supplied it.
        for (ValueArray* a : arrays)
            DestroyValueArray(a, allocator);
        for (ValueArrayMask* m : masks)
            DestroyValueArrayMask(m, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
    // Fills every element of all six groups. The draws share one generator, so adding, removing or
    // reordering one changes all later values of that seed.
    ValueArray* Array(Random& random)
    {
        ValueArray* a = CreateValueArray(constant, allocator);
        for (UInt32 i = 0; i < kPerGroup; ++i)
        {
            a->m_PositionValues[i] = random.Vector(-2.0f, 2.0f);
            a->m_QuaternionValues[i] = random.UnitQuaternion();
            a->m_ScaleValues[i] = random.Scale();
            a->m_FloatValues[i] = random.Uniform(-2.0f, 2.0f);
            a->m_IntValues[i] = random.Int(-100, 100);
            a->m_BoolValues[i] = random.Int(0, 1) == 1;
        }
        arrays.push_back(a);
        return a;
    }
    // A draw of 0 out of 0 to 3 clears a flag, so a mask normally mixes flagged and unflagged
    // elements. Bool flags are not set here, and ExpectUntouched compares bools without consulting
    // the mask.
    ValueArrayMask* Mask(Random& random)
    {
        ValueArrayMask* m = CreateValueArrayMask(constant, allocator);
        for (UInt32 i = 0; i < kPerGroup; ++i)
        {
            m->m_PositionValues[i] = random.Int(0, 3) != 0;
            m->m_QuaternionValues[i] = random.Int(0, 3) != 0;
            m->m_ScaleValues[i] = random.Int(0, 3) != 0;
            m->m_FloatValues[i] = random.Int(0, 3) != 0;
            m->m_IntValues[i] = random.Int(0, 3) != 0;
        }
        masks.push_back(m);
        return m;
    }
    ValueArrayMask* FullMask()
    {
        ValueArrayMask* m = CreateValueArrayMask(constant, allocator);
        SetValueArrayMask(m, true);
        masks.push_back(m);
        return m;
    }
    // Gives an independent array with equal contents, used both as a snapshot before an in-place
    // call and as a starting value for one.
    ValueArray* Copy(const ValueArray* source)
    {
        ValueArray* a = CreateValueArray(constant, allocator);
        CopyValueArray(source, a);
        arrays.push_back(a);
        return a;
    }
};

// Works on the sign bit, so the result is never 0: +0.0 gives 1 and -0.0 gives -1. A product with
// it therefore keeps its magnitude.
double Sgn(double v)
{
    return std::signbit(v) ? -1.0 : 1.0;
}

D4 Sgn4(D4 v)
{
    return {Sgn(v.x), Sgn(v.y), Sgn(v.z), Sgn(v.w)};
}

// Scales are split into magnitude and sign because pow of a negative base with a fractional
// exponent is NaN.
D4 Abs4(D4 v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z), std::fabs(v.w)};
}

// Expects magnitudes, not signed values. Weight 0 turns each component into 1, the neutral factor
// of a product.
D4 Pow4(D4 v, double w)
{
    return {std::pow(v.x, w), std::pow(v.y, w), std::pow(v.z, w), std::pow(v.w, w)};
}

// Scales a rotation by shrinking or growing the vector part and normalising again, which
// multiplies the tangent of the half angle by w. For example (0.6, 0, 0, 0.8) at 0.5 becomes (0.3,
// 0, 0, 0.8), then about (0.351, 0, 0, 0.936). Weight 1 returns a unit q unchanged; weight 0 with
// q.w equal to 0 would leave nothing to normalise.
D4 WeightQ(D4 q, double w)
{
    return Normalize(D4{w * q.x, w * q.y, w * q.z, q.w});
}

// About 17 times the float epsilon, which leaves room for the rounding of several single-precision
// steps near 1.
constexpr double kTolerance = 2e-6;

// Every element of the bools equal, and every unflagged element of the other groups unchanged.
void ExpectUntouched(const ValueArray& before, const ValueArray& after, const ValueArrayMask& mask, const char* what)
{
    for (UInt32 i = 0; i < kPerGroup; ++i)
    {
        EXPECT_EQ(after.m_BoolValues[i], before.m_BoolValues[i]) << what << " bool " << i;
        if (!mask.m_PositionValues[i])
        {
            // The comparison is exact on purpose: a blend that rewrote an unflagged element with a
            // nearly equal result, say by normalising it again, must fail.
            EXPECT_EQ(after.m_PositionValues[i], before.m_PositionValues[i]) << what << " position " << i;
        }
        if (!mask.m_QuaternionValues[i])
        {
            EXPECT_EQ(after.m_QuaternionValues[i], before.m_QuaternionValues[i]) << what;
        }
        if (!mask.m_ScaleValues[i])
        {
            EXPECT_EQ(after.m_ScaleValues[i], before.m_ScaleValues[i]) << what;
        }
        if (!mask.m_FloatValues[i])
        {
            EXPECT_EQ(after.m_FloatValues[i], before.m_FloatValues[i]) << what;
        }
        if (!mask.m_IntValues[i])
        {
            EXPECT_EQ(after.m_IntValues[i], before.m_IntValues[i]) << what;
        }
    }
}
} // namespace

TEST(TarvoloValueBlend, WeightedBlendMatchesTheReference)
{
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        Random random(seed);
        Arrays set;
        const UInt32 count = (UInt32)random.Int(2, 4);
        std::vector<const ValueArray*> inputs;
        std::vector<float> weights;
        for (UInt32 k = 0; k < count; ++k)
        {
            inputs.push_back(set.Array(random));
            // Sums below and above 1, equal weights now and then.
            weights.push_back(random.Int(0, 5) == 0 ? 0.25f : random.Uniform(0.0f, 0.6f));
        }
        // Seeds divisible by 3 pass null defaults, so both forms of the call are covered.
        const bool withDefaults = seed % 3 != 0;
        const ValueArray* defaults = withDefaults ? set.Array(random) : nullptr;
        ValueArray* output = set.Array(random);
        // Has to be taken before the blend overwrites output.
        const ValueArray* before = set.Copy(output);
        const ValueArrayMask* mask = set.Mask(random);
        BlendValueArrays(defaults, output, inputs.data(), weights.data(), count, mask);

        // Added up in float, so a total that rounds to 1.0f counts as full and leaves no share for
        // the defaults.
        float sumF = 0.0f;
        for (float w : weights)
            sumF += w;
        const bool fill = withDefaults && sumF < 1.0f;
        const double rest = 1.0 - (double)sumF;
        // The strict comparison keeps the first of equal weights: 0.25, 0.5, 0.5 gives index 1.
        UInt32 strongest = 0;
        for (UInt32 k = 1; k < count; ++k)
            if (weights[k] > weights[strongest])
                strongest = k;
        for (UInt32 i = 0; i < kPerGroup; ++i)
        {
            // Position, rotation and value are sums, but scale is a product and must start at 1.
            D4 position, rotation, scale{1, 1, 1, 1};
            double value = 0;
            for (UInt32 k = 0; k < count; ++k)
            {
                position = position + (double)weights[k] * FromF(inputs[k]->m_PositionValues[i]);
                const D4 q = FromF(inputs[k]->m_QuaternionValues[i]);
                // q and -q are the same rotation, so each input is flipped to agree with the sum
                // so far, not with the first input. For the first input the dot product is 0 and
                // the sign stays +1.
                rotation = rotation + (Dot(rotation, q) < 0 ? -1.0 : 1.0) * (double)weights[k] * q;
                const D4 x = FromF(inputs[k]->m_ScaleValues[i]);
                // Magnitudes multiply up while the sign is replaced by that of the current input.
                // With weights of 0.5, scales 4 and -9 go from 1 to 2 and then to -6. An input of
                // weight 0 leaves the magnitude alone but still sets the sign.
                scale = Mul(Sgn4(x), Mul(Abs4(scale), Pow4(Abs4(x), weights[k])));
                value += weights[k] * (double)inputs[k]->m_FloatValues[i];
            }
            if (fill)
            {
                position = position + rest * FromF(defaults->m_PositionValues[i]);
                const D4 q = FromF(defaults->m_QuaternionValues[i]);
                rotation = rotation + (Dot(rotation, q) < 0 ? -1.0 : 1.0) * rest * q;
                const D4 x = FromF(defaults->m_ScaleValues[i]);
                // The defaults are folded in last, so when they fill the rest the result carries
                // their signs.
                scale = Mul(Sgn4(x), Mul(Abs4(scale), Pow4(Abs4(x), rest)));
                value += rest * defaults->m_FloatValues[i];
            }
            if (mask->m_PositionValues[i])
            {
                EXPECT_TRUE(Near4(output->m_PositionValues[i], position, kTolerance)) << "seed " << seed;
            }
            if (mask->m_QuaternionValues[i])
            {
                // Normalising waits until all inputs and the defaults are in; doing it per step
                // would change their relative weights.
                EXPECT_TRUE(NearRotation(output->m_QuaternionValues[i], Normalize(rotation), kTolerance)) << seed;
            }
            if (mask->m_ScaleValues[i])
            {
                EXPECT_TRUE(Near4(output->m_ScaleValues[i], scale, kTolerance)) << "seed " << seed;
            }
            if (mask->m_FloatValues[i])
            {
                // The bound is absolute for values up to 1 in magnitude and relative beyond that.
                EXPECT_NEAR(output->m_FloatValues[i], value, kTolerance * std::max(1.0, std::fabs(value)));
            }
            if (mask->m_IntValues[i])
            {
                // Defaults never supply an int, even when their share is the largest: weights 0.2
                // and 0.1 leave 0.7 for them, yet the int comes from input 0.
                EXPECT_EQ(output->m_IntValues[i], inputs[strongest]->m_IntValues[i]) << "seed " << seed;
            }
        }
        ExpectUntouched(*before, *output, *mask, "blend");
    }
}

TEST(TarvoloValueBlend, WeightedBlendEdgeCases)
{
    Random random(99);
    Arrays set;
    const ValueArrayMask* mask = set.FullMask();
    ValueArray* a = set.Array(random);
    ValueArray* b = set.Array(random);
    ValueArray* defaults = set.Array(random);
    ValueArray* out = set.Array(random);
    // Using 1, 10 and 100 shows each contribution in the result: 0.3 * 1 + 0.5 * 10 + 0.2 * 100 =
    // 25.3. Each case in this test has its own element index, so the cases don't disturb one
    // another.
    a->m_PositionValues[0] = float4(1, 2, 3, 4);
    b->m_PositionValues[0] = float4(10, 20, 30, 40);
    defaults->m_PositionValues[0] = float4(100, 200, 300, 400);
    a->m_FloatValues[0] = 1.0f;
    b->m_FloatValues[0] = 10.0f;
    defaults->m_FloatValues[0] = 100.0f;
    const ValueArray* inputs[2] = {a, b};

    // 0.3 and 0.5 with defaults: 0.2 of the default is added; without, no renormalisation.
    const float partial[2] = {0.3f, 0.5f};
    BlendValueArrays(defaults, out, inputs, partial, 2, mask);
    EXPECT_TRUE(Near4(out->m_PositionValues[0], {0.3 + 5 + 20, 0.6 + 10 + 40, 0.9 + 15 + 60, 1.2 + 20 + 80}, 1e-6));
    EXPECT_NEAR(out->m_FloatValues[0], 0.3 + 5 + 20, 1e-5);
    // The weights sum to 0.8 and the expected x is 5.3; dividing by the sum would have given
    // 6.625.
    BlendValueArrays(nullptr, out, inputs, partial, 2, mask);
    EXPECT_TRUE(Near4(out->m_PositionValues[0], {0.3 + 5, 0.6 + 10, 0.9 + 15, 1.2 + 20}, 1e-6));
    // Weights summing to 1 or more leave the defaults out.
    const float over[2] = {0.5f, 0.75f};
    // The sum of 1.25 is not scaled back either: 0.5 * 1 + 0.75 * 10 = 8, where normalised weights
    // would give 6.4.
    BlendValueArrays(defaults, out, inputs, over, 2, mask);
    EXPECT_NEAR(out->m_FloatValues[0], 0.5 + 7.5, 1e-5);

    // q and -q blend to q, never to a zero quaternion.
    const float4 q = random.UnitQuaternion();
    a->m_QuaternionValues[1] = q;
    // A plain average would be 0.5q - 0.5q = 0, which has no direction to normalise. Flipping the
    // second input gives 0.5q + 0.5q = q.
    b->m_QuaternionValues[1] = float4(-q.x, -q.y, -q.z, -q.w);
    const float halves[2] = {0.5f, 0.5f};
    BlendValueArrays(nullptr, out, inputs, halves, 2, mask);
    EXPECT_TRUE(Near4(out->m_QuaternionValues[1], FromF(q), 1e-6));

    // Scales: a geometric mean of the magnitudes with the later input's signs.
    a->m_ScaleValues[2] = float4(2, -3, 4, 1);
    b->m_ScaleValues[2] = float4(-5, 6, 7, 1);
    const float tilted[2] = {0.3f, 0.7f};
    BlendValueArrays(nullptr, out, inputs, tilted, 2, mask);
    // In x the magnitudes 2 and 5 give about 3.80, negative because the second input is -5; in y
    // the second input's 6 turns the result positive.
    EXPECT_TRUE(Near4(out->m_ScaleValues[2],
                      {-std::pow(2.0, 0.3) * std::pow(5.0, 0.7), std::pow(3.0, 0.3) * std::pow(6.0, 0.7),
                       std::pow(4.0, 0.3) * std::pow(7.0, 0.7), 1.0},
                      2e-6));
    // Ints: the strongest input, the earlier one on a tie.
    a->m_IntValues[3] = 11;
    b->m_IntValues[3] = 22;
    BlendValueArrays(nullptr, out, inputs, halves, 2, mask);
    EXPECT_EQ(out->m_IntValues[3], 11);
    BlendValueArrays(nullptr, out, inputs, tilted, 2, mask);
    EXPECT_EQ(out->m_IntValues[3], 22);
}

namespace
{
// Expected result for one index across the five groups that a layer can change.
struct LayerReference
{
    D4 position, rotation, scale;
    double value;
    SInt32 integer;
};

// Computes one element of a layer blend. The output and pending arguments must be the states from
// before the call, since the blend modifies both.
LayerReference LayerElement(const ValueArray& defaults, const ValueArray& layer, const ValueArray& output,
                            const ValueArrayMask& pending, UInt32 i, double w, bool additive)
{
    LayerReference r;
    // A pending element has not been written by any layer yet, so its base is the default value;
    // otherwise it is what the earlier layers left in output.
    const D4 bp = FromF(pending.m_PositionValues[i] ? defaults.m_PositionValues[i] : output.m_PositionValues[i]);
    const D4 bq = FromF(pending.m_QuaternionValues[i] ? defaults.m_QuaternionValues[i] : output.m_QuaternionValues[i]);
    const D4 bs = FromF(pending.m_ScaleValues[i] ? defaults.m_ScaleValues[i] : output.m_ScaleValues[i]);
    const double bf = pending.m_FloatValues[i] ? defaults.m_FloatValues[i] : output.m_FloatValues[i];
    const SInt32 bi = pending.m_IntValues[i] ? defaults.m_IntValues[i] : output.m_IntValues[i];
    const D4 lp = FromF(layer.m_PositionValues[i]), lq = FromF(layer.m_QuaternionValues[i]),
             ls = FromF(layer.m_ScaleValues[i]);
    const double lf = layer.m_FloatValues[i];
    // Tested before the weight, so an additive layer has no special case at 1 and keeps growing
    // past it.
    if (additive)
    {
        r.position = bp + w * lp;
        r.value = bf + w * lf;
        // The order matters because quaternion products don't commute: the weighted layer rotation
        // goes on the right of the base.
        r.rotation = QMul(bq, WeightQ(lq, w));
        // Only the magnitude is weighted; the layer's sign applies in full at any weight. Base 3
        // with layer -4 at 0.5 gives 3 * -2 = -6.
        r.scale = Mul(bs, Mul(Sgn4(ls), Pow4(Abs4(ls), w)));
    }
    else if (w >= 1)
    {
        // From weight 1 upwards the layer replaces the base outright, so a weight of 1.2 does not
        // extrapolate beyond it.
        r.position = lp;
        r.value = lf;
        r.rotation = lq;
        r.scale = ls;
    }
    else
    {
        r.position = bp + w * (lp - bp);
        r.value = bf + w * (lf - bf);
        // Flips the layer quaternion onto the base's side, so that the interpolation below takes
        // the shorter way round.
        const double s = Sgn(Dot(bq, lq));
        r.rotation = Normalize(bq + w * (s * lq - bq));
        // The magnitude moves smoothly but the sign switches once the weight exceeds 0.5. Base -2
        // and layer 6 give about -3.46 at 0.5 and +3.87 at 0.6.
        r.scale = Mul(w > 0.5 ? Sgn4(ls) : Sgn4(bs), Mul(Pow4(Abs4(bs), 1 - w), Pow4(Abs4(ls), w)));
    }
    // Ints are picked, not mixed, and this holds for additive layers too; at exactly 0.5 the base
    // stays.
    r.integer = w > 0.5 ? layer.m_IntValues[i] : bi;
    return r;
}
} // namespace

TEST(TarvoloValueBlend, LayerBlendMatchesTheReference)
{
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        // The offset keeps these tables apart from those of the weighted test, which uses seeds 1
        // to 60.
        Random random(1000 + seed);
        Arrays set;
        const ValueArray* defaults = set.Array(random);
        const ValueArray* layer = set.Array(random);
        ValueArray* output = set.Array(random);
        const ValueArray* before = set.Copy(output);
        const ValueArrayMask* layerMask = set.Mask(random);
        ValueArrayMask* pending = set.Mask(random);
        // FullMask serves only to allocate a mask here; its flags are overwritten at once.
        ValueArrayMask* pendingBefore = set.FullMask();
        // The destination comes first, the reverse of CopyValueArray, where the source does.
        CopyValueArrayMask(pendingBefore, pending);
        // Every fifth seed hits the weight of exactly 1, and the range up to 1.2 also reaches
        // weights above it.
        const float weight = seed % 5 == 0 ? 1.0f : random.Uniform(0.0f, 1.2f);
        // 2 is not additive: only 1 selects it.
        const UInt32 additive = seed % 4 == 0 ? 2u : (UInt32)(seed % 2);
        BlendValueArrayLayer(defaults, layer, layerMask, weight, additive, output, pending);
        for (UInt32 i = 0; i < kPerGroup; ++i)
        {
            // Reads the snapshots, because output and pending already hold the results of the
            // call.
            const LayerReference r =
                LayerElement(*defaults, *layer, *before, *pendingBefore, i, weight, additive == 1);
            if (layerMask->m_PositionValues[i])
            {
                EXPECT_TRUE(Near4(output->m_PositionValues[i], r.position, kTolerance)) << seed;
            }
            if (layerMask->m_QuaternionValues[i])
            {
                EXPECT_TRUE(NearRotation(output->m_QuaternionValues[i], r.rotation, kTolerance)) << seed;
            }
            if (layerMask->m_ScaleValues[i])
            {
                EXPECT_TRUE(Near4(output->m_ScaleValues[i], r.scale, kTolerance)) << seed;
            }
            if (layerMask->m_FloatValues[i])
            {
                EXPECT_NEAR(output->m_FloatValues[i], r.value, kTolerance * std::max(1.0, std::fabs(r.value)));
            }
            if (layerMask->m_IntValues[i])
            {
                EXPECT_EQ(output->m_IntValues[i], r.integer);
            }
            // Written elements are no longer pending; the others keep their flag.
            EXPECT_EQ(pending->m_PositionValues[i], pendingBefore->m_PositionValues[i] && !layerMask->m_PositionValues[i]);
            EXPECT_EQ(pending->m_ScaleValues[i], pendingBefore->m_ScaleValues[i] && !layerMask->m_ScaleValues[i]);
            EXPECT_EQ(pending->m_IntValues[i], pendingBefore->m_IntValues[i] && !layerMask->m_IntValues[i]);
        }
        ExpectUntouched(*before, *output, *layerMask, "layer");
    }
}

TEST(TarvoloValueBlend, LayerBlendEdgeCases)
{
    Random random(5);
    Arrays set;
    ValueArray* defaults = set.Array(random);
    ValueArray* layer = set.Array(random);
    ValueArray* output = set.Array(random);
    ValueArrayMask* all = set.FullMask();
    ValueArrayMask* pending = set.FullMask();
    for (UInt32 i = 0; i < kPerGroup; ++i)
    {
        // Signs are opposite in every component, so the sign of a result tells which side supplied
        // it.
        output->m_ScaleValues[i] = float4(-2, 3, -4, 5);
        layer->m_ScaleValues[i] = float4(6, -7, 8, -9);
        output->m_IntValues[i] = 1;
        layer->m_IntValues[i] = 2;
    }
    // Override at weight 1: exactly the layer, pending or not.
    pending->m_PositionValues[0] = false;
    BlendValueArrayLayer(defaults, layer, all, 1.0f, 0, output, pending);
    for (UInt32 i = 0; i < kPerGroup; ++i)
    {
        // Exact equality demands a plain copy; going through pow or a normalisation could change
        // the last bits.
        EXPECT_EQ(output->m_PositionValues[i], layer->m_PositionValues[i]);
        EXPECT_EQ(output->m_QuaternionValues[i], layer->m_QuaternionValues[i]);
        EXPECT_EQ(output->m_ScaleValues[i], layer->m_ScaleValues[i]);
        EXPECT_EQ(output->m_FloatValues[i], layer->m_FloatValues[i]);
        EXPECT_EQ(output->m_IntValues[i], layer->m_IntValues[i]);
    }
    // Override at 0.5 keeps base's ints and signs; at 0.6 the layer's.
    SetValueArrayMask(pending, false);
    for (UInt32 i = 0; i < kPerGroup; ++i)
    {
        // The call above replaced these with the layer's values. With pending cleared they are the
        // base of the next call, so they must be put back.
        output->m_ScaleValues[i] = float4(-2, 3, -4, 5);
        output->m_IntValues[i] = 1;
    }
    BlendValueArrayLayer(defaults, layer, all, 0.5f, 0, output, pending);
    EXPECT_EQ(output->m_IntValues[0], 1);
    EXPECT_LT(output->m_ScaleValues[0].x, 0.0f);
    EXPECT_GT(output->m_ScaleValues[0].y, 0.0f);
    // At 0.5 each magnitude is the square root of the product: 2 * 6 = 12, 3 * 7 = 21, 4 * 8 = 32
    // and 5 * 9 = 45.
    EXPECT_TRUE(Near4(output->m_ScaleValues[0],
                      {-std::sqrt(12.0), std::sqrt(21.0), -std::sqrt(32.0), std::sqrt(45.0)}, 2e-6));
    // Only element 0 is restored, as it alone is checked after the next call. Its int is still 1
    // from the check above.
    output->m_ScaleValues[0] = float4(-2, 3, -4, 5);
    BlendValueArrayLayer(defaults, layer, all, 0.6f, 0, output, pending);
    EXPECT_EQ(output->m_IntValues[0], 2);
    EXPECT_GT(output->m_ScaleValues[0].x, 0.0f);
    EXPECT_LT(output->m_ScaleValues[0].y, 0.0f);

    // Additive at 1 on pending elements: default + layer, default (x) layer, default x layer.
    SetValueArrayMask(pending, true);
    // With every element pending the base is the default, so what the previous calls left in
    // output has no influence.
    BlendValueArrayLayer(defaults, layer, all, 1.0f, 1, output, pending);
    for (UInt32 i = 0; i < kPerGroup; ++i)
    {
        EXPECT_TRUE(Near4(output->m_PositionValues[i],
                          FromF(defaults->m_PositionValues[i]) + FromF(layer->m_PositionValues[i]), 1e-6));
        EXPECT_TRUE(Near4(output->m_QuaternionValues[i],
                          QMul(FromF(defaults->m_QuaternionValues[i]), FromF(layer->m_QuaternionValues[i])), 2e-6));
        EXPECT_TRUE(Near4(output->m_ScaleValues[i],
                          Mul(FromF(defaults->m_ScaleValues[i]), FromF(layer->m_ScaleValues[i])), 2e-6));
        EXPECT_NEAR(output->m_FloatValues[i], defaults->m_FloatValues[i] + layer->m_FloatValues[i], 1e-6);
        EXPECT_FALSE(pending->m_PositionValues[i]);
        EXPECT_FALSE(pending->m_QuaternionValues[i]);
        EXPECT_FALSE(pending->m_FloatValues[i]);
    }
}

TEST(TarvoloValueBlend, RelativeValuesAndDeltasMatchTheReference)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        Random random(2000 + seed);
        Arrays set;
        const ValueArray* reference = set.Array(random);
        const ValueArray* a = set.Array(random);
        const ValueArray* b = set.Array(random);
        // MakeValueArrayRelative rewrites its argument in place, so it works on a copy and a stays
        // intact for the delta and the checks.
        ValueArray* values = set.Copy(a);
        ValueArray* output = set.Array(random);
        const ValueArray* before = set.Copy(output);
        const ValueArrayMask* mask = set.Mask(random);
        // Weights above 1 are included because a delta is not clamped: the reference applies the
        // weight as it is and overshoots.
        const float weight = random.Uniform(0.0f, 1.5f);
        MakeValueArrayRelative(reference, values, mask);
        AddValueArrayDelta(a, b, output, weight, mask);
        for (UInt32 i = 0; i < kPerGroup; ++i)
        {
            if (mask->m_PositionValues[i])
            {
                EXPECT_TRUE(Near4(values->m_PositionValues[i],
                                  FromF(a->m_PositionValues[i]) - FromF(reference->m_PositionValues[i]), kTolerance));
                EXPECT_TRUE(Near4(output->m_PositionValues[i],
                                  FromF(before->m_PositionValues[i]) +
                                      (double)weight * (FromF(a->m_PositionValues[i]) - FromF(b->m_PositionValues[i])),
                                  kTolerance));
            }
            if (mask->m_QuaternionValues[i])
            {
                const D4 ref = FromF(reference->m_QuaternionValues[i]);
                // The conjugate goes on the left, so that multiplying the reference by the result
                // gives a back. Near4 compares components, so the sign of the quaternion counts as
                // well.
                EXPECT_TRUE(Near4(values->m_QuaternionValues[i],
                                  Normalize(QMul(Conj(ref), FromF(a->m_QuaternionValues[i]))), kTolerance));
                // The rotation that leads from b to a. It is weighted and then applied on the
                // right of the old output.
                const D4 d = QMul(Conj(FromF(b->m_QuaternionValues[i])), FromF(a->m_QuaternionValues[i]));
                EXPECT_TRUE(Near4(output->m_QuaternionValues[i],
                                  Normalize(QMul(FromF(before->m_QuaternionValues[i]), WeightQ(d, weight))), kTolerance));
            }
            if (mask->m_ScaleValues[i])
            {
                const D4 sa = FromF(a->m_ScaleValues[i]);
                EXPECT_TRUE(Near4(values->m_ScaleValues[i], Mul(sa, Reciprocal(FromF(reference->m_ScaleValues[i]))),
                                  kTolerance));
                // The ratio plays the part that the difference has for positions: its magnitude is
                // raised to the weight, while its sign is taken over whole.
                const D4 r = Mul(sa, Reciprocal(FromF(b->m_ScaleValues[i])));
                EXPECT_TRUE(Near4(output->m_ScaleValues[i],
                                  Mul(FromF(before->m_ScaleValues[i]), Mul(Sgn4(r), Pow4(Abs4(r), weight))), kTolerance));
            }
            if (mask->m_FloatValues[i])
            {
                // Widening one operand first makes the subtraction run in double, so the reference
                // adds no float rounding of its own.
                EXPECT_NEAR(values->m_FloatValues[i], (double)a->m_FloatValues[i] - reference->m_FloatValues[i], 1e-6);
                EXPECT_NEAR(output->m_FloatValues[i],
                            before->m_FloatValues[i] + weight * ((double)a->m_FloatValues[i] - b->m_FloatValues[i]),
                            1e-5);
            }
            // Ints are never relative.
            EXPECT_EQ(values->m_IntValues[i], a->m_IntValues[i]);
            // Checked for flagged elements too, which ExpectUntouched skips.
            EXPECT_EQ(output->m_IntValues[i], before->m_IntValues[i]);
        }
        ExpectUntouched(*before, *output, *mask, "delta");
        // The array values started as a copy of a, so a is its snapshot.
        ExpectUntouched(*a, *values, *mask, "relative");
    }
}

// The delta of v from r added to r at weight 1 gives v back.
TEST(TarvoloValueBlend, DeltaOfAValueFromItsReferenceRestoresIt)
{
    Random random(77);
    Arrays set;
    const ValueArray* v = set.Array(random);
    const ValueArray* r = set.Array(random);
    ValueArray* out = set.Copy(r);
    const ValueArrayMask* all = set.FullMask();
    // At weight 1 each group cancels r: r + (v - r) for sums, r * (conj(r) * v) for unit
    // quaternions and r * (v / r) for scales.
    AddValueArrayDelta(v, r, out, 1.0f, all);
    for (UInt32 i = 0; i < kPerGroup; ++i)
    {
        EXPECT_TRUE(Near4(out->m_PositionValues[i], FromF(v->m_PositionValues[i]), 1e-6));
        EXPECT_TRUE(NearRotation(out->m_QuaternionValues[i], FromF(v->m_QuaternionValues[i]), 2e-6));
        EXPECT_TRUE(Near4(out->m_ScaleValues[i], FromF(v->m_ScaleValues[i]), 2e-6));
        EXPECT_NEAR(out->m_FloatValues[i], v->m_FloatValues[i], 1e-6);
    }
}
