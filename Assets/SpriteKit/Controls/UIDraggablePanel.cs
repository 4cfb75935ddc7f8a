// A panel that reacts to the pointer itself: normal, hovered and dragging, each entered with a
// transition of its own after the four standard ones, and dragged across the screen in its own
// plane, within a box when asked.
using System;
using CorvaEngine;

public class UIDraggablePanel : UIPanelBase
{
    public const string kNormalFromOver = "Normal From Over";
    public const string kNormalFromDragging = "Normal From Dragging";
    public const string kOverFromNormal = "Over From Normal";
    public const string kOverFromDragging = "Over From Dragging";
    public const string kDragging = "Dragging";

    public StateTransitionSet transitionSet = StandardTransitions(kNormalFromOver, kNormalFromDragging, kOverFromNormal, kOverFromDragging, kDragging);
    [NonSerialized] protected DraggablePanelState state = DraggablePanelState.NORMAL;
    public bool draggable;
    public bool constrainToBounds;
    public Vector3 dragMin = Vector3.zero;
    public Vector3 dragMax = Vector3.zero;

    public override StateTransitionSet PanelTransitions { get { return transitionSet; } }

    public static UIDraggablePanel Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIDraggablePanel>(name, position, Quaternion.identity);
    }

    public static UIDraggablePanel Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIDraggablePanel>(name, position, rotation);
    }

    public DraggablePanelState State { get { return state; } }

    // The transition last started for a state change (it keeps its name after it has ended).
    public QuibTransition CurrentTransition { get { return currentTransition; } }

    public void Open() { PlayTransition((int)PanelTransitionIndex.EnterForward); }
    public void Close() { PlayTransition((int)PanelTransitionIndex.ExitForward); }

    public void SetState(DraggablePanelState newState)
    {
        if (state == newState)
            return;
        DraggablePanelState old = state;
        state = newState;
        if (currentTransition != null)
            currentTransition.Stop();
        int index;
        switch (newState)
        {
            case DraggablePanelState.NORMAL: index = old == DraggablePanelState.OVER ? 4 : 5; break;
            case DraggablePanelState.OVER: index = old == DraggablePanelState.NORMAL ? 6 : 7; break;
            case DraggablePanelState.DRAGGING: index = 8; break;
            default: index = 4; break;
        }
        QuibTransition[] set = transitionSet != null ? transitionSet.transitions : null;
        currentTransition = set != null && index < set.Length ? set[index] : null;
        if (currentTransition != null)
            currentTransition.Start();
    }

    public override void ReceivePointer(POINTER_INFO pointer)
    {
        if (!controlEnabled)
            return;
        if (inputListeners != null)
            inputListeners(ref pointer);
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Hover:
                if (state != DraggablePanelState.OVER)
                    SetState(DraggablePanelState.OVER);
                break;
            case PointerEvent.HoverLeave:
            case PointerEvent.UpElsewhere:
                Collider own = GetComponent(typeof(Collider)) as Collider;
                if (own == null)
                    break;
                RaycastHit hit;
                if (own.Raycast(pointer.currentRay, out hit, pointer.rayLength))
                    pointer.pointerEvent = pointer.pointerEvent == PointerEvent.HoverLeave ? PointerEvent.Hover : PointerEvent.Up;
                else
                    SetState(DraggablePanelState.NORMAL);
                break;
            case PointerEvent.DownMove:
                if (draggable && !pointer.fromChildControl && pointer.movement.sqrMagnitude != 0f)
                    Drag(pointer);
                break;
        }
        base.ReceivePointer(pointer);
    }

    // The panel moves by what the pointer moved in the panel's own plane. A ray that misses the
    // plane (parallel to it, or meeting it behind the camera) gives no point: that event moves
    // nothing rather than a step from a made-up distance.
    void Drag(POINTER_INFO pointer)
    {
        Plane plane = new Plane(transform.forward * -1f, transform.position);
        float current, previous;
        if (!plane.Raycast(pointer.currentRay, out current) || !plane.Raycast(pointer.previousRay, out previous))
            return;
        Vector3 now = pointer.currentRay.origin + pointer.currentRay.direction * current;
        Vector3 before = pointer.previousRay.origin + pointer.previousRay.direction * previous;
        Vector3 moved = transform.position + (now - before);
        if (constrainToBounds)
        {
            moved.x = Mathf.Clamp(moved.x, dragMin.x, dragMax.x);
            moved.y = Mathf.Clamp(moved.y, dragMin.y, dragMax.y);
            moved.z = Mathf.Clamp(moved.z, dragMin.z, dragMax.z);
        }
        transform.position = moved;
        SetState(DraggablePanelState.DRAGGING);
    }
}
