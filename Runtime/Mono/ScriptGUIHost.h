#pragma once
// What a script component's OnGUI pass needs from the immediate-mode GUI: the per-behaviour
// layout state, the clip stack around the pass, the current event's type and the GUI manager's
// list of OnGUI callers. The GUI installs its implementation when it starts; without one no
// behaviour joins a GUI list and DoGUI calls nothing.

class MonoBehaviour;
class ObjectGUIState;

class IScriptGUIHost
{
public:
    virtual ObjectGUIState* CreateObjectGUIState(MonoBehaviour& behaviour) = 0;
    virtual void DestroyObjectGUIState(ObjectGUIState* state) = 0;
    // The clip pass of the current event.
    virtual void BeginOnGUI() = 0;
    virtual void EndOnGUI() = 0;
    virtual void EndThroughException() = 0;
    virtual void SetObjectGUIState(ObjectGUIState& state) = 0;
    virtual void ClearObjectGUIState() = 0;
    virtual int GetCurrentEventType() = 0;
    virtual void AddOnGUIBehaviour(MonoBehaviour& behaviour) = 0;
    // Also called for a behaviour that is not in the list.
    virtual void RemoveOnGUIBehaviour(MonoBehaviour& behaviour) = 0;

protected:
    ~IScriptGUIHost() = default;
};

IScriptGUIHost* GetScriptGUIHost();
void SetScriptGUIHost(IScriptGUIHost* host);
