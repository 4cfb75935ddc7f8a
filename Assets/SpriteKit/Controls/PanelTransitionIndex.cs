// The four standard transitions every panel has, by their place in its transition set.
public enum PanelTransitionIndex
{
    EnterForward = 0,
    EnterBack = 1,
    ExitForward = 2,
    ExitBack = 3
}
