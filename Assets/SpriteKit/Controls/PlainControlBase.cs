// The base of UI controls that are not sprites themselves (their look is other objects they
// drive, or their text): a script component with the sprite control's text child, listeners,
// container link, drag-and-drop settings and copying, without layers, quad or camera.
using System;
using CorvaEngine;

public abstract class PlainControlBase : MonoBehaviour, IDragDropObject, IUIControl, IUserDataHolder, IUIObject
{
    [NonSerialized] public PlainControlSnapshot snapshot;
    public string text;
    public SpriteText textSprite;
    [NonSerialized] public object userData;
    [NonSerialized] public IControlContainer container;
    protected PointerInputDelegate inputListeners;
    protected ValueChangedDelegate changeListeners;
    [NonSerialized] protected DragDropTracker dragDrop = new DragDropTracker();
    public float textDepthOffset = -0.1f;
    // The automatic collider also covers the text rectangle.
    public bool colliderIncludesText = true;
    public int labelAnchor = 4;
    public int labelAlignment = 1;
    // Set once the engine destroys the control: it takes no more input then.
    protected bool shuttingDown;
    public bool releaseOnDisable;
    protected bool keepOwnCollider;
    public bool controlEnabled = true;
    public bool draggable;
    public int dropLayers = -1;
    // NaN, -1 and -1: take the UI manager's defaults at Start.
    public float dragLift = float.NaN;
    public int dragReturnEasing = -1;
    public float dragReturnDuration = -1f;

    // ---- text and collider ----

    public virtual string Text
    {
        get { return text; }
        set
        {
            text = value;
            if (textSprite == null)
            {
                if (string.IsNullOrEmpty(value))
                    return;
                textSprite = ControlSupport.MakeTextChild(this, textDepthOffset, labelAnchor, labelAlignment);
                if (textSprite == null)
                    return;
                textSprite.Start();
                TextChildMade();
            }
            textSprite.SetText(value ?? "");
            text = textSprite.text;
            if (colliderIncludesText)
                FitColliderToSprite();
        }
    }

    // Where a control takes a text child it has just made into what its states animate.
    protected virtual void TextChildMade() { }

    public virtual bool ColliderIncludesText
    {
        get { return colliderIncludesText; }
        set
        {
            colliderIncludesText = value;
            FitColliderToSprite();
        }
    }

    public virtual void Awake()
    {
        if (collider != null)
            keepOwnCollider = true;
        if (dragDrop == null)
            dragDrop = new DragDropTracker(this);
        else
            dragDrop.Owner = this;
    }

    public virtual void Start()
    {
        if (textSprite != null)
            textSprite.owner = this;
        if (SpriteKitPlayMode.IsPlaying)
            ControlSupport.TakeDragDefaults(ref dragLift, ref dragReturnEasing, ref dragReturnDuration);
    }

    public virtual void AddAutoCollider()
    {
        if (keepOwnCollider)
            return;
        gameObject.AddComponent(typeof(BoxCollider));
        FitColliderToSprite();
    }

    // A plain control has no quad: its box keeps its size, grown to the union of itself and the
    // text's rectangle (where that has an area), so fitting again changes nothing.
    public virtual void FitColliderToSprite()
    {
        if (keepOwnCollider)
            return;
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        if (colliderIncludesText && textSprite != null)
        {
            Matrix4x4 toWorld = textSprite.transform.localToWorldMatrix, toLocal = transform.worldToLocalMatrix;
            Vector3 tl = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(textSprite.TopLeft));
            Vector3 br = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(textSprite.BottomRight));
            if (br.x - tl.x > 0f && tl.y - br.y > 0f)
            {
                // In doubled coordinates, the box doubled too: half of the result is the union.
                Bounds union = new Bounds(box.center * 2f, box.size * 2f);
                union.Encapsulate(tl * 2f);
                union.Encapsulate(br * 2f);
                box.size = union.size * 0.5f;
                box.center = union.center * 0.5f;
            }
        }
        box.isTrigger = true;
    }

    public void ApplyStateLabel(int index)
    {
        string label = GetStateLabel(index);
        if (ControlSupport.KeepsText(label))
            return;
        if (label.Length == 0 && textSprite == null)
            return;
        Text = label;
    }

    // ---- the UI object ----

    public virtual bool ControlEnabled
    {
        get { return controlEnabled; }
        set { controlEnabled = value; }
    }

    public virtual bool ReleaseOnDisable
    {
        get { return releaseOnDisable; }
        set { releaseOnDisable = value; }
    }

    public IUIObject Self(ref POINTER_INFO pointer) { return this; }

    // The text joins the container's subjects, and leaves the old one's.
    public virtual IControlContainer Container
    {
        get { return container; }
        set
        {
            if (container != null && textSprite != null)
                container.RemoveChild(textSprite.gameObject);
            if (value != null && textSprite != null)
                value.AddChild(textSprite.gameObject);
            container = value;
        }
    }

    public bool AcceptContainer(IControlContainer c) { return ControlSupport.AcceptContainer(this, c); }

    public virtual bool WantsFocus { get { return false; } }

    public virtual void ReceivePointer(POINTER_INFO pointer) { HandlePointer(ref pointer); }

    // What a control does not use goes to its container, marked as coming from a child.
    public virtual void HandlePointer(ref POINTER_INFO pointer) { ControlSupport.PassOn(container, ref pointer); }

    // The start of a concrete control's handling: once the engine destroys the control it ignores
    // the event; a disabled one, also after its input listeners have seen it, passes it on. True
    // when the control goes on with it.
    protected bool TakesPointer(ref POINTER_INFO pointer)
    {
        if (shuttingDown)
            return false;
        if (controlEnabled && inputListeners != null)
            inputListeners(ref pointer);
        if (controlEnabled)
            return true;
        ControlSupport.PassOn(container, ref pointer);
        return false;
    }

    public virtual void SetInputListener(PointerInputDelegate listener) { inputListeners = listener; }
    public virtual void AddInputListener(PointerInputDelegate listener) { inputListeners += listener; }
    public virtual void RemoveInputListener(PointerInputDelegate listener) { inputListeners -= listener; }
    public virtual void SetChangeListener(ValueChangedDelegate listener) { changeListeners = listener; }
    public virtual void AddChangeListener(ValueChangedDelegate listener) { changeListeners += listener; }
    public virtual void RemoveChangeListener(ValueChangedDelegate listener) { changeListeners -= listener; }

    public virtual void OnEnable() { }

    public virtual void OnDisable()
    {
        if (!SpriteKitPlayMode.IsPlaying)
            return;
        if (QuibAnimationPump.Exists)
        {
            QuibAnimationPump.Instance.StopAnimationsOf(gameObject);
            QuibAnimationPump.Instance.StopAnimationsOf(this);
        }
        if (releaseOnDisable && UIManager.Exists)
            UIManager.Instance.ClearTarget(this);
    }

    public virtual void OnDestroy() { shuttingDown = true; }

    // ---- copying ----

    public virtual void CopyFromControl(object control) { CopyFrom(control, ControlCopyParts.Everything); }
    public virtual void CopyFromControl(object control, int parts) { CopyFrom(control, parts); }
    public virtual void CopyFrom(object source) { CopyFrom(source, ControlCopyParts.Everything); }

    public virtual void CopyFrom(object source, int parts)
    {
        PlainControlBase c = source as PlainControlBase;
        if (c == null)
            return;
        if ((parts & ControlCopyParts.TransitionSets) != 0)
            CopyTransitionSets(c);
        if ((parts & ControlCopyParts.Label) != 0)
        {
            if (textSprite == null && c.textSprite != null)
                textSprite = ControlSupport.CloneTextChild(this, c.textSprite);
            Text = c.Text;
        }
        if ((parts & ControlCopyParts.Visuals) != 0)
        {
            Collider theirs = c.collider, mine = collider;
            if (theirs != null)
            {
                if (mine == null)
                {
                    mine = gameObject.AddComponent(theirs.GetType()) as Collider;
                    keepOwnCollider = c.keepOwnCollider;
                }
                if (mine != null)
                    ControlSupport.CopyColliderSettings(mine, theirs);
            }
        }
        if ((parts & ControlCopyParts.Listeners) != 0)
        {
            inputListeners = c.inputListeners;
            changeListeners = c.changeListeners;
        }
        if ((parts & ControlCopyParts.Status) != 0)
        {
            Container = c.Container;
            if (SpriteKitPlayMode.IsPlaying)
                ControlEnabled = c.ControlEnabled;
        }
    }

    // A cycling toggle's sets are copied whole (their number follows its states), and only into
    // another toggle; other controls copy into the sets both have.
    void CopyTransitionSets(PlainControlBase c)
    {
        StateTransitionSet[] theirs = c.Transitions;
        if (c is UIPlainCyclingToggle)
        {
            UIPlainCyclingToggle self = (UIPlainCyclingToggle)(object)this;
            if (theirs == null)
                return;
            StateTransitionSet[] made = new StateTransitionSet[theirs.Length];
            for (int i = 0; i < made.Length; ++i)
            {
                made[i] = new StateTransitionSet();
                if (theirs[i] != null)
                    theirs[i].CloneInto(made[i], true);
            }
            self.Transitions = made;
            return;
        }
        StateTransitionSet[] mine = Transitions;
        if (theirs == null || mine == null)
            return;
        int both = Math.Min(mine.Length, theirs.Length);
        for (int i = 0; i < both; ++i)
            if (theirs[i] != null && mine[i] != null)
                theirs[i].CopyTo(mine[i]);
    }

    // ---- the control's states ----

    // A control without state tables (a script's own, a test's) has none; the concrete controls
    // answer theirs.
    protected virtual string[] StateNameList { get { return new string[0]; } }

    public virtual int EditorPreStateHook() { return 0; }
    public virtual int EditorPostStateHook(int stateIndex) { return 0; }
    public virtual void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui) { }
    public virtual string[] GetStateNames() { return StateNameList; }
    public virtual StateTransitionSet GetTransitions(int stateIndex) { return null; }
    public virtual StateTransitionSet[] Transitions { get { return null; } set { } }
    public virtual string GetStateLabel(int stateIndex) { return null; }
    public virtual void SetStateLabel(int stateIndex, string label) { }

    public virtual StateInfo GetStateInfo(int stateIndex)
    {
        return new StateInfo(null, GetTransitions(stateIndex), GetStateLabel(stateIndex));
    }

    // ---- edit-time watch ----

    public virtual void ScanEditTimeChanges()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (snapshot == null)
        {
            snapshot = new PlainControlSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.ApplyChanges(this))
            snapshot.Capture(this);
    }

    // The editing tool's drawing message; the player never sends it.
    public virtual void OnDrawGizmosSelected() { ScanEditTimeChanges(); }

    // ---- drag and drop, through the tracker ----

    public object UserData { get { return userData; } set { userData = value; } }
    public bool Draggable { get { return draggable; } set { draggable = value; } }
    public int DropLayers { get { return dropLayers; } set { dropLayers = value; } }
    public bool DragActive { get { return dragDrop.DragActive; } set { dragDrop.DragActive = value; } }
    public GameObject HoverTarget { get { return dragDrop.HoverTarget; } set { dragDrop.HoverTarget = value; } }
    public bool DropAccepted { get { return dragDrop.DropAccepted; } set { dragDrop.DropAccepted = value; } }

    public float DragLift
    {
        get { return dragLift; }
        set
        {
            dragLift = value;
            ControlSupport.FollowWithNewLift(this, dragDrop);
        }
    }

    public int DragReturnEasing { get { return dragReturnEasing; } set { dragReturnEasing = value; } }
    public float DragReturnDuration { get { return dragReturnDuration; } set { dragReturnDuration = value; } }
    public void FollowPointer(POINTER_INFO pointer) { dragDrop.FollowPointer(pointer); }
    public void AbortDrag() { dragDrop.AbortDrag(); }
    public void RaiseDragDropEvent(QuibDragDropParams parms) { dragDrop.RaiseDragDropEvent(parms); }
    public void AddDropListener(DragDropListener listener) { dragDrop.AddDropListener(listener); }
    public void RemoveDropListener(DragDropListener listener) { dragDrop.RemoveDropListener(listener); }
    public void SetDropListener(DragDropListener listener) { dragDrop.SetDropListener(listener); }
    public void SetDropHandler(DragDropHandler handler) { dragDrop.SetDropHandler(handler); }
    public void AddDropHandler(DragDropHandler handler) { dragDrop.AddDropHandler(handler); }
    public void RemoveDropHandler(DragDropHandler handler) { dragDrop.RemoveDropHandler(handler); }
    public DragDropHandler GetDropHandler() { return dragDrop.GetDropHandler(); }
    public void DefaultFollowPointer(POINTER_INFO pointer) { dragDrop.DefaultFollowPointer(pointer); }
    public void SetPositionUpdater(DragPositionUpdater updater) { dragDrop.SetPositionUpdater(updater); }
    public bool UseDefaultReturn { get { return dragDrop.UseDefaultReturn; } set { dragDrop.UseDefaultReturn = value; } }
    public void ClearDropDone() { dragDrop.ClearDropDone(); }
    public void StartReturnAnimation() { dragDrop.StartReturnAnimation(); }
}
