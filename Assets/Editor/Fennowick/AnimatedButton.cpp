/*
 * Implements the button's place in the view tree and its path from touch to tap. Adding it to a
 * view registers its rectangle and itself with the touch input, HitTest decides which touches it
 * owns, and a touch end reaches the delegate through handleTap.
 */
#include "Assets/Editor/Fennowick/AnimatedButton.h"

#include <cstdlib>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/TouchInput.h"

int SystemMajorVersion()
{
    // atoi stops at the first character that is no digit, so "12.4.1" gives 12; text without a
    // leading number gives 0.
    return std::atoi(GetDeviceDescription().systemVersion.c_str());
}

AnimatedButton::AnimatedButton()
{
    // Taken once: a later SetFrame does not move or resize touchableArea.
    touchableArea = ViewRect{0.0f, 0.0f, m_Frame.width, m_Frame.height};
}

AnimatedButton::AnimatedButton(const ViewRect& frame)
{
    SetFrame(frame);
}

AnimatedButton::AnimatedButton(const std::string& image)
{
    animationImages = {image};
}

AnimatedButton::~AnimatedButton()
{
    // The touch input was given pointers into this object, so they must be withdrawn before it
    // goes.
    RemoveFromSuperview();
}

void AnimatedButton::SetFrame(const ViewRect& frame)
{
    m_Frame = frame;
    m_TouchView = PlatformView{frame.x, frame.y, frame.width, frame.height};
}

void AnimatedButton::AddToSuperview(void* view)
{
    // Leaving the old view first keeps a repeated add from registering twice.
    RemoveFromSuperview();
    m_Superview = view;
    // The button's touches are its own: the game does not see them.
    EngineSetTouchViewMode(&m_TouchView, 0);
    AddTouchResponder(this);
}

void AnimatedButton::RemoveFromSuperview()
{
    // A null m_Superview means not registered, which makes repeated calls harmless.
    if (!m_Superview)
        return;
    m_Superview = nullptr;
    EngineRemoveTouchView(&m_TouchView);
    RemoveTouchResponder(this);
}

bool AnimatedButton::pointInside(float x, float y) const
{
    return touchableArea.Contains(x, y);
}

bool AnimatedButton::HitTest(const PlatformTouch& touch) const
{
    if (!m_Superview || m_Hidden || !m_UserInteraction)
        return false;
    float x = 0.0f, y = 0.0f;
    WindowPointInView(m_TouchView, touch.windowX, touch.windowY, x, y);
    // The right and bottom edges are outside: at width 100, x = 99.5 can hit and x = 100 cannot.
    return m_Frame.width > 0.0f && x >= 0.0f && y >= 0.0f && x < m_Frame.width && y < m_Frame.height &&
           pointInside(x, y);
}

void AnimatedButton::touchesBegan(const PlatformTouch&)
{
    if (SystemMajorVersion() <= 5)
        ++m_PassedOnStarts;
}

void AnimatedButton::touchesEnded(const PlatformTouch&)
{
    handleTap();
}

void AnimatedButton::handleTap()
{
    // Without a delegate the tap is dropped.
    if (delegate)
        delegate->animatedButtonTouchUp(this);
}
