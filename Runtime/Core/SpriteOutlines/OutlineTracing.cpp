// Corner grids from the alpha channel, Moore-neighbour tracing of their boundaries and the
// row-parity erase that turns the inside of a traced outline into the next outlines to trace.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/SpriteOutlines/SpriteOutlineSteps.h"

namespace
{
// Counter-clockwise with y up.
const int kDirections[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

int Sign(float value)
{
    return value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
}
} // namespace

OutlinePoint MakeOutlinePoint(float x, float y)
{
    OutlinePoint point = {};
    point.position = Vector2f(x, y);
    return point;
}

// Two sweeps give each cell its step count to the nearest set cell: the first carries distances
// right and along rising y, the second back. The row 0 0 1 0 starts as 5 5 0 5, becomes 5 5 0 1
// and ends as 2 1 0 1.
std::vector<int> ManhattanDistanceMap(const std::vector<UInt8>& mask, int width, int height)
{
    std::vector<int> distance((size_t)width * (size_t)height);
    // width + height exceeds any real distance in the map, so it serves as infinity without
    // overflowing when 1 is added.
    for (size_t i = 0; i < distance.size(); ++i)
        distance[i] = mask[i] ? 0 : width + height;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int& value = distance[(size_t)y * width + x];
            if (y > 0)
                value = std::min(value, distance[(size_t)(y - 1) * width + x] + 1);
            if (x > 0)
                value = std::min(value, distance[(size_t)y * width + x - 1] + 1);
        }
    }
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = width - 1; x >= 0; --x)
        {
            int& value = distance[(size_t)y * width + x];
            if (y + 1 < height)
                value = std::min(value, distance[(size_t)(y + 1) * width + x] + 1);
            if (x + 1 < width)
                value = std::min(value, distance[(size_t)y * width + x + 1] + 1);
        }
    }
    return distance;
}

// Marks pixel corners instead of pixels, hence the extra column and row. One solid pixel sets four
// corners, so traced outlines run along pixel edges and enclose the true pixel area.
CornerGrid BuildCornerGrid(const UInt8* pixels, int width, int height, unsigned tolerance, unsigned extrude)
{
    CornerGrid grid;
    if (!pixels || width <= 0 || height <= 0)
        return grid;
    std::vector<UInt8> mask((size_t)width * (size_t)height);
    // Alpha is the fourth byte of each pixel and must exceed the tolerance; an equal value counts
    // as empty.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = pixels[i * 4 + 3] > tolerance ? 1 : 0;
    if (extrude != 0)
    {
        const std::vector<int> distance = ManhattanDistanceMap(mask, width, height);
        // Growth is diamond-shaped, as distances are counted in horizontal and vertical steps, and
        // it stops at the image border.
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = (unsigned)distance[i] <= extrude ? 1 : 0;
    }
    grid.Resize(width + 1, height + 1);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (!mask[(size_t)y * width + x])
                continue;
            grid.Set(x, y);
            grid.Set(x + 1, y);
            grid.Set(x, y + 1);
            grid.Set(x + 1, y + 1);
        }
    }
    return grid;
}

// Only the signs of b - a matter, so the points need not be adjacent. Equal points give -1. For b
// - a = (-1,0) the result is 1, the entry after (-1,0) in kDirections.
int ContourDirectionIndex(const Vector2f& a, const Vector2f& b)
{
    // One step counter-clockwise past the direction of b - a.
    static const int kIndex[3][3] = {
        // dy = -1, 0, +1 for dx = -1, 0, +1
        {2, 1, 0},
        {3, -1, 7},
        {4, 5, 6},
    };
    return kIndex[Sign(b.x - a.x) + 1][Sign(b.y - a.y) + 1];
}

// Turns counter-clockwise around current, starting just past previous, and takes the first set
// corner. The eighth try is previous itself, so a dead end walks back the way it came. At the
// border this asks the grid about coordinates just outside it.
bool NextContourPoint(const CornerGrid& work, const Vector2f& previous, const Vector2f& current, Vector2f& next)
{
    const int s = ContourDirectionIndex(current, previous);
    if (s < 0)
        return false;
    for (int i = 0; i < 8; ++i)
    {
        const int* step = kDirections[(s + i) % 8];
        const int x = (int)current.x + step[0];
        const int y = (int)current.y + step[1];
        if (work.Get(x, y))
        {
            next = Vector2f((float)x, (float)y);
            return true;
        }
    }
    return false;
}

// Walks the next boundary in workGrid, erases it and returns it with its kind and unsigned area,
// or false once the grid is empty. Each call continues from the grid the last one left.
bool TraceNextOutline(SpriteOutlineSet& set, std::vector<OutlinePoint>& points, int& kind, float& area)
{
    CornerGrid& work = set.workGrid;
    // Every (point, arriving direction) state occurs at most once on a closed walk: more steps
    // than that mean the walk cannot return to its start.
    const size_t maximumSteps = (size_t)work.GetWidth() * (size_t)work.GetHeight() * 8 + 8;
    int startX, startY;
    while (work.FindFirstSet(startX, startY))
    {
        const Vector2f start((float)startX, (float)startY);
        // A corner set in workGrid but not in solidGrid was switched on by an earlier erase, so it
        // belongs to a gap.
        kind = set.solidGrid.Get(startX, startY) ? kOutlineOuter : kOutlineHole;
        points.clear();
        Vector2f current = start;
        // The walk pretends to arrive from the left, which gives the first search a direction to
        // start from.
        Vector2f previous((float)(startX - 1), (float)startY);
        double traced = 0.0;
        for (size_t step = 0; step < maximumSteps; ++step)
        {
            points.push_back(MakeOutlinePoint(current.x, current.y));
            Vector2f next;
            if (!NextContourPoint(work, previous, current, next))
                break;
            // Sums signed triangle areas and includes the closing step, as it runs before the test
            // for the start. Positive means counter-clockwise.
            traced += ((double)current.x * next.y - (double)current.y * next.x) * 0.5;
            if (next == start)
                break;
            previous = current;
            current = next;
        }
        // Also done for outlines dropped below, otherwise FindFirstSet would keep finding the same
        // one.
        EraseTracedOutline(work, points);
        // A block of 1 by 3 pixels has area 3 and is dropped, while 2 by 2 has area 4 and is kept.
        if (std::fabs(traced) < 4.0)
            continue;
        // Outer outlines leave counter-clockwise and holes clockwise; the normals and the winding
        // rule depend on it.
        if ((kind == kOutlineOuter && traced < 0.0) || (kind == kOutlineHole && traced > 0.0))
            std::reverse(points.begin(), points.end());
        area = (float)std::fabs(traced);
        return true;
    }
    return false;
}

// Inverts the enclosed cells row by row: each crossing toggles from the fixed column x0 to the
// boundary, so two crossings of a row leave just the part between them inverted. Solid corners go
// out and gaps light up as the next outlines.
void EraseTracedOutline(CornerGrid& work, const std::vector<OutlinePoint>& points)
{
    if (points.empty())
        return;
    const int x0 = (int)points.front().position.x;
    // The walk is closed, so the last point tells from which row the first run was entered.
    int previousY = (int)points.back().position.y;
    size_t i = 0;
    while (i < points.size())
    {
        int x = (int)points[i].position.x;
        const int y = (int)points[i].position.y;
        size_t j = i + 1;
        for (; j < points.size() && (int)points[j].position.y == y; ++j)
        {
            const int px = (int)points[j].position.x;
            // In a horizontal run, the rightmost point counts when entered from a lower y and the
            // leftmost when entered from a higher one.
            if ((previousY < y && px > x) || (y < previousY && px < x))
                x = px;
        }
        const int from = std::min(x0, x), to = std::max(x0, x);
        for (int column = from; column < to; ++column)
            work.Toggle(column, y);
        // Touching row y and returning to the row it came from cancels the fill.
        if (j < points.size() && (int)points[j].position.y == previousY && y != previousY)
        {
            for (int column = from; column < to; ++column)
                work.Toggle(column, y);
        }
        previousY = y;
        i = j;
    }
    // The boundary is cleared last, whatever the toggles left there, so the start point cannot be
    // found again.
    for (const OutlinePoint& point : points)
        work.Clear((int)point.position.x, (int)point.position.y);
}
