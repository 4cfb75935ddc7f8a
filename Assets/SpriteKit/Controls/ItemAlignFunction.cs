// The cross-axis coordinate of an item in its scroll list, by the list's alignment.
public delegate float ItemAlignFunction(IUIListObject item);
