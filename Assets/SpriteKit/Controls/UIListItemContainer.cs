// A scroll-list item made of several pieces: the sprites (sprite controls among them), the free
// text sprites and the plain controls below it, presented to the list as one item. Its extent is
// the union of its pieces' (always with its own origin inside); hiding, clipping, camera changes
// and deletion pass on to every piece. It is the container of the controls among its pieces:
// their pointer events reach it and become drags, wheel steps, releases and click reports of its
// list, and go on to its own container, which also takes its pieces' objects as subjects. Pieces
// that something else destroyed are skipped everywhere.
using System.Collections.Generic;
using CorvaEngine;

public class UIListItemContainer : PlainControlBase, IUIListObject, IControlContainer
{
    [System.NonSerialized] protected List<SpriteRoot> childSprites = new List<SpriteRoot>();
    [System.NonSerialized] protected List<SpriteText> childTexts = new List<SpriteText>();
    [System.NonSerialized] protected Camera viewCamera;
    [System.NonSerialized] protected ScrollListControl listOwner;
    [System.NonSerialized] protected bool started;
    [System.NonSerialized] protected Vector2 topLeftEdge;
    [System.NonSerialized] protected Vector2 bottomRightEdge;
    [System.NonSerialized] protected Rect3D clippingRect;
    [System.NonSerialized] protected bool clipped;
    [System.NonSerialized] protected int index;
    [System.NonSerialized] protected bool selected;

    public static UIListItemContainer Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIListItemContainer>(name, position, Quaternion.identity);
    }

    public static UIListItemContainer Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIListItemContainer>(name, position, rotation);
    }

    public List<SpriteRoot> ChildSprites { get { return childSprites; } }
    public List<SpriteText> ChildTexts { get { return childTexts; } }

    // ---- life cycle ----

    public override void Start()
    {
        if (started)
            return;
        started = true;
        base.Start();
        CollectChildren();
    }

    // The pieces below the item, once; later changes go through AddChild, AdoptChild and
    // RemoveChild.
    public void CollectChildren()
    {
        childSprites.Clear();
        bool takeLayer = UIManager.Exists && UIManager.Instance.gameObject.layer == gameObject.layer;
        Component[] sprites = GetComponentsInChildren(typeof(SpriteRoot), true);
        for (int i = 0; i < sprites.Length; ++i)
        {
            SpriteRoot sprite = sprites[i] as SpriteRoot;
            if (sprite == null || ReferenceEquals(sprite, this))
                continue;
            if (takeLayer)
                UIPanelNavigator.SetLayerRecursively(sprite.gameObject, gameObject.layer);
            SpriteControlBase control = sprite as SpriteControlBase;
            if (control == null || control.AcceptContainer(this))
                childSprites.Add(sprite);
            if (container != null)
                container.AddSubject(sprite.gameObject);
            if (viewCamera != null)
                sprite.renderCamera = viewCamera;
        }
        Component[] plains = GetComponentsInChildren(typeof(PlainControlBase), true);
        for (int i = 0; i < plains.Length; ++i)
        {
            PlainControlBase plain = plains[i] as PlainControlBase;
            if (plain == null)
                continue;
            if (takeLayer)
                UIPanelNavigator.SetLayerRecursively(plain.gameObject, gameObject.layer);
            plain.AcceptContainer(this);
            if (container != null)
                container.AddSubject(plain.gameObject);
        }
        childTexts.Clear();
        Component[] texts = GetComponentsInChildren(typeof(SpriteText), true);
        for (int i = 0; i < texts.Length; ++i)
        {
            SpriteText text = texts[i] as SpriteText;
            // A control's own text is that control's to handle.
            if (text == null || text.owner != null)
                continue;
            if (takeLayer)
                UIPanelNavigator.SetLayerRecursively(text.gameObject, gameObject.layer);
            childTexts.Add(text);
            if (container != null)
                container.AddSubject(text.gameObject);
            if (viewCamera != null)
                text.renderCamera = viewCamera;
        }
    }

    // ---- the list item ----

    public bool IsContainer { get { return true; } }

    // The union of the pieces' extents in the item's local space, with the origin always inside.
    public void FindOuterEdges()
    {
        if (!started)
            Start();
        topLeftEdge = Vector2.zero;
        bottomRightEdge = Vector2.zero;
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        if (textSprite != null)
            MergeText(textSprite, toLocal);
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] != null)
                MergeText(childTexts[i], toLocal);
        for (int i = 0; i < childSprites.Count; ++i)
        {
            SpriteRoot sprite = childSprites[i];
            if (sprite == null)
                continue;
            SpriteControlBase control = sprite as SpriteControlBase;
            Vector3 tl, br;
            if (control != null)
            {
                control.ComputeOuterEdges();
                Vector2 a = control.GetOuterTopLeft(), b = control.GetOuterBottomRight();
                tl = new Vector3(a.x, a.y, 0f);
                br = new Vector3(b.x, b.y, 0f);
            }
            else
            {
                tl = sprite.GetUnclippedTopLeft();
                br = sprite.GetUnclippedBottomRight();
            }
            Merge(sprite.transform.localToWorldMatrix, toLocal, tl, br);
        }
    }

    void MergeText(SpriteText text, Matrix4x4 toLocal)
    {
        text.Start();
        Merge(text.transform.localToWorldMatrix, toLocal, text.TopLeft, text.BottomRight);
    }

    void Merge(Matrix4x4 toWorld, Matrix4x4 toLocal, Vector3 tl, Vector3 br)
    {
        Vector3 a = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(tl));
        Vector3 b = toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(br));
        topLeftEdge.x = Mathf.Min(topLeftEdge.x, a.x);
        topLeftEdge.y = Mathf.Max(topLeftEdge.y, a.y);
        bottomRightEdge.x = Mathf.Max(bottomRightEdge.x, b.x);
        bottomRightEdge.y = Mathf.Min(bottomRightEdge.y, b.y);
    }

    public Vector2 TopLeftEdge { get { return topLeftEdge; } }
    public Vector2 BottomRightEdge { get { return bottomRightEdge; } }

    public void Hide(bool hide)
    {
        for (int i = 0; i < childSprites.Count; ++i)
            if (childSprites[i] != null)
                childSprites[i].Hide(hide);
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] != null)
                childTexts[i].Hide(hide);
        if (textSprite != null)
            textSprite.Hide(hide);
    }

    public bool IsManaged { get { return false; } }

    public Rect3D ClippingRect
    {
        get { return clippingRect; }
        set
        {
            clipped = true;
            clippingRect = value;
            for (int i = 0; i < childSprites.Count; ++i)
                if (childSprites[i] != null)
                    childSprites[i].SetClippingRect(value);
            for (int i = 0; i < childTexts.Count; ++i)
                if (childTexts[i] != null)
                    childTexts[i].SetClippingRect(value);
            if (textSprite != null)
                textSprite.SetClippingRect(value);
        }
    }

    public bool Clipped
    {
        get { return clipped; }
        set
        {
            if (value && !clipped)
                ClippingRect = clippingRect;
            else if (!value && clipped)
                Unclip();
        }
    }

    public void Unclip()
    {
        clipped = false;
        for (int i = 0; i < childSprites.Count; ++i)
            if (childSprites[i] != null)
                childSprites[i].Unclip();
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] != null)
                childTexts[i].Unclip();
        if (textSprite != null)
            textSprite.Unclip();
    }

    public void UpdateCollider() { FitColliderToSprite(); }

    public ScrollListControl ListOwner
    {
        get { return listOwner; }
        set { listOwner = value; }
    }

    public int Index
    {
        get { return index; }
        set { index = value; }
    }

    // A wrapping text may change the item's height: the list lays its items out again.
    public override string Text
    {
        get { return base.Text; }
        set
        {
            base.Text = value;
            FindOuterEdges();
            if (textSprite != null && textSprite.maxWidth > 0f && listOwner != null)
                listOwner.PositionItems();
        }
    }

    public SpriteText TextObject { get { return textSprite; } }

    public bool Selected
    {
        get { return selected; }
        set { selected = value; }
    }

    // The pieces let go of what they hold; the item's own text child is not touched.
    public void Delete()
    {
        for (int i = 0; i < childSprites.Count; ++i)
            if (childSprites[i] != null)
                childSprites[i].OnDestroy();
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] != null)
                childTexts[i].DeleteMesh();
    }

    public Camera ViewCamera
    {
        get { return viewCamera; }
        set
        {
            viewCamera = value;
            for (int i = 0; i < childSprites.Count; ++i)
                if (childSprites[i] != null)
                    childSprites[i].ViewCamera = value;
            for (int i = 0; i < childTexts.Count; ++i)
                if (childTexts[i] != null)
                    childTexts[i].ViewCamera = value;
            if (textSprite != null)
                textSprite.ViewCamera = value;
        }
    }

    public void RefreshCamera()
    {
        for (int i = 0; i < childSprites.Count; ++i)
            if (childSprites[i] != null)
                childSprites[i].RefreshCamera();
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] != null)
                childTexts[i].RefreshCamera();
        if (textSprite != null)
            textSprite.RefreshCamera();
    }

    // ---- the container ----

    public void AddChild(GameObject g)
    {
        if (g == null)
            return;
        SpriteRoot sprite = g.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        if (sprite != null)
        {
            SpriteControlBase control = sprite as SpriteControlBase;
            if (control != null)
            {
                if (!ReferenceEquals(control.Container, this))
                    control.Container = this;
                if (container != null)
                    container.AddSubject(g);
            }
            childSprites.Add(sprite);
            return;
        }
        SpriteText text = g.GetComponent(typeof(SpriteText)) as SpriteText;
        if (text == null)
            return;
        childTexts.Add(text);
        if (container != null)
            container.AddSubject(g);
    }

    public void RemoveChild(GameObject g)
    {
        if (g == null)
            return;
        SpriteRoot sprite = g.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        if (sprite != null)
        {
            for (int i = 0; i < childSprites.Count; ++i)
                if (childSprites[i] == sprite)
                {
                    childSprites.RemoveAt(i);
                    break;
                }
            SpriteControlBase control = sprite as SpriteControlBase;
            if (control != null && ReferenceEquals(control.Container, this))
                control.Container = null;
            if (container != null)
                container.RemoveSubject(g);
            return;
        }
        SpriteText text = g.GetComponent(typeof(SpriteText)) as SpriteText;
        if (text == null)
            return;
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] == text)
            {
                childTexts.RemoveAt(i);
                break;
            }
        if (container != null)
            container.RemoveSubject(g);
    }

    // The item hands its own pieces' subjects on itself; those its controls announce stop here.
    public void AddSubject(GameObject subject) { }
    public void RemoveSubject(GameObject subject) { }

    // The recorded pieces leave the old container's subjects and join the new one's.
    public override IControlContainer Container
    {
        get { return base.Container; }
        set
        {
            if (container != null)
                TellSubjects(container, false);
            if (value != null)
                TellSubjects(value, true);
            base.Container = value;
        }
    }

    void TellSubjects(IControlContainer c, bool add)
    {
        for (int i = 0; i < childSprites.Count; ++i)
            if (childSprites[i] != null)
                Tell(c, add, childSprites[i].gameObject);
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] != null)
                Tell(c, add, childTexts[i].gameObject);
    }

    static void Tell(IControlContainer c, bool add, GameObject subject)
    {
        if (add)
            c.AddSubject(subject);
        else
            c.RemoveSubject(subject);
    }

    public void AdoptChild(GameObject g)
    {
        if (g == null)
            return;
        g.transform.parent = transform;
        AddChild(g);
    }

    public SpriteRoot FindSprite(string spriteName)
    {
        if (!started)
            Start();
        for (int i = 0; i < childSprites.Count; ++i)
            if (childSprites[i] != null && string.Equals(childSprites[i].name, spriteName, System.StringComparison.Ordinal))
                return childSprites[i];
        return null;
    }

    public SpriteText FindText(string textName)
    {
        if (!started)
            Start();
        for (int i = 0; i < childTexts.Count; ++i)
            if (childTexts[i] != null && string.Equals(childTexts[i].name, textName, System.StringComparison.Ordinal))
                return childTexts[i];
        return null;
    }

    // ---- the plain control's overrides ----

    // The item has no box of its own to fit: its sprite controls fit theirs.
    public override void FitColliderToSprite()
    {
        for (int i = 0; i < childSprites.Count; ++i)
        {
            SpriteControlBase control = childSprites[i] as SpriteControlBase;
            if (control != null)
                control.FitColliderToSprite();
        }
    }

    public override StateTransitionSet GetTransitions(int stateIndex) { return null; }
    public override StateTransitionSet[] Transitions { get { return null; } set { } }
    protected override string[] StateNameList { get { return null; } }

    // ---- the pointer ----

    public override void ReceivePointer(POINTER_INFO pointer)
    {
        if (shuttingDown)
            return;
        ScrollListControl list = listOwner;
        if (!controlEnabled)
        {
            if (list != null)
                list.TrackPointer(ref pointer);
            Wheel(list, ref pointer);
            if (container != null)
            {
                pointer.fromChildControl = true;
                container.ReceivePointer(pointer);
            }
            return;
        }
        if (list != null)
            ScrollListControl.TapTest(ref pointer, list.DragThreshold);
        else
            pointer.tapCandidate = true;
        if (inputListeners != null)
            inputListeners(ref pointer);
        if (list != null)
        {
            // A control of the item passed the tap on: that control was clicked.
            if (pointer.pointerEvent == PointerEvent.Click && pointer.fromChildControl)
                list.DidClick(pointer.target);
            list.TrackPointer(ref pointer);
        }
        Wheel(list, ref pointer);
        base.ReceivePointer(pointer);
    }

    static void Wheel(ScrollListControl list, ref POINTER_INFO pointer)
    {
        if (list != null && ScrollListControl.TurnsWheel(ref pointer))
            list.ScrollWheel(pointer.movement.z);
    }
}
