#include "Runtime/Core/GameObjects/BehaviourManager.h"

namespace
{
// The four managers the design names as process-wide, owned by Behaviour's class callbacks.
BehaviourManager* g_BehaviourManager = nullptr;
FixedBehaviourManager* g_FixedBehaviourManager = nullptr;
LateBehaviourManager* g_LateBehaviourManager = nullptr;
UpdateManager* g_UpdateManager = nullptr;

template <class T>
void Destroy(T*& manager)
{
    delete manager;
    manager = nullptr;
}
} // namespace

BehaviourManager& GetBehaviourManager()
{
    return *g_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *g_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *g_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *g_UpdateManager;
}

void CreateBehaviourManagers()
{
    if (!g_BehaviourManager)
        g_BehaviourManager = new BehaviourManager();
    if (!g_FixedBehaviourManager)
        g_FixedBehaviourManager = new FixedBehaviourManager();
    if (!g_LateBehaviourManager)
        g_LateBehaviourManager = new LateBehaviourManager();
    if (!g_UpdateManager)
        g_UpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    Destroy(g_BehaviourManager);
    Destroy(g_FixedBehaviourManager);
    Destroy(g_LateBehaviourManager);
    Destroy(g_UpdateManager);
}
