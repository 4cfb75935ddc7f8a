#include "Runtime/Player/Loop/EnginePlayerLoopPasses.h"

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadManager.h"

namespace
{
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

void InstallEnginePlayerLoopPasses()
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    services.delayedCallUpdate = &DelayedCallUpdate;
    services.fixedBehaviourUpdate = &FixedBehaviourUpdate;
    services.behaviourUpdate = &BehaviourUpdate;
    services.lateBehaviourUpdate = &LateBehaviourUpdate;
    services.updateManagerUpdate = &UpdateManagerUpdate;
    services.preloadManagerUpdate = &PreloadManagerUpdate;
}
