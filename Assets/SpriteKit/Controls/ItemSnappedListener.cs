// Told the item a scroll list scrolls to (by a snap or a script's scroll-to-item).
public delegate void ItemSnappedListener(IUIListObject item);
