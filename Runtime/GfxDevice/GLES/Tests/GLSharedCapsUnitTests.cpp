// The table-shaped rules of the shared GL ES layer, without a context.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES20.h"
#include "Runtime/GfxDevice/GLES/VertexAttributeTable.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Taken together the rows ask for "OpenGL", a word beginning with "ES" and a number. What follows
// the number and one space is the answer: empty when nothing follows the space, "n/a" when the
// space itself is missing.
TEST(GLSharedCapsRules, DriverVersionIsWhatFollowsTheThirdWord)
{
    struct Row
    {
        const char* version;
        const char* driver;
    };
    const Row rows[] = {
        {"OpenGL ES 2.0 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES 3.0 V@145.0 (GIT@I7ab8a41d2b)", "V@145.0 (GIT@I7ab8a41d2b)"},
        {"OpenGL ES-CM 1.1 build 7", "build 7"}, // a second word that only begins with "ES" passes
        {"OpenGL ES 2.0", "n/a"},                // ends after the version number
        {"OpenGL ES 2.0 ", ""},
        {"OpenGL GL 2.0 Mesa", "n/a"},
        {"OpenGL ES two Mesa", "n/a"},
        {"WebGL ES 2.0 Mesa", "n/a"},
        {"OpenGL", "n/a"},
        {"", "n/a"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseGLDriverVersion(row.version), row.driver) << row.version;
    EXPECT_EQ(ParseGLDriverVersion(nullptr), "n/a");
}

TEST(GLSharedCapsRules, VideoMemoryIsAQuarterOfThePowerOfTwoAbovePhysicalMemory)
{
    // Sizes are rounded up to a power of two and divided by four. 1000 becomes 1024 and gives 256,
    // 1024 stays as it is, and 1025 becomes 2048 and gives 512. For 1 and 2 the integer division
    // leaves 0.
    const int rows[][2] = {{0, 0}, {1, 0}, {2, 0}, {1000, 256}, {1024, 256}, {1025, 512}, {3900, 1024}, {512, 128}};
    for (const auto& row : rows)
        EXPECT_EQ(VideoMemoryFromPhysicalMB(row[0]), row[1]) << row[0];
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}

TEST(GLSharedCapsRules, DeferredLightingNeedsEveryCapabilityAndEnoughMemory)
{
    GraphicsCaps full;
    full.shaderCapsLevel = 30;
    full.hasRenderToTexture = true;
    full.supportsRenderTextureFormat[1] = 1;
    full.hasPackedDepthStencil = true;
    full.hasPackedDepthStencilTexture = true;
    // The limit is inclusive: 450 passes and 449 does not. A size of 0 counts as unknown and
    // passes too.
    EXPECT_EQ(UpdateDeferredLightingSupport(full, 450), 450);
    EXPECT_TRUE(full.deferredLightingSupported);
    // The comma operator runs the update first and then reads the flag it has just written.
    EXPECT_FALSE((UpdateDeferredLightingSupport(full, 449), full.deferredLightingSupported));
    EXPECT_TRUE((UpdateDeferredLightingSupport(full, 0), full.deferredLightingSupported)) << "unknown memory";

    void (*const removals[])(GraphicsCaps&) = {
        [](GraphicsCaps& c) { c.shaderCapsLevel = 20; },
        [](GraphicsCaps& c) { c.hasRenderToTexture = false; },
        [](GraphicsCaps& c) { c.supportsRenderTextureFormat[1] = 0; },
        [](GraphicsCaps& c) { c.hasPackedDepthStencil = false; },
        [](GraphicsCaps& c) { c.hasPackedDepthStencilTexture = false; },
    };
    for (size_t index = 0; index < sizeof(removals) / sizeof(removals[0]); ++index)
    {
        // The copy starts with the flag already true from the last update of full, so the update
        // must actively clear it. 2048 is far above the limit, so memory cannot be the reason.
        GraphicsCaps caps = full;
        removals[index](caps);
        UpdateDeferredLightingSupport(caps, 2048);
        EXPECT_FALSE(caps.deferredLightingSupported) << "removal " << index;
    }
}

TEST(TextureUnitStateGLES20Rules, InvalidateForgetsEverythingAndTexGenDerivesItsNeeds)
{
    TextureUnitStateGLES20 unit;
    // Some fields are changed first, so that the checks below cannot pass merely because the unit
    // is new.
    unit.SetTexGen(kTexGenEyeLinear);
    unit.boundTexture = 5;
    unit.textureMatrix.Get(0, 3) = 2.0f;
    unit.Invalidate();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(unit.textureMatrix.Get(row, column), row == column ? 1.0f : 0.0f);
    for (float channel : unit.combinerColor)
        EXPECT_EQ(channel, -1.0f);
    EXPECT_EQ(unit.cachedBias, 1000000.0f);
    EXPECT_EQ(unit.boundTexture, -1);
    EXPECT_EQ(unit.colorCombiner, -1);
    EXPECT_EQ(unit.alphaCombiner, -1);
    EXPECT_EQ(unit.dimension, 0);
    EXPECT_EQ(unit.texGen, -1);
    EXPECT_EQ(unit.identityMatrix, 1);
    EXPECT_EQ(unit.projected, 0);
    EXPECT_EQ(unit.needsPosition, 0);
    EXPECT_EQ(unit.needsNormal, 0);

    // Pairs of needsPosition and needsNormal by mode number: modes 2 and 3 need the position,
    // modes 1, 4 and 5 the normal, mode 0 neither.
    const int needs[kTexGenModeCount][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
    for (int mode = 0; mode < kTexGenModeCount; ++mode)
    {
        // There is no Invalidate between modes, so SetTexGen must also clear the old needs: from 3
        // to 4 the position goes off and the normal on.
        unit.SetTexGen(mode);
        EXPECT_EQ(unit.texGen, mode);
        EXPECT_EQ(unit.needsPosition, needs[mode][0]) << mode;
        EXPECT_EQ(unit.needsNormal, needs[mode][1]) << mode;
    }
}

TEST(VertexAttributeTableRules, TextureCoordinateSetsFollowTheFixedAttributes)
{
    EXPECT_STREQ(kVertexAttributeTable[0].glslName, "_glesVertex");
    // A location of -1 marks a row without a fixed attribute location.
    EXPECT_EQ(kVertexAttributeTable[3].glLocation, -1);
    for (int set = 0; set < 8; ++set)
    {
        // Set 0 is row 4 with location 3 and target 5; set 7 is row 11 with location 10 and target
        // 12.
        const VertexAttributeRow& row = kVertexAttributeTable[4 + set];
        EXPECT_EQ(row.glLocation, 3 + set);
        EXPECT_EQ(row.shaderInputTarget, 5 + set);
        EXPECT_EQ(std::string(row.glslName), "_glesMultiTexCoord" + std::to_string(set));
    }
}
