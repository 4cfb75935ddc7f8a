/*
 * Connects the scripting side's OnGUI passes to the GUI. One static host, handed over by the
 * install function, opens and closes the clip stack and the GUI state around a pass, and links a
 * behaviour's ObjectGUIState into the manager's list or out of it. That state forwards the GUI
 * calls back to its behaviour.
 */
#include "Runtime/IMGUI/MonoBehaviourGUIHost.h"

#include "Runtime/Core/Managers/UserAuthorizationManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptGUIHost.h"

namespace
{
constexpr MemoryLabel kGUILabel = kMemDefault;

class MonoBehaviourGUIHost final : public IScriptGUIHost
{
public:
    ObjectGUIState* CreateObjectGUIState(MonoBehaviour& behaviour) override
    {
        return NewObjectWithLabel<ObjectGUIState>(kGUILabel, behaviour);
    }
    // Has to use the label the state was created with.
    void DestroyObjectGUIState(ObjectGUIState* state) override { DeleteObjectWithLabel(state, kGUILabel); }
    void BeginOnGUI() override
    {
        GUIState& state = GetGUIState();
        state.clip.BeginOnGUI(state.GetCurrentEvent());
    }
    void EndOnGUI() override
    {
        GUIState& state = GetGUIState();
        state.clip.EndOnGUI(state.GetCurrentEvent());
    }
    // An exception can leave groups pushed, so the clip stack is reset instead of ended, which
    // would report the imbalance.
    void EndThroughException() override
    {
        GetGUIState().clip.Reset();
        GetGUIState().EndOnGUI();
    }
    void SetObjectGUIState(ObjectGUIState& objectState) override { GetGUIState().BeginOnGUI(objectState.GetIDList()); }
    void ClearObjectGUIState() override
    {
        // After an exception the state's pass was already ended with the clip stack's reset.
        GUIState& state = GetGUIState();
        if (state.idList)
            state.EndOnGUI();
    }
    int GetCurrentEventType() override { return GetGUIState().GetCurrentEvent().type; }
    void AddOnGUIBehaviour(MonoBehaviour& behaviour) override
    {
        GUIManager* manager = GetGUIManagerPtr();
        if (!manager)
            return;
        if (ObjectGUIState* state = behaviour.GetOrCreateGUIState())
            manager->AddGUIScript(*state);
    }
    void RemoveOnGUIBehaviour(MonoBehaviour& behaviour) override
    {
        // Looks up without creating, so removing a behaviour that has no state does nothing;
        // unlinking goes through the node and needs no manager.
        if (ObjectGUIState* state = behaviour.GetExistingGUIState())
            state->GetNode().RemoveFromList();
    }
};

MonoBehaviourGUIHost g_Host;

GUIScript* AuthorizationDialogScript()
{
    // The cast gives null both for no dialog and for one that is not a MonoBehaviour.
    auto* behaviour = dynamic_cast<MonoBehaviour*>(GetUserAuthorizationManager().GetAuthorizationDialog());
    if (!behaviour)
        return nullptr;
    return behaviour->GetOrCreateGUIState();
}
} // namespace

bool ObjectGUIState::DoGUI(int layoutType, int skinMode)
{
    return m_Behaviour.DoGUI(layoutType, skinMode);
}

bool ObjectGUIState::UsesGUILayout() const
{
    return m_Behaviour.UsesGUILayout();
}

void InstallMonoBehaviourGUIHost()
{
    SetScriptGUIHost(&g_Host);
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetAuthorizationDialogSource(&AuthorizationDialogScript);
}

void RemoveMonoBehaviourGUIHost()
{
    // Another host installed in the meantime stays in place.
    if (GetScriptGUIHost() == &g_Host)
        SetScriptGUIHost(nullptr);
}
