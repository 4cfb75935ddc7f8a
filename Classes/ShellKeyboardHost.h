#pragma once
// The on-screen keyboard's host in the running application: the game view (which fills the main
// window from its origin, so window rectangles are already the view's), the editing controls placed
// over it, the status bar's height and the application's main run loop. The editing controls are
// a model: nothing draws them.

#include <vector>

#include "Classes/EnginePlatform/KeyboardHost.h"

class Application;

class ShellKeyboardHost final : public KeyboardHost
{
public:
    explicit ShellKeyboardHost(Application& application) : m_Application(application) {}

    bool HasGameView() const override;
    // In points.
    float GameViewHeight() const override;
    KeyboardRect ConvertFromWindow(const KeyboardRect& rect) const override { return rect; }
    void AddToGameView(const void* view) override;
    void RemoveFromGameView(const void* view) override;
    float StatusBarHeight() const override;
    void QueueOnMainRunLoop(std::function<void()> call) override;

    // The editing controls over the game view, in the order they were placed.
    const std::vector<const void*>& GameViewSubviews() const { return m_Subviews; }

private:
    Application& m_Application;
    std::vector<const void*> m_Subviews;
};
