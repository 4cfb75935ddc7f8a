/*
 * Turns packed height samples into an array stored column by column, and finds where a ray first
 * meets the surface they span. Loading decodes and checks a whole description before it touches
 * the members, then has the registered shapes rebuilt over the new samples. A ray query relies on
 * what loading stored: the height range and grid size bound the clipping, and the layout serves
 * the vertex lookups. The query clips the ray with one slab per axis, walks the grid cells under
 * the remaining part and tests both triangles of each cell.
 */
#include "Platform/Physics/HeightField.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"

namespace PhysicsKit
{
namespace
{
constexpr uint32_t kTessellationFlag = 1u << 23;
}

bool HeightField::loadFromDesc(const HeightFieldDesc& desc)
{
    if (!desc.IsValid())
    {
        m_SDK.ReportError(OutputStream::kErrorInvalidParameter,
                          "height field: the description needs at least 2 x 2 samples, at most 32768 each way, "
                          "and a sample stride of 4 bytes or more",
                          __FILE__, __LINE__);
        return false;
    }
    const size_t count = size_t(desc.rows) * desc.columns;
    // Samples are decoded into a local array, so a refusal halfway through leaves the members as
    // they were.
    std::vector<int16_t> heights(count);
    int lowest = 32767, highest = -32768;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(desc.samples);
    for (uint32_t row = 0; row < desc.rows; ++row)
    {
        for (uint32_t column = 0; column < desc.columns; ++column)
        {
            uint32_t word;
            // Copied bytewise because the caller's stride need not keep the samples aligned for a
            // 32-bit read.
            std::memcpy(&word, bytes + (size_t(row) * desc.columns + column) * desc.sampleStride, sizeof(word));
            // The flag of the last row and column names no cell.
            if (!(word & kTessellationFlag) && row + 1 < desc.rows && column + 1 < desc.columns)
            {
                m_SDK.ReportError(OutputStream::kErrorInvalidParameter,
                                  "height field: every cell must split from (row, column) to (row + 1, column + 1); "
                                  "a sample without the tessellation flag asks for the other diagonal",
                                  __FILE__, __LINE__);
                return false;
            }
            // The low 16 bits are a signed height: 0xFFFE becomes 65534 and then -2.
            const int16_t height = int16_t(uint16_t(word & 0xFFFFu));
            // Must match the index in getHeight: with 3 rows, sample (1, 2) lands at 2 x 3 + 1 =
            // 7.
            heights[size_t(column) * desc.rows + row] = height;
            lowest = std::min<int>(lowest, height);
            highest = std::max<int>(highest, height);
        }
    }
    m_Rows = desc.rows;
    m_Columns = desc.columns;
    // After the swap the local vector owns the old array until the function returns, so the memory
    // that the shapes still read outlives the rebuild loop below.
    m_Heights.swap(heights);
    m_MinHeight = lowest;
    m_MaxHeight = highest;
    m_Thickness = desc.thickness;
    // The shapes read the old array in place: give each a new library shape over the new one.
    std::vector<Shape*> users = m_Users;
    // Walks a copy, so a rebuild that adds or removes users cannot invalidate the iteration.
    for (Shape* shape : users)
        shape->getActor().ShapeChanged(*shape, true);
    return true;
}

namespace
{
struct Point
{
    double x, y, z;
};

Point Sub(const Point& a, const Point& b)
{
    return Point{a.x - b.x, a.y - b.y, a.z - b.z};
}
Point Cross(const Point& a, const Point& b)
{
    return Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Point& a, const Point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Two-sided ray-triangle crossing; the edges belong to both neighbours.
bool RayTriangle(const Point& o, const Point& d, const Point& a, const Point& b, const Point& c, double& t,
                 double& u, double& v)
{
    const Point e1 = Sub(b, a), e2 = Sub(c, a);
    const Point p = Cross(d, e2);
    const double det = Dot(e1, p);
    // A zero determinant means the ray runs parallel to the triangle's plane or the triangle has
    // no area; it would be divided by below.
    if (std::fabs(det) < 1e-300)
        return false;
    const double inv = 1.0 / det;
    const Point s = Sub(o, a);
    u = Dot(s, p) * inv;
    // The small tolerance keeps a ray along a shared edge from slipping between both triangles
    // through rounding.
    if (u < -1e-9 || u > 1 + 1e-9)
        return false;
    const Point q = Cross(s, e1);
    v = Dot(d, q) * inv;
    if (v < -1e-9 || u + v > 1 + 1e-9)
        return false;
    // May be negative, for a crossing behind the origin; the caller filters by range.
    t = Dot(e2, q) * inv;
    return true;
}

// Narrows [t0, t1] to where o + t d lies in [low, high] along one axis.
bool Slab(double o, double d, double low, double high, double& t0, double& t1)
{
    // A ray parallel to the slab is inside for its whole length or not at all; dividing by zero
    // could give NaN.
    if (d == 0)
        return o >= low && o <= high;
    // For o = 5, d = -1 and the range [0, 2] this gives 5 and 3, which the swap puts in order.
    double a = (low - o) / d, b = (high - o) / d;
    if (a > b)
        std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}
} // namespace

bool HeightField::Raycast(const Vec3& o, const Vec3& d, float heightScale, float rowScale, float columnScale,
                          float maxDistance, float& t, Vec3& normal, uint32_t& faceID, float& u, float& v) const
{
    // Rejecting an empty field first keeps the unsigned m_Rows - 1 from wrapping; the negated
    // comparisons also refuse NaN scales.
    if (m_Rows < 2 || m_Columns < 2 || !(rowScale > 0) || !(columnScale > 0))
        return false;
    // A negative height scale turns the range over, hence the min and max of the scaled ends.
    const double low = std::min(double(m_MinHeight) * heightScale, double(m_MaxHeight) * heightScale);
    const double high = std::max(double(m_MinHeight) * heightScale, double(m_MaxHeight) * heightScale);
    double t0 = 0, t1 = maxDistance;
    if (!Slab(o.x, d.x, 0, double(m_Rows - 1) * rowScale, t0, t1) ||
        !Slab(o.z, d.z, 0, double(m_Columns - 1) * columnScale, t0, t1) || !Slab(o.y, d.y, low, high, t0, t1))
        return false;
    // Walk the cells under the ray in grid units, nearest first.
    const double gx = o.x / rowScale, gz = o.z / columnScale;
    const double dx = d.x / rowScale, dz = d.z / columnScale;
    // A ray entering exactly at the far border floors to the last sample line, which starts no
    // cell, so the index is clamped.
    int row = std::clamp(int(std::floor(gx + dx * t0)), 0, int(m_Rows) - 2);
    int column = std::clamp(int(std::floor(gz + dz * t0)), 0, int(m_Columns) - 2);
    const double infinity = std::numeric_limits<double>::infinity();
    const int stepRow = dx > 0 ? 1 : -1, stepColumn = dz > 0 ? 1 : -1;
    // Ray parameter of the next row line: gx = 0.25, dx = 0.5 in row 0 gives (1 - 0.25) / 0.5 =
    // 1.5, then 3.5 after adding deltaRow = 2.
    double nextRow = dx == 0 ? infinity : ((dx > 0 ? row + 1 : row) - gx) / dx;
    double nextColumn = dz == 0 ? infinity : ((dz > 0 ? column + 1 : column) - gz) / dz;
    const double deltaRow = dx == 0 ? infinity : 1.0 / std::fabs(dx);
    const double deltaColumn = dz == 0 ? infinity : 1.0 / std::fabs(dz);
    const Point origin{o.x, o.y, o.z}, direction{d.x, d.y, d.z};
    auto vertex = [&](int r, int c) {
        return Point{double(r) * rowScale, double(getHeight(uint32_t(r), uint32_t(c))) * heightScale,
                     double(c) * columnScale};
    };
    for (int guard = int(m_Rows + m_Columns) + 2; guard > 0; --guard)
    {
        const Point p00 = vertex(row, column), p10 = vertex(row + 1, column);
        const Point p01 = vertex(row, column + 1), p11 = vertex(row + 1, column + 1);
        // Triangle 0 on the row side of the diagonal from (row, column) to (row + 1, column + 1),
        // triangle 1 on the column side.
        const Point triangles[2][3] = {{p00, p10, p11}, {p00, p11, p01}};
        double best = infinity, bestU = 0, bestV = 0;
        int bestTriangle = -1;
        for (int k = 0; k < 2; ++k)
        {
            double tk, uk, vk;
            if (RayTriangle(origin, direction, triangles[k][0], triangles[k][1], triangles[k][2], tk, uk, vk) &&
                tk >= 0 && tk <= maxDistance && tk < best)
            {
                best = tk;
                bestU = uk;
                bestV = vk;
                bestTriangle = k;
            }
        }
        if (bestTriangle >= 0)
        {
            const Point* tri = triangles[bestTriangle];
            // With positive grid scales this winding points down: a flat unit cell gives (0, -1,
            // 0), which is then flipped.
            Point n = Cross(Sub(tri[1], tri[0]), Sub(tri[2], tri[0]));
            if (n.y < 0)
                n = Point{-n.x, -n.y, -n.z};
            const double length = std::sqrt(Dot(n, n));
            normal = Vec3{float(n.x / length), float(n.y / length), float(n.z / length)};
            t = float(best);
            u = float(bestU);
            v = float(bestV);
            // With 4 columns, triangle 1 of cell (2, 1) is 2 x (2 x 3 + 1) + 1 = 15.
            faceID = 2u * (uint32_t(row) * (m_Columns - 1) + uint32_t(column)) + uint32_t(bestTriangle);
            return true;
        }
        // The ray leaves the clipped box before the next grid line. A vertical ray has both at
        // infinity and ends after its one cell.
        if (std::min(nextRow, nextColumn) > t1)
            return false;
        if (nextRow < nextColumn)
        {
            row += stepRow;
            nextRow += deltaRow;
        }
        else
        {
            column += stepColumn;
            nextColumn += deltaColumn;
        }
        if (row < 0 || column < 0 || row > int(m_Rows) - 2 || column > int(m_Columns) - 2)
            return false;
    }
    return false;
}

void HeightField::RemoveUser(Shape& shape)
{
    // Drops one entry per call, matching one AddUser; an unregistered shape changes nothing.
    auto it = std::find(m_Users.begin(), m_Users.end(), &shape);
    if (it != m_Users.end())
        m_Users.erase(it);
}
} // namespace PhysicsKit
