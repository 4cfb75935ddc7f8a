#pragma once
// The module state of one shader parse (single-threaded, parses do not nest): the shader being
// filled, the stack of block states, the program slots of the open pass, the skip flag of the
// open sub-program, the target platform, the shader name, the error list and the allocator of
// the scanner's token texts.

#include <cstddef>
#include <deque>
#include <string>

#include "Runtime/Shaders/Lumacrest/ParserProgram.h"

class StackAllocator;

namespace Lumacrest
{
struct ParserShader;
struct ParserState;
class ShaderErrors;

struct ParseContext
{
    ParserShader* shader = nullptr;
    std::deque<ParserState*> states;
    ParserProgram* programs[kParserProgramSlotCount] = {};
    bool skipSubProgram = false;
    int targetPlatform = 0;
    std::string shaderName;
    ShaderErrors* errors = nullptr;
    StackAllocator* tempStrings = nullptr;

    ParserState& Back() { return *states.back(); }
    // Pushes a copy of the back state.
    void PushState();
    // Pops and destroys the back state.
    void PopState();
    void ClearPrograms();
};

extern ParseContext g_ParseContext;

// "Parse error: " and the message, as an error at the current line.
void ReportParseError(const char* message);

// The "ALLOC_TEMP_STRINGS" stack allocator of the token texts, which exists during a parse.
constexpr size_t kTempStringsSize = 32768;
void CreateTempStrings();
void DestroyTempStrings();
// True when the allocator holds no text (also when there is none).
bool TempStringsEmpty();
// A NUL-terminated copy of length bytes; null when no memory is left.
char* AllocateTokenText(const char* text, size_t length);
void FreeTokenText(char* text);
} // namespace Lumacrest
