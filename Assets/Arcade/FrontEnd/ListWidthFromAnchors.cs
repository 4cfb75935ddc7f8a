// Measures the width a text list may take between two anchors pinned to the screen's left and right
// edges, and builds the list again at that width whenever the orientation changes.
using CorvaEngine;

public class ListWidthFromAnchors : MonoBehaviour
{
    public const string LeftAnchorName = "ListLeftEdge";
    public const string RightAnchorName = "ListRightEdge";
    public const string ListChildName = "TextList";
    // The list keeps this much of the measured width free for the panel's frame.
    public const float FrameAllowance = 262.0f;

    public ScreenAnchor leftAnchor;
    public ScreenAnchor rightAnchor;
    public ScrollListControl list;

    public void Awake()
    {
        leftAnchor = MakeAnchor(LeftAnchorName, ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_LEFT);
        rightAnchor = MakeAnchor(RightAnchorName, ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_RIGHT);
        Transform child = transform.Find(ListChildName);
        list = child != null ? child.GetComponent<ScrollListControl>() : null;
        OnOrientation(OrientationManager.Instance.Orientation);
    }

    // Mode 1 pins to the left edge, mode 2 to the right, both at mid height with no offset.
    ScreenAnchor MakeAnchor(string anchorName, ScreenAnchor.ANCHOR_HORIZONTAL edge)
    {
        GameObject made = new GameObject(anchorName);
        made.transform.parent = transform;
        ScreenAnchor anchor = made.AddComponent<ScreenAnchor>();
        if (anchor.relation == null)
            anchor.relation = new ScreenAnchorRelation(anchor);
        anchor.relation.horizontal = edge;
        anchor.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_CENTER;
        anchor.worldOffset = Vector3.zero;
        return anchor;
    }

    public void OnEnable()
    {
        OrientationManager.OrientationChanged += OnOrientation;
    }

    public void OnDisable()
    {
        OrientationManager.OrientationChanged -= OnOrientation;
    }

    public void OnOrientation(int orientation)
    {
        if (leftAnchor == null || rightAnchor == null)
            return;
        leftAnchor.Refresh();
        rightAnchor.Refresh();
        ApplyWidth(Vector3.Distance(leftAnchor.transform.localPosition, rightAnchor.transform.localPosition), orientation);
    }

    // Landscape keeps the lines' sizes; upright they shrink by the screen shape's factor.
    public static float SizeFactor(int orientation, int shapeClass)
    {
        if (!GameUtils.IsPortraitOrientation(orientation))
            return 1.0f;
        return shapeClass == 0 || shapeClass == 2 ? 2.0f / 3.0f : 0.75f;
    }

    public void ApplyWidth(float anchorDistance, int orientation)
    {
        if (list == null)
            return;
        float width = anchorDistance - FrameAllowance;
        BoxCollider box = list.GetComponent<BoxCollider>();
        if (box != null)
            box.size = new Vector3(width, box.size.y, box.size.z);
        list.viewableArea = new Vector2(width, list.viewableArea.y);
        list.CalcViewableArea();
        list.snap = false;
        list.PositionItems();
        ScrollingTextList text = list.GetComponent<ScrollingTextList>();
        if (text != null)
            text.Build(SizeFactor(orientation, GameUtils.GetScreenAspectClass()));
    }
}
