/*
 * Checks the request, then fills a square RGBA picture by measuring how far each pixel's centre
 * lies from the middle and picking one of two colours.
 */
#include "Tools/bundle-assemble/DiscPicture.h"

#include <cmath>

bool DrawDiscPicture(const DiscPictureRequest& request, std::vector<UInt8>& rgba, std::string& error)
{
    if (request.size < 1 || request.size > 1024)
    {
        error = "a disc needs a size of 1 to 1024, got " + std::to_string(request.size);
        return false;
    }
    // Written as a negated condition so that a NaN radius, which fails every comparison, is
    // refused too.
    if (!(request.inner >= 0.f && request.inner < request.outer && request.outer <= 1.f))
    {
        error = "a disc needs radii 0 <= inner < outer <= 1, got " + std::to_string(request.inner) + " and " +
                std::to_string(request.outer);
        return false;
    }
    const int side = request.size;
    const double half = side * 0.5;
    rgba.assign(size_t(side) * side * 4, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            // With side 4 the corner pixel's centre is 1.5 off on both axes: 2.12 / 2 = 1.06,
            // outside even an outer radius of 1.
            const double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            const UInt8* colour = r >= request.inner && r <= request.outer ? request.ink : request.paper;
            for (int c = 0; c < 4; ++c)
                rgba[(size_t(y) * side + x) * 4 + c] = colour[c];
        }
    return true;
}
