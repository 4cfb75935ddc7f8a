#pragma once
// The scanner of shader text: a longest-match scanner with nine states that decide which
// keywords are active. It keeps its state in process-wide variables (one scan at a time).
// Token kinds are those of the grammar (LumacrestGrammar.h); 0 is the end of input.

#include <cstddef>

namespace Lumacrest
{
enum ScannerState
{
    SC_INITIAL,
    SC_TEXTURE,
    SC_FOG,
    SC_COLORMATERIAL,
    SC_STENCIL,
    SC_TEXGEN,
    SC_CHANNEL,
    SC_COMPARE,
    SC_COLORMASK,
};

// The value of the last token: an int for enumerated values, a float for numbers, a text from
// the token-text allocator for identifiers, strings and bracket names (the caller frees it).
union ScanValue
{
    int intValue;
    float floatValue;
    char* text;
};

extern int g_ParseLine;
extern ScanValue TokenValue;

// Scans a private copy of length bytes (NUL bytes in it are ordinary characters); line 1,
// state SC_INITIAL. When the copy cannot be made, "Parse error: " and the reason is reported
// and the scan is empty.
void BeginScanString(const char* text, size_t length);
int ScanToken();
void EndScan();
ScannerState GetScannerState();
// Test hook: the scanner's allocation with this number, counted from the next one, fails as
// when memory runs out; -1 fails none.
void FailScannerAllocation(int index);
} // namespace Lumacrest
