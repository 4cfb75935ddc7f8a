#pragma once
// Drawing one or all submeshes of a mesh with a channel assignment, optionally under a temporary object
// matrix (the device's world and view matrices are restored afterwards).

#include <cstdint>

class DrawableMesh;
class Matrix4x4f;
class ShaderChannelBindings;
class VBO;
struct Quaternionf;
struct Vector3f;

namespace DrawUtil
{
// The index is clamped to the last submesh.
void DrawVBOSubmesh(VBO& vbo, const DrawableMesh& mesh, const ShaderChannelBindings& channels, int submeshIndex);
void DrawMeshRaw(const ShaderChannelBindings& channels, DrawableMesh& mesh, int submeshIndex);
// submeshIndex -1 draws every submesh. The matrix form uses transform type 1, the other type 0.
void DrawMesh(const ShaderChannelBindings& channels, DrawableMesh& mesh, const Matrix4x4f& matrix, int submeshIndex);
void DrawMesh(const ShaderChannelBindings& channels, DrawableMesh& mesh, const Vector3f& position,
              const Quaternionf& rotation, int submeshIndex);
} // namespace DrawUtil
