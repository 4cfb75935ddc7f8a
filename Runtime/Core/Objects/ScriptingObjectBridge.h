#pragma once
// What the object model needs of the scripting host to keep an engine object's managed
// counterpart alive and to cut it loose. The scripting host installs its implementation.

struct ScriptingObject;

class ScriptingObjectBridge
{
public:
    virtual ~ScriptingObjectBridge() = default;
    // A pinned collector handle that keeps the managed object alive.
    virtual int CreatePinnedHandle(ScriptingObject* managedObject) = 0;
    virtual void FreeHandle(int handle) = 0;
    // Clears the native-object pointer stored in the managed object.
    virtual void ClearNativePointer(ScriptingObject* managedObject) = 0;
};

void SetScriptingObjectBridge(ScriptingObjectBridge* bridge);
ScriptingObjectBridge* GetScriptingObjectBridge();
