#include "Tools/bundle-assemble/SampleMeshes.h"

#include <cmath>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

namespace
{
struct Geometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<SInt32> triangles;

    void Add(const Vector3f& position, const Vector3f& normal, const Vector2f& uv)
    {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
    }
};

// Each face is a square around its normal n with edges u and v (n = u x v).
Geometry Cube()
{
    struct Face
    {
        Vector3f n, u, v;
    };
    const Face faces[6] = {
        {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)}, {Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
        {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)}, {Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},
        {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},  {Vector3f(0, 0, -1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0)},
    };
    Geometry cube;
    for (const Face& face : faces)
    {
        const SInt32 first = SInt32(cube.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners)
            cube.Add(face.n * 0.5f + face.u * (corner[0] * 0.5f) + face.v * (corner[1] * 0.5f), face.n,
                     Vector2f(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f));
        for (SInt32 index : {0, 1, 2, 0, 2, 3})
            cube.triangles.push_back(first + index);
    }
    return cube;
}

Geometry Sphere()
{
    const int bands = 16;
    const int segments = 24;
    const double pi = 3.14159265358979323846;
    Geometry sphere;
    for (int band = 0; band <= bands; ++band)
    {
        const double theta = pi * band / bands;
        for (int segment = 0; segment <= segments; ++segment)
        {
            const double phi = 2.0 * pi * segment / segments;
            const Vector3f normal(float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                                  float(std::sin(theta) * std::sin(phi)));
            sphere.Add(normal * 0.5f, normal, Vector2f(float(segment) / segments, 1.0f - float(band) / bands));
        }
    }
    for (int band = 0; band < bands; ++band)
        for (int segment = 0; segment < segments; ++segment)
        {
            const SInt32 a = band * (segments + 1) + segment;
            const SInt32 b = a + segments + 1;
            for (SInt32 index : {a, a + 1, b, a + 1, b + 1, b})
                sphere.triangles.push_back(index);
        }
    return sphere;
}

// The sphere's rings with the upper half raised by 0.5 and the lower lowered by 0.5: the equator
// ring twice, joined by the cylinder between them.
Geometry Capsule()
{
    const int bands = 16;
    const int segments = 24;
    const double pi = 3.14159265358979323846;
    Geometry capsule;
    int rings = 0;
    for (int band = 0; band <= bands; ++band)
        for (int copy = 0; copy < (band == bands / 2 ? 2 : 1); ++copy, ++rings)
        {
            const double theta = pi * band / bands;
            const float lift = band < bands / 2 || (band == bands / 2 && copy == 0) ? 0.5f : -0.5f;
            for (int segment = 0; segment <= segments; ++segment)
            {
                const double phi = 2.0 * pi * segment / segments;
                const Vector3f normal(float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                                      float(std::sin(theta) * std::sin(phi)));
                capsule.Add(normal * 0.5f + Vector3f(0, lift, 0), normal,
                            Vector2f(float(segment) / segments, 0.5f + lift * 0.5f - float(band) / bands * 0.5f));
            }
        }
    for (int ring = 0; ring + 1 < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment)
        {
            const SInt32 a = ring * (segments + 1) + segment;
            const SInt32 b = a + segments + 1;
            for (SInt32 index : {a, a + 1, b, a + 1, b + 1, b})
                capsule.triangles.push_back(index);
        }
    return capsule;
}

Geometry Quad()
{
    Geometry quad;
    const Vector3f up(0, 1, 0);
    quad.Add(Vector3f(-0.5f, 0, -0.5f), up, Vector2f(0, 0));
    quad.Add(Vector3f(-0.5f, 0, 0.5f), up, Vector2f(0, 1));
    quad.Add(Vector3f(0.5f, 0, 0.5f), up, Vector2f(1, 1));
    quad.Add(Vector3f(0.5f, 0, -0.5f), up, Vector2f(1, 0));
    quad.triangles = {0, 1, 2, 0, 2, 3};
    return quad;
}
} // namespace

bool FillSampleMesh(Mesh& mesh, const std::string& kind)
{
    Geometry geometry;
    if (kind == "cube")
        geometry = Cube();
    else if (kind == "sphere")
        geometry = Sphere();
    else if (kind == "quad")
        geometry = Quad();
    else if (kind == "capsule")
        geometry = Capsule();
    else
        return false;
    const UInt32 count = UInt32(geometry.positions.size());
    mesh.SetVertices(geometry.positions.data(), count);
    mesh.SetNormals(geometry.normals.data(), count);
    mesh.SetUVChannel(0, geometry.uvs.data(), count);
    mesh.SetTrianglesFromScript(geometry.triangles.data(), UInt32(geometry.triangles.size()));
    mesh.RecalculateBounds();
    return true;
}
