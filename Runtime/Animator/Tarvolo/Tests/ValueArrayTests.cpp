// Value array constants, arrays and masks: numbering by group, creation values, copies through masks
// and index maps, the mask operations and creators whose allocator refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"
#include "Runtime/Animator/Tarvolo/Values.h"

using namespace tarvolo;
using tarvolo::testdata::CountingAllocator;

namespace
{
// The group a code's values live in, by the table of codes; -1 for codes without storage.
int ExpectedGroup(UInt32 code)
{
    // Group numbers follow the order of GroupCount: bools 0, ints 1, floats 2, positions 3,
    // quaternions 4, scales 5. Codes 4 and 9 share the bool storage and are therefore numbered
    // together.
    switch (code)
    {
    case 1: return 2;
    case 3: return 1;
    case 4:
    case 9: return 0;
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    default: return -1;
    }
}

// The order of the counts must match the numbers ExpectedGroup returns. A group of -1 has no
// count, so callers filter it out first.
UInt32 GroupCount(const ValueArray& v, int group)
{
    const UInt32 counts[6] = {v.m_BoolCount, v.m_IntCount, v.m_FloatCount, v.m_PositionCount, v.m_QuaternionCount,
                              v.m_ScaleCount};
    return counts[group];
}

// The result points into the constant's own storage, so writing through it edits the constant and
// it is valid only until the constant is destroyed. A constant with no entries has a null array.
ValueConstant* Entries(ValueArrayConstant* c)
{
    return c->m_ValueArray.Get();
}
} // namespace

TEST(TarvoloValueArray, ConstantsNumberEachGroupInEntryOrder)
{
    CountingAllocator allocator;
    const UInt32 types[] = {1, 6, 1, 9, 4, 7};
    ValueArrayConstant* c = CreateValueArrayConstantFromTypes(types, 6, allocator);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->m_Count, 6u);
    // Each entry's index counts the earlier entries of its group, not of its code. The two floats
    // get 0 and 1, and the trigger (9) followed by the bool (4) also get 0 and 1 because they
    // share one group. The position and the quaternion each start at 0.
    const UInt32 expected[] = {0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(Entries(c)[i].m_Index, expected[i]) << i;
        EXPECT_EQ(Entries(c)[i].m_Type, types[i]);
        EXPECT_EQ(Entries(c)[i].m_ID, 0u);
        EXPECT_EQ(Entries(c)[i].m_TypeID, 0u);
    }
    DestroyValueArrayConstant(c, allocator);

    // With a single code every entry falls in the same group, so index and entry number agree.
    ValueArrayConstant* same = CreateValueArrayConstant(kPositionType, 3, allocator);
    for (UInt32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Entries(same)[i].m_Type, (UInt32)kPositionType);
        EXPECT_EQ(Entries(same)[i].m_Index, i);
    }
    // The marker on entry 1 shows that a copy carries the IDs along, even when it is cut down to
    // the first two entries.
    Entries(same)[1].m_ID = 0xABCD;
    ValueArrayConstant* copy = CopyValueArrayConstant(same, 2, allocator);
    ASSERT_EQ(copy->m_Count, 2u);
    EXPECT_EQ(Entries(copy)[1].m_ID, 0xABCDu);
    // The copy must own its entries, since both constants are destroyed separately below.
    EXPECT_NE(Entries(copy), Entries(same));
    // A count of 0 still yields a constant, but one whose entry array is null; the same holds for
    // a copy of zero entries.
    ValueArrayConstant* none = CreateValueArrayConstant(kFloatType, 0, allocator);
    EXPECT_EQ(none->m_Count, 0u);
    EXPECT_TRUE(none->m_ValueArray.IsNull());
    ValueArrayConstant* noneCopied = CopyValueArrayConstant(same, 0, allocator);
    EXPECT_TRUE(noneCopied->m_ValueArray.IsNull());
    for (ValueArrayConstant* k : {same, copy, none, noneCopied})
        DestroyValueArrayConstant(k, allocator);
    // Destroying null has to be accepted as a no-op.
    DestroyValueArrayConstant(nullptr, allocator);
}

// Every group of a seeded constant of mixed codes, those without storage among them.
TEST(TarvoloValueArray, SeededMixedConstantFillsEveryGroup)
{
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        reference::Random random(seed);
        std::vector<UInt32> types(random.Int(0, 60));
        // The range runs past the codes with storage, so values such as 0, 2 and 5, for which
        // ExpectedGroup answers -1, turn up among the rest.
        for (UInt32& t : types)
            t = (UInt32)random.Int(0, 10);
        CountingAllocator allocator;
        ValueArrayConstant* c = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), allocator);
        ASSERT_NE(c, nullptr);
        ValueArray* v = CreateValueArray(c, allocator);
        ValueArrayMask* m = CreateValueArrayMask(c, allocator);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(m, nullptr);

        // Counts again, independently of the creator, how many entries each group has had so far.
        // Before it is incremented, the tally is the index the current entry should hold.
        UInt32 tally[6] = {};
        for (size_t i = 0; i < types.size(); ++i)
        {
            const int group = ExpectedGroup(types[i]);
            if (group < 0)
            {
                // Entries without storage have index 0 and do not advance any tally, so they leave
                // no gap in the numbering of the entries after them.
                EXPECT_EQ(Entries(c)[i].m_Index, 0u) << "code " << types[i];
                continue;
            }
            EXPECT_EQ(Entries(c)[i].m_Index, tally[group]) << "entry " << i << " seed " << seed;
            ++tally[group];
        }
        for (int g = 0; g < 6; ++g)
            EXPECT_EQ(GroupCount(*v, g), tally[g]) << "group " << g << " seed " << seed;
        // Checks the constant and the array against each other: an empty result means that no
        // index was reported as falling outside its group.
        EXPECT_TRUE(CheckValueIndices(*c, *v).empty());
        // Empty groups have no storage.
        EXPECT_EQ(v->m_PositionValues.IsNull(), tally[3] == 0);
        EXPECT_EQ(v->m_BoolValues.IsNull(), tally[0] == 0);
        // The loops below check the starting values. Most groups start at zero, but quaternions
        // start as the identity and scales as one, so an array nobody has written to still
        // describes a neutral transform.
        for (UInt32 i = 0; i < v->m_BoolCount; ++i)
            EXPECT_FALSE(v->m_BoolValues[i]);
        for (UInt32 i = 0; i < v->m_IntCount; ++i)
            EXPECT_EQ(v->m_IntValues[i], 0);
        for (UInt32 i = 0; i < v->m_FloatCount; ++i)
            EXPECT_EQ(v->m_FloatValues[i], 0.0f);
        for (UInt32 i = 0; i < v->m_PositionCount; ++i)
            EXPECT_EQ(v->m_PositionValues[i], float4(0, 0, 0, 0));
        for (UInt32 i = 0; i < v->m_QuaternionCount; ++i)
            EXPECT_EQ(v->m_QuaternionValues[i], float4(0, 0, 0, 1));
        for (UInt32 i = 0; i < v->m_ScaleCount; ++i)
            EXPECT_EQ(v->m_ScaleValues[i], float4(1, 1, 1, 1));
        // Quaternions need 16-byte alignment. When the group is empty the pointer is null and the
        // check passes trivially.
        EXPECT_EQ((uintptr_t)v->m_QuaternionValues.Get() % 16, 0u);

        // A mask sizes the five flagged groups like the array and never the bools.
        EXPECT_EQ(m->m_BoolCount, 0u);
        EXPECT_TRUE(m->m_BoolValues.IsNull());
        EXPECT_EQ(m->m_IntCount, tally[1]);
        EXPECT_EQ(m->m_FloatCount, tally[2]);
        EXPECT_EQ(m->m_PositionCount, tally[3]);
        EXPECT_EQ(m->m_QuaternionCount, tally[4]);
        EXPECT_EQ(m->m_ScaleCount, tally[5]);
        // A new mask selects nothing until its flags are set.
        for (UInt32 i = 0; i < m->m_FloatCount; ++i)
            EXPECT_FALSE(m->m_FloatValues[i]);
        DestroyValueArrayMask(m, allocator);
        DestroyValueArray(v, allocator);
        DestroyValueArrayConstant(c, allocator);
    }
}

TEST(TarvoloValueArray, BoolAndTriggerOnlyMaskHasNoGroups)
{
    CountingAllocator allocator;
    const UInt32 types[] = {4, 9, 9, 4};
    ValueArrayConstant* c = CreateValueArrayConstantFromTypes(types, 4, allocator);
    // Bools and triggers run through one sequence, so alternating the codes does not restart the
    // numbering.
    const UInt32 expected[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Entries(c)[i].m_Index, expected[i]);
    ValueArrayMask* m = CreateValueArrayMask(c, allocator);
    EXPECT_EQ(m->m_IntCount + m->m_FloatCount + m->m_PositionCount + m->m_QuaternionCount + m->m_ScaleCount +
                  m->m_BoolCount,
              0u);
    // Every group pointer of this mask is null, so setting and inverting must go by the counts and
    // touch no memory.
    SetValueArrayMask(m, true);
    InvertValueArrayMask(m);
    EXPECT_TRUE(m->m_IntValues.IsNull() && m->m_ScaleValues.IsNull());
    ValueArray* v = CreateValueArray(c, allocator);
    // The same constant gives the value array four bools, so the mask is empty because it leaves
    // bools out and not because the constant lacks entries.
    EXPECT_EQ(v->m_BoolCount, 4u);
    DestroyValueArray(v, allocator);
    DestroyValueArrayMask(m, allocator);
    DestroyValueArrayConstant(c, allocator);
}

TEST(TarvoloValueArray, FindValueIndexTakesTheFirstMatch)
{
    CountingAllocator allocator;
    ValueArrayConstant* c = CreateValueArrayConstant(kFloatType, 4, allocator);
    // The ID 9 appears at entries 1 and 2, and the search has to answer 1.
    const UInt32 ids[] = {7, 9, 9, 11};
    for (int i = 0; i < 4; ++i)
        Entries(c)[i].m_ID = ids[i];
    EXPECT_EQ(FindValueIndex(c, 9), 1);
    EXPECT_EQ(FindValueIndex(c, 11), 3);
    EXPECT_EQ(FindValueIndex(c, 12), -1);
    // A null constant gives the same answer as an ID that is not found.
    EXPECT_EQ(FindValueIndex(nullptr, 9), -1);
    DestroyValueArrayConstant(c, allocator);
}

namespace
{
// A value array of the given types whose element k of each group holds a value made from base + k.
struct Filled
{
    // Kept by reference and used again by the destructor, so the allocator must be declared
    // before, and outlive, each Filled.
    CountingAllocator& allocator;
    ValueArrayConstant* constant;
    ValueArray* values;
    Filled(CountingAllocator& a, std::vector<UInt32> types, float base) : allocator(a)
    {
        constant = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), allocator);
        values = CreateValueArray(constant, allocator);
        // Bools can only carry the parity of base + k: with base 10, element 0 is false and
        // element 1 is true.
        for (UInt32 k = 0; k < values->m_BoolCount; ++k)
            values->m_BoolValues[k] = ((int)base + k) % 2 == 1;
        for (UInt32 k = 0; k < values->m_IntCount; ++k)
            values->m_IntValues[k] = (SInt32)base + (SInt32)k;
        for (UInt32 k = 0; k < values->m_FloatCount; ++k)
            values->m_FloatValues[k] = base + k;
        // Positions carry the number in x, quaternions in y and scales in z, with fixed values in
        // the other lanes. A value copied into the wrong group or lane therefore shows up in the
        // comparisons.
        for (UInt32 k = 0; k < values->m_PositionCount; ++k)
            values->m_PositionValues[k] = float4(base + k, 1, 2, 3);
        for (UInt32 k = 0; k < values->m_QuaternionCount; ++k)
            values->m_QuaternionValues[k] = float4(0, base + k, 0, 1);
        for (UInt32 k = 0; k < values->m_ScaleCount; ++k)
            values->m_ScaleValues[k] = float4(2, 2, base + k, 2);
    }
    ~Filled()
    {
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
};
} // namespace

TEST(TarvoloValueArray, CopyTakesTheCommonPrefixOfEachGroup)
{
    CountingAllocator allocator;
    Filled small(allocator, {1, 1, 3, 6, 7, 8, 4}, 10.0f);
    Filled large(allocator, {1, 1, 1, 3, 3, 6, 6, 7, 8, 8, 4, 4}, 50.0f);
    // Each group is copied up to the smaller of the two counts. The source has two floats and the
    // destination three, so floats 0 and 1 become 10 and 11 while float 2 keeps its 52.
    CopyValueArray(small.values, large.values);
    EXPECT_EQ(large.values->m_FloatValues[1], 11.0f);
    EXPECT_EQ(large.values->m_FloatValues[2], 52.0f);
    EXPECT_EQ(large.values->m_IntValues[0], 10);
    EXPECT_EQ(large.values->m_IntValues[1], 51);
    EXPECT_EQ(large.values->m_PositionValues[0], float4(10, 1, 2, 3));
    EXPECT_EQ(large.values->m_PositionValues[1], float4(51, 1, 2, 3));
    EXPECT_EQ(large.values->m_ScaleValues[1], float4(2, 2, 51, 2));
    EXPECT_EQ(large.values->m_BoolValues[0], false);
    EXPECT_EQ(large.values->m_BoolValues[1], true);
    Filled fresh(allocator, {1, 1, 1, 3, 3, 6, 6, 7, 8, 8, 4, 4}, 90.0f);
    // The other direction, with the source longer than the destination: the copy must stop at the
    // destination's counts instead of writing past its storage.
    CopyValueArray(fresh.values, small.values);
    EXPECT_EQ(small.values->m_FloatValues[1], 91.0f);
    EXPECT_EQ(small.values->m_QuaternionValues[0], float4(0, 90, 0, 1));
}

TEST(TarvoloValueArray, MaskedCopyTakesFlaggedElementsAndNeverBools)
{
    CountingAllocator allocator;
    const std::vector<UInt32> types = {1, 1, 3, 3, 6, 6, 7, 7, 8, 8, 4, 9};
    Filled source(allocator, types, 10.0f);
    Filled destination(allocator, types, 50.0f);
    // Built from the destination's constant, so its group sizes match both arrays. All flags start
    // false, and only the elements set below may change.
    ValueArrayMask* mask = CreateValueArrayMask(destination.constant, allocator);
    mask->m_FloatValues[1] = true;
    mask->m_IntValues[0] = true;
    mask->m_PositionValues[1] = true;
    mask->m_QuaternionValues[0] = true;
    mask->m_ScaleValues[1] = true;
    const bool bools[2] = {destination.values->m_BoolValues[0], destination.values->m_BoolValues[1]};
    CopyValueArrayMasked(source.values, destination.values, mask);
    // In each group one element is flagged and the other is not, so the checks see both a value
    // taken from base 10 and one kept from base 50.
    EXPECT_EQ(destination.values->m_FloatValues[0], 50.0f);
    EXPECT_EQ(destination.values->m_FloatValues[1], 11.0f);
    EXPECT_EQ(destination.values->m_IntValues[0], 10);
    EXPECT_EQ(destination.values->m_IntValues[1], 51);
    EXPECT_EQ(destination.values->m_PositionValues[0], float4(50, 1, 2, 3));
    EXPECT_EQ(destination.values->m_PositionValues[1], float4(11, 1, 2, 3));
    // Element 0 is flagged for ints and quaternions but element 1 for the other groups, so a flag
    // applied to the wrong group would show.
    EXPECT_EQ(destination.values->m_QuaternionValues[0], float4(0, 10, 0, 1));
    EXPECT_EQ(destination.values->m_QuaternionValues[1], float4(0, 51, 0, 1));
    EXPECT_EQ(destination.values->m_ScaleValues[0], float4(2, 2, 50, 2));
    EXPECT_EQ(destination.values->m_ScaleValues[1], float4(2, 2, 11, 2));
    EXPECT_EQ(destination.values->m_BoolValues[0], bools[0]);
    EXPECT_EQ(destination.values->m_BoolValues[1], bools[1]);
    DestroyValueArrayMask(mask, allocator);
}

// Index copies in both directions: -1 elements and pairs of different codes are skipped.
TEST(TarvoloValueArray, IndexCopiesSkipMissingAndMismatchedPairs)
{
    CountingAllocator allocator;
    // Source: float, int, position, bool, trigger, quaternion, scale, float.
    Filled source(allocator, {1, 3, 6, 4, 9, 7, 8, 1}, 10.0f);
    // All source bools are true and all destination bools false, so any write to a bool can be
    // seen.
    source.values->m_BoolValues[0] = true;
    source.values->m_BoolValues[1] = true;
    // Destination: scale, float, int, bool, trigger, position, quaternion, float.
    Filled destination(allocator, {8, 1, 3, 4, 9, 6, 7, 1}, 50.0f);
    destination.values->m_BoolValues[0] = false;
    destination.values->m_BoolValues[1] = false;

    struct Case
    {
        const char* what;
        SInt32 scatter[8];
    };
    // Map per source entry: float 0 -> dest float 7; int -> dest int; position -> -1; bool -> dest
    // trigger (codes differ: skipped); trigger -> dest trigger; quaternion -> dest quaternion;
    // scale -> dest float (skipped); float 7 -> dest int (skipped).
    const SInt32 scatter[8] = {7, 2, -1, 4, 4, 6, 1, 2};
    CopyValueArrayByIndex(source.constant, source.values, destination.constant, destination.values, scatter);
    const ValueArray& d = *destination.values;
    // Entry numbers and group indices differ: the destination's entry 7 is its second float, so
    // the value lands in m_FloatValues[1] and the float at entry 1 stays 50.
    EXPECT_EQ(d.m_FloatValues[1], 10.0f) << "float 0 into the float at entry 7 (group index 1)";
    EXPECT_EQ(d.m_FloatValues[0], 50.0f);
    EXPECT_EQ(d.m_IntValues[0], 10);
    EXPECT_EQ(d.m_PositionValues[0], float4(50, 1, 2, 3));
    // Both codes use the bool storage, so it is the comparison of codes, not of groups, that keeps
    // them apart.
    EXPECT_EQ(d.m_BoolValues[0], false) << "a bool never lands on a trigger";
    EXPECT_EQ(d.m_BoolValues[1], true) << "trigger to trigger";
    EXPECT_EQ(d.m_QuaternionValues[0], float4(0, 10, 0, 1));
    EXPECT_EQ(d.m_ScaleValues[0], float4(2, 2, 50, 2));

    Filled back(allocator, {1, 3, 6, 4, 9, 7, 8, 1}, 70.0f);
    // Map per destination entry of back: float 0 <- destination float 1 (entry 1); int <- -1;
    // position <- destination position (entry 5); bool <- destination int (skipped); trigger <-
    // trigger; quaternion <- scale (skipped); scale <- scale; float 7 <- float at entry 7.
    const SInt32 gather[8] = {1, -1, 5, 2, 4, 0, 0, 7};
    GatherValueArrayByIndex(destination.constant, destination.values, back.constant, back.values, gather);
    EXPECT_EQ(back.values->m_FloatValues[0], 50.0f);
    // This 10 has made the whole round trip: scattered from source float 0 to the destination's
    // entry 7, then gathered from there into the last entry of back.
    EXPECT_EQ(back.values->m_FloatValues[1], 10.0f);
    EXPECT_EQ(back.values->m_IntValues[0], 70);
    EXPECT_EQ(back.values->m_PositionValues[0], float4(50, 1, 2, 3));
    EXPECT_EQ(back.values->m_BoolValues[1], true);
    EXPECT_EQ(back.values->m_QuaternionValues[0], float4(0, 70, 0, 1));
    EXPECT_EQ(back.values->m_ScaleValues[0], float4(2, 2, 50, 2));
}

TEST(TarvoloValueArray, MaskOperationsFollowTheirTruthTables)
{
    CountingAllocator allocator;
    reference::Random random(7);
    std::vector<UInt32> types;
    // Forty random entries give the groups uneven sizes. Code 4 adds bools, for which a mask has
    // no flags.
    for (int i = 0; i < 40; ++i)
        types.push_back((UInt32) std::vector<int>{1, 3, 6, 7, 8, 4}[random.Int(0, 5)]);
    ValueArrayConstant* c = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), allocator);
    ValueArrayMask* a = CreateValueArrayMask(c, allocator);
    ValueArrayMask* b = CreateValueArrayMask(c, allocator);
    ValueArrayMask* work = CreateValueArrayMask(c, allocator);
    // Lists the five flag groups as pointer and count pairs in one fixed order, so group g of one
    // mask can be compared with group g of another. The pointers refer to the mask's own flags,
    // and writing through them changes the mask.
    auto groups = [](ValueArrayMask* m) {
        return std::vector<std::pair<bool*, UInt32>>{{m->m_PositionValues.Get(), m->m_PositionCount},
                                                     {m->m_QuaternionValues.Get(), m->m_QuaternionCount},
                                                     {m->m_ScaleValues.Get(), m->m_ScaleCount},
                                                     {m->m_FloatValues.Get(), m->m_FloatCount},
                                                     {m->m_IntValues.Get(), m->m_IntCount}};
    };
    for (auto& [flags, count] : groups(a))
        for (UInt32 i = 0; i < count; ++i)
            flags[i] = random.Int(0, 1) == 1;
    for (auto& [flags, count] : groups(b))
        for (UInt32 i = 0; i < count; ++i)
            flags[i] = random.Int(0, 1) == 1;

    // Every operation is called as op(work, b), where x is the flag work starts with and y the one
    // in b. Operations with a single mask are wrapped in lambdas that ignore the second argument.
    struct Case
    {
        const char* what;
        void (*op)(ValueArrayMask*, const ValueArrayMask*);
        bool (*expected)(bool, bool);
    };
    const Case cases[] = {
        {"or", OrValueArrayMask, [](bool x, bool y) { return x || y; }},
        {"and", AndValueArrayMask, [](bool x, bool y) { return x && y; }},
        {"copy", CopyValueArrayMask, [](bool, bool y) { return y; }},
        {"invert", [](ValueArrayMask* m, const ValueArrayMask*) { InvertValueArrayMask(m); },
         [](bool x, bool) { return !x; }},
        {"set 1", [](ValueArrayMask* m, const ValueArrayMask*) { SetValueArrayMask(m, true); },
         [](bool, bool) { return true; }},
        {"set 0", [](ValueArrayMask* m, const ValueArrayMask*) { SetValueArrayMask(m, false); },
         [](bool, bool) { return false; }},
    };
    for (const Case& test : cases)
    {
        // The operations write into their first argument, so work is reset from a before each case
        // and a keeps the values that the expectations are computed from.
        CopyValueArrayMask(work, a);
        test.op(work, b);
        const auto w = groups(work), x = groups(a), y = groups(b);
        for (size_t g = 0; g < w.size(); ++g)
            for (UInt32 i = 0; i < w[g].second; ++i)
                EXPECT_EQ(w[g].first[i], test.expected(x[g].first[i], y[g].first[i]))
                    << test.what << " group " << g << " element " << i;
    }
    // Inverting twice restores; and-ing with an all-zero mask clears.
    CopyValueArrayMask(work, a);
    InvertValueArrayMask(work);
    InvertValueArrayMask(work);
    const auto w = groups(work), x = groups(a);
    for (size_t g = 0; g < w.size(); ++g)
        for (UInt32 i = 0; i < w[g].second; ++i)
            EXPECT_EQ(w[g].first[i], x[g].first[i]);
    // b may be overwritten here because the table above, which needed its random flags, is
    // finished.
    SetValueArrayMask(b, false);
    AndValueArrayMask(work, b);
    for (auto& [flags, count] : groups(work))
        for (UInt32 i = 0; i < count; ++i)
            EXPECT_FALSE(flags[i]);
    for (ValueArrayMask* m : {a, b, work})
        DestroyValueArrayMask(m, allocator);
    DestroyValueArrayConstant(c, allocator);
}

// A creator whose allocator refuses any one of its allocations answers null and keeps nothing.
TEST(TarvoloValueArray, RefusedAllocationsLeaveNothingBehind)
{
    // At least one entry for every group, so no group is empty and each of them costs an
    // allocation that can be refused.
    const UInt32 types[] = {1, 3, 4, 6, 7, 8, 9};
    // The constant takes allocations 0 and 1; an array its header and six groups (2-8), a mask its
    // header and five groups (2-7).
    for (long refuse = 0; refuse < 2; ++refuse)
    {
        // The number passed in is the position of the allocation to refuse, counting from 0.
        // Refusing 1 lets the header succeed and fails the entries, which must still end in a null
        // result.
        CountingAllocator allocator(refuse);
        EXPECT_EQ(CreateValueArrayConstantFromTypes(types, 7, allocator), nullptr) << refuse;
    }
    for (long refuse = 2; refuse <= 8; ++refuse)
    {
        CountingAllocator allocator(refuse);
        ValueArrayConstant* c = CreateValueArrayConstantFromTypes(types, 7, allocator);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(CreateValueArray(c, allocator), nullptr) << refuse;
        // The two live blocks are the constant's header and entries. When allocation 8 is refused,
        // the array's header and five groups have already been obtained as 2 to 7, and all of them
        // must have been released again.
        EXPECT_EQ(allocator.Live(), 2u) << refuse;
        DestroyValueArrayConstant(c, allocator);
    }
    // The range ends one earlier than for arrays because a mask allocates nothing for bools,
    // leaving a header and five groups.
    for (long refuse = 2; refuse <= 7; ++refuse)
    {
        CountingAllocator allocator(refuse);
        ValueArrayConstant* c = CreateValueArrayConstantFromTypes(types, 7, allocator);
        EXPECT_EQ(CreateValueArrayMask(c, allocator), nullptr) << refuse;
        EXPECT_EQ(allocator.Live(), 2u) << refuse;
        DestroyValueArrayConstant(c, allocator);
    }
}

// The two-operand mask operations go through the groups in the order positions, quaternions,
// scales, floats, ints. Seen through a source whose group j is the destination's group j + 1: in that
// order each group reads its neighbour before the neighbour is written.
TEST(TarvoloValueArray, MaskOperationsVisitGroupsInOrder)
{
    struct Case
    {
        const char* what;
        void (*op)(ValueArrayMask*, const ValueArrayMask*);
        bool (*expected)(bool, bool);
    };
    const Case cases[] = {
        {"copy", CopyValueArrayMask, [](bool, bool y) { return y; }},
        {"or", OrValueArrayMask, [](bool x, bool y) { return x || y; }},
        {"and", AndValueArrayMask, [](bool x, bool y) { return x && y; }},
    };
    for (const Case& c : cases)
    {
        // Destination groups in visiting order, three flags each; the source's last group apart.
        bool groups[5][3] = {{true, false, true}, {false, false, true}, {true, true, false}, {false, true, true},
                             {true, false, false}};
        bool last[3] = {false, true, false};
        bool original[5][3];
        // The operation overwrites flags that also serve as its source, so the expectations need a
        // copy taken beforehand.
        std::memcpy(original, groups, sizeof(groups));
        // Both headers live on the stack and point at the local arrays, so no allocator is
        // involved and nothing here may be passed to DestroyValueArrayMask.
        ValueArrayMask destination, source;
        // The tables of pointers list the groups in visiting order, so that index g means the same
        // group for destination, source and counts.
        OffsetPtr<bool>* dst[5] = {&destination.m_PositionValues, &destination.m_QuaternionValues,
                                   &destination.m_ScaleValues, &destination.m_FloatValues, &destination.m_IntValues};
        OffsetPtr<bool>* src[5] = {&source.m_PositionValues, &source.m_QuaternionValues, &source.m_ScaleValues,
                                   &source.m_FloatValues, &source.m_IntValues};
        UInt32* counts[2][5] = {{&destination.m_PositionCount, &destination.m_QuaternionCount, &destination.m_ScaleCount,
                                 &destination.m_FloatCount, &destination.m_IntCount},
                                {&source.m_PositionCount, &source.m_QuaternionCount, &source.m_ScaleCount,
                                 &source.m_FloatCount, &source.m_IntCount}};
        for (int g = 0; g < 5; ++g)
        {
            dst[g]->Set(groups[g]);
            // Source group g is the same memory as destination group g + 1, and the last one gets
            // separate flags. With copy in the right order, positions receive the original
            // quaternion flags before those are replaced. In reverse order, ints would first take
            // last, floats would then read that, and last would spread through every group.
            src[g]->Set(g < 4 ? groups[g + 1] : last);
            *counts[0][g] = *counts[1][g] = 3;
        }
        c.op(&destination, &source);
        // The expected flags are computed from the original values of both operands, which holds
        // only if no group was written before its neighbour had read it.
        for (int g = 0; g < 5; ++g)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(groups[g][i], c.expected(original[g][i], g < 4 ? original[g + 1][i] : last[i]))
                    << c.what << " group " << g << " flag " << i;
    }
}
