#pragma once
// Hands a native asynchronous operation to scripts as a managed AsyncOperation whose first
// field holds it; the managed object owns the reference the operation was created with and
// gives it back through AsyncOperation.InternalDestroy.

#include "Runtime/Mono/ScriptingTypes.h"

class AsyncOperation;

// Null for a null operation (or when the managed class is missing; the reference is then released).
MonoObject* CreateScriptingAsyncOperation(AsyncOperation* operation);
