#pragma once
// Managers that exist once per process (global game managers, loaded from the main data file)
// or once per scene (level game managers, loaded with each scene). Every subsystem reaches them
// through the global manager slots (GlobalManagers.h).

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"

class GameManager : public Object
{
    CORVA_OBJECT_CLASS(GameManager, Object, 9)

public:
    GameManager(int memoryLabel, ObjectCreationMode mode) : Object(memoryLabel, mode) {}
    // A destroyed manager leaves no dangling slot behind.
    ~GameManager() override;

    // Only the master-server client does anything here; the player calls them on slots 13 and 14.
    virtual void NetworkShutdown() {}
    virtual void NetworkUpdate() {}

    // Managers are named after their class.
    const char* GetName() const override;
};

class GlobalGameManager : public GameManager
{
    CORVA_OBJECT_CLASS(GlobalGameManager, GameManager, 6)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    GlobalGameManager(int memoryLabel, ObjectCreationMode mode) : GameManager(memoryLabel, mode) {}
};

class LevelGameManager : public GameManager
{
    CORVA_OBJECT_CLASS(LevelGameManager, GameManager, 3)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    LevelGameManager(int memoryLabel, ObjectCreationMode mode) : GameManager(memoryLabel, mode) {}
};
