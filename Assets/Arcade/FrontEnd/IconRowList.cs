// A list of labelled rows, each with its icon, between three spacers at either end.
using CorvaEngine;

public class IconRowList : MonoBehaviour
{
    public const int SpacersAtEachEnd = 3;
    public static readonly Vector3 IconPosition = new Vector3(-135.0f, 2.3f, -1.0f);

    public GameObject rowPrefab;
    public GameObject spacerPrefab;
    public IconRowEntry[] entries = new IconRowEntry[0];
    public ScrollListControl list;

    public void Start()
    {
        list = GetComponent<ScrollListControl>();
        if (list != null)
            Build();
    }

    void AddSpacers()
    {
        for (int i = 0; i < SpacersAtEachEnd; ++i)
            MenuLayer.AddSpacer(list, spacerPrefab);
    }

    void Build()
    {
        list.Start();
        AddSpacers();
        if (entries != null && rowPrefab != null)
            foreach (IconRowEntry entry in entries)
                if (entry != null)
                    AddRow(entry);
        AddSpacers();
    }

    void AddRow(IconRowEntry entry)
    {
        GameObject row = Instantiate(rowPrefab) as GameObject;
        if (row == null)
            return;
        SpriteText label = row.GetComponentInChildren<SpriteText>();
        if (label != null)
            label.SetText(entry.label);
        IconRowTag rowTag = row.GetComponent<IconRowTag>();
        if (rowTag == null)
            rowTag = row.AddComponent<IconRowTag>();
        rowTag.tag = entry.tag;
        if (entry.icon != null)
        {
            GameObject icon = Instantiate(entry.icon) as GameObject;
            if (icon != null)
            {
                icon.transform.parent = row.transform;
                icon.transform.localPosition = IconPosition;
            }
        }
        list.AddItem(row);
        MenuLayer.Apply(row);
    }
}
