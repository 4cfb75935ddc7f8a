#pragma once
// The canvas module's start-up: its classes (UI renderer, rect transform, canvas), the frame-loop
// hooks that lay out and draw canvases, and the rect transform's part in a change of parent.

namespace UI
{
void RegisterCanvasModule();
}
