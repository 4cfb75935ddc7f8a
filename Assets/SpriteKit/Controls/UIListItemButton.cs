// A push button made to live in a scroll list: the list's item (IUIListObject), shown active
// while it is the list's selected item, sharing the pointer with the list: a press that moves
// further than the list's drag threshold stops being a click and drags the list, the wheel scrolls
// the list, and a click selects the item through the list. An item with its own box collider
// keeps it, and the box follows the sprite's one-sided truncation at the window's edges.
using CorvaEngine;

public class UIListItemButton : UIPushButton, IUIListObject
{
    public ScrollListControl list;
    // A press shows no active state: the active look marks the selected item only.
    public bool activeMeansSelected = true;
    public int index;
    public bool selected;
    public Vector2 colliderTopLeft;
    public Vector2 colliderBottomRight;
    public Vector3 colliderCenter = Vector3.zero;

    public static new UIListItemButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIListItemButton>(name, position, Quaternion.identity);
    }

    public static new UIListItemButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIListItemButton>(name, position, rotation);
    }

    // ---- the list item ----

    public bool IsContainer { get { return false; } }
    public void FindOuterEdges() { ComputeOuterEdges(); }
    public Vector2 TopLeftEdge { get { return outerTopLeft; } }
    public Vector2 BottomRightEdge { get { return outerBottomRight; } }
    public bool IsManaged { get { return managed; } }

    Rect3D IUIListObject.ClippingRect
    {
        get { return ClippingRect; }
        set { SetClippingRect(value); }
    }

    public void UpdateCollider() { FitColliderToSprite(); }

    public ScrollListControl ListOwner
    {
        get { return list; }
        set { list = value; }
    }

    public int Index
    {
        get { return index; }
        set { index = value; }
    }

    public SpriteText TextObject { get { return textSprite; } }

    public bool Selected
    {
        get { return selected; }
        set
        {
            selected = value;
            SetControlState(value ? (int)PushButtonState.ACTIVE : (int)PushButtonState.NORMAL);
        }
    }

    // ---- overrides ----

    public override void Hide(bool tf)
    {
        base.Hide(tf);
        if (layers != null)
            for (int i = 0; i < layers.Length; ++i)
                if (layers[i] != null)
                    layers[i].Hide(tf);
        if (textSprite != null)
            textSprite.gameObject.SetActive(!tf);
    }

    public override void Untruncate()
    {
        base.Untruncate();
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        if (!keepOwnCollider)
        {
            FitColliderToSprite();
            return;
        }
        box.center = colliderCenter;
        box.size = new Vector3(ColliderWidth, ColliderHeight, 0.001f);
    }

    float ColliderWidth { get { return colliderBottomRight.x - colliderTopLeft.x; } }
    float ColliderHeight { get { return colliderTopLeft.y - colliderBottomRight.y; } }

    // The own box keeps the part the truncation keeps: its centre moves from the collider's own
    // centre (not the item's origin) by half the part cut off.
    void TruncateBox(bool horizontal, float keptSide, float f)
    {
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        if (!keepOwnCollider)
        {
            FitColliderToSprite();
            return;
        }
        Vector3 centre = box.center, size = box.size;
        if (horizontal)
        {
            float w = ColliderWidth;
            centre.x = colliderCenter.x + keptSide * 0.5f * (1f - f) * w;
            size.x = f * w;
        }
        else
        {
            float h = ColliderHeight;
            centre.y = colliderCenter.y + keptSide * 0.5f * (1f - f) * h;
            size.y = f * h;
        }
        box.center = centre;
        box.size = size;
    }

    public override void TruncateRight(float pct)
    {
        base.TruncateRight(pct);
        TruncateBox(true, -1f, pct);
    }

    public override void TruncateLeft(float pct)
    {
        base.TruncateLeft(pct);
        TruncateBox(true, 1f, pct);
    }

    public override void TruncateTop(float pct)
    {
        base.TruncateTop(pct);
        TruncateBox(false, -1f, pct);
    }

    public override void TruncateBottom(float pct)
    {
        base.TruncateBottom(pct);
        TruncateBox(false, 1f, pct);
    }

    // Ending a held transition on disabling may change the state; the state stays as it was.
    public override void OnDisable()
    {
        int kept = controlState;
        base.OnDisable();
        SetControlState(kept);
    }

    // Enabled again, a selected item shows its selection.
    public override void OnEnable()
    {
        base.OnEnable();
        if (!SpriteKitPlayMode.IsPlaying || !started)
            return;
        controlState = -1;
        if (ControlEnabled)
        {
            if (selected)
                SetControlState((int)PushButtonState.ACTIVE);
            else
                SetControlState((int)PushButtonState.NORMAL, true);
        }
        else
            SetControlState((int)PushButtonState.DISABLED, true);
    }

    public override void Awake()
    {
        base.Awake();
        BoxCollider box = collider as BoxCollider;
        if (keepOwnCollider && box != null)
        {
            Vector3 c = box.center, s = box.size;
            colliderTopLeft = new Vector2(c.x - s.x / 2f, c.y + s.y / 2f);
            colliderBottomRight = new Vector2(c.x + s.x / 2f, c.y - s.y / 2f);
            colliderCenter = c;
        }
    }

    // A wrapping text may change the item's height: the list lays its items out again.
    public override string Text
    {
        get { return base.Text; }
        set
        {
            base.Text = value;
            ComputeOuterEdges();
            if (textSprite != null && textSprite.maxWidth > 0f && list != null)
                list.PositionItems();
        }
    }

    // Every outer-edge computation also refreshes the collider rectangle of an automatic box.
    public override void ComputeOuterEdges()
    {
        base.ComputeOuterEdges();
        if (!keepOwnCollider)
        {
            colliderTopLeft = outerTopLeft;
            colliderBottomRight = outerBottomRight;
        }
    }

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIListItemButton b = s as UIListItemButton;
        if (b == null)
            return;
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
            list = b.list;
        if ((parts & ControlCopyParts.Visuals) != 0)
        {
            outerTopLeft = b.outerTopLeft;
            outerBottomRight = b.outerBottomRight;
            colliderTopLeft = b.colliderTopLeft;
            colliderBottomRight = b.colliderBottomRight;
            colliderCenter = b.colliderCenter;
            keepOwnCollider = b.keepOwnCollider;
        }
    }

    // The item's own text sprite when it has none; a text it has takes the item's layer and the
    // item as its owner.
    public void FindTextObject()
    {
        if (textSprite == null)
            textSprite = GetComponent(typeof(SpriteText)) as SpriteText;
        if (textSprite == null)
            return;
        textSprite.gameObject.layer = gameObject.layer;
        textSprite.owner = this;
    }

    // ---- the pointer ----

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return;
        if (!controlEnabled)
        {
            HandleListPointerWhileDisabled(ref pointer);
            return;
        }
        if (list != null)
            ScrollListControl.TapTest(ref pointer, list.DragThreshold);
        else
            pointer.tapCandidate = true;
        if (inputListeners != null)
            inputListeners(ref pointer);
        if (!controlEnabled)
        {
            HandleListPointerWhileDisabled(ref pointer);
            return;
        }
        ApplyPointerEvent(ref pointer);
        WheelAndContainer(ref pointer);
        ButtonStates.Click(this, ref pointer, controlState, repeatWhileHeld, invokeOn, clickSound, invokeTarget, invokeMethod, invokeDelay, changeListeners);
    }

    // The state change and the list's part of one pointer event.
    protected virtual void ApplyPointerEvent(ref POINTER_INFO pointer)
    {
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Idle:
                if (list != null && pointer.isDown)
                    list.ScrollDragged(pointer);
                break;
            case PointerEvent.Down:
                if (!activeMeansSelected)
                    SetControlState((int)PushButtonState.ACTIVE);
                break;
            case PointerEvent.Up:
            case PointerEvent.UpElsewhere:
                if (!selected)
                    SetControlState((int)PushButtonState.NORMAL);
                if (list != null)
                    list.PointerReleased();
                break;
            case PointerEvent.Click:
                if (list != null)
                {
                    list.DidSelect(this);
                    list.PointerReleased();
                }
                break;
            case PointerEvent.Hover:
                if (!selected)
                    Hover();
                break;
            case PointerEvent.HoverLeave:
                if (!selected)
                    SetControlState((int)PushButtonState.NORMAL);
                break;
            case PointerEvent.DownMove:
                if (pointer.tapCandidate)
                {
                    if (!activeMeansSelected)
                        SetControlState((int)PushButtonState.ACTIVE);
                }
                else
                {
                    if (!selected)
                        SetControlState((int)PushButtonState.NORMAL);
                    if (list != null)
                        list.ScrollDragged(pointer);
                }
                break;
        }
    }

    protected void Hover()
    {
        if (controlState != (int)PushButtonState.OVER)
            ButtonStates.PlayOnce(overSound);
        SetControlState((int)PushButtonState.OVER);
    }

    // The wheel scrolls the list (a pointing ray's never does); the container hears every event.
    protected void WheelAndContainer(ref POINTER_INFO pointer)
    {
        if (list != null && ScrollListControl.TurnsWheel(ref pointer))
            list.ScrollWheel(pointer.movement.z);
        if (container != null)
        {
            pointer.fromChildControl = true;
            container.ReceivePointer(pointer);
        }
    }

    // A disabled item still lets the list be dragged, released and scrolled; it changes no state
    // and makes no click. Item classes of the application call it for their own disabled looks.
    public void HandleListPointerWhileDisabled(ref POINTER_INFO pointer)
    {
        if (list != null)
            list.TrackPointer(ref pointer);
        WheelAndContainer(ref pointer);
    }
}
