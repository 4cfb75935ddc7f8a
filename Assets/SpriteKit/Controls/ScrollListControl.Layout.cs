// The scroll list's sizes, layout and visibility: the window in local units (from pixels through
// the camera when asked), the clipping rectangle in world space, where the items sit in the mover
// (full and incremental layout, three alignments), how long the content is and how far it scrolls,
// and the visibility pass that shows, clips and hides items for the current scroll position. The
// list's local space has its origin at the window's centre, x to the right and y up.
using System;
using CorvaEngine;

public partial class ScrollListControl
{
    [NonSerialized] ItemAlignFunction m_AlignCenter, m_AlignTopOrLeft, m_AlignBottomOrRight;
    [NonSerialized] AnimationCallback m_ItemTweenDone;
    [NonSerialized] EasingFunction m_ExtentStep;
    [NonSerialized] EasingFunction m_ExtentEasing;
    [NonSerialized] float m_ExtentLastTime = float.NaN;
    // The list holds one block of the UI manager's routing while its items slide.
    [NonSerialized] bool m_HoldsBlock;

    public float ContentLength { get { return contentLength; } }
    public float ScrollMax { get { return scrollMax; } }

    // ---- sizes ----

    // A window side that is negative or not a number is no window; a spacing that is not a
    // number is none.
    static float Side(float v) { return v > 0f && !float.IsInfinity(v) ? v : 0f; }
    static float Finite(float v) { return float.IsNaN(v) || float.IsInfinity(v) ? 0f : v; }

    public void CalcViewableArea()
    {
        if (renderCamera == null)
        {
            Camera fromManager = null;
            if (UIManager.Exists)
            {
                UIManager manager = UIManager.Instance;
                if (manager.cameraEntries != null && manager.cameraEntries.Length > 0 && manager.cameraEntries[0] != null)
                    fromManager = manager.cameraEntries[0].entryCamera;
            }
            renderCamera = fromManager != null ? fromManager : Camera.main;
        }
        if (unitsInPixels)
        {
            ComputeWorldUnitsPerPixel();
            float perPixel = Finite(worldUnitsPerPixel);
            viewableAreaActual = new Vector2(Side(viewableArea.x * perPixel), Side(viewableArea.y * perPixel));
            itemSpacingActual = Finite(itemSpacing * perPixel);
            extraEndSpacingActual = Finite(extraEndSpacing * perPixel);
        }
        else
        {
            viewableAreaActual = new Vector2(Side(viewableArea.x), Side(viewableArea.y));
            itemSpacingActual = Finite(itemSpacing);
            extraEndSpacingActual = Finite(extraEndSpacing);
        }
        if (touchScroll)
            FitWindowCollider();
        for (int i = 0; i < items.Count; ++i)
            items[i].RefreshCamera();
    }

    // The touch box of the window. A collider of another kind is the scene's: it is left alone,
    // and said so once.
    void FitWindowCollider()
    {
        Collider own = collider;
        if (own == null)
        {
            AddWindowCollider();
            return;
        }
        BoxCollider box = own as BoxCollider;
        if (box == null)
        {
            if (!m_ColliderKindLogged)
            {
                m_ColliderKindLogged = true;
                Debug.LogWarning("The scroll list \"" + name + "\" has a collider that is not a box; it is left as it is and not fitted to the window.");
            }
            return;
        }
        box.SetBox(new Vector3(viewableAreaActual.x, viewableAreaActual.y, 0.001f), WindowBoxCentre(), true);
    }

    // The touch box lies just behind the items as the list's camera sees them, on the far side of the
    // list's plane, so that a press on an item finds the item before the box (a list turned to face
    // its camera with its +z would otherwise hold its box in front of every item).
    Vector3 WindowBoxCentre()
    {
        Camera eye = renderCamera != null ? renderCamera : Camera.main;
        float behind = kWindowBoxDepth;
        if (eye != null && Vector3.Dot(transform.forward, eye.transform.forward) < 0f)
            behind = -kWindowBoxDepth;
        return new Vector3(0f, 0f, behind);
    }

    public void ComputeWorldUnitsPerPixel()
    {
        worldUnitsPerPixel = UnitsPerPixel(renderCamera);
    }

    // The world distance one screen pixel covers at the list's depth, seen through the camera;
    // the list's own scale is not applied. None without a camera.
    float UnitsPerPixel(Camera through)
    {
        if (through == null)
            return 0f;
        Transform eye = through.transform;
        Plane plane = new Plane(eye.forward, eye.position);
        float d = plane.GetDistanceToPoint(transform.position);
        Vector3 p1 = through.ScreenToWorldPoint(new Vector3(0f, 1f, d));
        Vector3 p0 = through.ScreenToWorldPoint(new Vector3(0f, 0f, d));
        return Vector3.Distance(p1, p0);
    }

    public void SetViewableAreaPixelDimensions(Camera through, int width, int height)
    {
        float perPixel = Finite(UnitsPerPixel(through));
        viewableAreaActual = new Vector2(Side(width * perPixel), Side(height * perPixel));
        UpdateClippingRect();
        RepositionItems();
    }

    public void UpdateClippingRect()
    {
        float w = viewableAreaActual.x, h = viewableAreaActual.y;
        Rect3D r = new Rect3D();
        r.FromPoints(new Vector3(-w / 2f, h / 2f, 0f), new Vector3(w / 2f, h / 2f, 0f), new Vector3(-w / 2f, -h / 2f, 0f));
        r.MultFast(transform.localToWorldMatrix);
        clippingRect = r;
        for (int i = 0; i < items.Count; ++i)
        {
            SpriteText text = items[i].TextObject;
            if (text != null)
                text.SetClippingRect(clippingRect);
        }
    }

    public void UpdateCamera()
    {
        CalcViewableArea();
        UpdateClippingRect();
        RepositionItems();
    }

    // ---- layout ----

    public void PositionItems() { LayOutAll(false); }
    public void RepositionItems() { LayOutAll(true); }

    void LayOutAll(bool refreshSizes)
    {
        if (itemTweens.Count > 0)
        {
            for (int i = 0; i < itemTweens.Count; ++i)
            {
                QuibAnimation a = itemTweens[i];
                a.completedDelegate = null;
                QuibAnimationPump.Instance.StopAnimation(a, true);
            }
            itemTweens.Clear();
            extentTween = null;
            ReleaseBlock();
        }
        if (orientation == ScrollOrientation.Vertical)
            LayOutVertical(refreshSizes);
        else
            LayOutHorizontal(refreshSizes);
        UpdateContentExtents(0f);
        ClipItems();
        if (itemTweens.Count > 0 && blockInputWhileEasing && UIManager.Exists && !m_HoldsBlock)
        {
            m_HoldsBlock = true;
            UIManager.Instance.BlockRouting();
        }
        easeThisRepositioning = false;
    }

    void ReleaseBlock()
    {
        if (!m_HoldsBlock)
            return;
        m_HoldsBlock = false;
        if (UIManager.Exists)
            UIManager.Instance.UnblockRouting();
    }

    protected void LayOutHorizontal(bool refreshSizes) { LayOut(false, refreshSizes); }
    protected void LayOutVertical(bool refreshSizes) { LayOut(true, refreshSizes); }

    bool Reversed { get { return direction == ScrollDirection.Reverse; } }

    // The space before the first item: one spacing (when the ends have it) and the extra.
    float LeadingSpace { get { return (spacingAtEnds ? itemSpacingActual : 0f) + extraEndSpacingActual; } }

    // The cursor at the leading window edge, moved inwards.
    float StartCursor(bool vertical)
    {
        float s = LeadingSpace, w = viewableAreaActual.x, h = viewableAreaActual.y;
        if (!vertical)
            return Reversed ? w / 2f - s : -w / 2f + s;
        return Reversed ? -h / 2f + s : h / 2f - s;
    }

    // The item's leading edge on the cursor: its coordinate along the axis.
    float AlongFor(bool vertical, float cursor, IUIListObject item)
    {
        if (!vertical)
            return Reversed ? cursor - item.BottomRightEdge.x : cursor - item.TopLeftEdge.x;
        return Reversed ? cursor - item.BottomRightEdge.y : cursor - item.TopLeftEdge.y;
    }

    static float LengthOf(bool vertical, IUIListObject item)
    {
        return vertical ? item.TopLeftEdge.y - item.BottomRightEdge.y : item.BottomRightEdge.x - item.TopLeftEdge.x;
    }

    // The direction the cursor advances in: +1 along the axis for a row Forward and a column
    // Reverse, -1 for the other two.
    float Flow(bool vertical)
    {
        return vertical == Reversed ? 1f : -1f;
    }

    static Vector3 Place(bool vertical, float along, float across)
    {
        return vertical ? new Vector3(across, along, 0f) : new Vector3(along, across, 0f);
    }

    ItemAlignFunction AlignmentFunction()
    {
        if (m_AlignCenter == null)
        {
            m_AlignCenter = AlignCenter;
            m_AlignTopOrLeft = AlignTopOrLeft;
            m_AlignBottomOrRight = AlignBottomOrRight;
        }
        switch (alignment)
        {
            case ItemAlignment.TopOrLeft: return m_AlignTopOrLeft;
            case ItemAlignment.BottomOrRight: return m_AlignBottomOrRight;
            default: return m_AlignCenter;
        }
    }

    protected float AlignCenter(IUIListObject item) { return 0f; }

    protected float AlignTopOrLeft(IUIListObject item)
    {
        if (orientation == ScrollOrientation.Vertical)
            return -viewableAreaActual.x / 2f - item.TopLeftEdge.x;
        return viewableAreaActual.y / 2f - item.TopLeftEdge.y;
    }

    protected float AlignBottomOrRight(IUIListObject item)
    {
        if (orientation == ScrollOrientation.Vertical)
            return viewableAreaActual.x / 2f - item.BottomRightEdge.x;
        return -viewableAreaActual.y / 2f - item.BottomRightEdge.y;
    }

    void LayOut(bool vertical, bool refreshSizes)
    {
        contentLength = 0f;
        ItemAlignFunction align = AlignmentFunction();
        float cursor = StartCursor(vertical), flow = Flow(vertical);
        for (int i = 0; i < items.Count; ++i)
        {
            IUIListObject item = items[i];
            if (refreshSizes)
            {
                item.FindOuterEdges();
                item.UpdateCollider();
            }
            Vector3 at = Place(vertical, AlongFor(vertical, cursor, item), align(item));
            // New items never slide in.
            if (easeThisRepositioning && !pendingItems.Contains(item))
            {
                if (m_ItemTweenDone == null)
                    m_ItemTweenDone = OnItemTweenDone;
                QuibAnimation a = LocalPositionAnimation.Do(item.gameObject, QuibAnimation.ANIM_MODE.TO, at,
                                                            QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)positionEasing),
                                                            positionEaseDuration, positionEaseDelay, null, m_ItemTweenDone);
                if (a != null && a.running)
                    itemTweens.Add(a);
            }
            else
                item.transform.localPosition = at;
            float length = LengthOf(vertical, item) + itemSpacingActual;
            contentLength += length;
            cursor += flow * length;
            item.Index = i;
        }
        if (!spacingAtEnds && items.Count > 0)
            contentLength -= itemSpacingActual;
    }

    // Appended items placed against their predecessors, without touching the others. The first
    // item counts what the full layout counts for it, so that both layouts give one length.
    protected void LayOutPendingIncrementally()
    {
        float change = 0f;
        bool vertical = orientation == ScrollOrientation.Vertical;
        ItemAlignFunction align = AlignmentFunction();
        float s = itemSpacingActual;
        for (int k = 0; k < pendingItems.Count; ++k)
        {
            IUIListObject p = pendingItems[k];
            if (p == null)
                continue;
            int index = p.Index;
            if (index < 0 || index >= items.Count)
                continue;
            IUIListObject item = items[index];
            item.FindOuterEdges();
            item.UpdateCollider();
            float along;
            if (index > 0)
            {
                IUIListObject q = items[index - 1];
                Vector3 qp = q.transform.localPosition;
                if (!vertical)
                    along = Reversed ? qp.x + q.TopLeftEdge.x - s - item.BottomRightEdge.x : qp.x + q.BottomRightEdge.x + s - item.TopLeftEdge.x;
                else
                    along = Reversed ? qp.y + q.TopLeftEdge.y + s - item.BottomRightEdge.y : qp.y + q.BottomRightEdge.y - s - item.TopLeftEdge.y;
                change += LengthOf(vertical, item) + s;
            }
            else
            {
                along = AlongFor(vertical, StartCursor(vertical), item);
                change += LengthOf(vertical, item) + (spacingAtEnds ? s : 0f);
            }
            item.transform.localPosition = Place(vertical, along, align(item));
        }
        UpdateContentExtents(change);
        ClipItems();
        pendingItems.Clear();
    }

    // ---- extents ----

    protected void UpdateContentExtents(float change)
    {
        float old = scrollMax;
        float ends = (spacingAtEnds ? 2f * itemSpacingActual : 0f) + 2f * extraEndSpacingActual;
        float v = orientation == ScrollOrientation.Vertical ? viewableAreaActual.y : viewableAreaActual.x;
        contentLength += change;
        scrollMax = contentLength + ends - v;
        overscrollAllowance = v / (contentLength + ends - v) * 0.5f;
        if (float.IsNaN(overscrollAllowance) || float.IsInfinity(overscrollAllowance))
            overscrollAllowance = 0f;
        // The same absolute offset in the new extent.
        float p = old * scrollPosition / scrollMax;
        if (!easingRequested || !(p > 1f) || float.IsInfinity(p))
        {
            ApplyScrollPosition(Mathf.Clamp01(p));
            easingRequested = false;
            return;
        }
        // An animated removal left the list past its new end: a timer that never moves the list
        // eases the position back to 1.
        if (m_ExtentStep == null)
            m_ExtentStep = OnExtentTweenStep;
        if (m_ItemTweenDone == null)
            m_ItemTweenDone = OnItemTweenDone;
        m_ExtentEasing = QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)positionEasing);
        m_ExtentLastTime = float.NaN;
        QuibAnimation a = LocalPositionAnimation.Do(gameObject, QuibAnimation.ANIM_MODE.BY, Vector3.zero, m_ExtentStep,
                                                    positionEaseDuration, positionEaseDelay, null, m_ItemTweenDone);
        easingRequested = false;
        if (a == null || !a.running)
            return;
        a.data = new Vector2(p, 1f - p);
        extentTween = a;
        itemTweens.Add(a);
    }

    // The extent timer's easing: it moves the scroll position and leaves the list where it is.
    // The pump asks for each of the three components in turn; one position a step is enough.
    protected float OnExtentTweenStep(float t, float start, float change, float duration)
    {
        if (extentTween == null || !(extentTween.data is Vector2))
            return start;
        if (t != m_ExtentLastTime)
        {
            m_ExtentLastTime = t;
            Vector2 pair = (Vector2)extentTween.data;
            ApplyScrollPosition(m_ExtentEasing(t, pair.x, pair.y, duration));
        }
        if (t >= duration)
            extentTween = null;
        return start;
    }

    // The pump ends an animation without a last step at its duration: the extent timer's end
    // puts the position where its easing ends.
    protected void OnItemTweenDone(QuibAnimation animation)
    {
        itemTweens.Remove(animation);
        if (ReferenceEquals(animation, extentTween))
        {
            if (animation.data is Vector2)
            {
                Vector2 pair = (Vector2)animation.data;
                ApplyScrollPosition(pair.x + pair.y);
            }
            extentTween = null;
        }
        if (itemTweens.Count == 0 && blockInputWhileEasing)
            ReleaseBlock();
    }

    // ---- visibility ----

    // The item's edge in the flow direction, in mover space.
    float FarEdge(bool vertical, IUIListObject item)
    {
        Vector3 at = item.transform.localPosition;
        if (!vertical)
            return Reversed ? at.x + item.TopLeftEdge.x : at.x + item.BottomRightEdge.x;
        return Reversed ? at.y + item.TopLeftEdge.y : at.y + item.BottomRightEdge.y;
    }

    public void ClipItems()
    {
        if (mover == null || items.Count == 0 || !clipContents || !gameObject.activeInHierarchy)
            return;
        bool vertical = orientation == ScrollOrientation.Vertical;
        Vector3 m = MoverTransform.localPosition;
        float w = viewableAreaActual.x, h = viewableAreaActual.y;
        float lead, trail;
        if (!vertical)
        {
            lead = Reversed ? w / 2f - m.x : -w / 2f - m.x;
            trail = Reversed ? -w / 2f - m.x : w / 2f - m.x;
        }
        else
        {
            lead = Reversed ? -h / 2f - m.y : h / 2f - m.y;
            trail = Reversed ? h / 2f - m.y : -h / 2f - m.y;
        }
        // In the flow's sense: an item lies before the window when its far edge is short of the
        // leading edge, and it is the last visible one when its far edge reaches the trailing one.
        float flow = Flow(vertical);
        float sLead = flow * lead, sTrail = flow * trail;
        int count = items.Count;
        float guess = Mathf.Clamp01(scrollPosition);
        if (float.IsNaN(guess))
            guess = 0f;
        int k = Mathf.Clamp((int)((count - 1) * guess), 0, count - 1);
        int first;
        if (flow * FarEdge(vertical, items[k]) < sLead)
        {
            first = -1;
            for (int i = k + 1; i < count; ++i)
                if (!(flow * FarEdge(vertical, items[i]) < sLead))
                {
                    first = i;
                    break;
                }
            if (first < 0)
                return;
        }
        else
        {
            first = k;
            while (first > 0 && !(flow * FarEdge(vertical, items[first - 1]) < sLead))
                --first;
        }
        IUIListObject f = items[first];
        Show(f);
        f.ClippingRect = clippingRect;
        visibleScratch.Add(f);
        if (!(flow * FarEdge(vertical, f) >= sTrail))
            for (int i = first + 1; i < count; ++i)
            {
                IUIListObject item = items[i];
                Show(item);
                visibleScratch.Add(item);
                if (flow * FarEdge(vertical, item) >= sTrail)
                {
                    item.ClippingRect = clippingRect;
                    break;
                }
                item.Clipped = false;
            }
        HideLeavers();
        System.Collections.Generic.List<IUIListObject> swap = visibleItems;
        visibleItems = visibleScratch;
        visibleScratch = swap;
        visibleScratch.Clear();
    }

    static void Show(IUIListObject item)
    {
        GameObject g = item.gameObject;
        if (!g.activeInHierarchy)
            g.SetActive(true);
        item.Hide(false);
    }

    static void Conceal(IUIListObject item)
    {
        item.Hide(true);
        // Batched sprites keep their objects active for the batcher.
        if (!item.IsManaged)
            item.gameObject.SetActive(false);
    }

    // The items of the last pass that are outside this pass's range.
    void HideLeavers()
    {
        int old = visibleItems.Count;
        if (old == 0)
            return;
        int firstIndex = visibleScratch[0].Index, lastIndex = visibleScratch[visibleScratch.Count - 1].Index;
        if (lastIndex < visibleItems[0].Index || visibleItems[old - 1].Index < firstIndex)
        {
            for (int i = 0; i < old; ++i)
                Conceal(visibleItems[i]);
            return;
        }
        int front = 0;
        for (; front < old && visibleItems[front].Index < firstIndex; ++front)
            Conceal(visibleItems[front]);
        for (int i = old - 1; i >= front && visibleItems[i].Index > lastIndex; --i)
            Conceal(visibleItems[i]);
    }

    // ---- the editing view ----

    // The editing tool's drawing message; the player never sends it.
    public virtual void OnDrawGizmosSelected()
    {
        if (!SpriteKitPlayMode.IsPlaying)
            DrawViewableAreaGizmo();
    }

    public void DrawViewableAreaGizmo()
    {
        CalcViewableArea();
        Transform t = transform;
        Vector3 scale = t.lossyScale, centre = t.position;
        Vector3 right = t.TransformDirection(Vector3.right) * (viewableAreaActual.x / 2f * scale.x);
        Vector3 up = t.TransformDirection(Vector3.up) * (viewableAreaActual.y / 2f * scale.y);
        Vector3 tl = centre - right + up, tr = centre + right + up, br = centre + right - up, bl = centre - right - up;
        Gizmos.color = new Color(1f, 0f, 0.5f, 1f);
        Gizmos.DrawLine(tl, tr);
        Gizmos.DrawLine(tr, br);
        Gizmos.DrawLine(br, bl);
        Gizmos.DrawLine(bl, tl);
    }
}
