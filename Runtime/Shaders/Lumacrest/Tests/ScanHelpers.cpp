/*
 * Runs the scanner over one text and collects its tokens, errors, final state and line through the
 * scanner's global variables, so two scans cannot overlap.
 */
#include "Runtime/Shaders/Lumacrest/Tests/ScanHelpers.h"

#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/TokenNames.h"

using namespace Lumacrest;

std::string DescribeToken(int kind)
{
    const std::string description = Lumacrest::DescribeToken(kind, TokenValue);
    if (TokenHasText(kind))
        FreeTokenText(TokenValue.text);
    return description;
}

ScanResult ScanAll(const std::string& text)
{
    ScanResult result;
    g_ParseContext.errors = &result.errors;
    CreateTempStrings();
    BeginScanString(text.data(), text.size());
    for (int kind; (kind = ScanToken()) != 0;)
        result.tokens.push_back(DescribeToken(kind));
    // State and line are read while the scan is still open, before EndScan.
    result.state = GetScannerState();
    result.line = g_ParseLine;
    EndScan();
    DestroyTempStrings();
    g_ParseContext.errors = nullptr;
    return result;
}
