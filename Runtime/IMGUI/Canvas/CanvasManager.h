#pragma once
// The root canvases, largest sort key first, and the three frame-loop steps that draw them.

#include <vector>

namespace UI
{
class Canvas;

class CanvasManager
{
public:
    // Before the first canvas whose key is smaller; nothing when listed already.
    void Insert(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Sort();
    const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }

    // The end of the frame: overlay canvases over everything, depth test off.
    void RenderOverlayCanvases();
    // The rendering step: camera-mode canvases as one-frame draws for every camera.
    void RenderCameraCanvases();
    // Early in the frame: overlay canvases follow the screen's size.
    void UpdateRootRects();

private:
    std::vector<Canvas*> m_Canvases;
};

// Null outside the canvas class's lifetime.
CanvasManager* GetCanvasManagerPtr();
CanvasManager& GetCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();

// The global shader float the UI shaders compare depth with: 8 always passes, 4 less-or-equal.
void SetGUIZTestMode(float mode);
} // namespace UI
