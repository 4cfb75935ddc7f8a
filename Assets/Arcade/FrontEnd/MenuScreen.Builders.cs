// The builders of the specialised menus: each makes a new root at the origin, puts the registry's
// parts of its kind into it where the layout table places them for the orientation and screen
// shape, fills its lists and reports the kind's analytics event.
using CorvaEngine;

public partial class MenuScreen
{
    GameObject BuildMenu(int kind)
    {
        GameObject root = new GameObject("Menu" + kind);
        root.transform.position = Vector3.zero;
        root.transform.rotation = Quaternion.identity;
        bool landscape = OrientationManager.IsLandscape();
        int shape = GameUtils.GetScreenAspectClass();
        foreach (MenuPartPlacement row in MenuLayoutTable.Rows)
        {
            if (row.kind != kind)
                continue;
            GameObject part = CreatePart(row.part);
            if (part == null)
                continue;
            Transform t = part.transform;
            t.parent = root.transform;
            t.localPosition = MenuLayoutTable.PositionOf(row, landscape);
            t.localRotation = Quaternion.identity;
            t.localScale = MenuLayoutTable.ScaleOf(row, landscape, shape, Screen.width, Screen.height);
        }
        // Kind 1's list fills itself (MenuListBuilder) and links its items then.
        if (kind == 2)
            FillPlayerList(root);
        else if (kind == ShowcaseKind)
            FillShowcaseList(root);
        EventTracker.LogEventWithValue((AnalyticsEventId)MenuLayoutTable.OpenedEvents[kind - 1]);
        return root;
    }

    GameObject CreatePart(string part)
    {
        if (registry == null)
            return null;
        switch (part)
        {
            case MenuLayoutTable.ListPartA: return registry.CreateListPartA();
            case MenuLayoutTable.ListPartB: return registry.CreateListPartB();
            case MenuLayoutTable.ListPartC: return registry.CreateListPartC();
            case MenuLayoutTable.PanelA: return registry.CreatePanelA();
            case MenuLayoutTable.PanelB: return registry.CreatePanelB();
        }
        if (part.StartsWith(MenuLayoutTable.NamedPrefix))
            return registry.CopyNamedPart(part.Substring(MenuLayoutTable.NamedPrefix.Length));
        Debug.LogError("Menus: the layout names an unknown part \"" + part + "\"");
        return null;
    }

    // The player list of the first coin: one named part per player, the session's player selected;
    // a pick is the session's player.
    void FillPlayerList(GameObject root)
    {
        ScrollListControl list = MenuList(root);
        if (list == null || registry == null)
            return;
        list.Start();
        foreach (string itemName in MenuLayoutTable.PlayerItemNames)
        {
            GameObject item = registry.CopyNamedPart(itemName);
            if (item != null)
                list.AddItem(item);
        }
        ListItemNavigation.Attach(list);
        currentMenu = root;
        SelectStoredOption(MenuLayoutTable.MenuListName);
    }

    public const int ShowcaseKind = 5;

    // The showcase shows the room's one unlock list (the watcher's, kept across scenes): each time
    // it opens, the list is built into the new menu's scroll list.
    void FillShowcaseList(GameObject root)
    {
        ScrollListControl list = MenuList(root);
        UnlockWatcher watcher = UnlockWatcher.Instance;
        UnlockList unlocks = watcher == null ? null : watcher.unlockList;
        if (list == null || unlocks == null)
        {
            Debug.LogWarning("Menus: the showcase has " + (list == null ? "no \"" + MenuLayoutTable.MenuListName + "\" list" : "no unlock list to show"));
            return;
        }
        list.Start();
        unlocks.list = list;
        unlocks.BuildList();
    }

    static ScrollListControl MenuList(GameObject root)
    {
        Transform child = ChildSearch.FindBelow(root.transform, MenuLayoutTable.MenuListName);
        return child != null ? child.GetComponent<ScrollListControl>() : null;
    }
}
