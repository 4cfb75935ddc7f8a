// The UI manager's routing: each frame every polled record is ray-tested per UI camera, the UI
// object behind the hit collider gets the pointer's event, presses move the keyboard focus,
// draggable objects are dragged, and pointers that hit plain colliders are reported.
using CorvaEngine;

public partial class UIManager
{
    public struct NonUIHitInfo
    {
        public int pointerSlot;
        public int cameraIndex;

        public NonUIHitInfo(int pointerSlot, int cameraIndex)
        {
            this.pointerSlot = pointerSlot;
            this.cameraIndex = cameraIndex;
        }
    }

    const string kNonUIHitBefore = "The pointer hit \"";
    const string kNonUIHitAfter = "\", which has a collider but no UI object.";

    bool[] overUI;
    NonUIHitInfo[] nonUIHitQueue;
    int nonUIHitCount;
    bool[] nonUIQueued;
    bool pointingNonUIHit;
    RaycastHit hitScratch;
    IUIObject hitObject;
    POINTER_INFO eventScratch;

    // A UI object reference that still stands for a live engine object.
    static bool Alive(IUIObject o)
    {
        if (o == null)
            return false;
        Object engineObject = o as Object;
        return (object)engineObject == null || engineObject != null;
    }

    static bool IsPointingRay(int cameraIndex)
    {
        return cameraIndex < 0;
    }

    public void RoutePointers()
    {
        nonUIHitCount = 0;
        pointingNonUIHit = false;
        // The queued flags too: a frame whose routing a throwing listener or object ended never
        // reached NotifyNonUIHits, which clears them.
        if (overUI != null)
            for (int i = 0; i < overUI.Length; ++i)
                overUI[i] = nonUIQueued[i] = false;
        int generation = recordsGeneration;
        POINTER_INFO[,] records = pointers;
        UICameraEntry[] entries = cameraEntries;
        if (records != null && entries != null)
        {
            int rows = Mathf.Min(entries.Length, records.GetLength(0));
            for (int k = 0; k < activeSlotCount; ++k)
            {
                int s = activeSlots[k];
                for (int c = 0; c < rows; ++c)
                {
                    if (!CameraActive(entries[c]))
                        continue;
                    RoutePointer(ref records[c, s], c);
                    if (generation != recordsGeneration)
                        return;
                    if (pointerListeners != null)
                    {
                        pointerListeners(records[c, s]);
                        if (generation != recordsGeneration)
                            return;
                    }
                    if (overUI[s])
                        break;
                }
            }
        }
        if (inputMode == PointerInputMode.PointingOnly || inputMode == PointerInputMode.MouseAndPointing ||
            inputMode == PointerInputMode.TouchAndPointing)
        {
            RoutePointer(ref pointingRecord, -1);
            if (generation != recordsGeneration)
                return;
            if (pointingListeners != null)
            {
                pointingListeners(pointingRecord);
                if (generation != recordsGeneration)
                    return;
            }
        }
        NotifyNonUIHits();
    }

    static bool CastFirst(Ray ray, float length, int layers, out RaycastHit hit)
    {
        hit = default(RaycastHit);
        // A ray of no direction or of no (or no number of) length meets nothing.
        if (!(length > 0f) || ray.direction.sqrMagnitude == 0f)
            return false;
        return Physics.Raycast(ray, out hit, length, layers);
    }

    static RaycastHit[] s_NoHits = new RaycastHit[0];

    static RaycastHit[] CastAll(Ray ray, float length, int layers)
    {
        if (!(length > 0f) || ray.direction.sqrMagnitude == 0f)
            return s_NoHits;
        return Physics.RaycastAll(ray, length, layers) ?? s_NoHits;
    }

    // The hit test: true on a hit, with hitObject the UI object that takes it (or none).
    bool HitTest(ref POINTER_INFO p, int cameraIndex, bool withLogging)
    {
        hitObject = null;
        if (!CastFirst(p.currentRay, p.rayLength, p.hitLayers, out hitScratch))
        {
            p.lastHit = default(RaycastHit);
            return false;
        }
        // A collider the ray test just hit is alive: a plain reference test.
        Collider collider = hitScratch.collider;
        if ((object)collider != null)
            hitObject = collider.GetComponent(typeof(IUIObject)) as IUIObject;
        p.lastHit = hitScratch;
        if (hitObject != null)
            hitObject = hitObject.Self(ref p);
        if (hitObject == null)
        {
            QueueNonUIHit(p.slot, cameraIndex);
            if (withLogging && logNonUIHits && (object)collider != null)
                LogNonUIHit(collider.gameObject);
        }
        return true;
    }

    void SendEvent(ref POINTER_INFO p, PointerEvent e, IUIObject to)
    {
        eventScratch.Copy(p);
        eventScratch.pointerEvent = e;
        to.ReceivePointer(eventScratch);
    }

    bool MovesFocusOnMiss(int cameraIndex)
    {
        return IsPointingRay(cameraIndex) == pointingMovesFocus;
    }

    public void RoutePointer(ref POINTER_INFO p, int cameraIndex)
    {
        if (Alive(p.target))
        {
            IDragDropObject dragged = p.target as IDragDropObject;
            if (dragged != null && dragged.DragActive)
            {
                ContinueDragging(p);
                MarkOverUI(ref p);
                return;
            }
        }
        bool blocked = routingBlocked;
        switch (p.pointerEvent)
        {
            case PointerEvent.Idle:
            case PointerEvent.Hover:
                if (HitTest(ref p, cameraIndex, true))
                {
                    if (!p.isDown)
                    {
                        if (p.target != hitObject && Alive(p.target) && !blocked)
                            SendEvent(ref p, PointerEvent.HoverLeave, p.target);
                        if (blocked)
                            break;
                        p.target = hitObject;
                        if (Alive(p.target))
                        {
                            p.pointerEvent = PointerEvent.Hover;
                            p.target.ReceivePointer(p);
                        }
                    }
                    else if (Alive(p.target) && !blocked)
                        p.target.ReceivePointer(p);
                }
                else if (Alive(p.target))
                {
                    if (!p.isDown)
                        p.pointerEvent = PointerEvent.HoverLeave;
                    p.target.ReceivePointer(p);
                    if (!p.isDown)
                        p.target = null;
                }
                else if (!p.isDown)
                    p.target = null;
                break;
            case PointerEvent.Down:
                if (HitTest(ref p, cameraIndex, true))
                {
                    if (Alive(p.target) && p.target != hitObject && !blocked)
                        SendEvent(ref p, PointerEvent.HoverLeave, p.target);
                    if (!blocked)
                        p.target = hitObject;
                    else if (Alive(p.target))
                    {
                        SendEvent(ref p, PointerEvent.UpElsewhere, p.target);
                        p.target = null;
                    }
                    if (Alive(p.target))
                    {
                        IUIObject pressed = p.target;
                        if (!blocked)
                            pressed.ReceivePointer(p);
                        if (pressed != focusObject && (p.kind != PointerKind.Pointing || pointingMovesFocus))
                            MoveFocus(pressed);
                    }
                    else if (MovesFocusOnMiss(cameraIndex))
                        MoveFocus(null);
                }
                else
                {
                    if (blocked && Alive(p.target))
                        SendEvent(ref p, PointerEvent.UpElsewhere, p.target);
                    p.target = null;
                    if (MovesFocusOnMiss(cameraIndex))
                        MoveFocus(null);
                }
                break;
            case PointerEvent.Up:
            case PointerEvent.Click:
                HitTest(ref p, cameraIndex, false);
                if (hitObject != p.target)
                {
                    if (Alive(p.target))
                        SendEvent(ref p, p.pointerEvent == PointerEvent.Up ? PointerEvent.UpElsewhere : PointerEvent.Click, p.target);
                    if (p.slot >= 0)
                        overUI[p.slot] = true;
                    if (!blocked)
                        p.target = hitObject;
                    if (Alive(hitObject) && p.pointerEvent != PointerEvent.Click && !blocked)
                        hitObject.ReceivePointer(p);
                }
                else if (Alive(p.target))
                {
                    p.target.ReceivePointer(p);
                    if (p.slot >= 0)
                        overUI[p.slot] = true;
                }
                if (p.kind == PointerKind.Touch)
                    p.target = null;
                break;
            case PointerEvent.DownMove:
                if (CastFirst(p.currentRay, p.rayLength, p.hitLayers, out hitScratch))
                {
                    p.lastHit = hitScratch;
                    if (p.target == null)
                        QueueNonUIHit(p.slot, cameraIndex);
                }
                else
                    p.lastHit = default(RaycastHit);
                if (Alive(p.target) && !blocked)
                {
                    IUIObject pressed = p.target;
                    pressed.ReceivePointer(p);
                    IDragDropObject draggable = pressed as IDragDropObject;
                    if (draggable != null && draggable.Draggable && !p.tapCandidate && pressed.ControlEnabled && p.target == pressed)
                        StartDragging(ref p);
                }
                break;
        }
        MarkOverUI(ref p);
    }

    void MarkOverUI(ref POINTER_INFO p)
    {
        if (Alive(p.target) && p.slot >= 0 && overUI != null && p.slot < overUI.Length)
            overUI[p.slot] = true;
    }

    public void StartDragging(ref POINTER_INFO p)
    {
        IDragDropObject dragged = p.target as IDragDropObject;
        if (dragged == null)
            return;
        dragged.RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.DragBegin, p.target, p));
        dragged.FollowPointer(p);
    }

    public void ContinueDragging(POINTER_INFO p)
    {
        IUIObject t = p.target;
        IDragDropObject dragged = t as IDragDropObject;
        if (dragged == null)
            return;
        dragged.FollowPointer(p);
        Transform own = t.transform;
        int dropLayers = dragged.DropLayers;
        RaycastHit[] hits = CastAll(p.currentRay, p.rayLength, p.hitLayers & dropLayers);
        if (hits.Length == 0 || (hits.Length == 1 && hits[0].transform == own))
        {
            // The pointing ray has no records in the camera rows: only the mouse and the fingers
            // look through the other cameras.
            if (p.slot >= 0 && pointers != null && cameraEntries != null)
            {
                int rows = Mathf.Min(cameraEntries.Length, pointers.GetLength(0));
                for (int c = 0; c < rows; ++c)
                {
                    UICameraEntry entry = cameraEntries[c];
                    if (entry == null || entry.entryCamera == p.hitCamera || p.slot >= pointers.GetLength(1))
                        continue;
                    POINTER_INFO other = pointers[c, p.slot];
                    hits = CastAll(other.currentRay, other.rayLength, other.hitLayers & dropLayers);
                    if (hits.Length >= 2 || (hits.Length == 1 && hits[0].transform != own))
                        break;
                }
            }
        }
        GameObject candidate = null;
        float nearest = float.PositiveInfinity;
        bool found = false;
        for (int i = 0; i < hits.Length; ++i)
        {
            Transform hitTransform = hits[i].transform;
            if (hitTransform == own)
                continue;
            if (!found || hits[i].distance < nearest)
            {
                found = true;
                nearest = hits[i].distance;
                candidate = hitTransform != null ? hitTransform.gameObject : null;
            }
        }
        dragged.HoverTarget = candidate;
        switch (p.pointerEvent)
        {
            case PointerEvent.Idle:
            case PointerEvent.DownMove:
                dragged.RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.Dragging, t, p));
                break;
            case PointerEvent.Up:
                dragged.RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.Dropped, t, p));
                break;
        }
    }

    public void QueueNonUIHit(int slot, int cameraIndex)
    {
        if (nonUIHitListeners == null)
            return;
        if (cameraIndex == -1)
        {
            pointingNonUIHit = true;
            return;
        }
        if (slot < 0 || overUI == null || slot >= overUI.Length || nonUIHitCount >= nonUIHitQueue.Length)
            return;
        if (!overUI[slot] && !nonUIQueued[slot])
        {
            nonUIQueued[slot] = true;
            nonUIHitQueue[nonUIHitCount++] = new NonUIHitInfo(slot, cameraIndex);
        }
    }

    public void NotifyNonUIHits()
    {
        if (nonUIHitListeners == null)
            return;
        int generation = recordsGeneration;
        for (int i = 0; i < nonUIHitCount; ++i)
        {
            NonUIHitInfo queued = nonUIHitQueue[i];
            nonUIQueued[queued.pointerSlot] = false;
            if (!overUI[queued.pointerSlot] && queued.cameraIndex < pointers.GetLength(0))
            {
                nonUIHitListeners(pointers[queued.cameraIndex, queued.pointerSlot]);
                if (generation != recordsGeneration)
                    return;
            }
        }
        nonUIHitCount = 0;
        if (pointingNonUIHit && nonUIHitListeners != null)
            nonUIHitListeners(pointingRecord);
    }

    public void LogNonUIHit(GameObject hit)
    {
        Debug.LogWarning(kNonUIHitBefore + (hit != null ? hit.name : "") + kNonUIHitAfter);
    }

    public void ReplaceTarget(IUIObject oldTarget, IUIObject newTarget)
    {
        if (pointers != null && cameraEntries != null)
        {
            int rows = Mathf.Min(cameraEntries.Length, pointers.GetLength(0));
            for (int k = 0; k < activeSlotCount; ++k)
            {
                int s = activeSlots[k];
                for (int c = 0; c < rows; ++c)
                    if (CameraActive(cameraEntries[c]) && Alive(pointers[c, s].target) && pointers[c, s].target == oldTarget)
                        pointers[c, s].target = newTarget;
            }
        }
        if (pointingRecord.target == oldTarget)
            pointingRecord.target = newTarget;
    }

    public void ClearTarget(IUIObject target)
    {
        ReplaceTarget(target, null);
    }

    public void ReleasePointerTarget(int slot)
    {
        if (pointers == null || cameraEntries == null || slot < 0 || slot >= pointerSlots || slot >= pointers.GetLength(1))
            return;
        int rows = Mathf.Min(cameraEntries.Length, pointers.GetLength(0));
        for (int c = 0; c < rows; ++c)
        {
            if (!CameraActive(cameraEntries[c]))
                continue;
            IUIObject held = pointers[c, slot].target;
            if (held == null)
                continue;
            POINTER_INFO release = pointers[c, slot];
            release.tapCandidate = false;
            release.pointerEvent = PointerEvent.UpElsewhere;
            pointers[c, slot].target = null;
            if (Alive(held))
                held.ReceivePointer(release);
        }
    }

    public void ReleaseAllTargetsExcept(int slot)
    {
        for (int k = 0; k < activeSlotCount; ++k)
            if (activeSlots[k] != slot)
                ReleasePointerTarget(activeSlots[k]);
    }

    public bool FindPointerFor(IUIObject target, out POINTER_INFO record)
    {
        record = default(POINTER_INFO);
        if (pointers == null || cameraEntries == null)
            return false;
        int rows = Mathf.Min(cameraEntries.Length, pointers.GetLength(0));
        for (int k = 0; k < activeSlotCount; ++k)
        {
            int s = activeSlots[k];
            for (int c = 0; c < rows; ++c)
            {
                if (pointers[c, s].target == null)
                    continue;
                if (pointers[c, s].target == target)
                {
                    record = pointers[c, s];
                    return true;
                }
                break;
            }
        }
        if (pointingRecord.target == target)
        {
            record = pointingRecord;
            return true;
        }
        return false;
    }
}
