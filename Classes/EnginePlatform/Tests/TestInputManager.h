#pragma once
// The test program's one input manager, whichever test asks for it first: the one registered
// already, or a new one with its defaults, registered.

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

inline InputManager& TestInputManager()
{
    if (InputManager* existing = GetInputManager())
        return *existing;
    InputManager::InitializeClass();
    auto* made = new InputManager(kMemBaseObject, kCreateDeferRegistration);
    made->ResetToDefaults();
    SetGlobalManager(kInputManagerSlot, made);
    return *made;
}
