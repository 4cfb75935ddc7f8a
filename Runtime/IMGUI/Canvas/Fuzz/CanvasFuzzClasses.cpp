// Linked into the serialized-file fuzzer: the canvas module's classes and the line renderer take
// their IDs before the engine's table, so objects of classes 120, 222, 223 and 224 read from fuzzed
// files are line renderers, UI renderers, canvases and rect transforms.
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/IMGUI/Canvas/CanvasModule.h"

namespace
{
const bool g_Registered = [] {
    UI::RegisterCanvasModule();
    LineRenderer::RegisterLineRendererClass();
    return true;
}();
} // namespace
