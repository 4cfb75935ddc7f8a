/*
 * Moves the caller's reference into a new managed object: the pointer is stored in the handle
 * field with no extra retain.
 */
#include "Runtime/ScriptBindings/AsyncOperationWrapper.h"

#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingObjects.h"

MonoObject* CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    if (!operation)
        return nullptr;
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* klass = manager ? manager->GetCommonClasses().asyncOperation : nullptr;
    MonoObject* managed = klass ? ScriptingObjectNew(klass) : nullptr;
    if (!managed)
    {
        // No managed object exists to run InternalDestroy later, so the reference is dropped here;
        // after a null result the caller must not touch the operation.
        operation->Release();
        return nullptr;
    }
    SetHandleObjectRecord(managed, operation);
    return managed;
}
