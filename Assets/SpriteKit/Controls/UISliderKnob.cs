// The knob of the knob slider: a push button that moves along its own x axis between a travel
// start and start + length. A drag moves it by the distance the pointer's ray travels across
// the knob's plane, clamped to the travel, and tells the slider the new value.
using System;
using CorvaEngine;

public class UISliderKnob : UIPushButton
{
    [NonSerialized] protected UIKnobSlider slider;
    protected Vector3 travelStart;
    protected float travelLength;
    protected Plane dragPlane;
    protected Vector2 colliderScale;
    protected float grabMargin;
    protected float planeHitDistance;
    protected Vector3 dragPoint;
    protected Vector3 workPosition;
    protected Vector3 lastTrackPoint;

    public static new UISliderKnob Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UISliderKnob>(name, position, Quaternion.identity);
    }

    public static new UISliderKnob Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UISliderKnob>(name, position, rotation);
    }

    public UIKnobSlider Slider { get { return slider; } set { slider = value; } }
    public Vector3 TravelStart { get { return travelStart; } set { travelStart = value; } }
    public float TravelLength { get { return travelLength; } set { travelLength = value; } }
    public Vector2 ColliderScale { set { colliderScale = value; } }
    public float GrabMargin { get { return grabMargin; } }

    // A travel of no length (an inset of half the bar or more) keeps the knob at its start.
    public float CurrentValue
    {
        get { return travelLength > 0f ? (transform.localPosition.x - travelStart.x) / travelLength : 0f; }
    }

    public void MoveToValue(float v)
    {
        transform.localPosition = travelStart + new Vector3(1f, 0f, 0f) * (travelLength > 0f ? travelLength * v : 0f);
    }

    // Where the ray meets the knob's plane (through the knob, facing back along its forward
    // axis), in the knob's parent's space.
    public Vector3 TrackPoint(Ray ray)
    {
        Vector3 point;
        TrackPoint(ray, out point);
        return point;
    }

    // False when the ray misses the plane (parallel to it, or pointing away).
    public bool TrackPoint(Ray ray, out Vector3 point)
    {
        dragPlane = new Plane(-transform.forward, transform.position);
        bool hit = dragPlane.Raycast(ray, out planeHitDistance);
        point = ray.origin + ray.direction * planeHitDistance;
        Transform parent = transform.parent;
        if (parent != null)
            point = parent.InverseTransformPoint(point);
        return hit;
    }

    public void InitKnob()
    {
        Start();
        InitUVRect();
        UpdateUVs();
    }

    public override void Awake()
    {
        base.Awake();
        travelStart = transform.localPosition;
    }

    // The box as the button fits it, scaled (a component that is not a number counts as 1) and
    // made thin; a drag may run half its width past either end of the travel.
    public override void FitColliderToSprite()
    {
        base.FitColliderToSprite();
        BoxCollider box = collider as BoxCollider;
        if (box == null || destroyed || quad == null || hidden || keepOwnCollider)
            return;
        float sx = float.IsNaN(colliderScale.x) ? 1f : colliderScale.x, sy = float.IsNaN(colliderScale.y) ? 1f : colliderScale.y;
        Vector3 size = box.size;
        box.size = new Vector3(size.x * sx, size.y * sy, 0.001f);
        grabMargin = 0.5f * box.size.x;
    }

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        base.HandlePointer(ref pointer);
        if (!controlEnabled)
            return;
        if (pointer.pointerEvent == PointerEvent.Down)
        {
            Vector3 point;
            if (TrackPoint(pointer.currentRay, out point))
                lastTrackPoint = point;
            return;
        }
        if (pointer.pointerEvent != PointerEvent.DownMove)
            return;
        // A ray that misses the plane moves nothing: the drag goes on from the last point.
        if (!TrackPoint(pointer.currentRay, out dragPoint))
            return;
        float step = dragPoint.x - lastTrackPoint.x;
        lastTrackPoint = dragPoint;
        planeHitDistance = step;
        float length = Math.Max(travelLength, 0f);
        workPosition = transform.localPosition;
        workPosition.x = Mathf.Clamp(workPosition.x + step, travelStart.x, travelStart.x + length);
        transform.localPosition = workPosition;
        lastTrackPoint.x = Mathf.Clamp(lastTrackPoint.x, travelStart.x - grabMargin, travelStart.x + grabMargin + length);
        if (slider != null)
            slider.OnKnobMoved(this, CurrentValue);
    }

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UISliderKnob k = s as UISliderKnob;
        if (k == null)
            return;
        if ((parts & ControlCopyParts.Status) != 0)
        {
            travelStart = k.travelStart;
            dragPlane = k.dragPlane;
            slider = k.slider;
        }
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
        {
            travelLength = k.travelLength;
            colliderScale = k.colliderScale;
        }
    }
}
