#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/ShaderTestDevice.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace
{
using namespace Lumacrest;

// A device that keeps every variant (renderer type 4), so variants need no device program.
struct KeepAllPrograms
{
    ScopedShaderTestDevice device;
    KeepAllPrograms() { device->SetRendererType(4); }
};

SubProgram* NewVariant()
{
    static const char kText[] = "variant";
    return new SubProgram(kText, sizeof(kText) - 1, nullptr);
}

struct ProgramHolder
{
    Program* program;
    explicit ProgramHolder(int expected = 4) : program(new Program(expected, kProgramVertex)) {}
    ~ProgramHolder() { program->Release(); }
    Program* operator->() { return program; }
};

TEST(Program, VariantChoiceByScoreWithTheEarliestWinningTies)
{
    KeepAllPrograms keep;
    const uint64_t A = 1ull << 20, B = 1ull << 21, C = 1ull << 40;
    struct Case
    {
        std::vector<uint64_t> masks;
        uint64_t want;
        int chosen; // index into masks, -1 none
    };
    const Case cases[] = {
        {{0, A}, A, 1},           // 1 > 0
        {{0, A}, 0, 0},           // 0 > -16
        {{0, A}, B, 0},           // B is not in either: the extra keyword A costs 16
        {{A, A}, A, 0},           // same mask: the first
        {{A, A | B}, A | B, 1},   // 2 > 1
        {{A | C, A}, A | C, 0},   // high word counts as the low one does
        {{A | C, 0}, A, 1},       // C is wanted nowhere: 1 - 16 < 0
        {{B, A | C}, 0, 0},       // both lose: -16 > -32
        {{}, A, -1},              // none at all
    };
    for (const Case& c : cases)
    {
        ProgramHolder program;
        std::vector<SubProgram*> variants;
        for (uint64_t mask : c.masks)
        {
            variants.push_back(NewVariant());
            program->AddSubProgram(variants.back(), (uint32_t)mask, (uint32_t)(mask >> 32));
        }
        SubProgram* expected = c.chosen < 0 ? nullptr : variants[c.chosen];
        int unused = 5;
        EXPECT_EQ(program->GetSubProgram(c.want, &unused), expected) << "case with " << c.masks.size() << " variants";
        EXPECT_EQ(unused, 0);
    }
}

TEST(Program, ValidityAndTheGpuProgramID)
{
    ScopedShaderTestDevice device;
    {
        ProgramHolder empty;
        EXPECT_FALSE(empty->IsValid());
        EXPECT_EQ(empty->GetSubProgram(0), nullptr);
        empty->SetGpuProgramID(3);
        EXPECT_TRUE(empty->IsValid());
        EXPECT_EQ(empty->GetSubProgram(0), nullptr) << "an ID alone chooses nothing";
    }
    {
        // ES 2.0 renderer: a variant without a usable device program is dropped and marks the program.
        device->SetRendererType(8);
        ProgramHolder program;
        program->AddSubProgram(NewVariant(), 0, 0);
        program->AddSubProgram(nullptr, 0, 0);
        EXPECT_EQ(program->GetSubProgramCount(), 0u);
        EXPECT_FALSE(program->IsValid());
    }
}

TEST(Program, CacheHashFromTheMixingSteps)
{
    // Worked by hand: h = k + (k << 12) + 0x7ED55D16 (64 bits); x = low(h) ^ low(h >> 19) ^ 0xC761C23C;
    // result = x * 33 + 0x165667B1 (32 bits).
    // k = 0: h = 0x7ED55D16, h >> 19 = 0xFDA, x = 0x7ED55D16 ^ 0xFDA ^ 0xC761C23C = 0xB9B490F0,
    //        x * 33 = 0xF046AEF0 (mod 2^32), + 0x165667B1 = 0x069D16A1.
    EXPECT_EQ(HashKeywordMask(0), 0x069D16A1u);
    // k = 1 << 32: h = 0x100000000 + 0x1000000000000 + 0x7ED55D16 = 0x10017ED55D16, h >> 19 = 0x2002FDA
    //        (the high bits fold in), x = 0x7ED55D16 ^ 0x2002FDA ^ 0xC761C23C = 0xBBB4B0F0,
    //        x * 33 = 0x324ACEF0, + 0x165667B1 = 0x48A136A1.
    EXPECT_EQ(HashKeywordMask(1ull << 32), 0x48A136A1u);
    // k = 1: h = 0x7ED56D17, h >> 19 = 0xFDA, x = 0x7ED56D17 ^ 0xFDA ^ 0xC761C23C = 0xB9B4A0F1,
    //        x * 33 = 0xF048BF11, + 0x165667B1 = 0x069F26C2.
    EXPECT_EQ(HashKeywordMask(1), 0x069F26C2u);
}

TEST(Program, OneCacheEntryPerNewMaskAndNoScoringOnAHit)
{
    KeepAllPrograms keep;
    ProgramHolder program;
    program->AddSubProgram(NewVariant(), 0, 0);
    program->AddSubProgram(NewVariant(), 1u << 3, 0);
    EXPECT_EQ(program->GetCacheBucketCount(), 32u) << "the library's default table";
    EXPECT_EQ(program->GetCacheEntryCount(), 0u);

    SubProgram* first = program->GetSubProgram(1u << 3);
    EXPECT_EQ(program->GetCacheEntryCount(), 1u);
    EXPECT_EQ(program->GetScoringCount(), 1u);
    EXPECT_EQ(program->GetSubProgram(1u << 3), first);
    EXPECT_EQ(program->GetScoringCount(), 1u) << "a hit scores nothing";
    program->GetSubProgram(0);
    program->GetSubProgram(0);
    EXPECT_EQ(program->GetCacheEntryCount(), 2u);
    EXPECT_EQ(program->GetScoringCount(), 2u);

    // Half full grows the table.
    for (uint64_t mask = 1; mask <= 16; ++mask)
        program->GetSubProgram(mask << 8);
    EXPECT_EQ(program->GetCacheEntryCount(), 18u);
    EXPECT_EQ(program->GetCacheBucketCount(), 64u);

    // Every keyword on is the cache's empty key: answered, never stored.
    EXPECT_EQ(program->GetSubProgram(~0ull), program->GetSubProgramAt(1));
    EXPECT_EQ(program->GetSubProgram(~0ull), program->GetSubProgramAt(1));
    EXPECT_EQ(program->GetCacheEntryCount(), 18u);
    EXPECT_EQ(program->GetSubProgram(0), program->GetSubProgramAt(0)) << "the table is intact";
}

TEST(Program, ShadowKeywordMarkerAndChannelFlags)
{
    KeepAllPrograms keep;
    ProgramHolder program;
    SubProgram* plain = NewVariant();
    plain->GetChannels().Bind(0, 1);
    SubProgram* shadowed = NewVariant();
    shadowed->GetChannels().Bind(3, 5);
    const int shadowsScreen = ShaderKeywordMap::Create("SHADOWS_SCREEN");
    ASSERT_LT(shadowsScreen, 32);
    program->AddSubProgram(plain, 0, 0);
    EXPECT_EQ(program->GetChannelFlags(), 1u);
    EXPECT_FALSE(program->UsesShadowKeywords());
    program->AddSubProgram(shadowed, 1u << shadowsScreen, 0);
    EXPECT_EQ(program->GetChannelFlags(), 1u | (1u << 3));
    EXPECT_TRUE(program->UsesShadowKeywords());
}

TEST(Program, ReferenceCountDeletesAtZero)
{
    KeepAllPrograms keep;
    Program* program = new Program(1, kProgramFragment);
    EXPECT_EQ(program->GetRefCount(), 1);
    program->AddRef();
    program->Release();
    EXPECT_EQ(program->GetRefCount(), 1);
    program->Release();
}
} // namespace
