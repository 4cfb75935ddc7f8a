// How the scroll list scrolls: the scroll position (0 the start of the content, 1 its end, beyond
// them overscroll) is the only input of the mover's place; pointer drags move it with resistance
// past the ends, a release lets it coast with deceleration and spring back, a snap or a script
// scrolls it to an item with easing, and the wheel and a scroll bar move it too. Timing is real
// time, so a paused game's list still scrolls. A content that fits the window (nothing to scroll)
// keeps the position at 0 under drags, the wheel and scrolls to items.
using System;
using CorvaEngine;

public partial class ScrollListControl
{
    // ---- the position ----

    public float ScrollPosition
    {
        get { return scrollPosition; }
        set { ScrollListTo(value); }
    }

    public IUIListObject ScrollTarget { get { return scrollTarget; } }

    // Increasing the position always brings later items into view.
    float ScrollSign
    {
        get
        {
            if (orientation == ScrollOrientation.Vertical)
                return Reversed ? -1f : 1f;
            return Reversed ? 1f : -1f;
        }
    }

    protected void ApplyScrollPosition(float p)
    {
        if (float.IsNaN(p) || mover == null)
            return;
        Vector3 axis = orientation == ScrollOrientation.Vertical ? Vector3.up : Vector3.right;
        Vector3 place = axis * (ScrollSign * Mathf.Max(0f, scrollMax) * p) + moverOffset;
        // Moving the mover touches every item below it, shown or not: a place it already has
        // (an append keeps the offset) is not written again.
        Transform moverT = MoverTransform;
        if (moverT.localPosition != place)
            moverT.localPosition = place;
        scrollPosition = p;
        ClipItems();
        if (scrollBar != null && scrollMax > 0f)
        {
            // The bar reports the change back; the list already stands there (and a position
            // past an end, which the bar clamps, stays past it).
            m_WritingBar = true;
            try
            {
                scrollBar.Value = scrollPosition;
            }
            finally
            {
                m_WritingBar = false;
            }
        }
    }

    [NonSerialized] bool m_WritingBar;

    public void ScrollListTo(float p)
    {
        if (float.IsNaN(p))
            return;
        smoothedDelta = 0f;
        scrollDelta = 0f;
        isScrolling = false;
        autoScrolling = false;
        ApplyScrollPosition(p);
    }

    // A deceleration outside (0, 1) would never stop or would grow the speed: the default then.
    float DecelCoef
    {
        get { return scrollDecelCoef > 0f && scrollDecelCoef < 1f ? scrollDecelCoef : kDefaultDecelCoef; }
    }

    // ---- the scroll bar ----

    protected void OnScrollBarChanged(IUIObject slider)
    {
        UIKnobSlider bar = slider as UIKnobSlider;
        if (bar == null || m_WritingBar)
            return;
        if (!(scrollMax > 0f) && bar.Value > 0f)
            bar.Value = 0f;
        ApplyScrollPosition(bar.Value);
    }

    protected void OnScrollBarInput(ref POINTER_INFO pointer)
    {
        if (!snap)
            return;
        PointerEvent e = pointer.pointerEvent;
        if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere)
            Snap();
    }

    // ---- the pointer ----

    // A move beyond the threshold is a drag, never a click.
    internal static void TapTest(ref POINTER_INFO p, float threshold)
    {
        Vector3 moved = p.position - p.pressPosition;
        if (moved.sqrMagnitude > threshold * threshold)
        {
            p.tapCandidate = false;
            if (p.pointerEvent == PointerEvent.Click)
                p.pointerEvent = PointerEvent.Up;
        }
        else
            p.tapCandidate = true;
    }

    public float DragThreshold { get { return dragThreshold; } }

    public virtual void ReceivePointer(POINTER_INFO pointer)
    {
        POINTER_INFO p = pointer;
        if (controlEnabled)
        {
            TapTest(ref p, dragThreshold);
            if (inputListeners != null)
                inputListeners(ref p);
            TrackPointer(ref p);
            if (scrollWheelFactor != 0f && TurnsWheel(ref p))
                ScrollWheel(p.movement.z);
        }
        if (container != null)
        {
            p.fromChildControl = true;
            container.ReceivePointer(p);
        }
    }

    // What a pointer on the list, or passed on by one of its items, does to it: a held pointer
    // that stays or moves beyond the tap drags it, a release lets it go.
    internal void TrackPointer(ref POINTER_INFO p)
    {
        switch (p.pointerEvent)
        {
            case PointerEvent.Idle:
                if (p.isDown)
                    ScrollDragged(p);
                break;
            case PointerEvent.DownMove:
                if (!p.tapCandidate)
                    ScrollDragged(p);
                break;
            case PointerEvent.Up:
            case PointerEvent.Click:
            case PointerEvent.UpElsewhere:
                PointerReleased();
                break;
        }
    }

    // The wheel turned under a pointer that may scroll (a pointing ray's never does).
    internal static bool TurnsWheel(ref POINTER_INFO p)
    {
        return p.movement.z != 0f && p.kind != PointerKind.Pointing;
    }

    public void ScrollDragged(POINTER_INFO pointer)
    {
        if (!touchScroll || !controlEnabled)
            return;
        autoScrolling = false;
        if (Mathf.Approximately(pointer.movement.sqrMagnitude, 0f))
        {
            scrollDelta = 0f;
            return;
        }
        dragged = true;
        if (!(scrollMax > 0f))
        {
            // Nothing to scroll: dividing by the extent would run the drag backwards or off to
            // infinity.
            scrollDelta = 0f;
            ApplyScrollPosition(0f);
            noTouch = false;
            isScrolling = true;
            return;
        }
        Transform moverT = MoverTransform;
        Plane plane = new Plane(-moverT.forward, moverT.position);
        Transform own = transform;
        Vector3 now = own.InverseTransformPoint(PointOn(plane, pointer.currentRay));
        Vector3 before = own.InverseTransformPoint(PointOn(plane, pointer.previousRay));
        Vector3 d = now - before;
        scrollDelta = (orientation == ScrollOrientation.Vertical ? d.y : -d.x) / scrollMax;
        if (Reversed)
            scrollDelta = -scrollDelta;
        float n = scrollPosition + scrollDelta;
        if (n > 1f)
            scrollDelta *= Mathf.Clamp01(1f - (n - 1f) / overscrollAllowance);
        else if (n < 0f)
            scrollDelta *= Mathf.Clamp01(1f + n / overscrollAllowance);
        if (float.IsNaN(scrollDelta))
            scrollDelta = 0f;
        ApplyScrollPosition(scrollPosition + scrollDelta);
        noTouch = false;
        isScrolling = true;
    }

    // Where the ray meets the plane, whether in front of its origin or not.
    static Vector3 PointOn(Plane plane, Ray ray)
    {
        float distance;
        plane.Raycast(ray, out distance);
        return ray.origin + ray.direction * distance;
    }

    public void PointerReleased()
    {
        noTouch = true;
        if (smoothedDelta != 0f)
        {
            scrollDelta = smoothedDelta;
            smoothedDelta = 0f;
        }
        if (snap && dragged)
            Snap();
        dragged = false;
    }

    // A wheel step stops every motion and never overscrolls.
    public void ScrollWheel(float amount)
    {
        if (Reversed)
            amount = -amount;
        if (!(scrollMax > 0f))
        {
            ScrollListTo(0f);
            return;
        }
        ScrollListTo(Mathf.Clamp01(scrollPosition - amount * scrollWheelFactor / scrollMax));
    }

    // ---- each frame ----

    public virtual void Update()
    {
        if (pendingItems.Count > 0)
            LayOutPendingNow();
        float now = Time.realtimeSinceStartup;
        frameDelta = now - lastRealTime;
        lastRealTime = now;
        sampleTimer += frameDelta;
        Transform own = transform;
        Vector3 position = own.position, scale = own.lossyScale;
        Quaternion rotation = own.rotation;
        if (position != savedPosition || rotation != savedRotation || scale != savedScale)
        {
            savedPosition = position;
            savedRotation = rotation;
            savedScale = scale;
            UpdateClippingRect();
            if (clipWhenMoving)
                ClipItems();
        }
        if (itemTweens.Count > 0)
            ClipItems();
        if (!noTouch && sampleTimer >= velocitySampleInterval)
        {
            smoothedDelta = Mathf.Lerp(smoothedDelta, scrollDelta, velocityLerpFactor);
            scrollDelta = 0f;
            sampleTimer = sampleTimer % velocitySampleInterval;
        }
        if (isScrolling && noTouch && !autoScrolling)
            Coast();
        else if (autoScrolling)
        {
            autoScrollTime += frameDelta;
            if (autoScrollTime < autoScrollDuration)
                scrollPosition = scrollEasing(autoScrollTime, autoScrollStart, autoScrollDelta, autoScrollDuration);
            else
            {
                autoScrolling = false;
                scrollPosition = autoScrollTarget;
            }
            ApplyScrollPosition(scrollPosition);
        }
    }

    // What was added and not laid out yet, as Update lays it out.
    void LayOutPendingNow()
    {
        if (needFullReposition || easeThisRepositioning)
            RepositionItems();
        else
            LayOutPendingIncrementally();
        needFullReposition = false;
        pendingItems.Clear();
    }

    // One frame of coasting: the speed decays by a fraction a frame, and a position past an end
    // springs back with a time constant of 0.166 s while the speed into it fades.
    void Coast()
    {
        scrollDelta -= scrollDelta * DecelCoef;
        if (scrollPosition < 0f)
        {
            scrollPosition -= scrollPosition * 1f * (frameDelta / 0.166f);
            scrollDelta *= Mathf.Clamp01(1f + scrollPosition / overscrollAllowance);
        }
        else if (scrollPosition > 1f)
        {
            scrollPosition -= (scrollPosition - 1f) * 1f * (frameDelta / 0.166f);
            scrollDelta *= Mathf.Clamp01(1f - (scrollPosition - 1f) / overscrollAllowance);
        }
        if (float.IsNaN(scrollDelta))
            scrollDelta = 0f;
        if (Mathf.Abs(scrollDelta) < 0.0001f)
        {
            scrollDelta = 0f;
            if (Mathf.Abs(scrollPosition) < 0.0001f)
                scrollPosition = Mathf.Clamp01(scrollPosition);
        }
        ApplyScrollPosition(scrollPosition + scrollDelta);
        if (scrollPosition >= 0f && scrollPosition <= 1.001f && scrollDelta == 0f)
            isScrolling = false;
    }

    // ---- scrolling to an item ----

    public void ScrollToItem(IUIListObject item, float duration) { ScrollToItem(item, duration, snapEasing); }

    public void ScrollToItem(int index, float duration) { ScrollToItem(index, duration, snapEasing); }

    public void ScrollToItem(int index, float duration, int easing)
    {
        if (index < 0 || index >= items.Count)
            return;
        ScrollToItem(items[index], duration, easing);
    }

    // The item's origin centred in the window, even past an end, where the list then stays. A
    // duration that is not a positive number jumps there.
    public void ScrollToItem(IUIListObject item, float duration, int easing)
    {
        if (item == null)
            return;
        scrollTarget = item;
        if (pendingItems.Count > 0)
            LayOutPendingNow();
        float target = 0f;
        if (scrollMax > 0f)
        {
            Vector3 at = item.transform.localPosition;
            float along = orientation == ScrollOrientation.Vertical ? at.y : at.x;
            target = -ScrollSign * along / scrollMax;
        }
        if (!(duration > 0f) || float.IsInfinity(duration))
            ScrollListTo(target);
        else
        {
            scrollEasing = QuibAnimation.GetEasingFunction((QuibAnimation.EASING_TYPE)easing);
            autoScrollStart = scrollPosition;
            autoScrollTarget = target;
            autoScrollDelta = target - scrollPosition;
            autoScrollDuration = duration;
            autoScrollTime = 0f;
            autoScrolling = true;
            scrollDelta = 0f;
            isScrolling = false;
        }
        if (items.Count > 0 && itemSnappedListeners != null)
            itemSnappedListeners(item);
    }

    // Scrolls to the item nearest to where coasting would stop, over about the time coasting
    // would take (at least minSnapDuration).
    protected void Snap()
    {
        if (items.Count == 0)
            return;
        float target, duration;
        float coef = DecelCoef;
        if (Mathf.Approximately(scrollDelta, 0f))
        {
            target = scrollPosition;
            duration = minSnapDuration;
        }
        else
        {
            float a = Mathf.Abs(scrollDelta);
            target = scrollPosition + scrollDelta / coef;
            duration = Time.fixedDeltaTime * (lowVelocityLog - Mathf.Log10(a)) / Mathf.Log10((a - a * coef) / a);
            if (float.IsNaN(duration) || float.IsInfinity(duration))
                duration = minSnapDuration;
            else
                duration = Mathf.Max(duration, minSnapDuration);
        }
        if (!(scrollMax > 0f) || target <= 0f)
        {
            ScrollToItem(0, duration, snapEasing);
            return;
        }
        if (target >= 1f)
        {
            ScrollToItem(items.Count - 1, duration, snapEasing);
            return;
        }
        bool vertical = orientation == ScrollOrientation.Vertical;
        float sign = ScrollSign;
        int count = items.Count;
        int k = Mathf.Clamp((int)((count - 1) * target), 0, count - 1);
        int best = k;
        float bestDistance = CentringDistance(vertical, sign, target, items[k]);
        if (k + 1 < count && CentringDistance(vertical, sign, target, items[k + 1]) < bestDistance)
        {
            for (int i = k + 1; i < count; ++i)
            {
                float d = CentringDistance(vertical, sign, target, items[i]);
                if (!(d < bestDistance))
                    break;
                best = i;
                bestDistance = d;
            }
        }
        else
        {
            for (int i = k - 1; i >= 0; --i)
            {
                float d = CentringDistance(vertical, sign, target, items[i]);
                if (!(d < bestDistance))
                    break;
                best = i;
                bestDistance = d;
            }
        }
        ScrollToItem(items[best], duration, snapEasing);
    }

    float CentringDistance(bool vertical, float sign, float target, IUIListObject item)
    {
        Vector3 at = item.transform.localPosition;
        return Mathf.Abs(target + sign * (vertical ? at.y : at.x) / scrollMax);
    }
}
