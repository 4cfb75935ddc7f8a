#pragma once
// A Mesh turned into kit meshes: its collision data (welded positions and 16-bit triangle
// indices), cooked by the kit into a MemoryStream, and the kit mesh read back from one. Cooking
// touches only the mesh and its own stream, so it may run on a loading thread; kit meshes are
// created on the main thread.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

class Mesh;
class MemoryStream;

// False without vertices; false with an error for a mesh not readable ("CollisionMeshData couldn't
// be created because the mesh has been marked as non-accessible"), for a submesh that is neither
// triangles nor a strip ("Failed to extract collision data: non-triangle mesh.") and for an index
// past the vertices (the error names the mesh).
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<UInt16>& indices,
                          dynamic_array<int32_t>& remap);
// scaleType as Transform::CalculateScaleMatrix answers it; its bit 4 cooks flipped normals.
bool CookMeshToStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleType, MemoryStream& stream);
// A new stream owned by the caller, returned whether or not the cooking succeeded (an empty one
// gives no kit mesh later).
MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex);
// The kit's convex or triangle mesh, or null (no SDK, or the mesh cannot be cooked).
void* CreateMeshFromMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleType);
// The kit mesh of a cooked stream; null, with the kit's error, for a stream it refuses.
void* CreateMeshFromStream(bool convex, MemoryStream& stream);
void ReleaseKitMesh(bool convex, void* mesh);
