#include "Runtime/Player/Loop/PlayerLoopHooks.h"

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Player/Preload/PreloadManager.h"

namespace
{
PlayerLoopHooks g_Hooks;
PlayerLoopServices g_Services;

void DelayedCallUpdate(int mask)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Update(mask);
}
void FixedBehaviourUpdate() { GetFixedBehaviourManager().Update(); }
void BehaviourUpdate() { GetBehaviourManager().Update(); }
void LateBehaviourUpdate() { GetLateBehaviourManager().Update(); }
void UpdateManagerUpdate() { GetUpdateManager().Update(); }
void PreloadManagerUpdate() { GetPreloadManager().Update(); }
} // namespace

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return g_Hooks;
}

PlayerLoopServices& GetPlayerLoopServices()
{
    return g_Services;
}

void InstallEnginePlayerLoopPasses()
{
    g_Services.delayedCallUpdate = &DelayedCallUpdate;
    g_Services.fixedBehaviourUpdate = &FixedBehaviourUpdate;
    g_Services.behaviourUpdate = &BehaviourUpdate;
    g_Services.lateBehaviourUpdate = &LateBehaviourUpdate;
    g_Services.updateManagerUpdate = &UpdateManagerUpdate;
    g_Services.preloadManagerUpdate = &PreloadManagerUpdate;
}
