#include "Runtime/Core/GameObjects/Component.h"

#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(Component, false)
template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (!(transfer.GetFlags() & kTransferInMemoryCopy))
        transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Component)

Component::Component(int memoryLabel, ObjectCreationMode mode) : EditorExtension(memoryLabel, mode) {}

void Component::OnAfterLoad(int)
{
    m_GameObject.Get();
}

GameObject* Component::GetGameObject()
{
    return m_GameObject.Get();
}

void Component::SetGameObjectInternal(GameObject* gameObject)
{
    m_GameObject.SetObject(gameObject);
}

namespace
{
// The game object other than `except` whose list already holds `component`, or null. Entries are
// compared by instance ID so the search loads nothing.
GameObject* FindOtherHolder(const Component& component, const GameObject& except)
{
    std::vector<Object*> gameObjects;
    FindAllDerivedObjects(GameObject::ClassID, &gameObjects, 0);
    const int id = component.GetInstanceID();
    for (Object* object : gameObjects)
    {
        auto* gameObject = static_cast<GameObject*>(object);
        if (gameObject == &except)
            continue;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (gameObject->GetComponentInstanceIDAtIndex(i) == id)
                return gameObject;
        }
    }
    return nullptr;
}
} // namespace

void Component::CheckConsistency()
{
    GameObject* gameObject = GetGameObject();
    if (!gameObject)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (&gameObject->GetComponentAtIndex(i) == this)
            return;
    }
    LogEngineMessage(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                                  Object::GetClassName(*this).c_str()),
                     0, "", __LINE__, kLogModeError, gameObject->GetInstanceID(), 0);
    // A component that another game object already holds stays there and drops the reference its
    // data named: joining that one as well would put it on two game objects at once.
    if (GameObject* holder = FindOtherHolder(*this, *gameObject))
    {
        SetGameObjectInternal(holder);
        return;
    }
    gameObject->AddComponentInternal(*this);
}

const char* Component::GetName() const
{
    if (GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return Object::GetClassName(*this).c_str();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
}

int Component::GetSupportedMessageMask() const
{
    return 0;
}

void Component::SetSupportedMessageMask(int) {}
void Component::OnBeforeDestroy() {}
void Component::Deactivate(int) {}

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendMessage(message, data);
}

void Component::HandleMessage(const MessageIdentifier& message, MessageData& data)
{
    MessageHandler* handler = GetMessageHandler();
    if (handler && handler->HasMessageCallback(GetClassID(), message.messageIndex))
        handler->HandleMessage(this, GetClassID(), message.messageIndex, data);
}
} // namespace Corva
