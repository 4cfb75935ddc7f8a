// Splitting a GLSL program text into its vertex and fragment sources, and the precision line.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GLES/GlslProgramText.h"

namespace
{
// A literal's bytes, NULs included.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}
} // namespace

TEST(GlslProgramText, BlocksWithSharedCodeAroundThemGiveTwoSourcesStartingWithTheSharedCode)
{
    const std::string text = "shared1\n#ifdef VERTEX\nvertex body\n#endif\nmiddle\n#ifdef FRAGMENT\nfragment body\n#endif\n"
                             "shared2\n";
    std::string vertex, fragment;
    ASSERT_TRUE(SplitGlslProgramText(text, vertex, fragment));
    // The blocks start right after the directive's name; "#endif" and the newline after it go.
    EXPECT_EQ(vertex, "shared1\nmiddle\nshared2\n\nvertex body\n");
    EXPECT_EQ(fragment, "shared1\nmiddle\nshared2\n\nfragment body\n");
}

TEST(GlslProgramText, NestedConditionalsStayInTheirBlock)
{
    const std::string text = "#ifdef VERTEX\na\n#ifdef LIGHTING\nb\n#else\nc\n#endif\nd\n#endif\n#ifdef FRAGMENT\n"
                             "#if 1\ne\n#endif\n#endif\n";
    std::string vertex, fragment;
    ASSERT_TRUE(SplitGlslProgramText(text, vertex, fragment));
    EXPECT_EQ(vertex, "\na\n#ifdef LIGHTING\nb\n#else\nc\n#endif\nd\n");
    EXPECT_EQ(fragment, "\n#if 1\ne\n#endif\n");
}

TEST(GlslProgramText, ExtractionEdgeCases)
{
    struct Row
    {
        std::string text;
        PreprocessorBlockResult result;
        std::string block;
        std::string rest;
    };
    const Row rows[] = {
        {"no blocks here", PreprocessorBlockResult::kAbsent, "", "no blocks here"},
        {"a\n#ifdef VERTEX\nb\n", PreprocessorBlockResult::kUnbalanced, "", "a\n#ifdef VERTEX\nb\n"},
        // Nesting that never closes the outer block.
        {"#ifdef VERTEX\n#if A\n#endif\n", PreprocessorBlockResult::kUnbalanced, "", "#ifdef VERTEX\n#if A\n#endif\n"},
        // "#endif" as the very last bytes: the rest after it is empty, not past the end.
        {"x#ifdef VERTEX\nb\n#endif", PreprocessorBlockResult::kFound, "\nb\n", "x"},
        {"x#ifdef VERTEX\nb\n#endif\n", PreprocessorBlockResult::kFound, "\nb\n", "x"},
        {"#ifdef VERTEX#endif", PreprocessorBlockResult::kFound, "", ""},
        // NUL bytes are text like any other.
        {Bytes("s\0\n#ifdef VERTEX\n\0b\n#endif\nt\0"), PreprocessorBlockResult::kFound, Bytes("\n\0b\n"),
         Bytes("s\0\nt\0")},
    };
    for (const Row& row : rows)
    {
        std::string block = "stale", rest = "stale";
        EXPECT_EQ(ExtractPreprocessorBlock(row.text, "VERTEX", block, rest), row.result) << row.text;
        EXPECT_EQ(block, row.block) << row.text;
        EXPECT_EQ(rest, row.rest) << row.text;
    }
    std::string vertex, fragment;
    EXPECT_FALSE(SplitGlslProgramText("#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n", vertex, fragment));
}

TEST(GlslProgramText, SeveralMegabytesSplitWhole)
{
    const std::string filler(3 << 20, 'x');
    const std::string text = "#ifdef VERTEX\n" + filler + "\n#endif\n#ifdef FRAGMENT\nf\n#endif\n" + filler;
    std::string vertex, fragment;
    ASSERT_TRUE(SplitGlslProgramText(text, vertex, fragment));
    // Compared as booleans: a failure must not print megabytes.
    EXPECT_TRUE(vertex == filler + "\n" + filler + "\n");
    EXPECT_TRUE(fragment == filler + "\nf\n");
}

TEST(GlslProgramText, PrecisionGoesAfterLeadingPreprocessorLines)
{
    struct Row
    {
        const char* source;
        bool highp;
        const char* expected;
    };
    const Row rows[] = {
        {"#version 300 es\n#define X 1\nvoid main() {}", false,
         "#version 300 es\n#define X 1\nprecision mediump float;\nvoid main() {}"},
        {"void main() {}", true, "precision highp float;\nvoid main() {}"},
        {"\n  #extension GL_OES_standard_derivatives : enable\n\nuniform vec4 c;", false,
         "\n  #extension GL_OES_standard_derivatives : enable\n\nprecision mediump float;\nuniform vec4 c;"},
        // A last line that is a directive without a newline.
        {"#version 300 es", false, "#version 300 es\nprecision mediump float;\n"},
        {"", false, "precision mediump float;\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AddFragmentPrecision(row.source, row.highp), row.expected) << row.source;
}
