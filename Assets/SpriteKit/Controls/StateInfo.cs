// What one state of a control holds, gathered for the editing tool: the state's frame animation
// (none for a plain control), its transitions and its label.
public class StateInfo
{
    // Left for the editing tool to keep what it builds for the state; the controls never set it.
    public object editorData;
    public StateSpriteAnim stateAnim;
    public StateTransitionSet transitions;
    public string label;

    public StateInfo() { }

    public StateInfo(StateSpriteAnim stateAnim, StateTransitionSet transitions, string label)
    {
        this.stateAnim = stateAnim;
        this.transitions = transitions;
        this.label = label;
    }
}
