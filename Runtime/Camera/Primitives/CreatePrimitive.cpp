/*
 * Builds a game object for a shape number from one table row: its name, collider class and
 * built-in mesh. The components are created together, then filled in order: the mesh goes into the
 * filter, the collider is reset against it, and the renderer gets the default diffuse material. A
 * component or resource that cannot be found skips its own step and the rest still runs.
 */
#include "Runtime/Camera/Primitives/CreatePrimitive.h"

#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr int kColliderClassID = 56;

struct PrimitiveShape
{
    const char* name;
    const char* collider;
    const char* mesh;
};

// The row index is the type number callers pass, so reordering rows changes what existing callers
// get.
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
        // Instance ID 0 is the empty reference, used when the resources are not built or the mesh
        // is not found.
        filter->SetSharedMesh(PPtr<Mesh>(mesh ? mesh->GetInstanceID() : 0));
    }
    // The collider fits itself to the mesh once the mesh is there (the mesh collider of "Plane" and
    // "Quad" takes the filter's mesh); the capsule of "Capsule" and "Cylinder" is 2 high.
    if (Corva::Component* collider = gameObject.GetComponentDerivedFrom(kColliderClassID))
    {
        collider->ResetWithContext();
        // The lookup by base class says only that this is some collider, so the table's name
        // decides. std::string compares the characters; comparing the two pointers would not be
        // reliable. Without a physics module the height stays as the reset left it.
        if (std::string(shape.collider) == "CapsuleCollider")
            if (IPhysics* physics = GetIPhysics())
                physics->CapsuleColliderSetHeight(collider, 2.0f);
    }
    if (auto* renderer = static_cast<Renderer*>(gameObject.GetComponentDerivedFrom(Renderer::ClassID)))
        if (Corva::Material* material = Corva::Material::GetDefaultDiffuseMaterial())
            renderer->SetMaterialEntry(PPtr<Corva::Material>(material->GetInstanceID()), 0);
    return &gameObject;
}
