// The layer the menus' list items are drawn and hit on, and the spacers between them; shared by
// every list that fills itself.
using CorvaEngine;

public static class MenuLayer
{
    public const string Name = "UI";

    // A copy of the spacer at the end of the list, named so that the cabinet's Up and Down pass it.
    public static void AddSpacer(ScrollListControl list, GameObject spacerPrefab)
    {
        GameObject spacer = spacerPrefab != null ? Object.Instantiate(spacerPrefab) as GameObject : null;
        if (spacer == null)
            return;
        spacer.name = ListItemNavigation.SpacerName;
        list.AddItem(spacer);
        Apply(spacer);
    }

    // Objects stay on their own layer where the scene names no such layer.
    public static void Apply(GameObject item)
    {
        int layer = LayerMask.NameToLayer(Name);
        if (item != null && layer >= 0 && layer < 32)
            item.layer = layer;
    }
}
