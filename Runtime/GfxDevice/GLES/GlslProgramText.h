#pragma once
// The text side of a GL ES GLSL program: one text holding a VERTEX and a FRAGMENT block (each
// "#ifdef NAME" ... "#endif") and shared code around them becomes a vertex and a fragment source.
// No GL here, so that outside texts can be fuzzed without a context.

#include <string>

enum class PreprocessorBlockResult
{
    kAbsent,     // no "#ifdef NAME": block empty, rest unchanged
    kUnbalanced, // no matching "#endif": block empty, rest unchanged
    kFound,
};

// Takes the block "#ifdef NAME" ... matching "#endif" out of `text`: `block` gets what lies between
// the directive and the "#endif", `rest` the text before the directive followed by the text from 7
// characters after the start of the "#endif" (the directive and the newline after it), clamped to
// the text's end. `rest` may be `text` itself.
PreprocessorBlockResult ExtractPreprocessorBlock(const std::string& text, const char* name, std::string& block,
                                                 std::string& rest);

// Both sources start with the shared code (the text around the blocks, joined). False when a block is
// opened but never closed: no program can be built from such a text.
bool SplitGlslProgramText(const std::string& text, std::string& vertexSource, std::string& fragmentSource);

// The precision line goes after the leading white space and preprocessor lines of the fragment source.
std::string AddFragmentPrecision(const std::string& fragmentSource, bool highp);
