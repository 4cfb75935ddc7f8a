// Works a UI that a second camera draws into a render texture shown on a surface of the scene:
// the UI manager's ray hits the surface, and the relay answers with the UI object that the
// second camera sees at the hit's texture coordinate; every relayed object hears the relay first
// as its input listener, which rewrites the pointer into that camera's screen. The relay can keep
// the second camera off while the UI is idle.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public class UIRenderTextureRelay : MonoBehaviour, IUIObject, IDragDropObject
{
    public Camera uiCamera;
    public GameObject uiRoot;
    [NonSerialized] protected List<IUIObject> relayedObjects = new List<IUIObject>();
    [NonSerialized] protected IControlContainer container;
    public int hitLayers = -1;
    public float rayLength = float.PositiveInfinity;
    public bool collectOnWake = true;
    public bool manageCamera;
    public float idleDelay;
    [NonSerialized] protected bool switchOffPending;

    PointerInputDelegate m_Relay;

    PointerInputDelegate Relay
    {
        get
        {
            if (m_Relay == null)
                m_Relay = RelayPointer;
            return m_Relay;
        }
    }

    public Camera UICamera { get { return uiCamera; } set { uiCamera = value; } }

    public GameObject UIRoot
    {
        get { return uiRoot; }
        set
        {
            uiRoot = value;
            if (collectOnWake)
                CollectObjects();
        }
    }

    public bool SwitchOffPending { get { return switchOffPending; } }
    public int RelayedCount { get { return relayedObjects.Count; } }

    // ---- life cycle ----

    public virtual void Awake()
    {
        Collider own = collider;
        if (own != null)
            own.isTrigger = true;
        else
            Debug.LogError(UIControlNames.NoRelayCollider(gameObject.name));
        if (uiCamera == null)
            uiCamera = Camera.main;
        if (collectOnWake)
            CollectObjects();
    }

    public virtual IEnumerator Start()
    {
        yield return new WaitForEndOfFrame();
        if (manageCamera && uiCamera != null)
            uiCamera.gameObject.SetActive(false);
    }

    // ---- the relayed objects ----

    public void CollectObjects()
    {
        for (int i = 0; i < relayedObjects.Count; ++i)
            if (relayedObjects[i] != null)
                relayedObjects[i].RemoveInputListener(Relay);
        relayedObjects.Clear();
        if (uiRoot == null)
            return;
        Component[] found = uiRoot.GetComponentsInChildren(typeof(IUIObject), true);
        if (found == null)
            return;
        foreach (Component c in found)
        {
            IUIObject ui = c as IUIObject;
            if (ui == null || ReferenceEquals(ui, this))
                continue;
            relayedObjects.Add(ui);
            ui.AddInputListener(Relay);
        }
    }

    public void AddObject(IUIObject ui)
    {
        if (ui == null)
            return;
        relayedObjects.Add(ui);
        ui.AddInputListener(Relay);
    }

    public void RemoveObject(IUIObject ui)
    {
        if (ui == null)
            return;
        relayedObjects.Remove(ui);
        ui.RemoveInputListener(Relay);
    }

    // ---- the camera ----

    public IEnumerator WakeCamera()
    {
        if (uiCamera == null || uiCamera.gameObject.activeInHierarchy)
            return null;
        uiCamera.gameObject.SetActive(true);
        return SwitchOffWhenIdle();
    }

    public void KeepCameraOn()
    {
        if (uiCamera == null)
            return;
        gameObject.SetActive(true);
        uiCamera.gameObject.SetActive(true);
        switchOffPending = false;
        StopAllCoroutines();
        manageCamera = false;
    }

    public IEnumerator SwitchOffWhenIdle()
    {
        switchOffPending = true;
        // A delay that is not a positive number waits one frame, as 0 does.
        if (idleDelay > 0f)
            yield return new WaitForSeconds(idleDelay);
        else
            yield return null;
        yield return new WaitForEndOfFrame();
        if (switchOffPending && uiCamera != null)
            uiCamera.gameObject.SetActive(false);
    }

    // The screen point of uiCamera for a texture coordinate.
    Vector3 ScreenPoint(Vector2 uv)
    {
        return new Vector3(uv.x * uiCamera.pixelWidth, uv.y * uiCamera.pixelHeight, 0f);
    }

    // ---- routing ----

    public IUIObject Redirect(ref POINTER_INFO pointer)
    {
        if (uiCamera == null)
            return null;
        Vector3 s = ScreenPoint(pointer.lastHit.textureCoord);
        GameObject cameraObject = uiCamera.gameObject;
        bool woken = false;
        if (!cameraObject.activeInHierarchy)
        {
            cameraObject.SetActive(true);
            woken = true;
        }
        IUIObject answer = null;
        // Texture coordinates outside 0-1 are outside the camera's view: nothing there.
        if (s.x >= 0f && s.y >= 0f && s.x <= uiCamera.pixelWidth && s.y <= uiCamera.pixelHeight)
        {
            RaycastHit hit;
            if (Physics.Raycast(uiCamera.ScreenPointToRay(s), out hit, rayLength, hitLayers) && hit.collider != null)
                answer = hit.collider.GetComponent(typeof(IUIObject)) as IUIObject;
        }
        if (manageCamera && answer != null && answer.ControlEnabled)
        {
            switchOffPending = false;
            StopAllCoroutines();
            woken = false;
        }
        if (woken)
            cameraObject.SetActive(false);
        return answer;
    }

    public void RelayPointer(ref POINTER_INFO pointer)
    {
        switchOffPending = false;
        StopAllCoroutines();
        if (uiCamera == null)
            return;
        Vector3 current = ScreenPoint(pointer.lastHit.textureCoord);
        pointer.position = current;
        float wheel = pointer.movement.z;
        Vector3 previous = current;
        Collider own = collider;
        RaycastHit before;
        if (pointer.previousRay.direction.sqrMagnitude > 0f && own != null && own.Raycast(pointer.previousRay, out before, pointer.rayLength))
        {
            previous = ScreenPoint(before.textureCoord);
            pointer.movement = pointer.position - previous;
        }
        else
            pointer.movement = Vector3.zero;
        pointer.movement.z = wheel;
        pointer.currentRay = uiCamera.ScreenPointToRay(pointer.position);
        pointer.previousRay = uiCamera.ScreenPointToRay(previous);
        pointer.hitCamera = uiCamera;
        pointer.rayLength = rayLength;
        pointer.hitLayers = hitLayers;
        RaycastHit now;
        Physics.Raycast(pointer.currentRay, out now, rayLength, hitLayers);
        pointer.lastHit = now;
        if (!manageCamera)
            return;
        if (pointer.pointerEvent == PointerEvent.UpElsewhere || pointer.pointerEvent == PointerEvent.HoverLeave)
            StartCoroutine(SwitchOffWhenIdle());
        else if (pointer.pointerEvent == PointerEvent.Click)
        {
            Component target = pointer.target as Component;
            Collider targetCollider = target != null ? target.collider : null;
            RaycastHit onTarget;
            if (targetCollider == null || !targetCollider.Raycast(pointer.currentRay, out onTarget, rayLength))
                StartCoroutine(SwitchOffWhenIdle());
        }
    }

    // ---- IUIObject: never takes input itself ----

    public bool ControlEnabled { get { return false; } set { } }
    public bool ReleaseOnDisable { get { return false; } set { } }
    public IUIObject Self(ref POINTER_INFO pointer) { return Redirect(ref pointer); }
    public virtual IControlContainer Container { get { return container; } set { container = value; } }
    public bool AcceptContainer(IControlContainer c) { return ControlSupport.AcceptContainer(this, c); }
    public bool WantsFocus { get { return false; } }
    public void ReceivePointer(POINTER_INFO pointer) { }
    public void SetInputListener(PointerInputDelegate listener) { }
    public void AddInputListener(PointerInputDelegate listener) { }
    public void RemoveInputListener(PointerInputDelegate listener) { }
    public void SetChangeListener(ValueChangedDelegate listener) { }
    public void AddChangeListener(ValueChangedDelegate listener) { }
    public void RemoveChangeListener(ValueChangedDelegate listener) { }

    // ---- IDragDropObject: never dragged ----

    public object UserData { get { return null; } set { } }
    public bool Draggable { get { return false; } set { } }
    public int DropLayers { get { return -1; } set { } }
    public bool DragActive { get { return false; } set { } }
    public GameObject HoverTarget { get { return null; } set { } }
    public bool DropAccepted { get { return false; } set { } }
    public float DragLift { get { return 0f; } set { } }
    public int DragReturnEasing { get { return 0; } set { } }
    public float DragReturnDuration { get { return 0f; } set { } }
    public void FollowPointer(POINTER_INFO pointer) { }
    public void AbortDrag() { }
    public void RaiseDragDropEvent(QuibDragDropParams parms) { }
    public void AddDropListener(DragDropListener listener) { }
    public void RemoveDropListener(DragDropListener listener) { }
    public void SetDropListener(DragDropListener listener) { }
    public void SetDropHandler(DragDropHandler handler) { }
    public void AddDropHandler(DragDropHandler handler) { }
    public void RemoveDropHandler(DragDropHandler handler) { }
    public DragDropHandler GetDropHandler() { return null; }
}
