// The cabinet's Up and Down in a list menu: each item's action mapper holds two callbacks that,
// while the list's selection is that item, deliver a tap to the item above or below through the
// item's own input path, so the selection moves exactly as a touch moves it.
using System.Collections.Generic;
using CorvaEngine;

public static class ListItemNavigation
{
    // The frame of the last move: one press moves the selection by one item, even though the
    // newly selected item's mapper, dispatched later in the same frame, sees the same press.
    static int s_LastMoveFrame = -1;

    // Spacers of the lists carry this name and are passed over.
    public const string SpacerName = "Spacer";

    public static void Attach(ScrollListControl list)
    {
        if (list == null)
            return;
        List<IUIListObject> entries = new List<IUIListObject>();
        for (int i = 0; i < list.Count; ++i)
        {
            IUIListObject item = list.GetItem(i);
            if (item != null && item.gameObject.name != SpacerName)
                entries.Add(item);
        }
        for (int i = 0; i < entries.Count; ++i)
        {
            IUIListObject item = entries[i];
            IUIListObject above = i > 0 ? entries[i - 1] : null;
            IUIListObject below = i + 1 < entries.Count ? entries[i + 1] : null;
            GameObject itemObject = item.gameObject;
            iCadeActionMapper mapper = itemObject.GetComponent<iCadeActionMapper>();
            if (mapper == null)
                mapper = itemObject.AddComponent<iCadeActionMapper>();
            mapper.entries = new iCadeActionEntry[] { Entry(iCadeButton.Up, list, item, above),
                                                      Entry(iCadeButton.Down, list, item, below) };
        }
    }

    static iCadeActionEntry Entry(iCadeButton button, ScrollListControl list, IUIListObject self, IUIListObject neighbour)
    {
        iCadeActionEntry entry = new iCadeActionEntry();
        entry.button = button;
        entry.action = delegate { MoveFrom(list, self, neighbour); };
        return entry;
    }

    // Nothing unless this item is the selection and a neighbour is there.
    public static void MoveFrom(ScrollListControl list, IUIListObject self, IUIListObject neighbour)
    {
        if (list == null || neighbour == null || !ReferenceEquals(list.SelectedItem, self))
            return;
        if (Time.frameCount == s_LastMoveFrame)
            return;
        s_LastMoveFrame = Time.frameCount;
        SpriteControlBase control = neighbour.gameObject.GetComponent<SpriteControlBase>();
        if (control == null)
            return;
        POINTER_INFO tap = new POINTER_INFO();
        tap.pointerEvent = PointerEvent.Click;
        control.HandlePointer(ref tap);
    }
}
