// The order of entries drawn with a replacement shader: sorting layer, then sorting order (both
// signed 16-bit halves of the sorting key), then subshader, then the greater distance first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/RenderLoopSort.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"

namespace
{
// Layer goes in the low 16 bits and order in the high 16. The cast through uint16_t stops a
// negative layer from sign-extending into the order half: layer -1 with order 0 gives 0x0000FFFF,
// not 0xFFFFFFFF.
uint32_t Key(int layer, int order)
{
    return (uint32_t)(uint16_t)(int16_t)layer | (uint32_t)(uint16_t)(int16_t)order << 16;
}

ReplacementEntry Entry(int id, int layer, int order, int subShader, float distance)
{
    // The material index carries the entry's name through the sort.
    return ReplacementEntry{distance, subShader, nullptr, nullptr, nullptr, id, Key(layer, order)};
}

// Takes the list by value, so the caller's entries keep their order and can be shuffled and sorted
// again.
std::vector<int> SortedIDs(std::vector<ReplacementEntry> entries)
{
    SortReplacementEntries(entries.data(), entries.data() + entries.size());
    std::vector<int> ids;
    for (const ReplacementEntry& e : entries)
        ids.push_back(e.materialIndex);
    return ids;
}
} // namespace

TEST(ReplacementSort, KeysApplyInTheirOrderAndDistancesDescend)
{
    struct Case
    {
        const char* what;
        std::vector<ReplacementEntry> entries;
        std::vector<int> expected;
    };
    // In the last case entry 1 comes last because of its layer 1, although its order -5 is low. In
    // layer 0, order -7 puts entry 3 first, and entries 4 and 2 tie at order 7, where subshader 0
    // goes before 1.
    const Case cases[] = {
        {"subshader 0 first whatever the distance", {Entry(1, 0, 0, 1, 50.0f), Entry(2, 0, 0, 0, -50.0f)}, {2, 1}},
        {"greater distance first within a subshader",
         {Entry(1, 0, 0, 0, -10.0f), Entry(2, 0, 0, 0, -2.0f), Entry(3, 0, 0, 0, -100.0f)},
         {2, 1, 3}},
        {"negative layer before layer 0, as signed 16-bit",
         {Entry(1, 0, 0, 0, 0.0f), Entry(2, -1, 0, 0, 0.0f), Entry(3, 32767, 0, 0, 0.0f), Entry(4, -32768, 0, 0, 0.0f)},
         {4, 2, 1, 3}},
        {"order after layer, before subshader",
         {Entry(1, 1, -5, 0, 0.0f), Entry(2, 0, 7, 1, 0.0f), Entry(3, 0, -7, 1, 0.0f), Entry(4, 0, 7, 0, 9.0f)},
         {3, 4, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SortedIDs(c.entries)) << c.what;
}

TEST(ReplacementSort, AShuffledListOfDistinctKeysEndsInOneOrder)
{
    // More than 16 entries, so the sort partitions rather than only inserting.
    std::vector<ReplacementEntry> entries;
    std::vector<int> expected;
    int id = 0;
    for (int layer : {-2, 0, 3})
        for (int order : {-1, 4})
            for (int subShader : {0, 1, 2})
                for (float distance : {5.0f, -1.0f, -30.0f})
                {
                    // The loops nest in the order of the keys, with distances descending, so the
                    // running id is also the expected place. The 2 x 2 x 3 x 3 = 36 entries differ
                    // in at least one key, which leaves no ties for the sort to settle freely.
                    entries.push_back(Entry(id, layer, order, subShader, distance));
                    expected.push_back(id++);
                }
    // The fixed seed starts each run from the same generator state; each round shuffles the list
    // the round before left behind.
    std::mt19937 random(51);
    for (int round = 0; round < 5; ++round)
    {
        std::shuffle(entries.begin(), entries.end(), random);
        EXPECT_EQ(expected, SortedIDs(entries)) << "round " << round;
    }
}
