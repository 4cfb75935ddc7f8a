/*
 * Runs one parse from set-up to clean-up around the shared g_ParseContext. It fills the context,
 * lets the grammar work through the scanner's tokens, then empties the context again on success
 * and failure alike, leaving the shader name and target platform for later building steps.
 */
#include "Runtime/Shaders/Lumacrest/ParseShader.h"

#include "Runtime/Shaders/Lumacrest/LumacrestScanner.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/ParserState.h"

namespace Lumacrest
{
namespace
{
bool s_LeftTempStrings = false;
} // namespace

ParserShader* ParseShader(const char* text, size_t length, int platformType, ShaderErrors& errors)
{
    ParseContext& context = g_ParseContext;
    // A UTF-8 byte order mark is skipped, so the scanner never sees it.
    if (length >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
        (unsigned char)text[2] == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    context.targetPlatform = platformType;

    // The root state lives in this frame; blocks push heap copies above it.
    ParserState root;
    root.SetDefaults();
    context.states.push_back(&root);

    context.shaderName.assign(99, ' ');
    context.shaderName.clear();
    context.errors = &errors;
    context.shader = new ParserShader;
    context.skipSubProgram = false;

    CreateTempStrings();
    BeginScanString(text, length);
    const int result = ParseShaderTokens();
    EndScan();
    // Asked between EndScan and DestroyTempStrings: once the allocator is gone, TempStringsEmpty
    // is true whatever was left.
    s_LeftTempStrings = !TempStringsEmpty();
    DestroyTempStrings();

    // A syntax error can leave blocks open; their heap states are deleted, while the root is only
    // unlisted.
    while (context.states.size() > 1)
        context.PopState();
    context.states.clear();
    // Programs of a pass that never closed, or written outside any pass.
    context.ClearPrograms();
    context.skipSubProgram = false;
    context.errors = nullptr;

    ParserShader* shader = context.shader;
    context.shader = nullptr;
    if (result != 0)
    {
        delete shader;
        return nullptr;
    }
    return shader;
}

const std::string& GetParsedShaderName()
{
    return g_ParseContext.shaderName;
}

bool LastParseLeftTempStrings()
{
    return s_LeftTempStrings;
}
} // namespace Lumacrest
