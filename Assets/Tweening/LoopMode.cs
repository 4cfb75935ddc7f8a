// What a tween does when a pass ends: stop, run again from the start, or run back.
public enum LoopMode
{
    None = 0,
    Restart = 1,
    Alternate = 2,
}
