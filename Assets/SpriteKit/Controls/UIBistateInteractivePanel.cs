// A panel with two states, open and closed, switched by touching it: a tap opens (or toggles) it,
// and while it is open a press on nothing, a press outside it or the pointer leaving it can close
// it again. Opening plays the enter-forward transition, closing the exit-forward one: drawers
// and pop-up menus that fold out when touched and back when something else is.
using System;
using CorvaEngine;

public delegate void BistateStateListener(UIBistateInteractivePanel.STATE newState);

public class UIBistateInteractivePanel : UIPanelBase
{
    public enum STATE
    {
        OPEN = 0,
        CLOSED = 1,
    }

    const int kMouseAndTouch = (int)PointerKind.Mouse | (int)PointerKind.Touch;

    [NonSerialized] protected BistateStateListener stateListeners;
    public StateTransitionSet transitionSet = StandardTransitions();
    [NonSerialized] protected STATE state = STATE.OPEN;
    public bool activateOnClickOnly = true;
    public bool directPressOpens = true;
    public bool closeOnPressOnNothing = true;
    public bool closeOnPressOutside;
    public bool childPressCloses;
    public bool closeOnLeave;
    public bool childPressOpens = true;
    public STATE initialState = STATE.CLOSED;
    [NonSerialized] protected int lastPressNumber = -1;
    [NonSerialized] protected int listenKind = kMouseAndTouch;
    [NonSerialized] protected int registeredKind = kMouseAndTouch;

    // The manager's listener, made once so that removing it finds the one added; and whether it
    // is registered now, so that a destroyed open panel takes it away with it.
    PointerListener m_Anywhere;
    bool m_Listening;

    public override StateTransitionSet PanelTransitions { get { return transitionSet; } }

    public static UIBistateInteractivePanel Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIBistateInteractivePanel>(name, position, Quaternion.identity);
    }

    public static UIBistateInteractivePanel Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIBistateInteractivePanel>(name, position, rotation);
    }

    public STATE State { get { return state; } set { SetState(value); } }
    public bool IsOpen { get { return state == STATE.OPEN; } }

    public virtual void Awake()
    {
        state = initialState;
    }

    public override void OnDestroy()
    {
        StopListening();
        base.OnDestroy();
    }

    public void SetState(STATE newState)
    {
        if (state == newState)
            return;
        state = newState;
        if (closeOnPressOutside || closeOnPressOnNothing)
        {
            if (newState == STATE.OPEN)
                StartListening();
            else
                StopListening();
        }
        base.PlayTransition((int)(newState == STATE.OPEN ? PanelTransitionIndex.EnterForward : PanelTransitionIndex.ExitForward));
        if (stateListeners != null)
            stateListeners(newState);
    }

    void StartListening()
    {
        if (!UIManager.Exists)
            return;
        if (m_Anywhere == null)
            m_Anywhere = OnPointerAnywhere;
        // One registration at a time: a second would be called twice and removed once.
        StopListening();
        if ((listenKind & kMouseAndTouch) == listenKind)
            UIManager.Instance.AddPointerListener(m_Anywhere);
        else
            UIManager.Instance.AddPointingListener(m_Anywhere);
        registeredKind = listenKind;
        m_Listening = true;
    }

    void StopListening()
    {
        if (!m_Listening)
            return;
        m_Listening = false;
        if (!UIManager.Exists)
            return;
        if ((registeredKind & kMouseAndTouch) == registeredKind)
            UIManager.Instance.RemovePointerListener(m_Anywhere);
        else
            UIManager.Instance.RemovePointingListener(m_Anywhere);
    }

    public void Toggle()
    {
        SetState(state != STATE.CLOSED ? STATE.CLOSED : STATE.OPEN);
    }

    public void Open() { PlayTransition((int)PanelTransitionIndex.EnterForward); }
    public void Close() { PlayTransition((int)PanelTransitionIndex.ExitForward); }

    public override void PlayTransition(int index)
    {
        SetState(index == 0 || index == 1 ? STATE.OPEN : STATE.CLOSED);
    }

    public void SetStateListener(Delegate listener) { stateListeners = (BistateStateListener)listener; }
    public void AddStateListener(Delegate listener) { stateListeners = (BistateStateListener)Delegate.Combine(stateListeners, (BistateStateListener)listener); }
    public void RemoveStateListener(Delegate listener) { stateListeners = (BistateStateListener)Delegate.Remove(stateListeners, (BistateStateListener)listener); }

    public override void ReceivePointer(POINTER_INFO pointer)
    {
        if (!controlEnabled)
            return;
        if (inputListeners != null)
            inputListeners(ref pointer);
        listenKind = (int)pointer.kind;
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Down:
                if (!activateOnClickOnly)
                    HandleActivation(pointer);
                break;
            case PointerEvent.Click:
                HandleActivation(pointer);
                break;
            case PointerEvent.HoverLeave:
            case PointerEvent.UpElsewhere:
                Collider own = GetComponent(typeof(Collider)) as Collider;
                if (own == null)
                    break;
                RaycastHit hit;
                if (own.Raycast(pointer.currentRay, out hit, pointer.rayLength))
                    pointer.pointerEvent = pointer.pointerEvent == PointerEvent.HoverLeave ? PointerEvent.Hover : PointerEvent.Up;
                else if (closeOnLeave && state == STATE.OPEN)
                    SetState(STATE.CLOSED);
                break;
        }
        base.ReceivePointer(pointer);
    }

    void HandleActivation(POINTER_INFO pointer)
    {
        if (pointer.pressNumber == lastPressNumber)
            return;
        lastPressNumber = pointer.pressNumber;
        if (pointer.fromChildControl)
        {
            if (state == STATE.CLOSED && childPressOpens)
                SetState(STATE.OPEN);
            else if (state == STATE.OPEN && childPressCloses)
                SetState(STATE.CLOSED);
        }
        else if (directPressOpens)
            SetState(STATE.OPEN);
        else
            Toggle();
    }

    void OnPointerAnywhere(POINTER_INFO pointer)
    {
        if (pointer.pointerEvent != PointerEvent.Down)
            return;
        if (pointer.target == null && closeOnPressOnNothing)
        {
            SetState(STATE.CLOSED);
            return;
        }
        if (!closeOnPressOutside)
            return;
        Component hit = pointer.target as Component;
        if (hit != null && hit.transform.IsChildOf(transform))
            return;
        SetState(STATE.CLOSED);
    }
}
