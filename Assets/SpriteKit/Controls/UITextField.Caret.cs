// The text field's caret, scrolling and clipping: the caret is a state sprite child placed at
// the insertion point in the field's local space; a single-line text scrolls by half the field
// so that the insertion point comes to the centre (never right of where the text started), a
// multi-line one by one line spacing a step; the text area, inside the margins and cut by the
// field's own clipping, clips the text and the caret.
using CorvaEngine;

public partial class UITextField
{
    public void CreateCaret()
    {
        GameObject holder = new GameObject(gameObject.name + UIControlNames.kCaretSuffix);
        holder.transform.parent = transform;
        holder.transform.localPosition = Vector3.zero;
        holder.transform.localRotation = Quaternion.identity;
        holder.transform.localScale = Vector3.one;
        holder.layer = gameObject.layer;
        // Made inactive, so that a batched caret wakes up in the field's batcher without a mesh.
        bool batched = managed && manager != null;
        if (batched)
            holder.SetActive(false);
        caret = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
        if (caret == null)
            return;
        caret.plane = plane;
        caret.offset = caretOffset;
        caret.SetAnchor(caretAnchor);
        caret.persistent = persistent;
        Material material = null;
        if (managed)
        {
            if (manager != null)
            {
                caret.managed = true;
                caret.manager = manager;
                holder.SetActive(true);
                caret.SetDrawLayer(drawLayer + 1);
            }
            else
                Debug.LogError(UIControlNames.NoBatcherForCaret(gameObject.name));
        }
        else
        {
            Renderer own = GetComponent(typeof(Renderer)) as Renderer;
            material = own != null ? own.sharedMaterial : null;
            Renderer theirs = caret.GetComponent(typeof(Renderer)) as Renderer;
            if (theirs != null)
                theirs.sharedMaterial = material;
        }
        caret.autoResize = autoResize;
        if (pixelPerfect)
            caret.pixelPerfect = true;
        StateSpriteAnim frames = stateAnims != null && stateAnims.Length > 1 ? stateAnims[1] : null;
        if (frames != null && frames.frames != null && frames.frames.Length > 0)
        {
            FrameAnimation anim = new FrameAnimation();
            anim.name = frames.name;
            anim.listIndex = 0;
            anim.SetAnim(frames.frames);
            caret.stateAnimations = new FrameAnimation[] { anim };
        }
        caret.Setup(caretSize.x, caretSize.y, material);
        if (caret.stateAnimations != null && caret.stateAnimations.Length > 0)
            caret.PlayAnimAt(0, 0);
        caret.renderCamera = renderCamera;
        caret.UseCamera(renderCamera);
        caret.Hide(true);
        QuibTransition flash = CaretTransition;
        if (flash != null)
            flash.MainSubject = holder;
        PositionCaret(true);
        if (container != null)
            container.AddSubject(holder);
        if (autoResize)
        {
            caret.Start();
            caret.SetSize(caretSize.x, caretSize.y);
        }
    }

    public void ShowCaret()
    {
        if (caret == null)
            return;
        UpdateClippingRect();
        caret.Hide(false);
        PositionCaret(true);
        if (caret.IsHidden())
            return;
        QuibTransition flash = CaretTransition;
        if (flash != null)
            flash.Start();
        if (caret.stateAnimations != null && caret.stateAnimations.Length > 0)
            caret.PlayAnimUnlessPlaying(0);
    }

    public void HideCaret()
    {
        if (caret == null)
            return;
        QuibTransition flash = CaretTransition;
        if (flash != null)
            flash.Stop();
        caret.Hide(true);
    }

    public override void Hide(bool tf)
    {
        base.Hide(tf);
        if (caret != null)
            caret.Hide(tf || !hasFocus);
        if (!tf)
            UpdateClippingRect();
    }

    public override bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            base.Clipped = value;
            UpdateClippingRect();
        }
    }

    public override void SetClippingRect(Rect3D r)
    {
        if (ignoreClipping)
            return;
        base.SetClippingRect(r);
        UpdateClippingRect();
    }

    public override Rect3D ClippingRect { get { return clippingRect; } }

    public override void Unclip()
    {
        if (ignoreClipping)
            return;
        base.Unclip();
        UpdateClippingRect();
    }

    // Entry points for the scene's own events (the field moved, resized or seen through another
    // camera); nothing of the kit calls them.
    public void ClipAfterMove() { UpdateClippingRect(); }
    public void ClipAfterResize() { UpdateClippingRect(); }
    public void ClipAfterCameraChange() { UpdateClippingRect(); }

    // The insertion point's caret foot in the field's local space.
    Vector3 LocalInsertionPoint()
    {
        Vector3 world = textSprite.GetInsertionPointPosition(textSprite.PlainIndexToDisplayIndex(insertionPoint));
        return transform.InverseTransformPoint(world);
    }

    // Scrolls the text one step when the insertion point is outside the text area; false when
    // it is inside (comparisons with a value that is not a number count as inside).
    bool ScrollStep(Vector3 point)
    {
        // Before the margins have made the text area (the text child made at start) there is
        // nothing to scroll into: the text stays where it was put, which becomes its home.
        if (!m_AreaSet)
            return false;
        Vector3 up = Vector3.up, right = Vector3.right;
        Transform t = textSprite.transform;
        if (multiline)
        {
            Vector3 caretTop = point + up * (textSprite.BaselineHeight * t.localScale.y);
            if (caretTop.y > textTopLeft.y)
                t.localPosition = t.localPosition - up * textSprite.LineSpan;
            else if (point.y < textBottomRight.y)
                t.localPosition = t.localPosition + up * textSprite.LineSpan;
            else
                return false;
            return true;
        }
        Vector3 c = GetCenterPoint();
        if (point.x < textTopLeft.x)
        {
            Vector3 moved = t.localPosition + right * Mathf.Abs(c.x - point.x);
            moved.x = Mathf.Min(moved.x, textHome.x);
            t.localPosition = moved;
        }
        else if (point.x > textBottomRight.x)
            t.localPosition = t.localPosition - right * Mathf.Abs(c.x - point.x);
        else
            return false;
        return true;
    }

    public void PositionCaret(bool scroll)
    {
        if (textSprite == null)
            return;
        if (caret == null)
        {
            ScrollToInsertionPoint(scroll);
            return;
        }
        Vector3 point = LocalInsertionPoint();
        if (scroll && ScrollStep(point))
        {
            PositionCaret(false);
            textSprite.SetClippingRect(textClippingRect);
            return;
        }
        QuibTransition flash = CaretTransition;
        if (flash != null)
            flash.Stop();
        caret.transform.localPosition = point;
        if (flash != null)
            flash.Start();
        if (caret.stateAnimations != null && caret.stateAnimations.Length > 0)
            caret.PlayAnimUnlessPlaying(0);
        caret.SetClippingRect(textClippingRect);
    }

    public void ScrollToInsertionPoint(bool scroll)
    {
        if (textSprite == null || !scroll)
            return;
        if (ScrollStep(LocalInsertionPoint()))
        {
            ScrollToInsertionPoint(false);
            textSprite.SetClippingRect(textClippingRect);
        }
    }

    public void UpdateClippingRect()
    {
        if (textSprite == null)
            return;
        Vector2 tl = textTopLeft, br = textBottomRight;
        if (clipped)
        {
            Rect r = localClipRect;
            Vector2 otl = tl, obr = br;
            tl.x = Mathf.Clamp(r.x, otl.x, obr.x);
            br.x = Mathf.Clamp(r.x + r.width, otl.x, obr.x);
            tl.y = Mathf.Clamp(r.y + r.height, obr.y, otl.y);
            br.y = Mathf.Clamp(r.y, obr.y, otl.y);
        }
        Rect3D area = new Rect3D();
        area.FromRect(new Rect(tl.x, br.y, br.x - tl.x, tl.y - br.y));
        area.MultFast(transform.localToWorldMatrix);
        textClippingRect = area;
        textSprite.SetClippingRect(textClippingRect);
        if (caret != null)
            caret.SetClippingRect(textClippingRect);
    }

    // The editing view's refresh, then the text area it clips to, outlined in the gizmo colour
    // (the gizmo calls draw nothing in a player).
    public override void EditWatchHook()
    {
        base.EditWatchHook();
        UpdateClippingRect();
        Rect3D r = textClippingRect;
        Gizmos.color = new Color(1f, 0f, 0.5f, 1f);
        Gizmos.DrawLine(r.topLeft, r.bottomLeft);
        Gizmos.DrawLine(r.bottomLeft, r.bottomRight);
        Gizmos.DrawLine(r.bottomRight, r.topRight);
        Gizmos.DrawLine(r.topRight, r.topLeft);
    }

    public void SetMargins(Vector2 m)
    {
        margins = m;
        m_AreaSet = true;
        Vector3 c = GetCenterPoint();
        float w = width, h = height;
        textTopLeft = new Vector2(c.x + m.x - 0.5f * w, c.y - m.y + 0.5f * h);
        textBottomRight = new Vector2(c.x - m.x + 0.5f * w, c.y + m.y - 0.5f * h);
        if (textSprite == null)
            return;
        if (!multiline)
        {
            textSprite.SetMaxWidth(0f);
            return;
        }
        float wrap;
        switch ((int)textSprite.anchor % 3)
        {
            case 0: wrap = textBottomRight.x - textHome.x; break;
            case 2: wrap = textHome.x - textTopLeft.x; break;
            // Centred: twice the nearer side, so that the centred lines stay inside the area.
            default: wrap = 2f * Mathf.Min(textHome.x - textTopLeft.x, textBottomRight.x - textHome.x); break;
        }
        textSprite.SetMaxWidth(1f / textSprite.transform.localScale.x * wrap);
    }

    public void SetCaretFromPoint(Vector3 point)
    {
        if (caret == null || textSprite == null)
            return;
        insertionPoint = textSprite.DisplayIndexToPlainIndex(textSprite.GetNearestInsertionPoint(point));
        if (UIManager.Exists)
            UIManager.Instance.CaretIndex = insertionPoint;
        PositionCaret(true);
    }

    public virtual void MoveCaretUp() { MoveCaretByLine(1f); }
    public virtual void MoveCaretDown() { MoveCaretByLine(-1f); }

    void MoveCaretByLine(float direction)
    {
        if (textSprite == null)
            return;
        Transform t = textSprite.transform;
        Vector3 at = textSprite.GetInsertionPointPosition(textSprite.PlainIndexToDisplayIndex(insertionPoint));
        at += t.up * (direction * textSprite.LineSpan * t.lossyScale.y);
        insertionPoint = textSprite.DisplayIndexToPlainIndex(textSprite.GetNearestInsertionPoint(at));
        if (UIManager.Exists)
            UIManager.Instance.CaretIndex = insertionPoint;
        PositionCaret(true);
    }
}
