// Linked into the serialized-file fuzzer: the LOD group and renderer classes take their IDs
// before the engine's table, so objects of class 205 read from fuzzed files are LOD groups.
#include "Runtime/Camera/LOD/LODGroup.h"
#include "Runtime/Camera/Renderer.h"

namespace
{
const bool g_Registered = [] {
    RegisterRendererClasses();
    RegisterLODGroupClass();
    return true;
}();
} // namespace
