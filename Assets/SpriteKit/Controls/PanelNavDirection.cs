// The direction a navigator brings a panel in or sends it out; Auto lets it choose.
public enum PanelNavDirection
{
    Forward = 0,
    Back = 1,
    Auto = 2
}
