// Which program texts make a GPU program on each GL ES renderer kind, and what the refused ones report.
// Only texts that create no GL object run here (no context).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramFromText.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

namespace
{
// Flattens the reported errors to their messages and checks on the way that each is an error
// rather than a warning and carries line -1, no line of the text. A null error list gives an empty
// vector, the same as a list without entries.
std::vector<std::string> ErrorMessages(const CreateGpuProgramOutput& output)
{
    std::vector<std::string> messages;
    if (output.errors != nullptr)
        for (const Lumacrest::ShaderError& error : output.errors->GetErrors())
        {
            EXPECT_EQ(error.line, -1) << error.message;
            EXPECT_FALSE(error.warning) << error.message;
            messages.push_back(error.message);
        }
    return messages;
}
} // namespace

// A refusal can surface in two ways, as a line printed to the log or as an error in the output.
// Each row states both, so a text that is refused silently has both lists empty. Whatever the
// reason, no program, params or channels may come back.
TEST(CreateGpuProgramFromText, RefusedTextsPrintOrReportTheirReason)
{
    struct Row
    {
        // A std::string keeps its length, so a row can hold a NUL in the middle of its text.
        std::string text;
        int rendererKind;
        // Compared with the captured log lines exactly, newline included.
        std::vector<std::string> printed;
        std::vector<std::string> errors;
    };
    // The first two rows are GL ES texts given to the other renderer kind, and they are refused
    // without a word. "!!GLES3" also starts with "!!GLES", so the first row fails if the shorter
    // prefix is matched before the longer one.
    const Row rows[] = {
        {"!!GLES3#version 300 es\n", kRendererKindGLES20, {}, {}},
        {"!!GLES#ifdef VERTEX\n", kRendererKindGLES30, {}, {}},
        {"!!GLSL#ifdef VERTEX\n", kRendererKindGLES20, {}, {}},
        {"!!ARBvp1.0 MOV", kRendererKindGLES30, {}, {}},
        {"3.0-!!ARBfp1.0", kRendererKindGLES20, {}, {}},
        {"vs_2_0 dcl_position v0", kRendererKindGLES20, {}, {}},
        {"vs_2_0 dcl_position v0", kRendererKindGLES30, {}, {}},
        {"sce_fp_psp2", kRendererKindGLES30, {}, {}},
        {"!!ATIfs1.0 x", kRendererKindGLES20, {"@TODO: found ATIfs1.0 shader; those are not supported anymore\n"}, {}},
        {"!!error", kRendererKindGLES20, {"Shader had programs with errors, disabling subshader\n"}, {}},
        {"", kRendererKindGLES30, {}, {"Empty program string"}},
        // Fifteen characters: the message shows the first ten.
        {"abcdefghijklmno", kRendererKindGLES20, {}, {"Unrecognized program string: abcdefghij ..."}},
        {"short", kRendererKindGLES20, {}, {"Unrecognized program string: short ..."}},
        // Bytes that are not printable do not reach the log as they are; a NUL ends the shown part.
        {std::string("ab\x01\x7f" "cd", 6), kRendererKindGLES20, {}, {"Unrecognized program string: ab??cd ..."}},
        {std::string("ab\0cdefghijk", 12), kRendererKindGLES30, {}, {"Unrecognized program string: ab ..."}},
        // "!!error" only as the whole text.
        {"!!errors", kRendererKindGLES20, {}, {"Unrecognized program string: !!errors ..."}},
    };
    for (const Row& row : rows)
    {
        // An exact-size copy, so that a read past the text's length is a read past the allocation.
        std::vector<char> text(row.text.begin(), row.text.end());
        // Fresh for each row, so one row's errors cannot be taken for the next one's.
        CreateGpuProgramOutput output;
        CoreTesting::LogCapture log;
        // In the row with the empty text the vector may give a null pointer, together with length
        // 0.
        GpuProgram* program = CreateGpuProgramFromText(text.data(), text.size(), row.rendererKind, output);
        EXPECT_EQ(program, nullptr) << row.text;
        EXPECT_EQ(log.Lines(), row.printed) << row.text;
        EXPECT_EQ(ErrorMessages(output), row.errors) << row.text;
        EXPECT_EQ(output.params, nullptr);
        EXPECT_EQ(output.channels, nullptr);
    }
}

// A text for another target is no mistake in the shader, so it is passed over quietly on both
// kinds: no program, no log line, no error. The support query has to agree with the creation.
TEST(CreateGpuProgramFromText, EveryPrefixOfAnotherTargetCreatesNothingOnEitherKind)
{
    // Some entries are the start of others, as vs_4_0 is of vs_4_0_level_9, so both the short and
    // the long form are tried.
    const char* const prefixes[] = {
        "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "vs_1_1", "vs_2_0", "vs_3_0",
        "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11", "vs_4_0", "vs_5_0", "ps_dx11", "ps_4_0",
        "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0", "ds_5_0", "vs_360", "ps_360", "sce_vp_rsx", "sce_fp_rsx", "agal_vs",
        "agal_ps", "sce_vp_psp2", "sce_fp_psp2", "sce_vs", "sce_ps", "sce_hs", "sce_ds", "sce_gs"};
    for (const char* prefix : prefixes)
        for (int kind : {kRendererKindGLES20, kRendererKindGLES30})
        {
            // The added words make sure that the prefix is recognised at the start of a longer
            // text, not only as the whole of it.
            const std::string text = std::string(prefix) + " body";
            CreateGpuProgramOutput output;
            CoreTesting::LogCapture log;
            EXPECT_EQ(CreateGpuProgramFromText(text.data(), text.size(), kind, output), nullptr) << prefix;
            EXPECT_FALSE(IsGpuProgramTextSupported(text.data(), text.size(), kind)) << prefix;
            EXPECT_TRUE(log.Lines().empty()) << prefix;
            // Stricter than the table above: the error list must not exist at all, where an empty
            // one would pass there.
            EXPECT_EQ(output.errors, nullptr) << prefix;
        }
}

// With nothing after the prefix there is no shader to compile, yet the result is a program that
// counts as supported and whose GL program is 0. This is the one successful creation that can run
// here without a context.
TEST(CreateGpuProgramFromText, AnEmptyGLESTextMakesASupportedProgramWithoutGLObjects)
{
    // Each prefix goes with the renderer kind that can run it.
    for (auto [text, kind] : {std::pair{"!!GLES", kRendererKindGLES20}, std::pair{"!!GLES3", kRendererKindGLES30}})
    {
        CreateGpuProgramOutput output;
        GpuProgram* program = CreateGpuProgramFromText(text, strlen(text), kind, output);
        ASSERT_NE(program, nullptr) << text;
        EXPECT_TRUE(program->IsSupported());
        EXPECT_EQ(output.word, 1);
        // The cast checks nothing at run time; the kind compared next shows whether the program is
        // of this type.
        auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
        EXPECT_EQ(glsl->GetKind(), kGpuProgramKindGLES);
        EXPECT_EQ(glsl->GetGLProgram(0), 0u);
        EXPECT_EQ(output.channels, nullptr);
        // The program belongs to the caller once it is returned.
        delete program;
    }
}
