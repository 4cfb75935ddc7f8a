// What a pointer record follows: the mouse, a finger or the pointing ray.
public enum PointerKind
{
    Mouse = 1,
    Touch = 2,
    Pointing = 4,
}
