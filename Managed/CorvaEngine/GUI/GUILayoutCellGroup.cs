// A group of the automatic layout: its children in call order, measured bottom-up (widths, then
// heights) and placed top-down. Along its axis the children share the room by their size ranges
// and stretch weights, with the larger of two facing margins between them; across it each child
// gets the group's extent less margins and padding. Margins and paddings are the styles' integers;
// placed positions and sizes along the axis are rounded, halves to even.
using System;
using System.Collections.Generic;
using System.Text;

namespace CorvaEngine
{
    internal class GUILayoutCellGroup : GUILayoutCell
    {
        public List<GUILayoutCell> cells = new List<GUILayoutCell>();
        public RectOffset ownMargin = new RectOffset();
        public bool isVertical = true;
        public bool placeAtOrigin;
        public float spacing;
        public bool isWindow;
        public int windowId = -1;
        public int cursor;
        public int stretchSumX = 100;
        public int stretchSumY = 100;
        public bool heightOptionGiven;
        public bool widthOptionGiven;
        public float childMinWidth = 100f;
        public float childMaxWidth = 100f;
        public float childMinHeight = 100f;
        public float childMaxHeight = 100f;

        public GUILayoutCellGroup() : base(0f, 0f, 0f, 0f, GUIStyle.none) { }

        // The group as its constructor leaves it (the field initialisers, the cell's zero sizes, then
        // the none style applied), its cell list emptied but keeping its room: a layout event's new
        // tree takes the last tree's root again instead of garbage every frame.
        internal void ResetToNew()
        {
            cells.Clear();
            ownMargin.left = 0;
            ownMargin.right = 0;
            ownMargin.top = 0;
            ownMargin.bottom = 0;
            isVertical = true;
            placeAtOrigin = false;
            spacing = 0f;
            isWindow = false;
            windowId = -1;
            cursor = 0;
            stretchSumX = 100;
            stretchSumY = 100;
            heightOptionGiven = false;
            widthOptionGiven = false;
            childMinWidth = 100f;
            childMaxWidth = 100f;
            childMinHeight = 100f;
            childMaxHeight = 100f;
            ResetCell(GUIStyle.none);
        }

        public void AddCell(GUILayoutCell cell) { cells.Add(cell); }

        // The child the n-th layout call of this group recorded, on the events after the layout.
        public GUILayoutCell NextCell()
        {
            if (cursor < cells.Count)
                return cells[cursor++];
            throw new ArgumentException(TextFormatting.Format(
                "Getting the position of control {0} in a group of {1} controls on event type {2}: the layout calls differ from the layout event's",
                new object[] { cursor, cells.Count, (int)Event.current.rawType }));
        }

        public void RewindCursor() { cursor = 0; }

        public override void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch ((int)option.kind)
                {
                    case (int)GUILayoutOptionKind.FixedWidth:
                    case (int)GUILayoutOptionKind.MinWidth:
                    case (int)GUILayoutOptionKind.MaxWidth:
                        widthOptionGiven = true;
                        break;
                    case (int)GUILayoutOptionKind.FixedHeight:
                    case (int)GUILayoutOptionKind.MinHeight:
                    case (int)GUILayoutOptionKind.MaxHeight:
                        heightOptionGiven = true;
                        break;
                    case (int)GUILayoutOptionKind.Spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        public override void ApplyStyle(GUIStyle style)
        {
            base.ApplyStyle(style);
            RectOffset margin = style.margin;
            ownMargin.left = margin.left;
            ownMargin.right = margin.right;
            ownMargin.top = margin.top;
            ownMargin.bottom = margin.bottom;
        }

        public override RectOffset GetMargin() { return ownMargin; }

        bool hasStyle { get { return !ReferenceEquals(style, GUIStyle.none); } }

        public override void MeasureWidth() { Measure(true); }

        public override void MeasureHeight() { Measure(false); }

        // One pass for either axis, reading and writing only that axis's sizes, margins, stretch and
        // option flag. Along the group's axis the children add up, spacing and the larger of two
        // facing margins between them; across it the largest child sets the extent, widths with the
        // children's side margins counted and then the common ones taken off, heights as they are.
        void Measure(bool widths)
        {
            GUIStyle s = style;
            RectOffset padding = s.padding;
            if (cells.Count == 0)
            {
                float empty = widths ? padding.horizontal : padding.vertical;
                if (widths)
                    minWidth = maxWidth = empty;
                else
                    minHeight = maxHeight = empty;
                return;
            }
            float childMin = 0f, childMax = 0f;
            int stretchSum = 0;
            int startMargin = 0, endMargin = 0;
            bool first = true;
            if (widths == isVertical)
            {
                foreach (GUILayoutCell child in cells)
                {
                    MeasureChild(child, widths);
                    RectOffset margin = child.GetMargin();
                    if (!child.isSpace)
                    {
                        int start = Start(margin, widths), end = End(margin, widths);
                        if (first)
                        {
                            startMargin = start;
                            endMargin = end;
                            first = false;
                        }
                        else
                        {
                            startMargin = Math.Min(start, startMargin);
                            endMargin = Math.Min(end, endMargin);
                        }
                        int sides = widths ? margin.horizontal : 0;
                        childMin = Mathf.Max(MinOf(child, widths) + sides, childMin);
                        childMax = Mathf.Max(MaxOf(child, widths) + sides, childMax);
                    }
                    stretchSum += StretchOf(child, widths);
                }
                if (widths)
                {
                    childMin -= startMargin + endMargin;
                    childMax -= startMargin + endMargin;
                }
            }
            else
            {
                int lastMargin = 0;
                foreach (GUILayoutCell child in cells)
                {
                    MeasureChild(child, widths);
                    if (child.isSpace)
                    {
                        childMin += MinOf(child, widths);
                        childMax += MaxOf(child, widths);
                    }
                    else
                    {
                        RectOffset margin = child.GetMargin();
                        int between = 0;
                        if (first)
                            first = false;
                        else
                            between = Math.Max(lastMargin, Start(margin, widths));
                        childMin += MinOf(child, widths) + spacing + between;
                        childMax += MaxOf(child, widths) + spacing + between;
                        lastMargin = End(margin, widths);
                    }
                    stretchSum += StretchOf(child, widths);
                }
                childMin -= spacing;
                childMax -= spacing;
                startMargin = Start(cells[0].GetMargin(), widths);
                endMargin = lastMargin;
            }
            float startPad, endPad;
            if (!hasStyle && !(widths ? widthOptionGiven : heightOptionGiven))
            {
                SetSides(ownMargin, widths, startMargin, endMargin);
                startPad = endPad = 0f;
            }
            else
            {
                startPad = Math.Max(Start(padding, widths), startMargin);
                endPad = Math.Max(End(padding, widths), endMargin);
            }
            float min = MinOf(this, widths), max = MaxOf(this, widths);
            int stretch = StretchOf(this, widths);
            min = Mathf.Max(min, childMin + startPad + endPad);
            if (max == 0f)
            {
                stretch += stretchSum + ((widths ? s.stretchWidth : s.stretchHeight) ? 1 : 0);
                max = childMax + startPad + endPad;
            }
            else
            {
                stretch = 0;
            }
            max = Mathf.Max(max, min);
            float fixedSize = widths ? s.fixedWidth : s.fixedHeight;
            if (fixedSize != 0f)
            {
                min = max = fixedSize;
                stretch = 0;
            }
            if (widths)
            {
                childMinWidth = childMin;
                childMaxWidth = childMax;
                stretchSumX = stretchSum;
                minWidth = min;
                maxWidth = max;
                stretchWidth = stretch;
            }
            else
            {
                childMinHeight = childMin;
                childMaxHeight = childMax;
                stretchSumY = stretchSum;
                minHeight = min;
                maxHeight = max;
                stretchHeight = stretch;
            }
        }

        static void MeasureChild(GUILayoutCell child, bool widths)
        {
            if (widths)
                child.MeasureWidth();
            else
                child.MeasureHeight();
        }

        static float MinOf(GUILayoutCell cell, bool widths) { return widths ? cell.minWidth : cell.minHeight; }
        static float MaxOf(GUILayoutCell cell, bool widths) { return widths ? cell.maxWidth : cell.maxHeight; }
        static int StretchOf(GUILayoutCell cell, bool widths) { return widths ? cell.stretchWidth : cell.stretchHeight; }
        static int Start(RectOffset offset, bool widths) { return widths ? offset.left : offset.top; }
        static int End(RectOffset offset, bool widths) { return widths ? offset.right : offset.bottom; }

        static void SetSides(RectOffset offset, bool widths, int start, int end)
        {
            if (!widths)
            {
                offset.top = start;
                offset.bottom = end;
                return;
            }
            offset.left = start;
            offset.right = end;
        }

        // The nearest integer, halves to the even one.
        static float Nearest(float v) { return (float)Math.Round((double)v, MidpointRounding.ToEven); }

        static float Fit(GUILayoutCell child, float size, bool stretches, float min, float max)
        {
            return stretches ? size : Mathf.Clamp(size, min, max);
        }

        public override void PlaceHorizontally(float x, float width)
        {
            base.PlaceHorizontally(x, width);
            Place(true, x, width);
        }

        public override void PlaceVertically(float y, float height)
        {
            base.PlaceVertically(y, height);
            Place(false, y, height);
        }

        // Places the children on one axis from the group's position and extent on it. Across the
        // group's axis each child gets the whole extent less its margins (each side the larger of its
        // margin and the padding, with a style); along it they share it by the measured ranges and
        // stretch weights, the larger of two facing margins between them.
        void Place(bool widths, float pos, float size)
        {
            if (cells.Count == 0)
                return;
            if (placeAtOrigin)
                pos = 0f;
            GUIStyle s = style;
            if (widths == isVertical)
            {
                if (hasStyle)
                {
                    RectOffset padding = s.padding;
                    foreach (GUILayoutCell child in cells)
                    {
                        RectOffset margin = child.GetMargin();
                        float start = Math.Max(Start(margin, widths), Start(padding, widths));
                        float childSize = size - Math.Max(End(margin, widths), End(padding, widths)) - start;
                        PlaceChild(child, widths, pos + start, FitOn(child, widths, childSize));
                    }
                }
                else
                {
                    RectOffset own = GetMargin();
                    float basePos = pos - Start(own, widths);
                    float baseSize = size + Sides(own, widths);
                    foreach (GUILayoutCell child in cells)
                    {
                        RectOffset margin = child.GetMargin();
                        float childSize = baseSize - Sides(margin, widths);
                        PlaceChild(child, widths, basePos + Start(margin, widths), FitOn(child, widths, childSize));
                    }
                }
                return;
            }
            if (hasStyle)
            {
                RectOffset padding = s.padding;
                float startPad = Start(padding, widths), endPad = End(padding, widths);
                startPad = Mathf.Max(startPad, Start(cells[0].GetMargin(), widths));
                endPad = Mathf.Max(endPad, End(cells[cells.Count - 1].GetMargin(), widths));
                pos += startPad;
                size -= startPad + endPad;
            }
            float childMin = widths ? childMinWidth : childMinHeight;
            float childMax = widths ? childMaxWidth : childMaxHeight;
            int stretchSum = widths ? stretchSumX : stretchSumY;
            float available = size - spacing * (cells.Count - 1);
            float t = 0f;
            if (childMin != childMax)
                t = Mathf.Clamp((available - childMin) / (childMax - childMin), 0f, 1f);
            float extra = 0f;
            if (available > childMax && stretchSum > 0)
                extra = (available - childMax) / stretchSum;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutCell child in cells)
            {
                float extent = MinOf(child, widths) + (MaxOf(child, widths) - MinOf(child, widths)) * t;
                extent += extra * StretchOf(child, widths);
                if (!child.isSpace)
                {
                    RectOffset margin = child.GetMargin();
                    int m = Start(margin, widths);
                    if (first)
                    {
                        m = 0;
                        first = false;
                    }
                    pos += Math.Max(lastMargin, m);
                    lastMargin = End(margin, widths);
                }
                PlaceChild(child, widths, Nearest(pos), Nearest(extent));
                pos += extent + spacing;
            }
        }

        static void PlaceChild(GUILayoutCell child, bool widths, float pos, float size)
        {
            if (widths)
                child.PlaceHorizontally(pos, size);
            else
                child.PlaceVertically(pos, size);
        }

        static float FitOn(GUILayoutCell child, bool widths, float size)
        {
            return Fit(child, size, StretchOf(child, widths) != 0, MinOf(child, widths), MaxOf(child, widths));
        }

        static int Sides(RectOffset offset, bool widths) { return widths ? offset.horizontal : offset.vertical; }

        public override string ToString()
        {
            var text = new StringBuilder();
            text.Append(base.ToString());
            text.Append(isVertical ? " vertical [" : " horizontal [");
            s_Indent += 4;
            foreach (GUILayoutCell child in cells)
            {
                text.Append('\n');
                text.Append(child.ToString());
            }
            s_Indent -= 4;
            text.Append('\n');
            text.Append(' ', s_Indent);
            text.Append(']');
            return text.ToString();
        }
    }
}
