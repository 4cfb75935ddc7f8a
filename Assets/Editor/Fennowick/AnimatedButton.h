#pragma once
// The promo button: an image view over the game view that animates its images and reports a tap
// to its delegate. Only touches inside its touchable area (in its own coordinates) hit it. A model:
// nothing draws it on this system; its frame is in the game view's points, and while it is in the
// view tree the touches that land in its touch rectangle are its own (the engine's touch input
// hands them to it as the window system would), not the game's, as an ad banner's are.

#include <string>
#include <vector>

#include "Assets/Editor/Fennowick/ViewRect.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Platform/Input/PlatformTouch.h"

class AnimatedButton;

class AnimatedButtonDelegate
{
public:
    // The button, or null for a press made without one (the list opened by a script).
    virtual void animatedButtonTouchUp(AnimatedButton* button) = 0;

protected:
    ~AnimatedButtonDelegate() = default;
};

class AnimatedButton final : private TouchResponder
{
public:
    // User interaction on, the touchable area the (empty) bounds.
    AnimatedButton();
    // Only user interaction on: the touchable area stays empty until set.
    explicit AnimatedButton(const ViewRect& frame);
    explicit AnimatedButton(const std::string& image);
    ~AnimatedButton();
    AnimatedButton(const AnimatedButton&) = delete;
    AnimatedButton& operator=(const AnimatedButton&) = delete;

    // Not retained.
    AnimatedButtonDelegate* delegate = nullptr;
    ViewRect touchableArea;

    // The image view's side.
    void SetFrame(const ViewRect& frame);
    const ViewRect& Frame() const { return m_Frame; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsHidden() const { return m_Hidden; }
    void AddToSuperview(void* view);
    void RemoveFromSuperview();
    void* Superview() const { return m_Superview; }
    void ResetTransform() { m_TransformIsIdentity = true; }
    bool TransformIsIdentity() const { return m_TransformIsIdentity; }
    bool UserInteractionEnabled() const { return m_UserInteraction; }

    std::vector<std::string> animationImages;
    double animationDuration = 0.0;
    // 0 repeats for ever.
    int animationRepeatCount = 0;
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }

    // A point in the button's own coordinates.
    bool pointInside(float x, float y) const;
    // A touch in window points: true when it hits the shown button (then it is the button's).
    bool HitTest(const PlatformTouch& touch) const;
    void touchesBegan(const PlatformTouch& touch);
    void touchesEnded(const PlatformTouch& touch);
    void handleTap();
    // Touch starts handed to the image view's own handling (systems 5 and lower only).
    int PassedOnTouchStarts() const { return m_PassedOnStarts; }

    // The button's rectangle as the touch input knows it.
    const PlatformView& TouchView() const { return m_TouchView; }

private:
    bool TouchLandsOn(const PlatformTouch& touch) const override { return HitTest(touch); }
    void TouchBegan(const PlatformTouch& touch) override { touchesBegan(touch); }
    void TouchEnded(const PlatformTouch& touch) override { touchesEnded(touch); }

    ViewRect m_Frame;
    PlatformView m_TouchView;
    void* m_Superview = nullptr;
    bool m_Hidden = false;
    bool m_TransformIsIdentity = true;
    bool m_UserInteraction = true;
    bool m_Animating = false;
    int m_PassedOnStarts = 0;
};

// The first dot-separated component of the device's system version, as an integer.
int SystemMajorVersion();
