#include "Runtime/Camera/ObjectWorldBounds.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"

bool CalculateObjectWorldBounds(Corva::GameObject& gameObject, AABB& out)
{
    auto* renderer = static_cast<Renderer*>(gameObject.GetComponentDerivedFrom(Renderer::ClassID));
    // A renderer that is off or under an inactive parent is out of the culling scene, so its
    // world box is not kept up to date: the mesh's box under the current matrix answers then.
    if (renderer != nullptr && renderer->GetEnabled())
    {
        Corva::GameObject* owner = renderer->GetGameObject();
        if (owner != nullptr && owner->IsActiveInHierarchy())
        {
            renderer->GetWorldAABB(out);
            return true;
        }
    }
    const AABB* local = nullptr;
    if (auto* filter = static_cast<MeshFilter*>(gameObject.GetComponentDerivedFrom(MeshFilter::ClassID)))
        if (Mesh* mesh = filter->GetSharedMesh().Resolve())
            local = &mesh->GetBounds();
    Transform* transform = gameObject.GetTransform();
    if (local == nullptr || transform == nullptr)
    {
        out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return false;
    }
    TransformAABB(*local, transform->GetLocalToWorldMatrix(), out);
    return true;
}
