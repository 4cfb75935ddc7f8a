// Linked into the serialized-file fuzzer: the font class takes its ID before the engine's table,
// so objects of class 128 read from fuzzed files are fonts.
#include "Runtime/Text/Font.h"

namespace
{
const bool g_Registered = [] {
    RegisterFontClass();
    return true;
}();
} // namespace
