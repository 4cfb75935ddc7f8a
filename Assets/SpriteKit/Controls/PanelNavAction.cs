// What a panel navigation button does to its navigator when clicked.
public enum PanelNavAction
{
    BRING_IN = 0,
    BRING_IN_FORWARD = 1,
    BRING_IN_BACK = 2,
    DISMISS_IF_CURRENT = 3,
    DISMISS_CURRENT = 4,
    TOGGLE = 5,
    MOVE_FORWARD = 6,
    MOVE_BACK = 7,
    BRING_IN_IMMEDIATE = 8,
    DISMISS_IMMEDIATE = 9
}
