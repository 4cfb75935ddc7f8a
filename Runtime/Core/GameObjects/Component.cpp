#include "Runtime/Core/GameObjects/Component.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/MessageHandler.h"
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
