// The cabinet controller's twelve inputs; each value is the input's index in every state table.
public enum iCadeButton
{
    Up = 0,
    Right = 1,
    Down = 2,
    Left = 3,
    ButtonA = 4,
    ButtonB = 5,
    ButtonC = 6,
    ButtonD = 7,
    ButtonE = 8,
    ButtonF = 9,
    ButtonG = 10,
    ButtonH = 11,
}
