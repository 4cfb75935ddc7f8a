#pragma once
// The meshes a scene description names by kind, built by the tool: positions, normals and one set
// of texture coordinates, one submesh of triangles.
//   "cube"    unit cube centred on the origin, 24 vertices (four per face, normals outwards)
//   "sphere"  sphere of radius 0.5 from 16 bands of latitude and 24 of longitude
//   "quad"    unit square in the XZ plane centred on the origin, normal +Y
//   "capsule" capsule along Y centred on the origin, radius 0.5 and height 2, from the sphere's rings

#include <string>

class Mesh;

// False when the kind is none of those; the mesh is left as it was.
bool FillSampleMesh(Mesh& mesh, const std::string& kind);
