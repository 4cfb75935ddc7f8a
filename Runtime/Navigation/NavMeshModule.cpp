// The navigation module's entry in the runtime init registry, first of the modules. It lives in
// an object library of its own so that its strong RegisterNavMeshModule replaces the core's weak
// default in every binary that links the navigation library.

#include "Runtime/Navigation/NavMeshModule.h"

#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationAllocator.h"
#include "Runtime/Navigation/OffMeshLink.h"

void RegisterNavMeshClasses()
{
    // Detour allocates through the engine from the first mesh on.
    InstallNavigationAllocator();
    if (!Object::HasClassCallbacks(NavMeshLayers::ClassID))
        Object::RegisterClassCallbacks(NavMeshLayers::ClassID, &NavMeshLayers::RegisterClass, nullptr, nullptr,
                                       nullptr);
    if (!Object::HasClassCallbacks(NavMesh::ClassID))
        Object::RegisterClassCallbacks(NavMesh::ClassID, &NavMesh::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(NavMeshAgent::ClassID))
        Object::RegisterClassCallbacks(NavMeshAgent::ClassID, &NavMeshAgent::RegisterClass,
                                       &NavMeshAgent::InitializeClass, nullptr, nullptr);
    if (!Object::HasClassCallbacks(NavMeshSettings::ClassID))
        Object::RegisterClassCallbacks(NavMeshSettings::ClassID, &NavMeshSettings::RegisterClass,
                                       &NavMeshManager::InitClass, nullptr, &NavMeshManager::CleanupClass);
    if (!Object::HasClassCallbacks(OffMeshLink::ClassID))
        Object::RegisterClassCallbacks(OffMeshLink::ClassID, &OffMeshLink::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(NavMeshObstacle::ClassID))
        Object::RegisterClassCallbacks(NavMeshObstacle::ClassID, &NavMeshObstacle::RegisterClass,
                                       &NavMeshObstacle::InitializeClass, nullptr, nullptr);
}

void RegisterNavMeshModule()
{
    // The registry runs the second routine of each pair at start-up; registering the class
    // callbacks twice is harmless (the second time finds them there).
    RuntimeInitCleanupRegistry::Add({&RegisterNavMeshClasses, &RegisterNavMeshClasses});
}
