#pragma once
// The render manager's window rectangle, set by graphics start-up before the device exists. The render
// manager installs the setter when it is built; with none installed there is nothing to tell.
//
// Readers (render textures making the back buffer active, the temporary pool) ask through the getter the
// render manager installs. Until it does, the window is the last rectangle start-up announced: the back
// buffer's size.

struct Rectf;

using RenderManagerWindowRectSetter = void (*)(const Rectf& rect);
using RenderManagerWindowRectGetter = void (*)(Rectf& outRect);

void SetRenderManagerWindowRectSetter(RenderManagerWindowRectSetter setter);
void SetRenderManagerWindowRect(const Rectf& rect);

void SetRenderManagerWindowRectGetter(RenderManagerWindowRectGetter getter);
Rectf GetRenderManagerWindowRect();
