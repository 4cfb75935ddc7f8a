/*
 * Keeps a table from class ID to the function that marks what an object of that class references,
 * and supplies the functions for GameObject and Transform. Registration and lookup both fill in
 * those two first, so either may be called first.
 */
#include "Runtime/Player/AssetUnloading/GarbageCollectorScans.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectDefines.h"

namespace
{
void ScanGameObject(Object& object, GarbageCollectorMarker& marker)
{
    Corva::GameObject& gameObject = static_cast<Corva::GameObject&>(object);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        marker.Mark(gameObject.GetComponentInstanceIDAtIndex(i));
}

void ScanTransform(Object& object, GarbageCollectorMarker& marker)
{
    Transform& transform = static_cast<Transform&>(object);
    marker.Mark(transform.GetGameObjectInstanceID());
    for (const CachedRef<Transform>& child : transform.GetChildrenInternal())
        marker.Mark(child.GetInstanceID());
    marker.Mark(transform.GetParentInstanceID());
}

// Indexed by class ID; written only by registration at start-up.
GarbageCollectorScan g_Scans[kClassIDCount] = {};
bool g_BuiltinScansSet = false;

void SetBuiltinScans()
{
    if (g_BuiltinScansSet)
        return;
    g_BuiltinScansSet = true;
    g_Scans[Corva::GameObject::ClassID] = &ScanGameObject;
    g_Scans[Transform::ClassID] = &ScanTransform;
}
} // namespace

void RegisterGarbageCollectorScan(int classID, GarbageCollectorScan scan)
{
    // Filling the built-in scans before storing lets a scan registered for GameObject or Transform
    // replace the built-in one; done later, it would overwrite the registration.
    SetBuiltinScans();
    // As unsigned, -1 becomes a huge number, so one comparison rejects negative IDs too.
    if ((unsigned)classID < (unsigned)kClassIDCount)
        g_Scans[classID] = scan;
}

GarbageCollectorScan FindGarbageCollectorScan(int classID)
{
    SetBuiltinScans();
    return (unsigned)classID < (unsigned)kClassIDCount ? g_Scans[classID] : nullptr;
}
