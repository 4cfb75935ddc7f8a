#pragma once
// A view's rectangle in points: origin at the top left of its superview (or of itself, for bounds
// and touchable areas).

struct ViewRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const ViewRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};
