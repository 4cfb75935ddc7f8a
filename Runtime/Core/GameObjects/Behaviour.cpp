#include "Runtime/Core/GameObjects/Behaviour.h"

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Behaviour, true)
template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

Behaviour::Behaviour(int memoryLabel, ObjectCreationMode mode) : Corva::Component(memoryLabel, mode) {}

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}

bool Behaviour::IsGameObjectActiveInHierarchy()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject && gameObject->IsActiveInHierarchy();
}

void Behaviour::UpdateEnabledState(bool gameObjectActive)
{
    // Serialized data may hold any byte: every non-zero value counts as enabled.
    const bool enabled = m_Enabled != 0;
    if (gameObjectActive)
    {
        if (enabled == (m_AddedToManager != 0))
            return;
        if (enabled)
        {
            m_AddedToManager = 1;
            AddToManager();
        }
        else
        {
            m_AddedToManager = 0;
            RemoveFromManager();
        }
        return;
    }
    if (m_AddedToManager)
    {
        m_AddedToManager = 0;
        RemoveFromManager();
    }
}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsGameObjectActiveInHierarchy());
}

void Behaviour::OnAfterLoad(int mode)
{
    Corva::Component::OnAfterLoad(mode);
    UpdateEnabledState(IsGameObjectActiveInHierarchy());
}

void Behaviour::Deactivate(int)
{
    if (m_AddedToManager)
    {
        m_AddedToManager = 0;
        RemoveFromManager();
    }
}
