#pragma once
// Where the window's pointer lands in the game view. A window may show the view's picture at another
// size than the view's own (scaled to fit, with bars): the window system's pointer events carry the
// window's coordinates, and fingers fractions of the window, which this maps to the view's points.
// Events no window sent (scripted input, window 0) are in the view's points already.

#include <cstdint>

class WindowPointer
{
public:
    // The window whose events are mapped.
    virtual uint32_t PointerWindowID() const = 0;
    // A position in the window's coordinates, from its top left, as one in a view of viewWidth x
    // viewHeight points: finite for every window size, outside the view over the bars.
    virtual void WindowToView(float windowX, float windowY, float viewWidth, float viewHeight, float& x,
                              float& y) const = 0;
    // The window's size in its own coordinates (0 x 0 when it has none).
    virtual void PointerWindowSize(float& width, float& height) const = 0;

protected:
    ~WindowPointer() = default;
};
