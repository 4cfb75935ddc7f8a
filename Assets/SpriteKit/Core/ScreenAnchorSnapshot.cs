// What the screen anchor's edit watch last saw of it, to notice settings changed by hand.
using CorvaEngine;

public class ScreenAnchorSnapshot
{
    public ScreenAnchorRelation relation = new ScreenAnchorRelation(null);
    public Transform relativeTo;
    public Camera camera;
    public Vector3 position;
    public Vector3 worldOffset;
    public Vector3 screenPosition;
    public Vector2 screenSize;

    public virtual bool Differs(ScreenAnchor anchor)
    {
        if (anchor.transform.position != position)
        {
            if (anchor.dragUpdatesScreenPosition)
                anchor.SetScreenPositionFromWorld(anchor.transform.position);
            else
                anchor.PlaceNow();
            return true;
        }
        if (anchor.worldOffset != worldOffset)
            return true;
        if (anchor.screenPosition != screenPosition)
            return true;
        if (camera != null && anchor.viewCamera != null &&
            (anchor.viewCamera.pixelWidth != screenSize.x || anchor.viewCamera.pixelHeight != screenSize.y))
            return true;
        if (!relation.Matches(anchor.relation))
            return true;
        if (anchor.viewCamera != camera)
            return true;
        if (anchor.relativeTo != relativeTo)
            return true;
        return false;
    }

    public virtual bool Validate(ScreenAnchor anchor) { return true; }

    public virtual void Capture(ScreenAnchor anchor)
    {
        position = anchor.transform.position;
        worldOffset = anchor.worldOffset;
        screenPosition = anchor.screenPosition;
        relation.CopyFrom(anchor.relation);
        relativeTo = anchor.relativeTo;
        camera = anchor.viewCamera;
        if (camera != null)
            screenSize = new Vector2(camera.pixelWidth, camera.pixelHeight);
    }
}
