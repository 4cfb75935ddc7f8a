#pragma once
// What the on-screen keyboard needs of the views around it: the game view (its height, whether
// there is one, rectangles from window coordinates into it), placing and removing the editing
// control over it, the status bar's height, and the main run loop for calls queued to a later
// turn. The shell installs its own; until then there is no game view and queued calls wait for
// RunQueuedKeyboardCalls.

#include <functional>

struct KeyboardRect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

class KeyboardHost
{
public:
    virtual ~KeyboardHost() = default;
    virtual bool HasGameView() const = 0;
    virtual float GameViewHeight() const = 0;
    virtual KeyboardRect ConvertFromWindow(const KeyboardRect& rect) const = 0;
    // view is the keyboard's editing control (a text view or a toolbar); not owned.
    virtual void AddToGameView(const void* view) = 0;
    virtual void RemoveFromGameView(const void* view) = 0;
    virtual float StatusBarHeight() const = 0;
    virtual void QueueOnMainRunLoop(std::function<void()> call) = 0;
};
