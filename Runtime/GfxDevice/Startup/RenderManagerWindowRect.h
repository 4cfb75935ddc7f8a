#pragma once
// The render manager's window rectangle, set by graphics start-up before the device exists. The render
// manager installs the setter when it is built; with none installed there is nothing to tell.

struct Rectf;

using RenderManagerWindowRectSetter = void (*)(const Rectf& rect);

void SetRenderManagerWindowRectSetter(RenderManagerWindowRectSetter setter);
void SetRenderManagerWindowRect(const Rectf& rect);

// The rectangle read back, for those that capture what was rendered (screenshots). The render
// manager installs the getter with the setter; with none installed the answer is false.
using RenderManagerWindowRectGetter = bool (*)(Rectf& rect);
void SetRenderManagerWindowRectGetter(RenderManagerWindowRectGetter getter);
bool GetRenderManagerWindowRect(Rectf& rect);
