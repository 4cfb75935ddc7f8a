// The base of the kit's panels: a script component that groups the UI controls, sprites, texts and
// meshes below it and moves them on and off screen with its transitions (the first four are the
// standard ones, by `PanelTransitionIndex`). It is the container of the controls and panels below
// it and hands the objects its transitions animate up to its own container. While a transition
// that locks input runs, the UI manager routes no pointer events; the panel holds at most one such
// block and gives it back when the transition ends, is replaced, or the panel is disabled or
// destroyed, so a menu never stays deaf. A panel is never dragged.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public abstract class UIPanelBase : MonoBehaviour, IDragDropObject, IControlContainer
{
    [NonSerialized] protected QuibLinkedList<QuibListNode<IUIObject>> controls = new QuibLinkedList<QuibListNode<IUIObject>>();
    [NonSerialized] protected QuibLinkedList<QuibListNode<UIPanelBase>> childPanels = new QuibLinkedList<QuibListNode<UIPanelBase>>();
    // No presses on moving controls unless the scene says otherwise.
    public bool[] lockInputDuring = new bool[] { true, true, true, true };
    [NonSerialized] protected QuibTransition currentTransition;
    [NonSerialized] protected Dictionary<int, GameObject> subjects = new Dictionary<int, GameObject>();
    [NonSerialized] protected PanelTransitionListener endListenersOnce;
    [NonSerialized] protected IControlContainer container;
    [NonSerialized] protected PointerInputDelegate inputListeners;
    [NonSerialized] protected ValueChangedDelegate changeListeners;
    [NonSerialized] protected DragDropListener dropListeners;
    [NonSerialized] protected int currentTransitionIndex;
    [NonSerialized] protected bool started;
    public int index;
    public bool deactivateWhenExited;
    public bool releaseOnDisable;
    public bool controlEnabled = true;

    // The timed hides: the object whose game object a hide deactivates (none: the panel), the delay
    // of the delayed hide, and the flags that showing the panel again clears.
    public Component hideTarget;
    public float hideDelay;
    [NonSerialized] public bool hideAtEndOfFrame;
    [NonSerialized] public bool hidePending;

    // This panel holds one block of the UI manager's routing.
    bool m_HoldsBlock;
    TransitionCallback m_EndHandler;

    public abstract StateTransitionSet PanelTransitions { get; }

    // A new set of the four standard transitions, then one transition of each further name.
    protected static StateTransitionSet StandardTransitions(params string[] further)
    {
        string[] standard = UIControlNames.PanelTransitionNames();
        QuibTransition[] list = new QuibTransition[standard.Length + further.Length];
        for (int i = 0; i < standard.Length; ++i)
            list[i] = new QuibTransition(standard[i]);
        for (int i = 0; i < further.Length; ++i)
            list[standard.Length + i] = new QuibTransition(further[i]);
        return new StateTransitionSet(list);
    }

    // ---- life cycle ----

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        CollectChildren();
        QuibTransition[] set = Transitions();
        if (set != null)
            for (int i = 0; i < set.Length; ++i)
                if (set[i] != null)
                    set[i].MainSubject = gameObject;
        CollectTransitionSubjects();
    }

    void CollectChildren()
    {
        controls.Clear();
        bool takeLayer = UIManager.Exists && UIManager.Instance.gameObject.layer == gameObject.layer;
        Component[] found = GetComponentsInChildren(typeof(IUIObject), true);
        for (int i = 0; i < found.Length; ++i)
        {
            IUIObject ui = found[i] as IUIObject;
            // Panels below are kept as panels, not as controls.
            if (ui == null || ui is UIPanelBase || !Below(found[i]))
                continue;
            if (takeLayer)
                UIPanelNavigator.SetLayerRecursively(found[i].gameObject, gameObject.layer);
            controls.Add(new QuibListNode<IUIObject>(ui));
            ui.AcceptContainer(this);
        }
        Component[] panels = GetComponentsInChildren(typeof(UIPanelBase), true);
        for (int i = 0; i < panels.Length; ++i)
        {
            UIPanelBase panel = panels[i] as UIPanelBase;
            if (panel == null || !Below(panel))
                continue;
            if (takeLayer)
                UIPanelNavigator.SetLayerRecursively(panel.gameObject, gameObject.layer);
            childPanels.Add(new QuibListNode<UIPanelBase>(panel));
            panel.AcceptContainer(this);
        }
    }

    bool Below(Component c)
    {
        return !ReferenceEquals(c, this) && c.gameObject != gameObject;
    }

    public virtual void CollectTransitionSubjects()
    {
        QuibTransition[] set = Transitions();
        if (set == null)
            return;
        if (m_EndHandler == null)
            m_EndHandler = OnTransitionEnded;
        // A set shorter than the four standard transitions listens on those it has.
        for (int i = 0; i < 4 && i < set.Length; ++i)
            if (set[i] != null)
                set[i].AddEndDelegate(m_EndHandler);
        for (QuibListNode<IUIObject> n = controls.Head; n != null; n = n.Next)
        {
            GameObject g = n.val == null ? null : n.val.gameObject;
            if (g == null)
                continue;
            AddToAll(set, g);
            int key = g.GetInstanceID();
            if (!subjects.ContainsKey(key))
                subjects.Add(key, g);
        }
        AddFound(set, typeof(SpriteRoot));
        AddFound(set, typeof(SpriteText));
        // Plain meshes below a panel fade with it too.
        AddFound(set, typeof(MeshRenderer));
    }

    void AddFound(QuibTransition[] set, Type kind)
    {
        Component[] found = GetComponentsInChildren(kind, true);
        for (int i = 0; i < found.Length; ++i)
        {
            GameObject g = found[i].gameObject;
            if (g == gameObject)
                continue;
            int key = g.GetInstanceID();
            if (subjects.ContainsKey(key))
                continue;
            AddToAll(set, g);
            subjects.Add(key, g);
        }
    }

    static void AddToAll(QuibTransition[] set, GameObject g)
    {
        for (int i = 0; i < set.Length; ++i)
            if (set[i] != null)
                set[i].AddSubject(g);
    }

    QuibTransition[] Transitions()
    {
        StateTransitionSet set = PanelTransitions;
        return set == null ? null : set.transitions;
    }

    public virtual void OnDisable()
    {
        if (!SpriteKitPlayMode.IsPlaying)
            return;
        if (QuibAnimationPump.Exists)
            QuibAnimationPump.Instance.StopAnimationsOf(gameObject);
        // The stopped transition may never report its end now: its block goes with it.
        ReleaseBlock();
        if (releaseOnDisable && UIManager.Exists)
            UIManager.Instance.ClearTarget(this);
    }

    public virtual void OnDestroy()
    {
        ReleaseBlock();
    }

    // ---- transitions ----

    public virtual void PlayTransition(int index)
    {
        if (!started)
            Start();
        QuibTransition[] set = Transitions();
        if (set == null || index < 0 || index >= set.Length || set[index] == null)
        {
            Debug.LogError(UIControlNames.NoSuchPanelTransition(name, index, set == null ? 0 : set.Length));
            return;
        }
        Begin(set, index);
    }

    public virtual void PlayTransition(string name)
    {
        if (!started)
            Start();
        QuibTransition[] set = Transitions();
        if (set == null)
            return;
        for (int i = 0; i < set.Length; ++i)
            if (set[i] != null && string.Compare(set[i].name, name, StringComparison.CurrentCultureIgnoreCase) == 0)
                Begin(set, i);
    }

    void Begin(QuibTransition[] set, int index)
    {
        if (currentTransition != null)
            currentTransition.Stop();
        // A block kept by a transition that is not listened for (index 4 and up) ends with it.
        ReleaseBlock();
        currentTransitionIndex = index;
        if (Locks(index) && UIManager.Exists)
        {
            UIManager.Instance.BlockRouting();
            m_HoldsBlock = true;
        }
        currentTransition = set[index];
        if (deactivateWhenExited && (index == (int)PanelTransitionIndex.EnterBack || index == (int)PanelTransitionIndex.EnterForward))
        {
            gameObject.SetActive(true);
            Start();
        }
        currentTransition.Start();
    }

    // An index without an entry counts as unlocked.
    bool Locks(int index)
    {
        return lockInputDuring != null && index >= 0 && index < lockInputDuring.Length && lockInputDuring[index];
    }

    void ReleaseBlock()
    {
        if (!m_HoldsBlock)
            return;
        m_HoldsBlock = false;
        if (UIManager.Exists)
            UIManager.Instance.UnblockRouting();
    }

    public virtual void EnterPanel()
    {
        PlayTransition((int)PanelTransitionIndex.EnterForward);
    }

    public virtual void ExitPanel()
    {
        PlayTransition((int)PanelTransitionIndex.ExitForward);
    }

    protected void OnTransitionEnded(QuibTransition transition)
    {
        currentTransition = null;
        if (deactivateWhenExited && transition != null && this != null)
        {
            QuibTransition[] set = Transitions();
            if (set != null && ((set.Length > 2 && transition == set[2]) || (set.Length > 3 && transition == set[3])))
                gameObject.SetActive(false);
        }
        PanelTransitionListener once = endListenersOnce;
        endListenersOnce = null;
        if (once != null)
            once(this, transition);
        if (changeListeners != null)
            changeListeners(this);
        ReleaseBlock();
    }

    public void AddEndListenerOnce(PanelTransitionListener listener)
    {
        endListenersOnce = (PanelTransitionListener)Delegate.Combine(endListenersOnce, listener);
    }

    public void RemoveEndListenerOnce(PanelTransitionListener listener)
    {
        endListenersOnce = (PanelTransitionListener)Delegate.Remove(endListenersOnce, listener);
    }

    public bool TransitionRunning { get { return currentTransition != null; } }

    public string[] ListTransitionNames()
    {
        StateTransitionSet set = PanelTransitions;
        if (set == null)
            return null;
        QuibTransition[] list = set.transitions;
        if (list == null)
            return new string[0];
        string[] names = new string[list.Length];
        for (int i = 0; i < list.Length; ++i)
            names[i] = list[i] == null ? null : list[i].name;
        return names;
    }

    public QuibTransition FindTransition(int index)
    {
        QuibTransition[] set = Transitions();
        if (set == null || index < 0 || index >= set.Length)
            return null;
        return set[index];
    }

    public QuibTransition FindTransition(PanelTransitionIndex index)
    {
        return FindTransition((int)index);
    }

    public QuibTransition FindTransition(string name)
    {
        QuibTransition[] set = Transitions();
        if (set == null)
            return null;
        for (int i = 0; i < set.Length; ++i)
            if (set[i] != null && string.Compare(set[i].name, name, StringComparison.CurrentCultureIgnoreCase) == 0)
                return set[i];
        return null;
    }

    // Compared, not subtracted: the difference of two distant indexes does not fit 32 bits.
    public static int CompareByIndex(UIPanelBase a, UIPanelBase b)
    {
        return a.index < b.index ? -1 : (a.index > b.index ? 1 : 0);
    }

    // ---- timed hides ----

    public Component HideTarget { get { return hideTarget != null ? hideTarget : this; } }

    // Shows the target again, which also cancels a hide that is waiting.
    public void ShowPanel()
    {
        hideAtEndOfFrame = false;
        hidePending = false;
        Component target = HideTarget;
        if (target != null)
            target.gameObject.SetActive(true);
    }

    public void HidePanel()
    {
        hideAtEndOfFrame = true;
        StartCoroutine("HideAtEndOfFrame");
    }

    public void HidePanelDelayed()
    {
        StartCoroutine("DelayedHide");
    }

    public void HidePanelDelayed(float delay)
    {
        hideDelay = delay;
        StartCoroutine("DelayedHide");
    }

    // Sends the panel out forward and hides it after the hide delay.
    public void ExitAndHide()
    {
        ExitPanel();
        StartCoroutine("DelayedHide");
    }

    IEnumerator HideAtEndOfFrame()
    {
        return new HideAtEndOfFrameRoutine(this);
    }

    IEnumerator DelayedHide()
    {
        return new DelayedHideRoutine(this);
    }

    internal static void Deactivate(Component target)
    {
        if (target != null)
            target.gameObject.SetActive(false);
    }

    // ---- container ----

    public void AdoptChild(GameObject child)
    {
        AddChild(child);
        child.transform.parent = transform;
    }

    public virtual void AddChild(GameObject g)
    {
        IUIObject ui = UIObjectOn(g);
        UIPanelBase panel;
        if (ui != null)
        {
            if (!ReferenceEquals(ui.Container, this))
                ui.Container = this;
            controls.Add(new QuibListNode<IUIObject>(ui));
        }
        else if ((panel = g.GetComponent(typeof(UIPanelBase)) as UIPanelBase) != null)
        {
            if (!ReferenceEquals(panel.Container, this))
                panel.Container = this;
            childPanels.Add(new QuibListNode<UIPanelBase>(panel));
        }
        AddSubject(g);
    }

    public virtual void RemoveChild(GameObject g)
    {
        IUIObject ui = UIObjectOn(g);
        UIPanelBase panel;
        if (ui != null)
        {
            for (QuibListNode<IUIObject> n = controls.Head; n != null; n = n.Next)
                if (ReferenceEquals(n.val, ui))
                {
                    controls.Remove(n);
                    break;
                }
            if (ReferenceEquals(ui.Container, this))
                ui.Container = null;
        }
        else if ((panel = g.GetComponent(typeof(UIPanelBase)) as UIPanelBase) != null)
        {
            for (QuibListNode<UIPanelBase> n = childPanels.Head; n != null; n = n.Next)
                if (n.val == panel)
                {
                    childPanels.Remove(n);
                    break;
                }
            if (ReferenceEquals(panel.Container, this))
                panel.Container = null;
        }
        RemoveSubject(g);
    }

    // The object's UI object when it is not a panel (a panel is taken as one).
    static IUIObject UIObjectOn(GameObject g)
    {
        if (g == null)
            return null;
        IUIObject ui = g.GetComponent(typeof(IUIObject)) as IUIObject;
        return ui is UIPanelBase ? null : ui;
    }

    public virtual void AddSubject(GameObject g)
    {
        if (g == null)
            return;
        int key = g.GetInstanceID();
        if (subjects.ContainsKey(key))
            return;
        subjects.Add(key, g);
        QuibTransition[] set = Transitions();
        if (set != null)
            AddToAll(set, g);
        if (container != null)
            container.AddSubject(g);
    }

    public virtual void RemoveSubject(GameObject g)
    {
        if (g == null)
            return;
        int key = g.GetInstanceID();
        if (!subjects.ContainsKey(key))
            return;
        subjects.Remove(key);
        QuibTransition[] set = Transitions();
        if (set != null)
            for (int i = 0; i < set.Length; ++i)
                if (set[i] != null)
                    set[i].RemoveSubject(g);
        if (container != null)
            container.RemoveSubject(g);
    }

    // ---- IUIObject ----

    public virtual bool ControlEnabled { get { return controlEnabled; } set { controlEnabled = value; } }
    public virtual bool ReleaseOnDisable { get { return releaseOnDisable; } set { releaseOnDisable = value; } }
    public IUIObject Self(ref POINTER_INFO pointer) { return this; }

    public virtual IControlContainer Container
    {
        get { return container; }
        set
        {
            IControlContainer old = container;
            container = value;
            if (value != null)
                foreach (GameObject g in new List<GameObject>(subjects.Values))
                    value.AddSubject(g);
            if (old != null && !ReferenceEquals(old, container))
                foreach (GameObject g in new List<GameObject>(subjects.Values))
                    old.RemoveSubject(g);
        }
    }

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

    public virtual void ReceivePointer(POINTER_INFO pointer)
    {
        if (container == null)
            return;
        pointer.fromChildControl = true;
        container.ReceivePointer(pointer);
    }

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
