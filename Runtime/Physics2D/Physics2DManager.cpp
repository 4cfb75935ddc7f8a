#include "Runtime/Physics2D/Physics2DManager.h"

#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Object.h"

Physics2DManager::Physics2DManager()
{
    Object::FindAllDerivedClasses(kColliderClassID, m_ColliderClassIDs, true);
}

Physics2DManager::~Physics2DManager() = default;

void Physics2DManager::SetColliderMessagesEnabled(bool on)
{
    if (MessageHandler* handler = GetMessageHandler())
    {
        for (int classID : m_ColliderClassIDs)
            handler->SetMessageCallbackBit(classID, kOnTransformChanged.messageIndex, on);
    }
    m_ColliderMessagesEnabled = on;
}
