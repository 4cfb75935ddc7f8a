#pragma once
// The GUI's side of the scripting host's OnGUI passes: every behaviour with an OnGUI method gets an
// ObjectGUIState (its control IDs and its place in the GUI manager's list), and its pass runs
// inside the clip stack and the GUI state of the current event.

#include "Runtime/IMGUI/GUIScript.h"

class MonoBehaviour;

class ObjectGUIState : public GUIScript
{
public:
    explicit ObjectGUIState(MonoBehaviour& behaviour) : m_Behaviour(behaviour) {}
    bool DoGUI(int layoutType, int skinMode) override;
    bool UsesGUILayout() const override;
    MonoBehaviour& GetBehaviour() { return m_Behaviour; }

private:
    MonoBehaviour& m_Behaviour;
};

// Installs the host with SetScriptGUIHost and makes the authorization dialog's script the manager's
// dialog source; the second form takes both away.
void InstallMonoBehaviourGUIHost();
void RemoveMonoBehaviourGUIHost();
