#pragma once
// The managed object of an engine object named by instance ID, as script fields read it.

#include "Runtime/Mono/ScriptingTypes.h"

// With immediateIntegration (reads that load and integrate at once) an object that is not in
// memory is loaded and integrated before its wrapper is taken; otherwise the ordinary resolution,
// which loads on demand. Null for ID 0 and for objects that cannot be found.
MonoObject* ScriptingObjectFromInstanceID(int instanceID, bool immediateIntegration);
