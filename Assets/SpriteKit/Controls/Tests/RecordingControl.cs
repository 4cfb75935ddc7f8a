// A UI object that writes every call it gets into the shared log: "name event" for pointer events
// (with the record kept), "name drag Kind" for the drag messages its object receives. Its drag
// operations go to a real tracker.
using System.Collections.Generic;
using CorvaEngine;

namespace SpriteKitControlsTests
{
    public class RecordingControl : MonoBehaviour, IUIObject, IDragDropObject
    {
        public static readonly List<string> Log = new List<string>();
        public static readonly List<POINTER_INFO> Records = new List<POINTER_INFO>();

        public bool controlEnabled = true;
        public bool wantsFocus;
        public bool draggable;
        public int dropLayers = -1;
        public float dragLift;
        public int dragReturnEasing;
        public float dragReturnDuration = 0.1f;
        // Accept a drop that reaches this object while it is a hover target.
        public bool acceptsDrops;
        // What Self answers: this object unless told otherwise.
        public bool answersNone;
        public bool throwOnPointer;
        public System.Action<POINTER_INFO> onPointer;
        DragDropTracker tracker;
        object userData;
        IControlContainer container;

        DragDropTracker Tracker
        {
            get
            {
                if (tracker == null)
                    tracker = new DragDropTracker(this);
                return tracker;
            }
        }

        public DragDropTracker DragTracker { get { return Tracker; } }

        public bool ControlEnabled { get { return controlEnabled; } set { controlEnabled = value; } }
        public bool ReleaseOnDisable { get; set; }
        public IUIObject Self(ref POINTER_INFO pointer) { return answersNone ? null : this; }
        public IControlContainer Container { get { return container; } set { container = value; } }
        public bool AcceptContainer(IControlContainer c) { return false; }
        public bool WantsFocus { get { return wantsFocus; } }

        public void ReceivePointer(POINTER_INFO pointer)
        {
            Log.Add(name + " " + pointer.pointerEvent);
            Records.Add(pointer);
            if (throwOnPointer)
                throw new System.InvalidOperationException("recording control " + name + " throws");
            if (onPointer != null)
                onPointer(pointer);
        }

        public void SetInputListener(PointerInputDelegate listener) { }
        public void AddInputListener(PointerInputDelegate listener) { }
        public void RemoveInputListener(PointerInputDelegate listener) { }
        public void SetChangeListener(ValueChangedDelegate listener) { }
        public void AddChangeListener(ValueChangedDelegate listener) { }
        public void RemoveChangeListener(ValueChangedDelegate listener) { }

        public object UserData { get { return userData; } set { userData = value; } }
        public bool Draggable { get { return draggable; } set { draggable = value; } }
        public int DropLayers { get { return dropLayers; } set { dropLayers = value; } }
        public bool DragActive { get { return Tracker.DragActive; } set { Tracker.DragActive = value; } }
        public GameObject HoverTarget { get { return Tracker.HoverTarget; } set { Tracker.HoverTarget = value; } }
        public bool DropAccepted { get { return Tracker.DropAccepted; } set { Tracker.DropAccepted = value; } }
        public float DragLift { get { return dragLift; } set { dragLift = value; } }
        public int DragReturnEasing { get { return dragReturnEasing; } set { dragReturnEasing = value; } }
        public float DragReturnDuration { get { return dragReturnDuration; } set { dragReturnDuration = value; } }
        public void FollowPointer(POINTER_INFO pointer) { Tracker.FollowPointer(pointer); }
        public void AbortDrag() { Tracker.AbortDrag(); }
        public void RaiseDragDropEvent(QuibDragDropParams parms) { Tracker.RaiseDragDropEvent(parms); }
        public void AddDropListener(DragDropListener listener) { Tracker.AddDropListener(listener); }
        public void RemoveDropListener(DragDropListener listener) { Tracker.RemoveDropListener(listener); }
        public void SetDropListener(DragDropListener listener) { Tracker.SetDropListener(listener); }
        public void SetDropHandler(DragDropHandler handler) { Tracker.SetDropHandler(handler); }
        public void AddDropHandler(DragDropHandler handler) { Tracker.AddDropHandler(handler); }
        public void RemoveDropHandler(DragDropHandler handler) { Tracker.RemoveDropHandler(handler); }
        public DragDropHandler GetDropHandler() { return Tracker.GetDropHandler(); }

        // The drag message, as the tracker sends it to the owner's object and the hover target.
        public void OnQuibDragDrop(QuibDragDropParams parms)
        {
            string dragged = parms.dragObject != null ? parms.dragObject.name : "none";
            Log.Add(name + " drag " + parms.dragEvent + " of " + dragged);
            if (parms.dragEvent == DragDropEvent.Dropped && acceptsDrops && !ReferenceEquals(parms.dragObject, this))
            {
                IDragDropObject source = parms.dragObject as IDragDropObject;
                if (source != null)
                    source.DropAccepted = true;
            }
        }
    }
}
