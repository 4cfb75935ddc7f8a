// The display state of a radio button; it indexes the button's animations, labels, transition
// sets and the first three of its layer columns.
public enum RadioButtonState
{
    SELECTED = 0,
    UNSELECTED = 1,
    DISABLED = 2
}
