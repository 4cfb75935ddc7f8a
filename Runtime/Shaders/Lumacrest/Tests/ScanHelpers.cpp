#include "Runtime/Shaders/Lumacrest/Tests/ScanHelpers.h"

#include <cstdio>

#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/TokenNames.h"

using namespace Lumacrest;

std::string DescribeToken(int kind)
{
    const char* name = GetTokenKindName(kind);
    if (!name)
    {
        if (kind > 0 && kind < 256 && kind >= ' ' && kind < 127)
            return std::string("'") + (char)kind + "'";
        char text[32];
        snprintf(text, sizeof(text), "CHAR(%d)", kind);
        return text;
    }
    std::string result(name + 4);
    char text[64];
    if (TokenHasText(kind))
    {
        result += "(" + std::string(TokenValue.text) + ")";
        FreeTokenText(TokenValue.text);
    }
    else if (TokenHasNumber(kind))
    {
        snprintf(text, sizeof(text), "(%g)", TokenValue.floatValue);
        result += text;
    }
    else if (TokenHasIntValue(kind))
    {
        snprintf(text, sizeof(text), "(%d)", TokenValue.intValue);
        result += text;
    }
    return result;
}

ScanResult ScanAll(const std::string& text)
{
    ScanResult result;
    g_ParseContext.errors = &result.errors;
    CreateTempStrings();
    BeginScanString(text.data(), text.size());
    for (int kind; (kind = ScanToken()) != 0;)
        result.tokens.push_back(DescribeToken(kind));
    result.state = GetScannerState();
    result.line = g_ParseLine;
    EndScan();
    DestroyTempStrings();
    g_ParseContext.errors = nullptr;
    return result;
}
