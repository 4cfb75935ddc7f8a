// Keeps the camera at an adjustable offset along its view from its rest place, and pulls it in at
// once when level geometry comes between it and the character, easing back out when the view
// clears.
using CorvaEngine;

public class ZoomCamera : MonoBehaviour
{
    // Every layer but 2 (the one rays ignore) and 8 (the character's).
    const int kLineOfSightMask = unchecked((int)0xFFFFFEFB);

    public Transform origin;
    public Transform thisTransform;
    public float zoom;
    public float zoomMin = -5f;
    public float zoomMax = 5f;
    public float seekTime = 1f;
    public bool smoothZoomIn;
    public Vector3 defaultLocalPosition;
    public float currentZoom;
    public float targetZoom;
    public float zoomVelocity;

    public virtual void UpdateZoom()
    {
        if (thisTransform == null)
            return;
        Transform parent = thisTransform.parent;
        Vector3 forward = thisTransform.forward;
        zoom = Mathf.Clamp(zoom, zoomMin, zoomMax);
        Vector3 wanted = ToWorld(parent, defaultLocalPosition + ToParentDirection(parent, forward * zoom));
        RaycastHit hit;
        if (origin != null && Physics.Linecast(origin.position, wanted, out hit, kLineOfSightMask))
        {
            // One unit past the obstacle along the view, measured from the rest place.
            targetZoom = (hit.point + forward - ToWorld(parent, defaultLocalPosition)).magnitude;
        }
        else
            targetZoom = zoom;
        targetZoom = Mathf.Clamp(targetZoom, zoomMin, zoomMax);
        if (!smoothZoomIn && targetZoom > currentZoom)
            currentZoom = targetZoom;
        else
            currentZoom = Mathf.SmoothDamp(currentZoom, targetZoom, ref zoomVelocity, seekTime);
        thisTransform.localPosition = defaultLocalPosition + ToParentDirection(parent, forward * currentZoom);
    }

    public virtual void Start()
    {
        thisTransform = transform;
        defaultLocalPosition = thisTransform.localPosition;
        currentZoom = zoom;
    }

    // After the character has moved this frame.
    void LateUpdate()
    {
        UpdateZoom();
    }

    static Vector3 ToWorld(Transform parent, Vector3 local)
    {
        return parent != null ? parent.TransformPoint(local) : local;
    }

    static Vector3 ToParentDirection(Transform parent, Vector3 direction)
    {
        return parent != null ? parent.InverseTransformDirection(direction) : direction;
    }
}
