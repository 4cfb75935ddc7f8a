// The plain panel: exactly the four standard transitions, with the animations the scene stores in
// them, and no behaviour beyond the panel base's.
using CorvaEngine;

public class UIBasicPanel : UIPanelBase
{
    public StateTransitionSet transitionSet = MakeTransitionSet();

    static StateTransitionSet MakeTransitionSet()
    {
        string[] names = UIControlNames.PanelTransitionNames();
        QuibTransition[] list = new QuibTransition[names.Length];
        for (int i = 0; i < names.Length; ++i)
            list[i] = new QuibTransition(names[i]);
        return new StateTransitionSet(list);
    }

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
