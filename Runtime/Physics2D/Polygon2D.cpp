/*
 * Stores and edits the paths of an outline; the edits check indices and counts but not the points,
 * whose values are left to the owner.
 */
#include "Runtime/Physics2D/Polygon2D.h"

#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    m_Paths.assign(1, Path{Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)});
}

void Polygon2D::SetPathCount(int count)
{
    // A negative count empties the list, and growing it adds paths without points.
    m_Paths.resize(size_t(count < 0 ? 0 : count));
}

void Polygon2D::SetPath(int index, const Vector2f* points, int count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back();
    if (index < 0 || index >= int(m_Paths.size()))
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    // Null points or a count of 0 or less empty the path. The points must not lie inside the path
    // being replaced.
    m_Paths[size_t(index)].assign(points, points + (points && count > 0 ? count : 0));
}

void Polygon2D::SetPentagon(const Vector2f& center, const Vector2f& radius)
{
    Vector2f points[5];
    float angle = 0;
    for (int i = 0; i < 5; ++i)
    {
        // Angle 0 is the top corner, and the points run clockwise from there.
        points[i] = Vector2f(center.x + radius.x * std::sin(angle), center.y + radius.y * std::cos(angle));
        angle += 6.2831855f / 5;
    }
    SetPathCount(1);
    SetPath(0, points, 5);
}
