#pragma once
// The object model's link to managed wrappers, over collector handles.

#include "Runtime/Core/Objects/ScriptingObjectBridge.h"

class ScriptingObjectBridge_Mono : public ScriptingObjectBridge
{
public:
    int CreatePinnedHandle(ScriptingObject* managedObject) override;
    void FreeHandle(int handle) override;
    void ClearNativePointer(ScriptingObject* managedObject) override;
};
