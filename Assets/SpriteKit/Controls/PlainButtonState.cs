// The states of a plain push button, which index its transition sets and labels.
public enum PlainButtonState
{
    NORMAL = 0,
    OVER = 1,
    ACTIVE = 2,
    DISABLED = 3,
}
