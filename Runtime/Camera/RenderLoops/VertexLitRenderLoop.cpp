#include "Runtime/Camera/RenderLoops/RenderLoop.h"

void RenderLoop::RenderVertexLit(RenderLoop&, RenderObjectDataContainer&, bool, ActiveLights&, bool, bool)
{
}
