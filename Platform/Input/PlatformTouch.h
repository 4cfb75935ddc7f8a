#pragma once
// The window system's touches as the input layer hands them to the engine: each touch has a
// stable identity for as long as it is on the screen, a phase, its location now and at its last
// event, a timestamp, a tap count and the view it landed on. Locations are kept in the window's
// points; a view is a rectangle of the window, so a location in any view is the window location
// less that view's origin.

#include <cstdint>

// One view that can receive touches (the game view, a banner, a toolbar). Not owned by touches.
struct PlatformView
{
    float originX = 0.0f;
    float originY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

enum PlatformTouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

struct PlatformTouch
{
    // Zero is no touch.
    uintptr_t identity = 0;
    int phase = kTouchBegan;
    // Window points, origin at the top left.
    float windowX = 0.0f;
    float windowY = 0.0f;
    float previousWindowX = 0.0f;
    float previousWindowY = 0.0f;
    // Seconds.
    double timestamp = 0.0;
    int tapCount = 0;
    // Null means the game view.
    const PlatformView* view = nullptr;
};

// The location of a window point in a view's own points.
inline void WindowPointInView(const PlatformView& view, float windowX, float windowY, float& x, float& y)
{
    x = windowX - view.originX;
    y = windowY - view.originY;
}

// One touch event: the touches it changed and the identities of every touch on the screen.
struct PlatformTouchEvent
{
    const PlatformTouch* changed = nullptr;
    int changedCount = 0;
    const uintptr_t* allTouches = nullptr;
    int allCount = 0;
};
