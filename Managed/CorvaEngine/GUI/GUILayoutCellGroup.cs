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
            if (placeAtOrigin)
                x = 0f;
            GUIStyle s = style;
            if (isVertical)
            {
                if (hasStyle)
                {
                    RectOffset padding = s.padding;
                    foreach (GUILayoutCell child in cells)
                    {
                        RectOffset margin = child.GetMargin();
                        float left = Math.Max(margin.left, padding.left);
                        float childX = x + left;
                        float childWidth = width - Math.Max(margin.right, padding.right) - left;
                        child.PlaceHorizontally(childX, Fit(child, childWidth, child.stretchWidth != 0, child.minWidth, child.maxWidth));
                    }
                }
                else
                {
                    RectOffset own = GetMargin();
                    float baseX = x - own.left;
                    float baseWidth = width + own.horizontal;
                    foreach (GUILayoutCell child in cells)
                    {
                        RectOffset margin = child.GetMargin();
                        float childWidth = baseWidth - margin.horizontal;
                        child.PlaceHorizontally(baseX + margin.left, Fit(child, childWidth, child.stretchWidth != 0, child.minWidth, child.maxWidth));
                    }
                }
                return;
            }
            if (hasStyle)
            {
                RectOffset padding = s.padding;
                float leftPad = padding.left, rightPad = padding.right;
                if (cells.Count != 0)
                {
                    leftPad = Mathf.Max(leftPad, cells[0].GetMargin().left);
                    rightPad = Mathf.Max(rightPad, cells[cells.Count - 1].GetMargin().right);
                }
                x += leftPad;
                width -= leftPad + rightPad;
            }
            float available = width - spacing * (cells.Count - 1);
            float t = 0f;
            if (childMinWidth != childMaxWidth)
                t = Mathf.Clamp((available - childMinWidth) / (childMaxWidth - childMinWidth), 0f, 1f);
            float extra = 0f;
            if (available > childMaxWidth && stretchSumX > 0)
                extra = (available - childMaxWidth) / stretchSumX;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutCell child in cells)
            {
                float w = child.minWidth + (child.maxWidth - child.minWidth) * t;
                w += extra * child.stretchWidth;
                if (!child.isSpace)
                {
                    RectOffset margin = child.GetMargin();
                    int m = margin.left;
                    if (first)
                    {
                        m = 0;
                        first = false;
                    }
                    x += Math.Max(lastMargin, m);
                    lastMargin = margin.right;
                }
                child.PlaceHorizontally(Nearest(x), Nearest(w));
                x += w + spacing;
            }
        }

        public override void PlaceVertically(float y, float height)
        {
            base.PlaceVertically(y, height);
            if (cells.Count == 0)
                return;
            if (placeAtOrigin)
                y = 0f;
            GUIStyle s = style;
            if (!isVertical)
            {
                if (hasStyle)
                {
                    RectOffset padding = s.padding;
                    foreach (GUILayoutCell child in cells)
                    {
                        RectOffset margin = child.GetMargin();
                        float top = Math.Max(margin.top, padding.top);
                        float childHeight = height - Math.Max(margin.bottom, padding.bottom) - top;
                        child.PlaceVertically(y + top, Fit(child, childHeight, child.stretchHeight != 0, child.minHeight, child.maxHeight));
                    }
                }
                else
                {
                    RectOffset own = GetMargin();
                    float baseY = y - own.top;
                    float baseHeight = height + own.vertical;
                    foreach (GUILayoutCell child in cells)
                    {
                        RectOffset margin = child.GetMargin();
                        float childHeight = baseHeight - margin.vertical;
                        child.PlaceVertically(baseY + margin.top, Fit(child, childHeight, child.stretchHeight != 0, child.minHeight, child.maxHeight));
                    }
                }
                return;
            }
            if (hasStyle)
            {
                RectOffset padding = s.padding;
                float topPad = padding.top, bottomPad = padding.bottom;
                topPad = Mathf.Max(topPad, cells[0].GetMargin().top);
                bottomPad = Mathf.Max(bottomPad, cells[cells.Count - 1].GetMargin().bottom);
                y += topPad;
                height -= topPad + bottomPad;
            }
            float available = height - spacing * (cells.Count - 1);
            float t = 0f;
            if (childMinHeight != childMaxHeight)
                t = Mathf.Clamp((available - childMinHeight) / (childMaxHeight - childMinHeight), 0f, 1f);
            float extra = 0f;
            if (available > childMaxHeight && stretchSumY > 0)
                extra = (available - childMaxHeight) / stretchSumY;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutCell child in cells)
            {
                float h = child.minHeight + (child.maxHeight - child.minHeight) * t;
                h += extra * child.stretchHeight;
                if (!child.isSpace)
                {
                    RectOffset margin = child.GetMargin();
                    int m = margin.top;
                    if (first)
                    {
                        m = 0;
                        first = false;
                    }
                    y += Math.Max(lastMargin, m);
                    lastMargin = margin.bottom;
                }
                child.PlaceVertically(Nearest(y), Nearest(h));
                y += h + spacing;
            }
        }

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
