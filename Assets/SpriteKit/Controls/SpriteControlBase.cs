// The base of every UI control drawn as a sprite: a state sprite with an optional text child that
// follows the control's camera, clipping and hiding, layer sprites that take the same geometry
// operations, a box collider sized to the sprite (and the text), the pointer, change and drag
// listeners of a UI object, its container, and copying settings from another control.
using System;
using CorvaEngine;

public abstract class SpriteControlBase : StateSpriteBase, IDragDropObject, IUIControl, IUserDataHolder, IUIObject
{
    public string text;
    public SpriteText textSprite;
    [NonSerialized] public object userData;
    // The layer sprites, as one or more groups set by the concrete control; a group may be none.
    [NonSerialized] public SpriteRoot[][] stateLayers;
    [NonSerialized] public IControlContainer container;
    protected PointerInputDelegate inputListeners;
    protected ValueChangedDelegate changeListeners;
    [NonSerialized] protected DragDropTracker dragDrop = new DragDropTracker();
    protected bool cameraFromManager;
    public float textDepthOffset = -0.1f;
    // The automatic collider also covers the text rectangle.
    public bool colliderIncludesText = true;
    public int labelAnchor = 4;
    public int labelAlignment = 1;
    public bool releaseOnDisable;
    protected bool keepOwnCollider;
    protected Vector3 hiddenColliderSize;
    protected Vector2 outerTopLeft;
    protected Vector2 outerBottomRight;
    public bool controlEnabled = true;
    public bool draggable;
    public int dropLayers = -1;
    // NaN, -1 and -1: take the UI manager's defaults at Start.
    public float dragLift = float.NaN;
    public int dragReturnEasing = -1;
    public float dragReturnDuration = -1f;

    SpriteResizedDelegate m_RefitOnResize;

    // ---- the sprite's operations, with the text and the layers following ----

    public override void UseCamera(Camera c)
    {
        base.UseCamera(c);
        if (textSprite != null)
            textSprite.UseCamera(c);
        if (pixelPerfect)
            FitColliderToSprite();
    }

    public override Camera ViewCamera
    {
        get { return renderCamera; }
        set
        {
            base.ViewCamera = value;
            if (textSprite != null)
                textSprite.ViewCamera = value;
        }
    }

    public override void WatchForEdits()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            Start();
        if (snapshot == null)
        {
            snapshot = new SpriteControlSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.ApplyChanges(this))
        {
            InitQuad();
            snapshot.Capture(this);
        }
    }

    enum LayerCall { Clipped, Unclipped, ClipRect, Hide, Untruncate, Bottom, Top, Left, Right }

    // Every sprite of every layer group that is not none, in order, without allocating.
    struct LayerWalk
    {
        readonly SpriteRoot[][] groups;
        int group, index;
        public SpriteRoot layer;

        public LayerWalk(SpriteRoot[][] groups)
        {
            this.groups = groups;
            group = 0;
            index = -1;
            layer = null;
        }

        public bool Next()
        {
            if (groups == null)
                return false;
            for (; group < groups.Length; ++group, index = -1)
            {
                SpriteRoot[] g = groups[group];
                if (g == null)
                    continue;
                while (++index < g.Length)
                    if (g[index] != null)
                    {
                        layer = g[index];
                        return true;
                    }
            }
            return false;
        }
    }

    void ForEachLayer(LayerCall call, bool flag, float fraction, Rect3D rect)
    {
        for (LayerWalk w = new LayerWalk(stateLayers); w.Next();)
        {
            SpriteRoot layer = w.layer;
            switch (call)
            {
                case LayerCall.Clipped: layer.Clipped = flag; break;
                case LayerCall.Unclipped: layer.Unclip(); break;
                case LayerCall.ClipRect: layer.SetClippingRect(rect); break;
                case LayerCall.Hide: layer.Hide(flag); break;
                case LayerCall.Untruncate: layer.Untruncate(); break;
                case LayerCall.Bottom: layer.TruncateBottom(fraction); break;
                case LayerCall.Top: layer.TruncateTop(fraction); break;
                case LayerCall.Left: layer.TruncateLeft(fraction); break;
                case LayerCall.Right: layer.TruncateRight(fraction); break;
            }
        }
    }

    public override bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            base.Clipped = value;
            if (textSprite != null)
                textSprite.Clipped = value;
            ForEachLayer(LayerCall.Clipped, value, 0f, clippingRect);
            FitColliderToSprite();
        }
    }

    public override void SetClippingRect(Rect3D r)
    {
        if (ignoreClipping)
            return;
        base.SetClippingRect(r);
        if (textSprite != null)
            textSprite.SetClippingRect(r);
        ForEachLayer(LayerCall.ClipRect, false, 0f, r);
        FitColliderToSprite();
    }

    public override Rect3D ClippingRect { get { return clippingRect; } }

    // A hidden control keeps a box of no size, so that rays pass it; showing it gives the box
    // back and fits it to the sprite again.
    public override void Hide(bool tf)
    {
        if (!started)
            Start();
        // The collider is looked up only when the state changes: the scroll list shows its visible
        // items again every frame.
        if (!hidden && tf)
        {
            BoxCollider box = collider as BoxCollider;
            if (box != null && SpriteKitPlayMode.IsPlaying)
            {
                hiddenColliderSize = box.size;
                box.size = Vector3.zero;
            }
        }
        else if (hidden && !tf)
        {
            BoxCollider box = collider as BoxCollider;
            if (box != null)
                box.size = hiddenColliderSize;
        }
        base.Hide(tf);
        ForEachLayer(LayerCall.Hide, tf, 0f, clippingRect);
        if (textSprite != null)
            textSprite.Hide(tf);
        if (!tf)
            FitColliderToSprite();
    }

    public override void Unclip()
    {
        if (ignoreClipping)
            return;
        base.Unclip();
        if (textSprite != null)
            textSprite.Unclip();
        ForEachLayer(LayerCall.Unclipped, false, 0f, clippingRect);
        FitColliderToSprite();
    }

    public override void Untruncate()
    {
        base.Untruncate();
        ForEachLayer(LayerCall.Untruncate, false, 0f, clippingRect);
    }

    public override void TruncateBottom(float pct)
    {
        base.TruncateBottom(pct);
        ForEachLayer(LayerCall.Bottom, false, pct, clippingRect);
    }

    public override void TruncateTop(float pct)
    {
        base.TruncateTop(pct);
        ForEachLayer(LayerCall.Top, false, pct, clippingRect);
    }

    public override void TruncateLeft(float pct)
    {
        base.TruncateLeft(pct);
        ForEachLayer(LayerCall.Left, false, pct, clippingRect);
    }

    public override void TruncateRight(float pct)
    {
        base.TruncateRight(pct);
        ForEachLayer(LayerCall.Right, false, pct, clippingRect);
    }

    // Nothing animates a disabled control on; a control that lets go when disabled stops being
    // any pointer's target.
    public override void OnDisable()
    {
        base.OnDisable();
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

    public override void OnEnable()
    {
        base.OnEnable();
        if (managed && quad != null && hidden)
            quad.Hide(true);
    }

    public override void Copy(SpriteRoot s)
    {
        CopyFrom(s, ControlCopyParts.Everything);
    }

    public override void InitQuad()
    {
        cameraFromManager = renderCamera == null;
        base.InitQuad();
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        if (UIManager.Exists)
        {
            UIManager manager = UIManager.Instance;
            if (cameraFromManager && manager.cameraEntries != null && manager.cameraEntries.Length > 0 && manager.cameraEntries[0] != null &&
                manager.cameraEntries[0].entryCamera != null)
                UseCamera(manager.cameraEntries[0].entryCamera);
            if (SpriteKitPlayMode.IsPlaying)
                ControlSupport.TakeDragDefaults(ref dragLift, ref dragReturnEasing, ref dragReturnDuration);
        }
        if (textSprite != null)
        {
            textSprite.MakePersistent(persistent);
            textSprite.owner = this;
        }
    }

    public override void Awake()
    {
        base.Awake();
        if (dragDrop == null)
            dragDrop = new DragDropTracker(this);
        else
            dragDrop.Owner = this;
        if (collider != null)
            keepOwnCollider = true;
        InitQuad();
        if (m_RefitOnResize == null)
            m_RefitOnResize = RefitOnResize;
        AddSpriteResizedDelegate(m_RefitOnResize);
    }

    void RefitOnResize(float w, float h, SpriteRoot sprite)
    {
        FitColliderToSprite();
    }

    // ---- text, collider and edges ----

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
                textSprite.persistent = persistent;
                textSprite.UseCamera(renderCamera);
                if (SpriteKitPlayMode.IsPlaying)
                    textSprite.MakePersistent(persistent);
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

    public virtual void AddAutoCollider()
    {
        if (keepOwnCollider || !SpriteKitPlayMode.IsPlaying || !started)
            return;
        BoxCollider box = gameObject.AddComponent(typeof(BoxCollider)) as BoxCollider;
        if (box == null)
            return;
        box.isTrigger = true;
        if (IsHidden())
            box.size = Vector3.zero;
        FitColliderToSprite();
    }

    // The box from the quad's lower-left corner (vertex 1) to its upper-right (vertex 3), grown to
    // the text's rectangle where that has an area.
    public virtual void FitColliderToSprite()
    {
        if (destroyed || quad == null || hidden || keepOwnCollider)
            return;
        // The engine answers a live component or none, so a reference test is enough: the engine's
        // null test would be another internal call on every refit.
        BoxCollider box = collider as BoxCollider;
        if (ReferenceEquals(box, null))
            return;
        Vector3[] v = quad.Vertices;
        if (v == null || v.Length < 4)
            return;
        Vector3 lower = v[1], upper = v[3];
        if (colliderIncludesText && textSprite != null)
        {
            Matrix4x4 toWorld = textSprite.transform.localToWorldMatrix, toLocal = transform.worldToLocalMatrix;
            Vector3 tl = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(textSprite.TopLeft));
            Vector3 br = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(textSprite.BottomRight));
            if (br.x - tl.x > 0f && tl.y - br.y > 0f)
            {
                lower.x = Math.Min(lower.x, tl.x);
                lower.y = Math.Min(lower.y, br.y);
                upper.x = Math.Max(upper.x, br.x);
                upper.y = Math.Max(upper.y, tl.y);
            }
        }
        Vector3 size = upper - lower;
        box.SetBox(size, lower + size * 0.5f, true);
    }

    // The edges of the sprite, its text and its shown layers, in this control's local space; the
    // text calls this after each rebuild.
    public virtual void ComputeOuterEdges()
    {
        if (destroyed)
            return;
        if (!started)
            Start();
        outerTopLeft = new Vector2(unclippedTopLeft.x, unclippedTopLeft.y);
        outerBottomRight = new Vector2(unclippedBottomRight.x, unclippedBottomRight.y);
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        if (textSprite != null)
            ExtendEdges(textSprite.transform.localToWorldMatrix, toLocal, textSprite.TopLeft, textSprite.BottomRight);
        for (LayerWalk w = new LayerWalk(stateLayers); w.Next();)
        {
            SpriteRoot layer = w.layer;
            if (!layer.IsHidden() && layer.gameObject.activeInHierarchy)
                ExtendEdges(layer.transform.localToWorldMatrix, toLocal, layer.GetUnclippedTopLeft(), layer.GetUnclippedBottomRight());
        }
    }

    void ExtendEdges(Matrix4x4 toWorld, Matrix4x4 toLocal, Vector3 topLeftCorner, Vector3 bottomRightCorner)
    {
        Vector3 a = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(topLeftCorner));
        Vector3 b = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(bottomRightCorner));
        outerTopLeft.x = Math.Min(outerTopLeft.x, Math.Min(a.x, b.x));
        outerTopLeft.y = Math.Max(outerTopLeft.y, Math.Max(a.y, b.y));
        outerBottomRight.x = Math.Max(outerBottomRight.x, Math.Max(a.x, b.x));
        outerBottomRight.y = Math.Min(outerBottomRight.y, Math.Min(a.y, b.y));
    }

    public Vector2 GetOuterTopLeft() { return outerTopLeft; }
    public Vector2 GetOuterBottomRight() { return outerBottomRight; }

    // The state's label becomes the text, unless it keeps the text (the marker, or none), or it
    // is empty and there is no text to clear.
    public void ApplyStateLabel(int index)
    {
        string label = GetStateLabel(index);
        if (ControlSupport.KeepsText(label))
            return;
        if (label.Length == 0 && textSprite == null)
            return;
        Text = label;
    }

    // ---- copying ----

    // Whether a copy from this control replaces the other's transition sets whole (their number
    // varies with the control's states) instead of copying into the sets it has.
    protected virtual bool TransitionSetsVaryInLength { get { return false; } }

    public virtual void CopyFrom(SpriteRoot s, int parts)
    {
        bool playing = SpriteKitPlayMode.IsPlaying;
        if ((parts & ControlCopyParts.Visuals) != 0)
        {
            if (playing && s.started)
                base.Copy(s);
            else
                CopyAll(s);
            if (!(s is SpriteControlBase))
            {
                if (autoResize || pixelPerfect)
                    CalcSize();
                else
                    SetSize(s.width, s.height);
                ApplyBleed();
                return;
            }
        }
        SpriteControlBase c = (SpriteControlBase)s;
        if ((parts & ControlCopyParts.TransitionSets) != 0)
            CopyTransitionSets(c, !playing || c.TransitionSetsVaryInLength);
        if ((parts & ControlCopyParts.Label) != 0)
        {
            if (textSprite == null && c.textSprite != null)
                textSprite = ControlSupport.CloneTextChild(this, c.textSprite);
            if (textSprite != null && c.textSprite != null)
                textSprite.Copy(c.textSprite);
            text = c.text;
            textDepthOffset = c.textDepthOffset;
            colliderIncludesText = c.colliderIncludesText;
        }
        if ((parts & ControlCopyParts.Payload) != 0)
            userData = c.userData;
        if ((parts & ControlCopyParts.Visuals) != 0)
            CopyColliderFrom(c, playing);
        if ((parts & ControlCopyParts.DragSettings) != 0)
        {
            draggable = c.draggable;
            dragLift = c.dragLift;
            dragReturnEasing = c.dragReturnEasing;
            dragReturnDuration = c.dragReturnDuration;
        }
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
            releaseOnDisable = c.releaseOnDisable;
        if ((parts & ControlCopyParts.Listeners) != 0)
        {
            inputListeners = c.inputListeners;
            changeListeners = c.changeListeners;
        }
        if ((parts & (ControlCopyParts.Status | ControlCopyParts.Visuals)) != 0)
        {
            Container = c.Container;
            if (playing)
            {
                ControlEnabled = c.ControlEnabled;
                Hide(c.IsHidden());
            }
            if (currentAnimation != null && currentAnimation.listIndex == -1)
            {
                if (c.currentAnimation != null)
                {
                    currentAnimation = c.currentAnimation.Clone();
                    PlayAnim(currentAnimation);
                }
            }
            else if (currentAnimation != null)
                PlayAnim(currentAnimation.listIndex);
            else if (stateAnimations != null && stateAnimations.Length > 0)
                PlayAnim(0);
        }
    }

    void CopyTransitionSets(SpriteControlBase c, bool whole)
    {
        StateTransitionSet[] theirs = c.Transitions;
        if (theirs == null)
            return;
        if (whole)
        {
            StateTransitionSet[] made = new StateTransitionSet[theirs.Length];
            Transitions = made;
            for (int i = 0; i < made.Length; ++i)
            {
                made[i] = new StateTransitionSet();
                if (theirs[i] != null)
                    theirs[i].CloneInto(made[i], true);
            }
            return;
        }
        StateTransitionSet[] mine = Transitions;
        if (mine == null)
            return;
        int both = Math.Min(mine.Length, theirs.Length);
        for (int i = 0; i < both; ++i)
            if (theirs[i] != null && mine[i] != null)
                theirs[i].CopyTo(mine[i]);
    }

    // The source's collider (added when this control has none), or, while playing, a box of the
    // source's size for a source without one.
    void CopyColliderFrom(SpriteControlBase c, bool playing)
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
            return;
        }
        if (!playing)
            return;
        Vector3 centre = c.GetCenterPoint();
        if (mine == null)
        {
            if (width == 0f || height == 0f || float.IsNaN(width) || float.IsNaN(height))
                return;
            BoxCollider added = gameObject.AddComponent(typeof(BoxCollider)) as BoxCollider;
            if (added == null)
                return;
            added.size = new Vector3(c.width, c.height, 0.001f);
            added.center = centre;
            added.isTrigger = true;
            return;
        }
        BoxCollider box = mine as BoxCollider;
        SphereCollider sphere = mine as SphereCollider;
        if (box != null)
        {
            box.size = new Vector3(c.width, c.height, 0.001f);
            box.center = centre;
        }
        else if (sphere != null)
        {
            sphere.radius = Math.Max(c.width, c.height);
            sphere.center = centre;
        }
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

    // The container animates the layers and the text with the control: they leave the old one
    // and join the new one, layers first, text last.
    public virtual IControlContainer Container
    {
        get { return container; }
        set
        {
            if (container != null)
                TellContainer(container, false);
            if (value != null)
                TellContainer(value, true);
            container = value;
        }
    }

    void TellContainer(IControlContainer c, bool add)
    {
        for (LayerWalk w = new LayerWalk(stateLayers); w.Next();)
            TellContainer(c, add, w.layer.gameObject);
        if (textSprite != null)
            TellContainer(c, add, textSprite.gameObject);
    }

    static void TellContainer(IControlContainer c, bool add, GameObject member)
    {
        if (add)
            c.AddChild(member);
        else
            c.RemoveChild(member);
    }

    public bool AcceptContainer(IControlContainer c) { return ControlSupport.AcceptContainer(this, c); }

    public virtual bool WantsFocus { get { return false; } }

    public virtual void ReceivePointer(POINTER_INFO pointer) { HandlePointer(ref pointer); }

    // What a control does not use goes to its container, marked as coming from a child.
    public virtual void HandlePointer(ref POINTER_INFO pointer) { ControlSupport.PassOn(container, ref pointer); }

    // The start of a concrete control's handling: a destroyed control ignores the event; a
    // disabled or hidden one, also after its input listeners have seen it, passes it on. True
    // when the control goes on with it.
    protected bool TakesPointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return false;
        if (controlEnabled && !IsHidden() && inputListeners != null)
            inputListeners(ref pointer);
        if (controlEnabled && !IsHidden())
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

    // ---- the control's states ----

    public void CopyFromControl(object control)
    {
        CopyFromControl(control, ControlCopyParts.Everything);
    }

    public void CopyFromControl(object control, int parts)
    {
        SpriteControlBase other = control as SpriteControlBase;
        if (other != null)
            CopyFrom(other, parts);
    }

    public virtual int EditorPreStateHook() { return 0; }
    public virtual int EditorPostStateHook(int stateIndex) { return 0; }
    public virtual void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui) { }

    public virtual string[] GetStateNames()
    {
        StateSpriteAnim[] states = States;
        string[] names = new string[states == null ? 0 : states.Length];
        for (int i = 0; i < names.Length; ++i)
            names[i] = states[i] == null ? null : states[i].name;
        return names;
    }

    public virtual StateTransitionSet GetTransitions(int stateIndex) { return null; }
    // A control without state tables (a script's own, a test's) has none; the concrete
    // controls answer theirs.
    public virtual StateTransitionSet[] Transitions { get { return null; } set { } }
    public virtual string GetStateLabel(int stateIndex) { return null; }
    public virtual void SetStateLabel(int stateIndex, string label) { }

    public virtual StateInfo GetStateInfo(int stateIndex)
    {
        StateSpriteAnim[] states = States;
        if (states == null || stateIndex < 0 || stateIndex >= states.Length)
            throw new IndexOutOfRangeException("The control \"" + name + "\" has no state " + stateIndex + ".");
        return new StateInfo(states[stateIndex], GetTransitions(stateIndex), GetStateLabel(stateIndex));
    }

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
