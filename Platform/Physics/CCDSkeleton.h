#pragma once
// A closed triangle mesh about a shape's centre for continuous collision. The simulation library
// sweeps a sphere instead: the largest sphere about the centre that stays inside the mesh.

#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

namespace PhysicsKit
{
class CCDSkeleton : public KitObject
{
public:
    CCDSkeleton(const Vec3* points, int pointCount, const uint32_t* triangles, int triangleCount);

    const std::vector<Vec3>& GetPoints() const { return m_Points; }
    const std::vector<uint32_t>& GetTriangles() const { return m_Triangles; }
    // Distance from the centre to the nearest triangle plane; 0 for a mesh that does not enclose
    // the centre.
    float GetInscribedRadius() const { return m_InscribedRadius; }

private:
    std::vector<Vec3> m_Points;
    std::vector<uint32_t> m_Triangles;
    float m_InscribedRadius = 0;
};
} // namespace PhysicsKit
