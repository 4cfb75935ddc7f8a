#pragma once
// Game objects with mesh filters and mesh renderers for tests, and meshes built from code.

#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"

namespace MeshRendererTesting
{
// Registers the mesh, filter and renderer classes, then the game-object test engine (once).
void EnsureEngineInitialized();
Mesh& NewMesh(const char* name = "mesh");
MeshFilter& AddFilter(Corva::GameObject& gameObject, Mesh* mesh);
MeshRenderer& AddRenderer(Corva::GameObject& gameObject);
// A skinned renderer showing mesh, loaded as a file would load it (its GPU record made then).
SkinnedMeshRenderer& AddSkinnedRenderer(Corva::GameObject& gameObject, Mesh* mesh);
// An axis-aligned quad in the z = 0 plane from (x0, y0) to (x1, y1), coloured, with texture
// coordinates (0, 0) to (1, 1), appended as a new submesh.
void AppendQuad(Mesh& mesh, float x0, float y0, float x1, float y1, const ColorRGBA32& color);
} // namespace MeshRendererTesting
