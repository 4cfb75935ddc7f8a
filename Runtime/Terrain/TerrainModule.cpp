// The terrain module's entry in the runtime init registry. It lives in an object library of its
// own so that its strong RegisterTerrainModule replaces the core's weak default in every binary
// that links the terrain library.

#include "Runtime/Terrain/TerrainModule.h"

#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"

void RegisterClass_TerrainCollider()
{
    if (!Object::HasClassCallbacks(TerrainCollider::ClassID))
        Object::RegisterClassCallbacks(TerrainCollider::ClassID, &TerrainCollider::RegisterClass,
                                       &TerrainCollider::InitClass, nullptr, nullptr);
}

void RegisterTerrainClasses()
{
    // The collider first: it follows the physics classes, whose module registers just before.
    RegisterClass_TerrainCollider();
    if (!Object::HasClassCallbacks(TerrainData::ClassID))
        Object::RegisterClassCallbacks(TerrainData::ClassID, &TerrainData::RegisterClass, &TerrainData::InitializeClass,
                                       nullptr, &TerrainData::CleanupClass);
    if (!Object::HasClassCallbacks(Tree::ClassID))
        Object::RegisterClassCallbacks(Tree::ClassID, &Tree::RegisterClass, &Tree::InitializeClass, nullptr, nullptr);
}

void RegisterTerrainModule()
{
    // The registry runs the second routine of each pair at start-up; registering the class
    // callbacks twice is harmless (the second time finds them there).
    RuntimeInitCleanupRegistry::Add({&RegisterTerrainClasses, &RegisterTerrainClasses});
}
