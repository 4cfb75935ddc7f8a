/*
 * Turns the will-render message into a wind vector in the property block of the mesh renderer on
 * the same game object. InitializeClass has to run first, because it sets up the property name and
 * registers the callback that starts this path. No wind is kept between renders; each message
 * samples it again from the renderer's current world bounds.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/WindSources.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Tree, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(Tree)

namespace
{
ShaderPropertyName g_WindProperty;

void HandleWillRenderObject(Object* receiver, int, MessageData&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}
} // namespace

Tree::Tree(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode)
{
}

Tree::~Tree() = default;

template <class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void Tree::InitializeClass()
{
    g_WindProperty.Init("_Wind");
    RegisterMessageCallback(ClassID, kOnWillRenderObject, &HandleWillRenderObject, 0);
}

void Tree::OnWillRenderObject()
{
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject)
        return;
    // Matching the exact class is what makes the static_cast valid.
    auto* renderer = static_cast<MeshRenderer*>(gameObject->GetComponentExactClass(MeshRenderer::ClassID));
    if (!renderer)
        return;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    Vector4f wind = ComputeWindAtBounds(bounds);
    // Directions are turned into the tree's space, not scaled: a bigger tree bends as much.
    if (Transform* transform = gameObject->GetTransform())
    {
        // Only xyz is a direction; w goes to the shader unrotated.
        const Vector3f local = transform->InverseTransformDirection(Vector3f(wind.x, wind.y, wind.z));
        wind.x = local.x;
        wind.y = local.y;
        wind.z = local.z;
    }
    ShaderPropertyBlock& block = renderer->CreateCustomPropertyBlock();
    // Emptying the block first keeps "_Wind" entries from piling up render after render, but also
    // drops any other property stored in it.
    block = ShaderPropertyBlock();
    const float values[4] = {wind.x, wind.y, wind.z, wind.w};
    block.AddVector(g_WindProperty.index, values);
    renderer->GetCustomPropertiesHash();
}
