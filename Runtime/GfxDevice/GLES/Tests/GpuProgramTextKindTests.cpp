// Which program texts a GL ES device of each renderer kind accepts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"

// "!!GLES3" also begins with "!!GLES", yet the two have opposite answers, so the longer prefix has
// to win. Texts of other known kinds are refused on both renderers, while unrecognised or empty
// text is accepted on both.
TEST(GpuProgramTextKindRules, EachPrefixIsUsableOnlyWhereItRuns)
{
    struct Row
    {
        const char* text;
        bool onGLES20;
        bool onGLES30;
    };
    const Row rows[] = {
        {"!!GLES3#version 300 es", false, true},
        {"!!GLES#ifdef VERTEX", true, false},
        {"!!GLES", true, false},
        {"!!GLES3", false, true},
        {"!!GLSL#ifdef VERTEX", false, false},
        {"!!ARBvp1.0 MOV", false, false},
        {"3.0-!!ARBfp1.0", false, false},
        {"vs_2_0 dcl_position", false, false},
        {"ps_4_0_level_9", false, false},
        {"sce_gs", false, false},
        {"agal_ps", false, false},
        {"!!error", true, true},
        {"", true, true},
        {"something else", true, true},
    };
    for (const Row& row : rows)
    {
        // The length is passed separately and leaves out the terminating NUL, so the empty row is
        // a length of 0.
        EXPECT_EQ(IsGpuProgramTextSupported(row.text, strlen(row.text), kRendererKindGLES20), row.onGLES20) << row.text;
        EXPECT_EQ(IsGpuProgramTextSupported(row.text, strlen(row.text), kRendererKindGLES30), row.onGLES30) << row.text;
    }
    // The prefix length stops before the program's own text: the trailing x is not counted in 7 or
    // 6.
    EXPECT_EQ(GpuProgramTextPrefixLength(ClassifyGpuProgramText("!!GLES3x", 8)), 7u);
    EXPECT_EQ(GpuProgramTextPrefixLength(ClassifyGpuProgramText("!!GLESx", 7)), 6u);
}

TEST(GpuProgramTextKindRules, ObsoleteFragmentProgramsAreAnnounced)
{
    // The capture has to exist before the call, because the message is printed during
    // classification or the support check.
    CoreTesting::LogCapture log;
    EXPECT_FALSE(IsGpuProgramTextSupported("!!ATIfs1.0 x", 12, kRendererKindGLES20));
    const std::vector<std::string> printed = log.Lines();
    // Exactly one line is required before it is indexed; an empty log would otherwise be read out
    // of range.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}

TEST(GpuProgramTextKindRules, NeverReadsPastTheGivenLength)
{
    // "!!GLES3" cut to 6 bytes is the ES 2.0 prefix; cut to 5 it is nothing known.
    const std::vector<char> text = {'!', '!', 'G', 'L', 'E', 'S', '3'};
    // The array has no terminating NUL, so the length argument is the sole bound on reading.
    EXPECT_EQ(ClassifyGpuProgramText(text.data(), 6), GpuProgramTextKind::kGLES);
    EXPECT_EQ(ClassifyGpuProgramText(text.data(), 5), GpuProgramTextKind::kOther);
    // A null text is acceptable with length 0, since there is nothing to read.
    EXPECT_EQ(ClassifyGpuProgramText(nullptr, 0), GpuProgramTextKind::kOther);
}
