#pragma once
// Names of the scanner's token kinds, for the token listing of the shader checker.

#include <string>

#include "Runtime/Shaders/Lumacrest/LumacrestScanner.h"

namespace Lumacrest
{
// "TOK_SHADER" ... "TOK_STENCILOP" for the kinds 258-354; null for any other kind.
const char* GetTokenKindName(int kind);
// Whether the kind carries a text, a float or an int value.
bool TokenHasText(int kind);
bool TokenHasNumber(int kind);
bool TokenHasIntValue(int kind);
// The kind without "TOK_" and its value: "BLENDFACTOR(5)", "NUMBER(-0.5)", "STRING(a b)"; a
// printable single character quoted ("'{'"), any other kind as "CHAR(n)".
std::string DescribeToken(int kind, const ScanValue& value);
} // namespace Lumacrest
