#include "Runtime/Camera/RenderLoops/RenderLoop.h"

void RenderLoop::RenderForward(RenderLoop&, RenderObjectDataContainer&, bool, bool, RenderTexture*, ActiveLights&, bool,
                               bool)
{
}
