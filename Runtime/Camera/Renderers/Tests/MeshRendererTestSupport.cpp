/*
 * Builds registered meshes and components for the renderer tests straight from code. Each helper
 * that produces an object first makes sure the engine classes are registered, so a test can begin
 * with any of them. New objects are reset to defaults, and components are attached to their game
 * object before they are given a mesh. A plain mesh renderer gets its mesh through the filter, so
 * AddFilter normally comes before AddRenderer. The helpers destroy nothing; that is left to the
 * caller.
 */
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"

#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace MeshRendererTesting
{
void EnsureEngineInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Mesh::RegisterClassCallbacks();
    MeshFilter::RegisterMeshFilterClass();
    MeshRenderer::RegisterMeshRendererClass();
    SkinnedMeshRenderer::RegisterSkinnedMeshRendererClass();
    LineRenderer::RegisterLineRendererClass();
    // The classes register their message handlers when initialised, which needs the messages
    // numbered first, as engine start-up does.
    MessageHandler::StaticInitialize();
    GameObjectTesting::EnsureEngineInitialized();
}

Mesh& NewMesh(const char* name)
{
    EnsureEngineInitialized();
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh->ResetToDefaults();
    mesh->SetName(name);
    return *mesh;
}

MeshFilter& AddFilter(Corva::GameObject& gameObject, Mesh* mesh)
{
    EnsureEngineInitialized();
    auto* filter = static_cast<MeshFilter*>(Object::Produce(MeshFilter::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    filter->ResetToDefaults();
    gameObject.AddComponentInternal(*filter);
    // Set once the filter is attached, since a filter passes its mesh on to a renderer on the same
    // game object.
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    return *filter;
}

MeshRenderer& AddRenderer(Corva::GameObject& gameObject)
{
    EnsureEngineInitialized();
    auto* renderer =
        static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
    renderer->ResetToDefaults();
    gameObject.AddComponentInternal(*renderer);
    return *renderer;
}

SkinnedMeshRenderer& AddSkinnedRenderer(Corva::GameObject& gameObject, Mesh* mesh)
{
    EnsureEngineInitialized();
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        Object::Produce(SkinnedMeshRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
    renderer->ResetToDefaults();
    gameObject.AddComponentInternal(*renderer);
    renderer->SetMesh(mesh);
    // Has to follow SetMesh: this load step makes the GPU record for the mesh set by then.
    renderer->OnAfterLoad(0);
    return *renderer;
}

void AppendQuad(Mesh& mesh, float x0, float y0, float x1, float y1, const ColorRGBA32& color)
{
    // The mesh setters are given whole arrays, so the old vertices are read back, extended by four
    // and written again.
    const UInt32 first = mesh.GetVertexCount();
    std::vector<Vector3f> positions(first);
    std::vector<ColorRGBA32> colors(first);
    std::vector<Vector2f> uvs(first);
    if (first)
    {
        mesh.ExtractVertexArray(positions.data());
        mesh.GetColors32(colors.data());
        mesh.ExtractUVArray(0, uvs.data());
    }
    positions.insert(positions.end(), {Vector3f(x0, y0, 0), Vector3f(x1, y0, 0), Vector3f(x1, y1, 0), Vector3f(x0, y1, 0)});
    colors.insert(colors.end(), 4, color);
    uvs.insert(uvs.end(), {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)});
    const UInt32 submesh = first ? mesh.GetSubMeshCount() : 0;
    mesh.SetVertices(positions.data(), UInt32(positions.size()));
    mesh.SetColors32(colors.data(), UInt32(colors.size()));
    mesh.SetUVChannel(0, uvs.data(), UInt32(uvs.size()));
    mesh.SetSubMeshCount(submesh + 1);
    // A second quad has first = 4 and gets the indices 4, 5, 6 and 4, 6, 7: two triangles, wound
    // the same way, that share the diagonal from (x0, y0) to (x1, y1).
    const SInt32 f = SInt32(first);
    const SInt32 indices[6] = {f, f + 1, f + 2, f, f + 2, f + 3};
    mesh.SetIndicesFromScript(indices, 6, submesh, kTopologyTriangles);
}
} // namespace MeshRendererTesting
