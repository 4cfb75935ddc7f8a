// Runs a menu made of the panels below it: keeps them sorted by their index, knows the panel on
// screen and the order in which panels came in, brings panels in by reference, name or index,
// dismisses them and steps forward and back through the list or the history, each change playing
// the standard transitions of the panels concerned (or ending them at once in the immediate
// forms). It is also its panels' container; pointer events and subjects they pass up end here.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public class UIPanelNavigator : MonoBehaviour, IDragDropObject, IControlContainer
{
    [NonSerialized] protected List<UIPanelBase> panels = new List<UIPanelBase>();
    public UIPanelBase initialPanel;
    [NonSerialized] protected UIPanelBase currentPanel;
    [NonSerialized] protected List<UIPanelBase> history = new List<UIPanelBase>();
    [NonSerialized] protected IControlContainer container;
    [NonSerialized] protected PointerInputDelegate inputListeners;
    [NonSerialized] protected ValueChangedDelegate changeListeners;
    [NonSerialized] protected DragDropListener dropListeners;
    public bool manageActivation;
    public bool backByListOrder;
    public bool circular;
    public bool allowNoPanel;
    [NonSerialized] protected int runningTransitions;
    [NonSerialized] protected bool initialized;
    public bool controlEnabled = true;

    static UIPanelNavigator s_Instance;
    PanelTransitionListener m_EndedHandler;

    public const string kInitializeRoutine = "InitializeNavigator";

    public static UIPanelNavigator Instance { get { return s_Instance; } }

    public static UIPanelNavigator Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPanelNavigator>(name, position, Quaternion.identity);
    }

    public static void SetLayerRecursively(GameObject target, int layer)
    {
        if (target == null)
            return;
        target.layer = layer;
        Transform t = target.transform;
        for (int i = 0; i < t.childCount; ++i)
            SetLayerRecursively(t.GetChild(i).gameObject, layer);
    }

    // ---- engine messages ----

    public virtual void Awake()
    {
        if (s_Instance == null)
            s_Instance = this;
    }

    // Starting here too means that, with managed activation, the other panels are off from the
    // second frame even before the first navigation.
    public virtual void Start()
    {
        StartInitialization();
    }

    // Only the registered navigator leaves the registration; another one going takes nobody's.
    public virtual void OnDestroy()
    {
        if (ReferenceEquals(s_Instance, this))
            s_Instance = null;
    }

    // ---- queries ----

    public UIPanelBase CurrentPanel { get { return currentPanel; } }
    public int PanelCount { get { return panels.Count; } }
    public int RunningTransitions { get { return runningTransitions; } }

    // ---- initialisation ----

    // The steps before the wait run inside the start, so the caller sees the collected panels. On
    // an object that cannot run routines (inactive) the steps run alone, without the deferred
    // deactivation.
    void StartInitialization()
    {
        if (initialized)
            return;
        if (isActiveAndEnabled())
            StartCoroutine(kInitializeRoutine);
        else
            InitializeSteps();
    }

    bool isActiveAndEnabled()
    {
        return enabled && gameObject.activeInHierarchy;
    }

    IEnumerator InitializeNavigator()
    {
        if (initialized)
            yield break;
        InitializeSteps();
        if (!manageActivation)
            yield break;
        yield return null;
        for (int i = 0; i < panels.Count; ++i)
        {
            UIPanelBase p = panels[i];
            if (p != null && p != initialPanel && p != currentPanel)
                p.gameObject.SetActive(false);
        }
    }

    void InitializeSteps()
    {
        initialized = true;
        CollectPanels();
        if (initialPanel != null)
        {
            currentPanel = initialPanel;
            history.Add(initialPanel);
        }
        if (circular)
            backByListOrder = true;
    }

    public void CollectPanels()
    {
        panels.Clear();
        Component[] found = GetComponentsInChildren(typeof(UIPanelBase), true);
        for (int i = 0; i < found.Length; ++i)
        {
            UIPanelBase panel = found[i] as UIPanelBase;
            if (panel == null)
                continue;
            SetLayerRecursively(panel.gameObject, gameObject.layer);
            if (panel.AcceptContainer(this))
                panels.Add(panel);
        }
        SortPanels();
    }

    // Stable, so that panels of equal index keep the order in which they were found.
    public void SortPanels()
    {
        for (int i = 1; i < panels.Count; ++i)
        {
            UIPanelBase p = panels[i];
            int j = i - 1;
            while (j >= 0 && UIPanelBase.CompareByIndex(panels[j], p) > 0)
            {
                panels[j + 1] = panels[j];
                --j;
            }
            panels[j + 1] = p;
        }
    }

    public virtual void DeactivateOtherPanels()
    {
        if (!initialized || !manageActivation)
            return;
        for (int i = 0; i < panels.Count; ++i)
            if (panels[i] != null && panels[i] != currentPanel)
                panels[i].gameObject.SetActive(false);
    }

    // ---- transitions ----

    void PlayPanelTransition(UIPanelBase panel, int index)
    {
        panel.PlayTransition(index);
        if (!panel.TransitionRunning)
            return;
        if (m_EndedHandler == null)
            m_EndedHandler = OnPanelTransitionEnded;
        panel.AddEndListenerOnce(m_EndedHandler);
        ++runningTransitions;
    }

    void OnPanelTransitionEnded(UIPanelBase panel, QuibTransition transition)
    {
        --runningTransitions;
    }

    void ActivateForEntry(UIPanelBase panel)
    {
        if (manageActivation && panel != null && !panel.gameObject.activeInHierarchy)
        {
            panel.Start();
            panel.gameObject.SetActive(true);
        }
    }

    static int ExitOf(PanelNavDirection direction)
    {
        return direction == PanelNavDirection.Forward ? (int)PanelTransitionIndex.ExitForward : (int)PanelTransitionIndex.ExitBack;
    }

    static int EntryOf(PanelNavDirection direction)
    {
        return direction == PanelNavDirection.Forward ? (int)PanelTransitionIndex.EnterForward : (int)PanelTransitionIndex.EnterBack;
    }

    void GapPush()
    {
        if (history.Count == 0 || history[history.Count - 1] != null)
            history.Add(null);
    }

    int PositionOf(UIPanelBase panel)
    {
        if (panel == null)
            return -1;
        for (int i = 0; i < panels.Count; ++i)
            if (panels[i] == panel)
                return i;
        return -1;
    }

    // ---- stepping ----

    public bool MoveForward()
    {
        StartInitialization();
        int n = panels.Count;
        // Nothing to step to: an empty list answers no and changes nothing.
        if (n == 0)
            return false;
        int i = PositionOf(currentPanel);
        if (i >= n - 1)
        {
            if (circular)
                i = -1;
            else
            {
                if (allowNoPanel)
                {
                    if (currentPanel != null)
                        PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.ExitForward);
                    currentPanel = null;
                    GapPush();
                }
                return false;
            }
        }
        if (currentPanel != null)
            PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.ExitForward);
        ++i;
        currentPanel = panels[i];
        history.Add(currentPanel);
        ActivateForEntry(currentPanel);
        PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.EnterForward);
        return i < n - 1 || circular;
    }

    public bool MoveBack()
    {
        if (backByListOrder)
            return MoveBackByList();
        if (history.Count <= 1)
        {
            if (allowNoPanel)
            {
                if (currentPanel != null)
                    PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.ExitBack);
                currentPanel = null;
                GapPush();
            }
            return false;
        }
        history.RemoveAt(history.Count - 1);
        if (currentPanel != null)
            PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.ExitBack);
        currentPanel = history[history.Count - 1];
        if (currentPanel != null)
        {
            ActivateForEntry(currentPanel);
            PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.EnterBack);
        }
        return history.Count > 1;
    }

    bool MoveBackByList()
    {
        int n = panels.Count;
        int i = PositionOf(currentPanel);
        if (i <= 0)
        {
            if (circular && n > 0)
                i = n;
            else
            {
                if (!circular && allowNoPanel && currentPanel != null)
                {
                    PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.ExitBack);
                    currentPanel = null;
                }
                return false;
            }
        }
        if (currentPanel != null)
            PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.ExitBack);
        --i;
        currentPanel = panels[i];
        ActivateForEntry(currentPanel);
        PlayPanelTransition(currentPanel, (int)PanelTransitionIndex.EnterBack);
        return i > 0 || circular;
    }

    // ---- bringing in ----

    PanelNavDirection Resolve(UIPanelBase from, UIPanelBase to, PanelNavDirection direction)
    {
        if (direction != PanelNavDirection.Auto)
            return direction;
        return from != null && from.index > to.index ? PanelNavDirection.Back : PanelNavDirection.Forward;
    }

    public void BringIn(UIPanelBase panel, PanelNavDirection direction)
    {
        StartInitialization();
        if (panel == null)
        {
            Debug.LogWarning(UIControlNames.kNoPanelToBringIn);
            return;
        }
        if (panel == currentPanel)
            return;
        PanelNavDirection d = Resolve(currentPanel, panel, direction);
        if (currentPanel != null)
            PlayPanelTransition(currentPanel, ExitOf(d));
        currentPanel = panel;
        history.Add(panel);
        ActivateForEntry(panel);
        PlayPanelTransition(panel, EntryOf(d));
    }

    public void BringIn(UIPanelBase panel) { BringIn(panel, PanelNavDirection.Auto); }

    public void BringIn(string panelName, PanelNavDirection direction)
    {
        StartInitialization();
        UIPanelBase panel = Named(panelName);
        if (panel != null)
            BringIn(panel, direction);
    }

    public void BringIn(string panelName) { BringIn(panelName, PanelNavDirection.Auto); }

    public void BringIn(int panelIndex, PanelNavDirection direction)
    {
        StartInitialization();
        UIPanelBase panel = Indexed(panelIndex);
        if (panel != null)
            BringIn(panel, direction);
    }

    public void BringIn(int panelIndex) { BringIn(panelIndex, PanelNavDirection.Auto); }

    public void BringInImmediate(UIPanelBase panel, PanelNavDirection direction)
    {
        StartInitialization();
        if (panel == null)
        {
            Debug.LogWarning(UIControlNames.kNoPanelToBringIn);
            return;
        }
        UIPanelBase previous = currentPanel;
        PanelNavDirection d = Resolve(previous, panel, direction);
        BringIn(panel, d);
        if (previous != null)
            EndTransition(previous, ExitOf(d));
        if (currentPanel != null)
            EndTransition(currentPanel, EntryOf(d));
    }

    public void BringInImmediate(UIPanelBase panel) { BringInImmediate(panel, PanelNavDirection.Auto); }

    public void BringInImmediate(string panelName, PanelNavDirection direction)
    {
        StartInitialization();
        UIPanelBase panel = Named(panelName);
        if (panel != null)
            BringInImmediate(panel, direction);
    }

    public void BringInImmediate(string panelName) { BringInImmediate(panelName, PanelNavDirection.Auto); }

    public void BringInImmediate(int panelIndex, PanelNavDirection direction)
    {
        StartInitialization();
        UIPanelBase panel = Indexed(panelIndex);
        if (panel != null)
            BringInImmediate(panel, direction);
    }

    public void BringInImmediate(int panelIndex) { BringInImmediate(panelIndex, PanelNavDirection.Auto); }

    // A panel without that standard transition has nothing to end.
    static void EndTransition(UIPanelBase panel, int index)
    {
        QuibTransition t = panel.FindTransition((PanelTransitionIndex)index);
        if (t != null)
            t.End();
    }

    UIPanelBase Named(string panelName)
    {
        for (int i = 0; i < panels.Count; ++i)
            if (panels[i] != null && string.Compare(panels[i].name, panelName, StringComparison.CurrentCultureIgnoreCase) == 0)
                return panels[i];
        return null;
    }

    UIPanelBase Indexed(int panelIndex)
    {
        for (int i = 0; i < panels.Count; ++i)
            if (panels[i] != null && panels[i].index == panelIndex)
                return panels[i];
        Debug.LogWarning(UIControlNames.kNoPanelWithIndex + panelIndex.ToString(System.Globalization.CultureInfo.InvariantCulture));
        return null;
    }

    // ---- dismissing ----

    public void Dismiss(PanelNavDirection direction)
    {
        StartInitialization();
        PanelNavDirection d = direction == PanelNavDirection.Forward ? PanelNavDirection.Forward : PanelNavDirection.Back;
        if (currentPanel != null)
            PlayPanelTransition(currentPanel, ExitOf(d));
        currentPanel = null;
        if (history.Count > 0 && history[history.Count - 1] != null)
            history.Add(null);
    }

    public void Dismiss() { Dismiss(PanelNavDirection.Auto); }

    public void DismissImmediate(PanelNavDirection direction)
    {
        StartInitialization();
        PanelNavDirection d = direction == PanelNavDirection.Forward ? PanelNavDirection.Forward : PanelNavDirection.Back;
        UIPanelBase previous = currentPanel;
        Dismiss(d);
        if (previous != null)
            EndTransition(previous, ExitOf(d));
    }

    public void DismissImmediate() { DismissImmediate(PanelNavDirection.Auto); }

    // ---- container ----

    public void AddChild(GameObject g)
    {
        UIPanelBase panel = g == null ? null : g.GetComponent(typeof(UIPanelBase)) as UIPanelBase;
        if (panel == null || PositionOf(panel) >= 0)
            return;
        panels.Add(panel);
        SortPanels();
        panel.Container = this;
    }

    public void RemoveChild(GameObject g)
    {
        UIPanelBase panel = g == null ? null : g.GetComponent(typeof(UIPanelBase)) as UIPanelBase;
        if (panel == null)
            return;
        int at = PositionOf(panel);
        if (at >= 0)
            panels.RemoveAt(at);
        panel.Container = null;
    }

    public void AdoptChild(GameObject child)
    {
        AddChild(child);
        child.transform.parent = transform;
    }

    public void AddSubject(GameObject subject) { }
    public void RemoveSubject(GameObject subject) { }

    // ---- IUIObject ----

    public virtual bool ControlEnabled { get { return controlEnabled; } set { controlEnabled = value; } }
    public virtual bool ReleaseOnDisable { get { return false; } set { } }
    public IUIObject Self(ref POINTER_INFO pointer) { return this; }
    public virtual IControlContainer Container { get { return container; } set { container = value; } }

    public bool AcceptContainer(IControlContainer c)
    {
        if (c == null)
            return false;
        Transform target = ((Component)c).transform;
        for (Transform t = transform.parent; t != null; t = t.parent)
        {
            if (t == target)
            {
                container = c;
                return true;
            }
            if (t.GetComponent(typeof(IControlContainer)) != null)
                return false;
        }
        return false;
    }

    public bool WantsFocus { get { return false; } }
    public virtual void ReceivePointer(POINTER_INFO pointer) { }

    public virtual void SetInputListener(PointerInputDelegate listener) { inputListeners = listener; }
    public virtual void AddInputListener(PointerInputDelegate listener) { inputListeners = (PointerInputDelegate)Delegate.Combine(inputListeners, listener); }
    public virtual void RemoveInputListener(PointerInputDelegate listener) { inputListeners = (PointerInputDelegate)Delegate.Remove(inputListeners, listener); }
    public virtual void SetChangeListener(ValueChangedDelegate listener) { changeListeners = listener; }
    public virtual void AddChangeListener(ValueChangedDelegate listener) { changeListeners = (ValueChangedDelegate)Delegate.Combine(changeListeners, listener); }
    public virtual void RemoveChangeListener(ValueChangedDelegate listener) { changeListeners = (ValueChangedDelegate)Delegate.Remove(changeListeners, listener); }

    // ---- IDragDropObject: never dragged; only the drop listener is real ----

    public object UserData { get { return null; } set { } }
    public bool Draggable { get { return false; } set { } }
    public int DropLayers { get { return -1; } set { } }
    public bool DragActive { get { return false; } set { } }
    public GameObject HoverTarget { get { return null; } set { } }
    public bool DropAccepted { get { return false; } set { } }
    public float DragLift { get { return 0f; } set { } }
    public int DragReturnEasing { get { return -1; } set { } }
    public float DragReturnDuration { get { return 0f; } set { } }
    public void FollowPointer(POINTER_INFO pointer) { }
    public void AbortDrag() { }
    public void SetDropHandler(DragDropHandler handler) { }
    public void AddDropHandler(DragDropHandler handler) { }
    public void RemoveDropHandler(DragDropHandler handler) { }
    public DragDropHandler GetDropHandler() { return null; }
    public void SetDropListener(DragDropListener listener) { dropListeners = listener; }
    public void AddDropListener(DragDropListener listener) { dropListeners = (DragDropListener)Delegate.Combine(dropListeners, listener); }
    public void RemoveDropListener(DragDropListener listener) { dropListeners = (DragDropListener)Delegate.Remove(dropListeners, listener); }

    public void RaiseDragDropEvent(QuibDragDropParams parms)
    {
        if (dropListeners != null)
            dropListeners(parms);
    }
}
