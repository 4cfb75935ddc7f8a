/*
 * Keeps the 2D bodies in lists by transform depth and switches the colliders' transform-change
 * callbacks. It also passes contact reports to a conversion function that the scripting layer
 * installs.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
ScriptingCollision2DConversion g_Collision2DConversion = nullptr;
} // namespace

void SetScriptingCollision2DConversion(ScriptingCollision2DConversion conversion)
{
    g_Collision2DConversion = conversion;
}

void* Physics2DManager::ConvertCollision2DToScripting(const ContactRecord2D& report)
{
    return g_Collision2DConversion ? g_Collision2DConversion(report) : nullptr;
}

Physics2DManager::Physics2DManager()
{
    // The class list is gathered once, so collider classes have to be registered before the
    // manager is made.
    Object::FindAllDerivedClasses(kColliderClassID, m_ColliderClassIDs, true);
}

Physics2DManager::~Physics2DManager()
{
    // The links sit in the bodies, which may outlive these lists.
    m_InterpolatedBodies.ClearLinksOfAll();
    for (List<Rigidbody2D>& list : m_DepthLists)
        list.ClearLinksOfAll();
}

void Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    Corva::GameObject* gameObject = body.GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    int depth = transform ? transform->GetDepth() : 0;
    // Depth 70 goes into list 63, the last one.
    if (depth > kDepthListCount - 1)
        depth = kDepthListCount - 1;
    if (depth < 0)
        depth = 0;
    // Unlinking first lets the same call move a body whose depth has changed.
    body.GetDepthNode().RemoveFromList();
    m_DepthLists[depth].push_back(body.GetDepthNode());
    m_BodyListsDirty = true;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    body.GetDepthNode().RemoveFromList();
    body.GetInterpolationNode().RemoveFromList();
    m_BodyListsDirty = true;
}

void Physics2DManager::SetColliderMessagesEnabled(bool on)
{
    if (MessageHandler* handler = GetMessageHandler())
    {
        for (int classID : m_ColliderClassIDs)
            handler->SetMessageCallbackBit(classID, kOnTransformChanged.messageIndex, on);
    }
    // Recorded even when there is no message handler to update.
    m_ColliderMessagesEnabled = on;
}
