// How the player sees the arcade: not started yet, on the guided tour, or walking freely. The
// member's name is an analytics parameter value.
public enum ViewMode
{
    NotStarted = 0,
    Tour = 1,
    FreeWalk = 2,
}
