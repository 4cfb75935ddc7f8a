#include "Runtime/Player/Primitives/CreatePrimitive.h"

#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"

namespace
{
struct PrimitiveShape
{
    const char* name;
    const char* collider;
    // The built-in mesh the filter gets once filters exist.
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
    // The mesh, the collider's fitting and the default material follow the components once this
    // build has mesh filters, colliders and renderers; until then the adds are logged as failing.
    return &CreateGameObjectWithComponents(shape.name, {"MeshFilter", shape.collider, "MeshRenderer"});
}
