// The plain panel: exactly the four standard transitions, with the animations the scene stores in
// them, and no behaviour beyond the panel base's.
using CorvaEngine;

public class UIBasicPanel : UIPanelBase
{
    public StateTransitionSet transitionSet = StandardTransitions();

    public override StateTransitionSet PanelTransitions { get { return transitionSet; } }

    public static UIBasicPanel Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIBasicPanel>(name, position, Quaternion.identity);
    }

    public static UIBasicPanel Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIBasicPanel>(name, position, rotation);
    }
}
