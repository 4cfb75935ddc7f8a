// A scrolling list of formatted text lines (the help and credits texts) whose width follows the
// device and the screen orientation: each line becomes one list item wrapped at the list's width.
using System.Globalization;
using CorvaEngine;

public class ScrollingTextList : MonoBehaviour
{
    // Each item's text ends so, after its colour tag and the line.
    public const string LineSuffix = " ";

    public GameObject itemPrefab;
    public TextLine[] lines = new TextLine[0];
    public ScrollListControl list;
    public float widthAspect0 = 675.0f;
    public float widthAspect2 = 575.0f;
    public float widthDefault = 750.0f;

    public void Awake()
    {
        list = GetComponent<ScrollListControl>();
    }

    public void Start()
    {
        BuildForDevice();
    }

    // The width of the device: the full one held landscape, else by the screen's shape.
    public float DeviceWidth(int orientation, int shapeClass)
    {
        if (GameUtils.IsLandscapeOrientation(orientation))
            return widthDefault;
        switch (shapeClass)
        {
            case 0: return widthAspect0;
            case 2: return widthAspect2;
            default: return widthDefault;
        }
    }

    public void BuildForDevice()
    {
        if (list == null)
            return;
        float width = DeviceWidth(OrientationManager.Instance.Orientation, GameUtils.GetScreenAspectClass());
        list.viewableArea = new Vector2(width, list.viewableArea.y);
        list.CalcViewableArea();
        AddLines(width, 1f);
    }

    // Again at the width the list has now (set from its anchors), the characters scaled by sizeFactor.
    public void Build(float sizeFactor)
    {
        if (list == null)
            return;
        AddLines(list.viewableArea.x, sizeFactor);
    }

    // A build replaces the lines of the one before (the anchors may build before the list starts).
    void AddLines(float width, float sizeFactor)
    {
        if (list.Count > 0)
            list.ClearList(true);
        if (lines == null || itemPrefab == null)
            return;
        foreach (TextLine line in lines)
            if (line != null)
                AddLine(line, width, line.characterSize * sizeFactor);
    }

    // The sprite text's own colour tag, so that each line keeps its colour inside the list.
    public static string ColourTag(Color c)
    {
        CultureInfo invariant = CultureInfo.InvariantCulture;
        return "[(" + c.r.ToString("R", invariant) + "," + c.g.ToString("R", invariant) + "," +
               c.b.ToString("R", invariant) + "," + c.a.ToString("R", invariant) + ")";
    }

    public static string ItemText(TextLine line)
    {
        return ColourTag(line.colour) + line.text + LineSuffix;
    }

    void AddLine(TextLine line, float width, float characterSize)
    {
        GameObject item = Instantiate(itemPrefab) as GameObject;
        if (item == null)
            return;
        SpriteText text = item.GetComponentInChildren<SpriteText>();
        if (text != null)
        {
            text.SetMaxWidth(width);
            text.SetCharacterSize(characterSize);
            text.SetText(ItemText(line));
        }
        BoxCollider box = item.GetComponent<BoxCollider>();
        if (box == null)
            box = item.AddComponent<BoxCollider>();
        float height = text != null && text.renderer != null ? 2f * text.renderer.bounds.extents.y : 0f;
        box.size = new Vector3(width, height, 0f);
        list.AddItem(item);
        box.center = new Vector3(-item.transform.localPosition.x, 0f, 0f);
        MenuLayer.Apply(item);
        IUIListObject listItem = item.GetComponent(typeof(IUIListObject)) as IUIListObject;
        if (listItem != null)
            listItem.FindOuterEdges();
    }
}
