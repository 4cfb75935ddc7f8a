#pragma once
// Names of the scanner's token kinds, for the token listing of the shader checker.

namespace Lumacrest
{
// "TOK_SHADER" ... "TOK_STENCILOP" for the kinds 258-354; null for any other kind.
const char* GetTokenKindName(int kind);
// Whether the kind carries a text, a float or an int value.
bool TokenHasText(int kind);
bool TokenHasNumber(int kind);
bool TokenHasIntValue(int kind);
} // namespace Lumacrest
