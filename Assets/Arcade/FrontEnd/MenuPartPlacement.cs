// One part of a specialised menu: which registry part it is and where it sits in the menu's root
// held landscape and upright. Its scale is further multiplied by the screen-shape table.
using CorvaEngine;

public class MenuPartPlacement
{
    public int kind;
    public string part;
    public Vector3 landscapePosition;
    public Vector3 portraitPosition;
    public float landscapeScale;
    public float portraitScale;

    public MenuPartPlacement(int kind, string part, Vector3 landscapePosition, float landscapeScale,
                             Vector3 portraitPosition, float portraitScale)
    {
        this.kind = kind;
        this.part = part;
        this.landscapePosition = landscapePosition;
        this.landscapeScale = landscapeScale;
        this.portraitPosition = portraitPosition;
        this.portraitScale = portraitScale;
    }
}
