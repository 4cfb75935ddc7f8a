#pragma once
// The rectangle arithmetic the camera, the GUI, the render textures and the render loops share on the
// device side: rounding a float rectangle to pixels, intersecting rectangles and turning a pixel
// rectangle into what the device's viewport expects.

struct Rectf;
class GfxDevice;

struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RectInt& r) const
    {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
};

// Both corners rounded, so adjacent rectangles stay adjacent after rounding.
RectInt RoundRectToInt(const Rectf& rect);
// a becomes the part it shares with b; no overlap leaves a zero width or height.
void RectIntersect(Rectf& a, const Rectf& b);
// Flips a back-buffer rectangle against the screen height when the device's back buffer runs the other
// way up; the caller then hands the rectangle to GfxDevice::SetViewport.
void SetViewportFromRect(GfxDevice& device, RectInt& rect);

// The screen height in pixels, from the screen manager, which lives above this layer and installs the
// source; without one the render manager's window height.
using ScreenHeightSource = int (*)();
void SetScreenHeightSource(ScreenHeightSource source);
int GetViewportScreenHeight();
