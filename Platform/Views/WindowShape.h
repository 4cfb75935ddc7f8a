#pragma once
// A window whose shape follows the interface orientation: a forced turn between portrait and
// landscape swaps its width and height, as the view's bounds do on the phone.

class WindowShape
{
public:
    virtual void SetLandscape(bool landscape) = 0;

protected:
    ~WindowShape() = default;
};
