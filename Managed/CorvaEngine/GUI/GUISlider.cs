// The event logic of every slider and scroll bar, built for one call: presses on the thumb start a
// drag, presses on the track jump the thumb or page the value, drags move it, and repaints draw
// track and thumb and repeat the paging while the pointer is held, on the GUI's step clock (250
// milliseconds to the first repeat, 30 between the next), which a change of the time of day
// cannot stall. The page side and repeat time are the GUI's trough side and scroll step time,
// which the scrollbar arrows share.
namespace CorvaEngine
{
    internal struct GUISlider
    {
        Rect position;
        float currentValue;
        float size;
        float start;
        float end;
        GUIStyle slider;
        GUIStyle thumb;
        bool horizontal;
        int id;

        public GUISlider(Rect position, float currentValue, float size, float start, float end, GUIStyle slider, GUIStyle thumb,
                         bool horizontal, int id)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horizontal = horizontal;
            this.id = id;
        }

        public float ProcessEvent()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (EventTypeForThis())
            {
                case EventType.MouseDown: return OnPress();
                case EventType.MouseDrag: return OnDrag();
                case EventType.MouseUp: return OnRelease();
                case EventType.Repaint: return OnPaint();
                default: return currentValue;
            }
        }

        float OnPress()
        {
            if (!position.Contains(Pointer()) || HasEmptyRange())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = id;
            Event.current.Use();
            if (ThumbHitRect().Contains(Pointer()))
            {
                BeginDrag(ClampedValue());
                return currentValue;
            }
            GUI.changed = true;
            if (AllowsPaging())
            {
                DragState().isDragging = false;
                GUI.nextScrollStepTime = GUIRepeatClock.now + 250;
                GUI.scrollTroughSide = PointerSideOfThumb();
                return PagedValue();
            }
            float v = ValueAtPointer();
            BeginDrag(v);
            return ClampValue(v);
        }

        float OnDrag()
        {
            if (GUIUtility.hotControl != id)
                return currentValue;
            GUISliderDragState state = DragState();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            Event.current.Use();
            return ClampValue(state.dragStartValue + (PointerAlongTrack() - state.dragStartPos) / PixelsPerValue());
        }

        float OnRelease()
        {
            if (GUIUtility.hotControl == id)
            {
                Event.current.Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnPaint()
        {
            slider.Draw(position, GUIContent.none, id);
            thumb.Draw(ThumbArea(), GUIContent.none, id);
            if (GUIUtility.hotControl != id || !position.Contains(Pointer()) || HasEmptyRange())
                return currentValue;
            if (ThumbArea().Contains(Pointer()))
            {
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            long now = GUIRepeatClock.now;
            if (now < GUI.nextScrollStepTime)
                return currentValue;
            if (PointerSideOfThumb() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = now + 30;
            if (AllowsPaging())
            {
                DragState().isDragging = false;
                GUI.changed = true;
                return PagedValue();
            }
            return ClampedValue();
        }

        static Vector2 Pointer() { return Event.current.mousePosition; }

        EventType EventTypeForThis() { return Event.current.GetTypeForControl(id); }

        bool HasEmptyRange() { return start == end; }

        bool AllowsPaging() { return size != 0f && GUI.usePageScrollbars; }

        float RangeMin() { return Mathf.Min(start, end); }

        float RangeMax() { return Mathf.Max(start, end) - size; }

        float ClampValue(float v) { return Mathf.Clamp(v, RangeMin(), RangeMax()); }

        float ClampedValue() { return ClampValue(currentValue); }

        float ThumbLength()
        {
            if (horizontal)
                return thumb.fixedWidth != 0f ? thumb.fixedWidth : thumb.padding.horizontal;
            return thumb.fixedHeight != 0f ? thumb.fixedHeight : thumb.padding.vertical;
        }

        float PixelsPerValue()
        {
            RectOffset padding = slider.padding;
            if (horizontal)
                return (position.width - padding.horizontal - ThumbLength()) / (end - start);
            return (position.height - padding.vertical - ThumbLength()) / (end - start);
        }

        float PointerAlongTrack()
        {
            Vector2 p = Pointer();
            return horizontal ? p.x - position.x : p.y - position.y;
        }

        Rect ThumbArea() { return horizontal ? ThumbAreaHorizontal() : ThumbAreaVertical(); }

        Rect ThumbHitRect()
        {
            Rect r = ThumbArea();
            if (r.width < 12f)
            {
                r.x -= (12f - r.width) / 2f;
                r.width = 12f;
            }
            if (r.height < 12f)
            {
                r.y -= (12f - r.height) / 2f;
                r.height = 12f;
            }
            return r;
        }

        float ThumbFarEdge()
        {
            Rect r = ThumbArea();
            return horizontal ? r.xMax - position.x : r.yMax - position.y;
        }

        // 1 past the thumb's near edge; -1 before it, and for an unordered comparison.
        int PointerSideOfThumb()
        {
            Vector2 p = Pointer();
            Rect r = ThumbArea();
            return (horizontal ? p.x > r.x : p.y > r.y) ? 1 : -1;
        }

        float ValueAtPointer()
        {
            Rect r = ThumbArea();
            float length = horizontal ? r.width : r.height;
            return (PointerAlongTrack() - length * 0.5f) / PixelsPerValue() + start - size * 0.5f;
        }

        float PagedValue()
        {
            float sign = end < start ? -1f : 1f;
            float step = size * sign * 0.9f;
            float v = PointerAlongTrack() > ThumbFarEdge() ? currentValue + step : currentValue - step;
            return ClampValue(v);
        }

        void BeginDrag(float value)
        {
            GUISliderDragState state = DragState();
            state.dragStartPos = PointerAlongTrack();
            state.dragStartValue = value;
            state.isDragging = true;
        }

        GUISliderDragState DragState() { return (GUISliderDragState)GUIUtility.StateObjectFor(typeof(GUISliderDragState), id); }

        Rect ThumbAreaHorizontal()
        {
            float p = PixelsPerValue();
            RectOffset padding = slider.padding;
            float x, width;
            if (start < end)
            {
                x = (ClampedValue() - start) * p + position.x + padding.left;
                width = size * p + ThumbLength();
            }
            else
            {
                x = (ClampedValue() + size - start) * p + position.x + padding.left;
                width = size * -p + ThumbLength();
            }
            return new Rect(x, position.y + padding.top, width, position.height - padding.vertical);
        }

        Rect ThumbAreaVertical()
        {
            float p = PixelsPerValue();
            RectOffset padding = slider.padding;
            float y, height;
            if (start < end)
            {
                y = (ClampedValue() - start) * p + position.y + padding.top;
                height = size * p + ThumbLength();
            }
            else
            {
                y = (ClampedValue() + size - start) * p + position.y + padding.top;
                height = size * -p + ThumbLength();
            }
            return new Rect(position.x + padding.left, y, position.width - padding.horizontal, height);
        }
    }
}
