// Toolbars and selection grids: rows of buttons of which one is selected, laid out with the
// styles' margins (x and width snapped to whole pixels), hit-tested (a release anywhere picks the
// nearest element) and drawn with the selected element last and on.
using System;

namespace CorvaEngine
{
    public partial class GUI
    {
        // The toolbar's segment styles are the base style's name with these after it.
        const string SegmentLeftSuffix = "left";
        const string SegmentMidSuffix = "mid";
        const string SegmentRightSuffix = "right";

        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, GUIContent[] content) { return Toolbar(position, selected, content, s_Skin.button); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, mid, last;
            FindStyles(ref style, out first, out mid, out last, SegmentLeftSuffix, SegmentMidSuffix, SegmentRightSuffix);
            return DoButtonGrid(position, selected, contents, contents.Length, style, first, mid, last);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount) { return SelectionGrid(position, selected, content, xCount, null); }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style); }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        internal static void FindStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle mid, out GUIStyle last, string firstSuffix,
                                        string midSuffix, string lastSuffix)
        {
            if (style == null)
                style = skin.button;
            string name = style.name;
            GUISkin s = skin;
            mid = s.FindStyle(name + midSuffix) ?? style;
            first = s.FindStyle(name + firstSuffix) ?? mid;
            last = s.FindStyle(name + lastSuffix) ?? mid;
        }

        internal static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style, GUIStyle first,
                                         GUIStyle mid, GUIStyle last)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (xCount <= 0)
            {
                Debug.LogWarning("A selection grid needs at least one column; nothing was drawn.");
                return selected;
            }
            int id = GUIUtility.GetControlID(buttonGridHint, FocusType.NameOnly, position);
            int rows = count / xCount + (count % xCount != 0 ? 1 : 0);
            float totalHoriz = CalcTotalHorizSpacing(xCount, style, first, mid, last);
            float totalVert = Math.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - totalHoriz) / xCount;
            float elemHeight = (position.height - totalVert) / rows;
            if (style.fixedWidth != 0f)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0f)
                elemHeight = style.fixedHeight;
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, first, mid, last, false);
                        if (GetButtonGridMouseSelection(rects, e.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            e.Use();
                        }
                    }
                    break;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        e.Use();
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        e.Use();
                        Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, first, mid, last, false);
                        changed = true;
                        return GetButtonGridMouseSelection(rects, e.mousePosition, true);
                    }
                    break;
                case EventType.Repaint:
                    DrawButtonGrid(position, selected, contents, xCount, style, first, mid, last, id, elemWidth, elemHeight);
                    break;
            }
            return selected;
        }

        static void DrawButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style, GUIStyle first,
                                   GUIStyle mid, GUIStyle last, int id, float elemWidth, float elemHeight)
        {
            int count = contents.Length;
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            try
            {
                Rect local = new Rect(0f, 0f, position.width, position.height);
                Rect[] rects = CalcMouseRects(local, count, xCount, elemWidth, elemHeight, style, first, mid, last, false);
                Vector2 mouse = Event.current.mousePosition;
                bool hot = GUIUtility.hotControl == id;
                int hover = GetButtonGridMouseSelection(rects, mouse, hot);
                GUIUtility.mouseUsed = GUIUtility.mouseUsed || local.Contains(mouse);
                bool hoverAllowed = (enabled || hot) && (hot || GUIUtility.hotControl == 0);
                GUIStyle selectedStyle = null;
                for (int i = 0; i < count; ++i)
                {
                    GUIStyle s = count == 1 ? style : i == 0 ? first : i == count - 1 ? last : mid;
                    if (i == selected)
                    {
                        selectedStyle = s;
                        continue;
                    }
                    s.Draw(rects[i], contents[i] ?? GUIContent.none, i == hover && hoverAllowed, hot && enabled, false, false);
                }
                if (selected >= 0 && selected < count)
                    selectedStyle.Draw(rects[selected], contents[selected] ?? GUIContent.none, selected == hover && hoverAllowed, hot, true, false);
                if (hover >= 0 && contents[hover] != null)
                    tooltip = contents[hover].tooltip;
            }
            finally
            {
                GUIClip.Pop();
            }
        }

        internal static int CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle first, GUIStyle mid, GUIStyle last)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Math.Max(first.margin.right, last.margin.left);
            int inner = Math.Max(mid.margin.left, mid.margin.right);
            return Math.Max(first.margin.right, mid.margin.left) + Math.Max(mid.margin.right, last.margin.left) + inner * (xCount - 3);
        }

        // Halves to the even integer.
        static float Nearest(float v) { return (float)Math.Round(v, MidpointRounding.ToEven); }

        internal static Rect[] CalcMouseRects(Rect position, int count, int xCount, float elemWidth, float elemHeight, GUIStyle style,
                                              GUIStyle first, GUIStyle mid, GUIStyle last, bool addBorders)
        {
            Rect[] rects = new Rect[count];
            float x = position.x, y = position.y;
            int column = 0;
            GUIStyle current = count > 1 ? first : style;
            int rowGap = Math.Max(style.margin.top, style.margin.bottom);
            for (int i = 0; i < count; ++i)
            {
                Rect r = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    r = current.margin.Add(r);
                float left = Nearest(r.x);
                r.width = Nearest(r.x + r.width) - left;
                r.x = left;
                rects[i] = r;
                GUIStyle next = i == count - 2 ? last : mid;
                x += elemWidth + Math.Max(current.margin.right, next.margin.left);
                current = next;
                if (++column >= xCount)
                {
                    column = 0;
                    y += elemHeight + rowGap;
                    x = position.x;
                }
            }
            return rects;
        }

        internal static int GetButtonGridMouseSelection(Rect[] rects, Vector2 mousePos, bool findNearest)
        {
            for (int i = 0; i < rects.Length; ++i)
                if (rects[i].Contains(mousePos))
                    return i;
            if (!findNearest)
                return -1;
            float best = 10000000f;
            int found = -1;
            for (int i = 0; i < rects.Length; ++i)
            {
                Rect r = rects[i];
                Vector2 nearest = new Vector2(Mathf.Clamp(mousePos.x, r.xMin, r.xMax), Mathf.Clamp(mousePos.y, r.yMin, r.yMax));
                float distance = (mousePos - nearest).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    found = i;
                }
            }
            return found;
        }
    }
}
