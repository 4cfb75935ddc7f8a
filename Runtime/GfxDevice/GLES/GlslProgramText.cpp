/*
 * Cuts one program text into a vertex and a fragment source and gives a fragment source its
 * default float precision. The splitter runs the block extractor twice, the second time on what
 * the first call left over, so the shared code put in front of both bodies holds neither block.
 */
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"

#include "Runtime/Core/Shaders/ShaderFogPatch.h"

#include <algorithm>

// For example, "a #ifdef VERTEX b #endif c" gives the block " b " and the rest "a c".
PreprocessorBlockResult ExtractPreprocessorBlock(const std::string& text, const char* name, std::string& block,
                                                 std::string& rest)
{
    const std::string directive = std::string("#ifdef ") + name;
    const size_t start = text.find(directive);
    block.clear();
    if (start == std::string::npos)
    {
        if (&rest != &text)
            rest = text;
        return PreprocessorBlockResult::kAbsent;
    }
    const size_t bodyStart = start + directive.size();
    size_t position = bodyStart;
    int depth = 1;
    size_t endif = std::string::npos;
    // Each pass takes the nearer of the next "#if" and "#endif". "#ifdef" and "#ifndef" match
    // "#if" too, so they also raise the depth; the "#endif" that brings it to 0 closes the block.
    while (depth > 0)
    {
        endif = text.find("#endif", position);
        if (endif == std::string::npos)
        {
            if (&rest != &text)
                rest = text;
            return PreprocessorBlockResult::kUnbalanced;
        }
        const size_t nestedIf = text.find("#if", position);
        if (nestedIf != std::string::npos && nestedIf < endif)
        {
            ++depth;
            position = nestedIf + 1;
        }
        else
        {
            --depth;
            position = endif + 1;
        }
    }
    block.assign(text, bodyStart, endif - bodyStart);
    const size_t after = std::min(endif + 7, text.size());
    // Joined in a separate string because `rest` may be `text`, which is still being read.
    std::string joined = text.substr(0, start);
    joined.append(text, after, std::string::npos);
    rest = std::move(joined);
    return PreprocessorBlockResult::kFound;
}

bool SplitGlslProgramText(const std::string& text, std::string& vertexSource, std::string& fragmentSource)
{
    std::string vertexBody, fragmentBody, rest;
    if (ExtractPreprocessorBlock(text, "VERTEX", vertexBody, rest) == PreprocessorBlockResult::kUnbalanced)
        return false;
    if (ExtractPreprocessorBlock(rest, "FRAGMENT", fragmentBody, rest) == PreprocessorBlockResult::kUnbalanced)
        return false;
    vertexSource = rest + vertexBody;
    fragmentSource = rest + fragmentBody;
    return true;
}

// GLSL ES has no default float precision in fragment shaders, so the line must precede the first
// float declaration, yet stay behind "#version" and "#extension" lines.
std::string AddFragmentPrecision(const std::string& fragmentSource, bool highp)
{
    const size_t headerEnd = FindShaderPreambleEnd(fragmentSource);
    std::string result = fragmentSource.substr(0, headerEnd);
    // A text that ends in a directive without a newline must not run the precision line into it.
    if (!result.empty() && result.back() != '\n' && headerEnd == fragmentSource.size())
        result += '\n';
    result += highp ? "precision highp float;\n" : "precision mediump float;\n";
    result.append(fragmentSource, headerEnd, std::string::npos);
    return result;
}
