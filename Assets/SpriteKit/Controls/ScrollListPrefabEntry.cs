// A prefab a scroll list makes an item of when it starts, with the label the item gets (empty:
// none). An entry without a prefab reuses the first entry's.
using System;
using CorvaEngine;

[Serializable]
public class ScrollListPrefabEntry
{
    public GameObject item;
    public string label = "";
}
