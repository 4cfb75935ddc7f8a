/*
 * Generates simple shapes as vertex and triangle lists and loads them into engine meshes. Each
 * shape function returns a Geometry that FillGeometry passes to a Mesh. FillSampleMesh chooses a
 * plain shape by its kind, and FillPartsMesh calls it for scratch meshes that the engine then
 * combines into one. FillSkinnedSampleMesh handles the bar alone, adding weights, bind poses and
 * bone name hashes. The shapes share one winding rule: for a triangle a, b, c with area, (b - a) x
 * (c - a) points to the side the normals face, so new index orders must keep to it.
 */
#include "Tools/bundle-assemble/SampleMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Runtime/Animator/Tarvolo/PathHash.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Mesh/MeshCombiner.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

namespace
{
// Positions, normals and uvs run in parallel, one entry per vertex, and triangles holds three
// indices into them per triangle.
struct Geometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<SInt32> triangles;
    // One per vertex for a skinned kind, else empty.
    std::vector<BoneInfluence> skin;

    // Appending to the three arrays together keeps their lengths equal, which FillGeometry relies
    // on when it uses one count for them all.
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
        // Faces share no vertices, so each keeps its flat normal and full texture square: 24
        // vertices in all. Indices are relative to the face and shifted by first, so the third
        // face starts at 8.
        const SInt32 first = SInt32(cube.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // The first corner (-1, -1) of the +X face lands at (0.5, -0.5, 0.5) with texture
        // coordinate (0, 0).
        for (const auto& corner : corners)
            cube.Add(face.n * 0.5f + face.u * (corner[0] * 0.5f) + face.v * (corner[1] * 0.5f), face.n,
                     Vector2f(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f));
        for (SInt32 index : {0, 1, 2, 0, 2, 3})
            cube.triangles.push_back(first + index);
    }
    return cube;
}

// A sphere of radius 0.5 built from 17 rings of 25 vertices, 425 in all, running from the top pole
// down to the bottom one.
Geometry Sphere()
{
    const int bands = 16;
    const int segments = 24;
    const double pi = 3.14159265358979323846;
    Geometry sphere;
    for (int band = 0; band <= bands; ++band)
    {
        const double theta = pi * band / bands;
        // The last vertex of a ring repeats the first one's place with u = 1 instead of 0; sharing
        // one vertex would squeeze the whole texture backwards into the last segment.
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
            // a lies on the upper ring and b straight below it, 25 vertices further on: band 1,
            // segment 2 gives a = 27 and b = 52. At the poles one triangle of each pair has no
            // area, because a whole ring sits on one point.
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
    // Counted as rings are emitted, because the doubled equator makes 18 of them rather than bands
    // + 1.
    int rings = 0;
    for (int band = 0; band <= bands; ++band)
        for (int copy = 0; copy < (band == bands / 2 ? 2 : 1); ++copy, ++rings)
        {
            const double theta = pi * band / bands;
            // Band 8 is the equator: its first copy goes to y = 0.5 and its second to y = -0.5,
            // both with horizontal normals. The poles end up at y = 1 and y = -1, for a total
            // height of 2.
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
    // The same strip joins all neighbouring rings; between rings 8 and 9, the two equator copies,
    // it forms the straight wall.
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

// A side of 24 segments and two caps (each cap with its own ring, normal along the axis).
Geometry Cylinder()
{
    const int segments = 24;
    const double pi = 3.14159265358979323846;
    Geometry cylinder;
    // The bottom ring takes vertices 0 to 24 and the top ring 25 to 49, so adding segments + 1 to
    // an index moves straight up the side.
    for (int side = 0; side < 2; ++side)
        for (int segment = 0; segment <= segments; ++segment)
        {
            const double phi = 2.0 * pi * segment / segments;
            const Vector3f normal(float(std::cos(phi)), 0.0f, float(std::sin(phi)));
            cylinder.Add(normal * 0.5f + Vector3f(0, side == 0 ? -1.0f : 1.0f, 0), normal,
                         Vector2f(float(segment) / segments, float(side)));
        }
    for (int segment = 0; segment < segments; ++segment)
        for (SInt32 index : {segment, segment + segments + 1, segment + 1, segment + 1, segment + segments + 1,
                             segment + segments + 2})
            cylinder.triangles.push_back(index);
    for (int cap = 0; cap < 2; ++cap)
    {
        const float y = cap == 0 ? -1.0f : 1.0f;
        const Vector3f normal(0, y, 0);
        // The caps cannot reuse the side's rings, whose normals point outwards rather than along
        // the axis. The centres land at 50 and 76, each followed by its own ring of 25.
        const SInt32 centre = SInt32(cylinder.positions.size());
        cylinder.Add(Vector3f(0, y, 0), normal, Vector2f(0.5f, 0.5f));
        for (int segment = 0; segment <= segments; ++segment)
        {
            const double phi = 2.0 * pi * segment / segments;
            const float x = float(std::cos(phi)), z = float(std::sin(phi));
            cylinder.Add(Vector3f(x * 0.5f, y, z * 0.5f), normal, Vector2f(0.5f + x * 0.5f, 0.5f + z * 0.5f));
        }
        for (int segment = 0; segment < segments; ++segment)
        {
            const SInt32 a = centre + 1 + segment;
            // The angle turns from +X towards +Z, so centre, a, a + 1 faces down; the top cap
            // swaps the last two to face up.
            if (cap == 0)
                for (SInt32 index : {centre, a, a + 1})
                    cylinder.triangles.push_back(index);
            else
                for (SInt32 index : {centre, a + 1, a})
                    cylinder.triangles.push_back(index);
        }
    }
    return cylinder;
}

// 10 x 10 cells of 1 in the XZ plane centred on the origin, normal +Y.
Geometry Plane()
{
    const int cells = 10;
    Geometry plane;
    const Vector3f up(0, 1, 0);
    for (int row = 0; row <= cells; ++row)
        for (int column = 0; column <= cells; ++column)
            plane.Add(Vector3f(float(column) - cells * 0.5f, 0, float(row) - cells * 0.5f), up,
                      Vector2f(float(column) / cells, float(row) / cells));
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
        {
            // With 11 vertices to a row, row 2 and column 3 give a = 25 and b = 36, so the cell's
            // triangles are 25, 36, 37 and 25, 37, 26.
            const SInt32 a = row * (cells + 1) + column;
            const SInt32 b = a + cells + 1;
            for (SInt32 index : {a, b, b + 1, a, b + 1, a + 1})
                plane.triangles.push_back(index);
        }
    return plane;
}

// A square of side 1 lying in the XZ plane and facing +Y, like a single cell of Plane centred on
// the origin.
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

// The bar's shape: length along +y, width, segments, the second bone's place and where its weight
// rises from 0 to 1.
constexpr float kBarLength = 2.0f, kBarWidth = 0.4f, kBarJoint = 1.0f, kBarBlendStart = 0.5f, kBarBlendEnd = 1.5f;
// Rings stand 0.25 apart, so five of them (y = 0.5 to 1.5) fall on the blend range and let the bar
// bend gradually around the joint.
constexpr int kBarSegments = 8;

// Each face is a square around its normal n with edges u and v (n = u x v), as the cube's.
Geometry Bar()
{
    const float h = kBarWidth * 0.5f;
    Geometry bar;
    struct Side
    {
        Vector3f n, u;
    };
    const Side sides[4] = {{Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
                           {Vector3f(-1, 0, 0), Vector3f(0, 0, 1)},
                           {Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
                           {Vector3f(0, 0, -1), Vector3f(-1, 0, 0)}};
    for (const Side& side : sides)
    {
        // Each side has its own 18 vertices, so the long edges stay sharp; with two caps of 4 the
        // bar has 80.
        const SInt32 first = SInt32(bar.positions.size());
        for (int ring = 0; ring <= kBarSegments; ++ring)
        {
            const float y = kBarLength * float(ring) / float(kBarSegments);
            for (float across : {-1.0f, 1.0f})
                bar.Add(side.n * h + side.u * (across * h) + Vector3f(0, y, 0), side.n,
                        Vector2f(across * 0.5f + 0.5f, y / kBarLength));
        }
        for (SInt32 ring = 0; ring < kBarSegments; ++ring)
        {
            // Each ring adds two vertices, the left at a and the right at b, with d and c above
            // them. Ring 0 of the first side gives 0, 1, 3 and 0, 3, 2.
            const SInt32 a = first + 2 * ring, b = a + 1, c = a + 3, d = a + 2;
            for (SInt32 index : {a, b, c, a, c, d})
                bar.triangles.push_back(index);
        }
    }
    struct Cap
    {
        float y;
        Vector3f n, u, v;
    };
    const Cap caps[2] = {{kBarLength, Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
                         {0.0f, Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}};
    for (const Cap& cap : caps)
    {
        const SInt32 first = SInt32(bar.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners)
            bar.Add(Vector3f(0, cap.y, 0) + cap.u * (corner[0] * h) + cap.v * (corner[1] * h), cap.n,
                    Vector2f(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f));
        for (SInt32 index : {0, 1, 2, 0, 2, 3})
            bar.triangles.push_back(first + index);
    }
    // Runs after the sides and caps are complete, so that skin gets one entry per vertex in the
    // same order as positions.
    for (const Vector3f& position : bar.positions)
    {
        const float second = std::clamp((position.y - kBarBlendStart) / (kBarBlendEnd - kBarBlendStart), 0.0f, 1.0f);
        // The heavier bone goes into slot 0. At y = 1.25 second is 0.75, giving weights 0.75 and
        // 0.25 for bones 1 and 0; at y = 1 the tie leaves bone 0 first. The two weights add up to
        // 1, and the other slots stay zero.
        const bool secondFirst = second > 1.0f - second;
        BoneInfluence influence{};
        influence.weight[0] = secondFirst ? second : 1.0f - second;
        influence.weight[1] = secondFirst ? 1.0f - second : second;
        influence.boneIndex[0] = secondFirst ? 1 : 0;
        influence.boneIndex[1] = secondFirst ? 0 : 1;
        bar.skin.push_back(influence);
    }
    return bar;
}

// The geometry's vertices, normals, texture coordinates and triangles into the mesh.
void FillGeometry(Mesh& mesh, const Geometry& geometry)
{
    // Skin weights and bounds are not handled here: the callers recalculate the bounds afterwards,
    // and the skinned one sets the weights itself.
    const UInt32 count = UInt32(geometry.positions.size());
    mesh.SetVertices(geometry.positions.data(), count);
    mesh.SetNormals(geometry.normals.data(), count);
    mesh.SetUVChannel(0, geometry.uvs.data(), count);
    mesh.SetTrianglesFromScript(geometry.triangles.data(), UInt32(geometry.triangles.size()));
}
} // namespace

// An unknown kind returns false before the mesh is touched. The skinned "bar" counts as unknown
// here, so it cannot be used as a part either.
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
    else if (kind == "cylinder")
        geometry = Cylinder();
    else if (kind == "plane")
        geometry = Plane();
    else
        return false;
    FillGeometry(mesh, geometry);
    mesh.RecalculateBounds();
    return true;
}

// Parts are checked in order and the first bad one ends the call, with its index in error. The
// target mesh is handed over only once all parts have passed, and error is left alone on success.
bool FillPartsMesh(Mesh& mesh, const std::vector<SampleMeshPart>& parts, std::string& error)
{
    if (parts.empty())
    {
        error = "there are no parts";
        return false;
    }
    // One mesh of each plain kind the parts name, combined through the parts' placements by the
    // engine's own combiner, which takes normals through the inverse transpose and turns a mirrored
    // part's triangles round. The kinds' meshes are the tool's scratch: made here, destroyed here.
    std::map<std::string, Mesh*> kinds;
    // Captures the map by reference, so it also destroys meshes added later. Each return below
    // this point must call it first, or the scratch meshes stay registered.
    auto release = [&kinds]() {
        for (auto& kind : kinds)
            DestroySingleObject(kind.second);
    };
    std::vector<CombineInstance> instances;
    size_t vertices = 0;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const SampleMeshPart& part = parts[i];
        // A kind seen for the first time gets a null entry, and the reference lets the new mesh be
        // stored straight into the map. Three cubes and a sphere therefore make only two scratch
        // meshes.
        Mesh*& kind = kinds[part.kind];
        if (kind == nullptr)
        {
            kind = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemGeometry, kCreateAndRegister));
            kind->SetName(part.kind.c_str());
            // The new mesh is already in the map when its kind proves unknown, so release destroys
            // it along with the others.
            if (!FillSampleMesh(*kind, part.kind))
            {
                release();
                error = "part " + std::to_string(i) + " is of no plain kind: \"" + part.kind + "\"";
                return false;
            }
        }
        if (part.scale[0] == 0 || part.scale[1] == 0 || part.scale[2] == 0)
        {
            release();
            error = "part " + std::to_string(i) + " has a scale of zero, which flattens it to nothing";
            return false;
        }
        // Counted per part, not per kind, because the combined mesh holds a copy of the vertices
        // for each placement.
        vertices += kind->GetVertexCount();
        CombineInstance instance;
        instance.mesh = kind;
        instance.transform.SetTRS(Vector3f(part.position[0], part.position[1], part.position[2]),
                                  Quaternionf(part.rotation[0], part.rotation[1], part.rotation[2], part.rotation[3]),
                                  Vector3f(part.scale[0], part.scale[1], part.scale[2]));
        instances.push_back(instance);
    }
    // Spheres have 425 vertices each, so 154 of them fit with 65450 while 155 need 65875 and are
    // refused.
    if (vertices > 65535)
    {
        release();
        error = "the parts need " + std::to_string(vertices) + " vertices, more than 16-bit indices reach (65535)";
        return false;
    }
    // The instances hold plain pointers to the scratch meshes, so combining has to finish before
    // release destroys them.
    const bool combined = Mesh::CombineMeshes(instances.data(), instances.size(), mesh, true, true);
    release();
    if (!combined)
        error = "the engine's mesh combiner refused the parts";
    return combined;
}

// Returns false with the mesh untouched for a kind other than "bar".
bool FillSkinnedSampleMesh(Mesh& mesh, const std::string& kind)
{
    if (kind != "bar")
        return false;
    const Geometry bar = Bar();
    FillGeometry(mesh, bar);
    mesh.SetBoneWeights(bar.skin.data(), UInt32(bar.skin.size()));
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    // A bind pose takes a vertex from the mesh's space into its bone's. The second bone rests at y
    // = 1, so a vertex at y = 1.25 becomes 0.25 there; the first bone sits at the origin and needs
    // no shift.
    bindPoses[1].SetTranslate(Vector3f(0, -kBarJoint, 0));
    mesh.SetBindposes(bindPoses, 2);
    dynamic_array<UInt32>& hashes = mesh.GetBoneNameHashes();
    // The reference is to the mesh's own array, so without clearing it a mesh filled twice would
    // gather four hashes for two bones.
    hashes.clear();
    // The order must match the bind poses and the bone indices in the weights: 0, then 1. What is
    // hashed is the path, with the second bone as the first one's child, so a hierarchy meant to
    // match needs these exact names and nesting.
    hashes.push_back(tarvolo::CRC32String("Bone1"));
    hashes.push_back(tarvolo::CRC32String("Bone1/Bone2"));
    mesh.RecalculateBounds();
    return true;
}
