// The horizontal and vertical relation of a screen anchor: which screen edge, centre or object
// each axis of its pixel offset is measured from.
using System;

[Serializable]
public class ScreenAnchorRelation
{
    public ScreenAnchor owner;
    public ScreenAnchor.ANCHOR_HORIZONTAL horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_LEFT;
    public ScreenAnchor.ANCHOR_VERTICAL vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_TOP;

    public ScreenAnchorRelation(ScreenAnchor owner) { this.owner = owner; }

    public ScreenAnchorRelation(ScreenAnchor owner, ScreenAnchorRelation source)
    {
        this.owner = owner;
        CopyFrom(source);
    }

    public ScreenAnchor Owner { get { return owner; } set { owner = value; } }

    public bool Matches(ScreenAnchorRelation other)
    {
        return other != null && other.horizontal == horizontal && other.vertical == vertical;
    }

    public void CopyFrom(ScreenAnchorRelation other)
    {
        if (other == null)
            return;
        horizontal = other.horizontal;
        vertical = other.vertical;
    }
}
