// A selectable object with nothing of its own beyond the base.
public class PlainActivatableObject : ActivatableObject
{
}
