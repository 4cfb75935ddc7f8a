// The states of a push button, which index its state animations, transition sets and labels.
public enum PushButtonState
{
    NORMAL = 0,
    OVER = 1,
    ACTIVE = 2,
    DISABLED = 3,
}
