#pragma once
// Where a picture shows in a window of another size: scaled by the one factor that keeps it whole,
// so that it fills the window along one axis, centred, with bars on the other. Any sizes are taken,
// a window of 1 x 1 or of no size at all included: the rectangle is then a pixel or empty, and a
// position still maps to a finite one.

struct PictureRect
{
    // From the window's top left, in the window's own units.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

PictureRect FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// A window position (from its top left) as a position in a view of viewWidth x viewHeight laid over
// the fitted rectangle; positions in the bars land outside the view. An empty rectangle maps every
// position to the view's origin.
void WindowPositionInView(const PictureRect& fit, float viewWidth, float viewHeight, float windowX, float windowY,
                          float& x, float& y);
