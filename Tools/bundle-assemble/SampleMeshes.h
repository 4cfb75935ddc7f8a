#pragma once
// The meshes a scene description names by kind, built by the tool: positions, normals and one set
// of texture coordinates, one submesh of triangles.
//   "cube"    unit cube centred on the origin, 24 vertices (four per face, normals outwards)
//   "sphere"  sphere of radius 0.5 from 16 bands of latitude and 24 of longitude
//   "quad"    unit square in the XZ plane centred on the origin, normal +Y
//   "capsule" capsule along Y centred on the origin, radius 0.5 and height 2, from the sphere's rings
//   "cylinder" capped cylinder along Y centred on the origin, radius 0.5 and height 2, 24 segments
//   "plane"   10 x 10 square in the XZ plane centred on the origin, 10 x 10 cells, normal +Y
// (the last two, with the cube, sphere, capsule and quad, are also the built-in primitives' meshes)
// and the skinned kinds (a "skinnedMesh" names them), with bone weights, bind poses and bone names:
//   "bar"     a square bar along +y from 0 to 2, 0.4 wide, in 8 segments of 0.25 (each side face
//             with vertices and a normal of its own, both ends capped), skinned to two bones: 0
//             "Bone1" at the origin and 1 "Bone1/Bone2" at (0, 1, 0), named by the hashes of those
//             paths below the skinned object, their bind poses the inverses of those placements; a
//             vertex at height y has the second bone's weight (y - 0.5) / 1.0 clamped to 0..1 and
//             the first bone's the rest (the heavier first)

#include <string>
#include <vector>

class Mesh;

// False when the kind is none of the plain (or, for the second, the skinned) kinds; the mesh is
// left as it was.
bool FillSampleMesh(Mesh& mesh, const std::string& kind);
bool FillSkinnedSampleMesh(Mesh& mesh, const std::string& kind);

// A part of a mesh built from parts: a plain kind placed in the mesh's space, scaled first, then
// turned (a unit quaternion x, y, z, w), then moved.
struct SampleMeshPart
{
    std::string kind;
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    float scale[3] = {1, 1, 1};
};

// The parts in one submesh, so that one renderer draws them all: the kinds' meshes combined
// through the parts' placements by the engine's mesh combiner (normals through the inverse of the
// scale and the turn, a mirroring part's triangles turned round). False with why when a part's
// kind is no plain kind, a scale is zero, or the parts need more vertices than 16-bit indices reach.
bool FillPartsMesh(Mesh& mesh, const std::vector<SampleMeshPart>& parts, std::string& error);
