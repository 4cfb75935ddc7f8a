// One drag of a control: the grab point and the plane it moves in, the object it hovers over, the
// listeners of its drag events, and the animation that carries it back when the drag is cancelled.
using System;
using CorvaEngine;

public class DragDropTracker
{
    // The engine message under which drag events reach the hover target and the owner's object.
    public const string kDragDropMessage = "OnQuibDragDrop";

    IUIObject owner;
    DragPositionUpdater positionUpdater;
    DragDropHandler dropHandlers;
    GameObject hoverTarget;
    DragDropListener dropListeners;
    Vector3 grabOffset;
    Vector3 startLocalPosition;
    Vector3 returnPosition;
    Plane dragPlane;
    bool dragging;
    bool dropDone;
    bool useDefaultReturn;
    bool dropAccepted;

    public DragDropTracker(IUIObject owner)
    {
        this.owner = owner;
        grabOffset = Vector3.zero;
        useDefaultReturn = true;
        positionUpdater = DefaultFollowPointer;
    }

    public DragDropTracker() : this(null) { }

    // A control makes its tracker before it is woken, and binds it to itself then.
    public IUIObject Owner
    {
        get { return owner; }
        set { owner = value; }
    }

    IDragDropObject DragOwner
    {
        get { return owner as IDragDropObject; }
    }

    float OwnerLift
    {
        get { return DragOwner != null ? DragOwner.DragLift : 0f; }
    }

    public bool DragActive
    {
        get { return dragging; }
        set
        {
            if (dragging && !value)
                AbortDrag();
            dragging = value;
        }
    }

    public GameObject HoverTarget
    {
        get { return hoverTarget; }
        set
        {
            if (owner != null && value != null && value == owner.gameObject)
                return;
            if (value == hoverTarget)
                return;
            if (hoverTarget != null)
                RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.LeftTarget, owner, default(POINTER_INFO)));
            hoverTarget = value;
            if (value != null)
                RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.OverTarget, owner, default(POINTER_INFO)));
        }
    }

    public bool DropAccepted
    {
        get { return dropAccepted; }
        set { dropAccepted = value; }
    }

    public bool UseDefaultReturn
    {
        get { return useDefaultReturn; }
        set { useDefaultReturn = value; }
    }

    public bool DropDone
    {
        get { return dropDone; }
    }

    public void ClearDropDone()
    {
        dropDone = false;
    }

    public Plane DragPlane
    {
        get { return dragPlane; }
    }

    public void SetPositionUpdater(DragPositionUpdater updater) { positionUpdater = updater; }

    // The listener operations take any delegate, as the interface hands them on; one of another
    // type is an invalid cast.
    public void SetDropListener(Delegate listener) { dropListeners = (DragDropListener)listener; }
    public void AddDropListener(Delegate listener) { dropListeners = (DragDropListener)Delegate.Combine(dropListeners, (DragDropListener)listener); }
    public void RemoveDropListener(Delegate listener) { dropListeners = (DragDropListener)Delegate.Remove(dropListeners, (DragDropListener)listener); }
    public void SetDropHandler(Delegate handler) { dropHandlers = (DragDropHandler)handler; }
    public void AddDropHandler(Delegate handler) { dropHandlers = (DragDropHandler)Delegate.Combine(dropHandlers, (DragDropHandler)handler); }
    public void RemoveDropHandler(Delegate handler) { dropHandlers = (DragDropHandler)Delegate.Remove(dropHandlers, (DragDropHandler)handler); }
    public DragDropHandler GetDropHandler() { return dropHandlers; }

    public void FollowPointer(POINTER_INFO pointer)
    {
        if (positionUpdater != null)
            positionUpdater(pointer);
    }

    public void RaiseDragDropEvent(QuibDragDropParams parms)
    {
        if (parms.dragEvent == DragDropEvent.DragBegin)
        {
            if (dropDone)
                return;
            dragging = true;
            dropAccepted = false;
            BeginDrag(parms.pointer);
        }
        if (dropListeners != null)
            dropListeners(parms);
        if (hoverTarget != null)
            hoverTarget.SendMessage(kDragDropMessage, parms, SendMessageOptions.DontRequireReceiver);
        if (owner != null && owner.gameObject != null)
            owner.gameObject.SendMessage(kDragDropMessage, parms, SendMessageOptions.DontRequireReceiver);
        if (parms.dragEvent == DragDropEvent.Dropped && parms.dragObject == owner)
        {
            if (dropAccepted)
            {
                dragging = false;
                hoverTarget = null;
            }
            else
                AbortDrag();
        }
    }

    // The plane through the owner facing the camera, the lifted start point a cancelled drag goes
    // back to, and the offset at which the pointer grabbed the owner.
    void BeginDrag(POINTER_INFO pointer)
    {
        if (owner == null || owner.transform == null)
            return;
        Transform t = owner.transform;
        startLocalPosition = t.localPosition;
        Vector3 world = t.position;
        Camera cam = pointer.hitCamera;
        Vector3 facing = cam != null ? cam.transform.forward * -1f : Vector3.zero;
        dragPlane = new Plane(facing, world);
        float distance = 0f;
        returnPosition = world;
        if (cam != null)
        {
            Ray toOwner = cam.ScreenPointToRay(cam.WorldToScreenPoint(world));
            if (dragPlane.Raycast(toOwner, out distance))
                returnPosition = toOwner.origin + toOwner.direction * (distance - OwnerLift);
        }
        if (t.parent != null)
            returnPosition = t.parent.InverseTransformPoint(returnPosition);
        // A pointer ray that misses the plane grabs the owner at its own position.
        distance = 0f;
        Ray ray = pointer.currentRay;
        if (dragPlane.Raycast(ray, out distance))
            grabOffset = world - (ray.origin + ray.direction * distance);
        else
            grabOffset = Vector3.zero;
    }

    public void DefaultFollowPointer(POINTER_INFO pointer)
    {
        if (owner == null || owner.transform == null)
            return;
        float distance = 0f;
        Ray ray = pointer.currentRay;
        // A ray parallel to the plane, or meeting it behind its origin, moves nothing.
        if (!dragPlane.Raycast(ray, out distance))
            return;
        owner.transform.position = grabOffset + ray.origin + ray.direction * (distance - OwnerLift);
    }

    public void AbortDrag()
    {
        if (!dragging)
            return;
        RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.DragCancelled, owner, default(POINTER_INFO)));
        hoverTarget = null;
        dropAccepted = false;
        dragging = false;
        dropDone = true;
        if (useDefaultReturn)
            StartReturnAnimation();
        if (owner != null)
        {
            POINTER_INFO released = default(POINTER_INFO);
            released.pointerEvent = PointerEvent.UpElsewhere;
            owner.ReceivePointer(released);
        }
        if (UIManager.Exists)
            UIManager.Instance.ClearTarget(owner);
    }

    public void StartReturnAnimation()
    {
        if (owner == null || owner.gameObject == null)
            return;
        IDragDropObject dragOwner = DragOwner;
        int easing = dragOwner != null ? dragOwner.DragReturnEasing : 0;
        float duration = dragOwner != null ? dragOwner.DragReturnDuration : 0f;
        LocalPositionAnimation.Do(owner.gameObject, QuibAnimation.ANIM_MODE.TO, returnPosition,
                                  QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)easing), duration, 0f, null, OnReturnFinished);
    }

    void OnReturnFinished(QuibAnimation animation)
    {
        if (owner != null && owner.transform != null)
            owner.transform.localPosition = startLocalPosition;
        dropDone = false;
        RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.DragCancelDone, owner, default(POINTER_INFO)));
    }
}
