// The layer the menus' list items are drawn and hit on; shared by every list that fills itself.
using CorvaEngine;

public static class MenuLayer
{
    public const string Name = "UI";

    // Objects stay on their own layer where the scene names no such layer.
    public static void Apply(GameObject item)
    {
        int layer = LayerMask.NameToLayer(Name);
        if (item != null && layer >= 0 && layer < 32)
            item.layer = layer;
    }
}
