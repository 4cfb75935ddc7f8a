// What a control offers beyond a UI object: its text, its automatic collider, copying settings
// from another control, and the per-state tables of animations, transitions and labels.
public interface IUIControl : IUIObject
{
    string Text { get; set; }
    bool ColliderIncludesText { get; set; }
    void FitColliderToSprite();
    void CopyFromControl(object control);
    void CopyFromControl(object control, int parts);
    // The editing tool's hooks around the state selector; each answers the height it drew.
    int EditorPreStateHook();
    int EditorPostStateHook(int stateIndex);
    void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui);
    string[] GetStateNames();
    StateTransitionSet GetTransitions(int stateIndex);
    StateTransitionSet[] Transitions { get; set; }
    string GetStateLabel(int stateIndex);
    void SetStateLabel(int stateIndex, string label);
    StateInfo GetStateInfo(int stateIndex);
}
