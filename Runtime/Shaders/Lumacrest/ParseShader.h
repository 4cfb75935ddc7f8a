#pragma once
// The parse entry: runs the scanner and the grammar over one shader text and hands back the
// parser records, or none when the text could not be parsed (the reasons are in errors).

#include <cstddef>
#include <string>

namespace Lumacrest
{
struct ParserShader;
class ShaderErrors;

// platformType is the graphics device's renderer type (8 for OpenGL ES 2.0, 11 for 3.0). The
// caller owns the returned record.
ParserShader* ParseShader(const char* text, size_t length, int platformType, ShaderErrors& errors);

// The grammar over the scanner's tokens: 0 accepted, 1 syntax error, 2 parse stack exhausted.
int ParseShaderTokens();

// The name the last parse gave its shader, kept for the messages of the building steps.
const std::string& GetParsedShaderName();

// Whether the token-text allocator still held texts when the last parse ended (it should not).
bool LastParseLeftTempStrings();

#if LUMACREST_COUNT_REDUCTIONS
// The test build counts reductions per grammar rule, numbered as the parser's trace numbers
// them: 0 is the accepting rule (never reduced), 1 .. GetGrammarRuleCount() - 1 the grammar's.
int GetGrammarRuleCount();
int GetGrammarReductions(int rule);
int GetGrammarRuleLine(int rule);
void ResetGrammarReductions();
#endif
} // namespace Lumacrest
