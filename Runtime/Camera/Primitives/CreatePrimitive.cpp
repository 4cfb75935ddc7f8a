#include "Runtime/Camera/Primitives/CreatePrimitive.h"

#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
struct PrimitiveShape
{
    const char* name;
    const char* collider;
    const char* mesh;
};

const PrimitiveShape kPrimitiveShapes[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"}, {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"}, {"Quad", "MeshCollider", "Quad.fbx"},
};
} // namespace

Corva::GameObject* CreatePrimitive(unsigned type)
{
    if (type >= sizeof(kPrimitiveShapes) / sizeof(kPrimitiveShapes[0]))
        return nullptr;
    const PrimitiveShape& shape = kPrimitiveShapes[type];
    Corva::GameObject& gameObject =
        CreateGameObjectWithComponents(shape.name, {"MeshFilter", shape.collider, "MeshRenderer"});

    if (auto* filter = static_cast<MeshFilter*>(gameObject.GetComponentDerivedFrom(MeshFilter::ClassID)))
    {
        Object* mesh = nullptr;
        if (GetBuiltinResourceManager().IsBuilt())
            mesh = GetBuiltinResourceManager().GetResource(Mesh::ClassID, shape.mesh);
        filter->SetSharedMesh(PPtr<Mesh>(mesh ? mesh->GetInstanceID() : 0));
    }
    // No physics module and no collider classes exist in this engine: the colliders were refused by
    // name above, so there is nothing to fit to the mesh or to give a capsule height.
    if (auto* renderer = static_cast<Renderer*>(gameObject.GetComponentDerivedFrom(Renderer::ClassID)))
        if (Corva::Material* material = Corva::Material::GetDefaultDiffuseMaterial())
            renderer->SetMaterialEntry(PPtr<Corva::Material>(material->GetInstanceID()), 0);
    return &gameObject;
}
