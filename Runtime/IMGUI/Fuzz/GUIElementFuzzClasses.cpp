// Linked into the serialized-file fuzzer: the GUI element classes take their IDs before the
// engine's table, so objects of classes 92, 131 and 132 read from fuzzed files are GUI layers,
// texture elements and text elements.
#include "Runtime/IMGUI/GUIElementClasses.h"

namespace
{
const bool g_Registered = [] {
    RegisterGUIElementClasses();
    return true;
}();
} // namespace
