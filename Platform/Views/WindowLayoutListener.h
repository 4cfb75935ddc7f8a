#pragma once
// Told when the window's drawable changed size, as a view is told to lay out its subviews.

class WindowLayoutListener
{
public:
    virtual void LayoutSubviews(int widthPixels, int heightPixels) = 0;

protected:
    ~WindowLayoutListener() = default;
};
