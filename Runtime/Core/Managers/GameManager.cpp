/*
 * Registers the root of the manager class chain on top of Object and unbinds a manager from the
 * global slots when it is destroyed. The global and level branches add no serialized fields of
 * their own.
 */
#include "Runtime/Core/Managers/GameManager.h"

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

// GameManager sits directly on Object, which has no registration function of its own.
Object* GameManager::ProduceInstance(int, ObjectCreationMode)
{
    return nullptr;
}

void GameManager::RegisterClass()
{
    // Object needs a record before GameManager can name it as parent; the check keeps it from
    // being registered twice.
    if (!Object::FindClassRecord(Object::ClassID))
        Object::RegisterClass(Object::ClassID, -1, "Object", (int)sizeof(Object), nullptr, true);
    Object::RegisterClass(ClassID, Object::ClassID, "GameManager", (int)sizeof(GameManager), nullptr, true);
}

CORVA_IMPLEMENT_OBJECT_CLASS(GlobalGameManager, true)
template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)
CORVA_IMPLEMENT_OBJECT_CLASS(LevelGameManager, true)
template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)

GameManager::~GameManager()
{
    // A manager stores no slot number, so the whole table is searched; one that was never bound
    // matches nothing.
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        if (GetGlobalManager(slot) == this)
            SetGlobalManager(slot, nullptr);
    }
}

const char* GameManager::GetName() const
{
    return Object::ClassIDToName(GetDynamicClassID()).c_str();
}
