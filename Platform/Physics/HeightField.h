#pragma once
// A height field's samples, kept by the kit in its own copy so that the caller may free its
// array right after creating or reloading. The library's height-field shapes read the heights in
// place (columns outermost, as the library walks them); reloading rebuilds every shape built on
// this height field. Every cell splits along the diagonal from sample (row, column) to
// (row + 1, column + 1): the library triangulates its grid one way for all cells, so a
// description whose samples ask for the other diagonal is refused.

#include <cstdint>
#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

namespace PhysicsKit
{
class SDK;
class Shape;

class HeightField : public KitObject
{
public:
    explicit HeightField(SDK& sdk) : m_SDK(sdk) {}
    HeightField(const HeightField&) = delete;
    HeightField& operator=(const HeightField&) = delete;

    // Replaces the samples; false (with an error, the old samples kept) for a description that is
    // not valid or asks for the other diagonal.
    bool loadFromDesc(const HeightFieldDesc& desc);

    uint32_t getNbRows() const { return m_Rows; }
    uint32_t getNbColumns() const { return m_Columns; }
    int16_t getHeight(uint32_t row, uint32_t column) const { return m_Heights[size_t(column) * m_Rows + row]; }
    int getMinHeight() const { return m_MinHeight; }
    int getMaxHeight() const { return m_MaxHeight; }
    float getThickness() const { return m_Thickness; }
    int getReferenceCount() const { return int(m_Users.size()); }

    // Kit internals.
    const int16_t* GetHeights() const { return m_Heights.data(); }
    // The first crossing within maxDistance of the ray (o, d in the frame of a shape that places
    // sample (row, column) at (row * rowScale, height * heightScale, column * columnScale)), from
    // either side, with the surface's upward unit normal, the triangle index
    // (2 x (row x (columns - 1) + column), + 1 for the triangle on the column side of the
    // diagonal) and the barycentric coordinates of the hit.
    bool Raycast(const Vec3& o, const Vec3& d, float heightScale, float rowScale, float columnScale,
                 float maxDistance, float& t, Vec3& normal, uint32_t& faceID, float& u, float& v) const;
    void AddUser(Shape& shape) { m_Users.push_back(&shape); }
    void RemoveUser(Shape& shape);

private:
    SDK& m_SDK;
    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    std::vector<int16_t> m_Heights;
    int m_MinHeight = 0;
    int m_MaxHeight = 0;
    float m_Thickness = 0;
    std::vector<Shape*> m_Users;
};
} // namespace PhysicsKit
