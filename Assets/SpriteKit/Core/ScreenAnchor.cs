// Keeps its game object at a fixed place on the screen: a pixel offset from a screen edge, the
// screen's centre or another object's screen position, at a distance in front of the camera, plus
// a world offset. Sprites on the same object hand it their camera, which places the object.
using System.Collections.Generic;
using CorvaEngine;

public class ScreenAnchor : MonoBehaviour, IRenderCameraUser
{
    public enum ANCHOR_HORIZONTAL { NONE = 0, SCREEN_LEFT = 1, SCREEN_RIGHT = 2, SCREEN_CENTER = 3, OBJECT = 4 }
    public enum ANCHOR_VERTICAL { NONE = 0, SCREEN_TOP = 1, SCREEN_BOTTOM = 2, SCREEN_CENTER = 3, OBJECT = 4 }

    // Sent to the object's components after every placement.
    public const string kPlacedMessage = "OnScreenAnchorPlaced";

    public Camera viewCamera;
    public ScreenAnchorRelation relation;
    public Transform relativeTo;
    public ScreenAnchorSnapshot snapshot = new ScreenAnchorSnapshot();
    public Vector3 worldOffset = Vector3.zero;
    public Vector3 screenPosition = new Vector3(0f, 0f, 1f);
    public bool keepCurrentDepth;
    public bool fullRefresh = true;
    public bool dragUpdatesScreenPosition;
    public Vector2 screenSize;
    public bool started;
    public bool sizeKnown;

    // Set while this anchor's refresh runs: a relativeTo chain that comes back to it stops there
    // instead of recursing until the stack is gone.
    bool refreshing;

    public void RefreshCamera() { UseCamera(viewCamera); }

    public virtual void UseCamera(Camera c)
    {
        if (c == null || !enabled)
            return;
        viewCamera = c;
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
        if (fullRefresh)
            Refresh();
        else if (!Application.isEditor || SpriteKitPlayMode.IsPlaying)
            PlaceNow();
        else
            Refresh();
    }

    public virtual Camera ViewCamera
    {
        get { return viewCamera; }
        set { UseCamera(value); }
    }

    // Gizmo-drawing messages of editing tools; the player never sends them.
    public virtual void OnDrawGizmos() { WatchForEdits(); }
    public virtual void OnDrawGizmosSelected() { WatchForEdits(); }

    public virtual void WatchForEdits()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (snapshot == null)
        {
            snapshot = new ScreenAnchorSnapshot();
            snapshot.Capture(this);
        }
        Validate();
        if (snapshot.Differs(this))
        {
            UseCamera(viewCamera);
            snapshot.Capture(this);
        }
    }

    // The start step runs at wake-up, so that a sprite's start finds the anchor started whatever
    // the order of the object's components.
    public void Awake() { StartAnchor(); }

    public void Start() { StartAnchor(); }

    void StartAnchor()
    {
        if (started)
            return;
        started = true;
        Component[] users = GetComponents(typeof(IRenderCameraUser));
        for (int i = 0; i < users.Length; ++i)
        {
            IRenderCameraUser user = users[i] as IRenderCameraUser;
            if (user != null && !ReferenceEquals(user, this))
            {
                viewCamera = user.ViewCamera;
                break;
            }
        }
        if (viewCamera == null)
            viewCamera = Camera.main;
        if (relation == null)
            relation = new ScreenAnchorRelation(this);
        else if (relation.owner != this)
            relation = new ScreenAnchorRelation(this, relation);
    }

    ANCHOR_HORIZONTAL Horizontal { get { return relation != null ? relation.horizontal : ANCHOR_HORIZONTAL.SCREEN_LEFT; } }
    ANCHOR_VERTICAL Vertical { get { return relation != null ? relation.vertical : ANCHOR_VERTICAL.SCREEN_TOP; } }

    public Vector3 ComputeWorldPosition(Vector3 screenPos)
    {
        // Without a camera nothing can be placed: one error for this placement, before the first
        // refresh would place (and complain) once more.
        if (viewCamera == null)
        {
            Debug.LogError("ScreenAnchor on \"" + gameObject.name + "\" has no camera to place it through; it stays where it is.");
            return transform.position;
        }
        if (!sizeKnown)
        {
            sizeKnown = true;
            screenSize = new Vector2(viewCamera.pixelWidth, viewCamera.pixelHeight);
            Refresh();
        }
        Vector3 k = viewCamera.WorldToScreenPoint(transform.position);
        double qx = screenPos.x, qy = screenPos.y;
        switch (Horizontal)
        {
            case ANCHOR_HORIZONTAL.NONE: qx = k.x; break;
            case ANCHOR_HORIZONTAL.SCREEN_LEFT: break;
            case ANCHOR_HORIZONTAL.SCREEN_RIGHT: qx = (double)screenSize.x + screenPos.x; break;
            case ANCHOR_HORIZONTAL.SCREEN_CENTER: qx = (double)screenSize.x * 0.5 + screenPos.x; break;
            case ANCHOR_HORIZONTAL.OBJECT:
                qx = relativeTo != null ? (double)viewCamera.WorldToScreenPoint(relativeTo.position).x + screenPos.x : k.x;
                break;
        }
        switch (Vertical)
        {
            case ANCHOR_VERTICAL.NONE: qy = k.y; break;
            case ANCHOR_VERTICAL.SCREEN_TOP: qy = (double)screenSize.y + screenPos.y; break;
            case ANCHOR_VERTICAL.SCREEN_BOTTOM: break;
            case ANCHOR_VERTICAL.SCREEN_CENTER: qy = (double)screenSize.y * 0.5 + screenPos.y; break;
            case ANCHOR_VERTICAL.OBJECT:
                qy = relativeTo != null ? (double)viewCamera.WorldToScreenPoint(relativeTo.position).y + screenPos.y : k.y;
                break;
        }
        Vector3 world = viewCamera.ScreenToWorldPoint(new Vector3((float)qx, (float)qy, screenPos.z));
        return new Vector3((float)((double)world.x + worldOffset.x), (float)((double)world.y + worldOffset.y),
                           (float)((double)world.z + worldOffset.z));
    }

    public Vector3 ComputeLocalPosition(Vector3 screenPos)
    {
        return transform.InverseTransformPoint(ComputeWorldPosition(screenPos));
    }

    public Vector3 ComputeParentLocalPosition(Vector3 screenPos)
    {
        return ComputeLocalPosition(screenPos) + transform.localPosition;
    }

    public void PlaceNow()
    {
        if (!started)
            return;
        if (keepCurrentDepth && viewCamera != null)
        {
            Transform cameraTransform = viewCamera.transform;
            Plane plane = new Plane(cameraTransform.forward, cameraTransform.position);
            screenPosition.z = plane.GetDistanceToPoint(transform.position);
        }
        Vector3 target = ComputeWorldPosition(screenPosition);
        if (keepCurrentDepth)
            target.z = transform.position.z;
        transform.position = target;
        SendMessage(kPlacedMessage, this, SendMessageOptions.DontRequireReceiver);
    }

    public void Refresh()
    {
        if (refreshing)
            return;
        refreshing = true;
        try
        {
            // The first refresh reads the pixel size; the complete refresh that would run first
            // does exactly what the rest of this one does.
            if (!sizeKnown)
            {
                sizeKnown = true;
                if (viewCamera != null)
                    screenSize = new Vector2(viewCamera.pixelWidth, viewCamera.pixelHeight);
            }
            if (viewCamera != null)
            {
                viewCamera.ResetAspect();
                viewCamera.ResetProjectionMatrix();
                viewCamera.ResetWorldToCameraMatrix();
                screenSize = new Vector2(viewCamera.pixelWidth, viewCamera.pixelHeight);
            }
            if (relativeTo != null)
            {
                ScreenAnchor dependency = relativeTo.GetComponent(typeof(ScreenAnchor)) as ScreenAnchor;
                if (dependency != null)
                {
                    if (dependency.refreshing)
                        Debug.LogError("ScreenAnchor on \"" + gameObject.name + "\" is placed relative to \"" + dependency.gameObject.name +
                                       "\", whose anchor is already being refreshed: the relativeTo chain loops, and the refresh stops there.");
                    else
                        dependency.Refresh();
                }
            }
            PlaceNow();
        }
        finally
        {
            refreshing = false;
        }
    }

    public void SetScreenPosition(float x, float y, float z) { SetScreenPosition(new Vector3(x, y, z)); }

    public void SetScreenPosition(Vector3 position)
    {
        screenPosition = position;
        PlaceNow();
    }

    public void SetScreenPositionFromWorld(Vector3 worldPos)
    {
        if (viewCamera == null)
            return;
        Vector3 s = viewCamera.WorldToScreenPoint(worldPos);
        float pixelWidth = viewCamera.pixelWidth, pixelHeight = viewCamera.pixelHeight;
        Vector3 p = screenPosition;
        switch (Horizontal)
        {
            case ANCHOR_HORIZONTAL.SCREEN_LEFT: p.x = s.x; break;
            case ANCHOR_HORIZONTAL.SCREEN_RIGHT: p.x = s.x - pixelWidth; break;
            case ANCHOR_HORIZONTAL.SCREEN_CENTER: p.x = s.x - pixelWidth / 2f; break;
            case ANCHOR_HORIZONTAL.OBJECT:
                if (relativeTo != null)
                    p.x = s.x - viewCamera.WorldToScreenPoint(relativeTo.position).x;
                break;
        }
        switch (Vertical)
        {
            case ANCHOR_VERTICAL.SCREEN_TOP: p.y = s.y - pixelHeight; break;
            case ANCHOR_VERTICAL.SCREEN_BOTTOM: p.y = s.y; break;
            case ANCHOR_VERTICAL.SCREEN_CENTER: p.y = s.y - pixelHeight / 2f; break;
            case ANCHOR_VERTICAL.OBJECT:
                if (relativeTo != null)
                    p.y = s.y - viewCamera.WorldToScreenPoint(relativeTo.position).y;
                break;
        }
        p.z = s.z;
        screenPosition = p;
        if (fullRefresh)
            Refresh();
        else
            PlaceNow();
    }

    public Vector3 CurrentScreenPoint()
    {
        return viewCamera != null ? viewCamera.WorldToScreenPoint(transform.position) : Vector3.zero;
    }

    public bool IsChainAcyclic()
    {
        if (relativeTo == null)
            return true;
        List<ScreenAnchor> visited = new List<ScreenAnchor>();
        visited.Add(this);
        ScreenAnchor next = relativeTo.GetComponent(typeof(ScreenAnchor)) as ScreenAnchor;
        while (next != null)
        {
            if (visited.Contains(next))
                return false;
            visited.Add(next);
            if (next.relativeTo == null)
                return true;
            next = next.relativeTo.GetComponent(typeof(ScreenAnchor)) as ScreenAnchor;
        }
        return true;
    }

    public void Validate()
    {
        if (Horizontal != ANCHOR_HORIZONTAL.OBJECT && Vertical != ANCHOR_VERTICAL.OBJECT)
            relativeTo = null;
        if (relativeTo != null && !IsChainAcyclic())
        {
            Debug.LogError("ScreenAnchor on \"" + gameObject.name + "\" cannot be placed relative to \"" + relativeTo.gameObject.name +
                           "\": the chain of anchors comes back to itself, so the reference is cleared.");
            relativeTo = null;
        }
    }
}
