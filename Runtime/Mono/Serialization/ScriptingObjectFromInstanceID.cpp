/*
 * Turns an instance ID into its managed wrapper, either by ordinary resolution or by looking the
 * object up and loading it when absent.
 */
#include "Runtime/Mono/Serialization/ScriptingObjectFromInstanceID.h"

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

MonoObject* ScriptingObjectFromInstanceID(int instanceID, bool immediateIntegration)
{
    if (!immediateIntegration)
        return ScriptingWrapperForPPtr(instanceID);
    if (instanceID == 0)
        return nullptr;
    // Held for the lookup only; it is released before LoadAndIntegrate runs.
    LockObjectRegistry();
    Object* object = FindInstanceID(instanceID);
    UnlockObjectRegistry();
    if (!object)
    {
        if (PersistentManager* manager = GetPersistentManager())
            object = manager->LoadAndIntegrate(instanceID);
    }
    return ScriptingWrapperFor(object);
}
