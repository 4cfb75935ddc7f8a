// The one table of the specialised menus (kinds 1 to 5): the registry parts each is built from and
// their places per orientation. Positions are in the sprite plane, where the sprite camera looks
// along +z at (1000, 400) one unit a pixel (the plane the banners slide in); the scale of each part
// is the row's times the screen-shape table's (ScreenShapeScaler), across x and y. Kind 1 is the option list, 2 the player list of the first coin, 3 help
// and credits, 4 the achievements, 5 the unlock showcase; every one ends in the close bar.
using CorvaEngine;

public static class MenuLayoutTable
{
    public const string ListPartA = "ListPartA";
    public const string ListPartB = "ListPartB";
    public const string ListPartC = "ListPartC";
    public const string PanelA = "PanelA";
    public const string PanelB = "PanelB";
    // Parts copied from the registry's named-parts library carry this prefix and the part's name.
    public const string NamedPrefix = "Named:";
    public const string ShowcasePanel = "ShowcasePanel";
    // The player list of kind 2 holds these named parts in order.
    public static readonly string[] PlayerItemNames = { "PlayerItemOne", "PlayerItemTwo", "PlayerItemThree" };
    // The list a part of a list menu carries.
    public const string MenuListName = "MenuList";

    // The analytics event each kind reports when it is built, kinds 1 to 5.
    public static readonly int[] OpenedEvents = { 20, 22, 25, 32, 34 };

    static readonly Vector3 s_Close = new Vector3(1000f, 215f, -400f);
    static readonly Vector3 s_ClosePortrait = new Vector3(1000f, 190f, -400f);
    static readonly Vector3 s_Body = new Vector3(1000f, 420f, -400f);
    static readonly Vector3 s_BodyPortrait = new Vector3(1000f, 440f, -400f);

    public static readonly MenuPartPlacement[] Rows =
    {
        new MenuPartPlacement(1, ListPartA, s_Body, 1f, s_BodyPortrait, 1f),
        new MenuPartPlacement(1, ListPartC, s_Close, 1f, s_ClosePortrait, 1f),
        new MenuPartPlacement(2, ListPartB, s_Body, 1f, s_BodyPortrait, 1f),
        new MenuPartPlacement(2, ListPartC, s_Close, 1f, s_ClosePortrait, 1f),
        new MenuPartPlacement(3, PanelA, s_Body, 1f, s_BodyPortrait, 1f),
        new MenuPartPlacement(3, ListPartC, s_Close, 1f, s_ClosePortrait, 1f),
        new MenuPartPlacement(4, PanelB, s_Body, 1f, s_BodyPortrait, 1f),
        new MenuPartPlacement(4, ListPartC, s_Close, 1f, s_ClosePortrait, 1f),
        new MenuPartPlacement(5, NamedPrefix + ShowcasePanel, s_Body, 1f, s_BodyPortrait, 1f),
        new MenuPartPlacement(5, ListPartC, s_Close, 1f, s_ClosePortrait, 1f),
    };

    public static Vector3 PositionOf(MenuPartPlacement row, bool landscape)
    {
        return landscape ? row.landscapePosition : row.portraitPosition;
    }

    // The part's scale on this screen: the row's, times the shape table's for the orientation.
    public static Vector3 ScaleOf(MenuPartPlacement row, bool landscape, int shapeClass, float width, float height)
    {
        Vector3 shape = ScreenShapeScaler.DefaultScale(shapeClass, landscape, width, height);
        float s = landscape ? row.landscapeScale : row.portraitScale;
        return new Vector3(s * shape.x, s * shape.y, 1f);
    }
}
