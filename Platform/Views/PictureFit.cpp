/*
 * Scales a picture by the smaller of the two size ratios and centres it, then maps window
 * positions back through that rectangle with a linear scale, keeping no state.
 */
#include "Platform/Views/PictureFit.h"

#include <cmath>
#include <cstdint>

PictureRect FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight)
{
    PictureRect fit;
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return fit;
    // Compared across in whole numbers, so that a window of the picture's own shape is filled exactly.
    const int64_t across = int64_t(windowWidth) * pictureHeight, down = int64_t(windowHeight) * pictureWidth;
    // For 1136 x 640 in 1400 x 800, across is 896000 and down is 908800, so the width binds: 1400
    // wide, 789 high.
    if (across <= down)
    {
        fit.width = windowWidth;
        fit.height = int(std::lround(double(pictureHeight) * windowWidth / pictureWidth));
        if (fit.height > windowHeight)
            fit.height = windowHeight;
    }
    else
    {
        fit.height = windowHeight;
        fit.width = int(std::lround(double(pictureWidth) * windowHeight / pictureHeight));
        if (fit.width > windowWidth)
            fit.width = windowWidth;
    }
    // Halving in whole numbers puts the odd pixel after the picture: 11 spare rows give 5 above
    // and 6 below.
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

void WindowPositionInView(const PictureRect& fit, float viewWidth, float viewHeight, float windowX, float windowY,
                          float& x, float& y)
{
    if (fit.Empty() || !std::isfinite(windowX) || !std::isfinite(windowY))
    {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    x = float((double(windowX) - fit.x) * viewWidth / fit.width);
    y = float((double(windowY) - fit.y) * viewHeight / fit.height);
}
