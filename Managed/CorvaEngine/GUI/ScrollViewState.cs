// What one scroll view remembers between its calls, kept as the state object of its control ID:
// where it was, what of its content could be seen, and a scroll position the view set itself (by
// the wheel or a scroll-to) for its next BeginScrollView to use instead of the caller's.
namespace CorvaEngine
{
    public partial class GUI
    {
        internal class ScrollViewState
        {
            public Rect position;
            public Rect visibleRect;
            public Rect viewRect;
            public Vector2 scrollPosition;
            public bool apply;

            public ScrollViewState() { }

            public void ScrollTo(Rect position) { ScrollTowards(position, float.PositiveInfinity); }

            // Moves at most maxDelta towards showing position; false when it is shown already.
            public bool ScrollTowards(Rect position, float maxDelta)
            {
                Vector2 v = ScrollNeeded(position);
                if (v.sqrMagnitude < 0.0001f)
                    return false;
                if (maxDelta == 0f)
                    return true;
                if (v.magnitude > maxDelta)
                    v = v.normalized * maxDelta;
                scrollPosition += v;
                apply = true;
                return true;
            }

            // The scroll that brings position (content coordinates) into sight, kept inside the
            // content; a rectangle larger than the visible part is centred in it.
            public Vector2 ScrollNeeded(Rect position)
            {
                Rect visible = visibleRect;
                visible.x += scrollPosition.x;
                visible.y += scrollPosition.y;
                float excess = position.width - visibleRect.width;
                if (excess > 0f)
                {
                    position.width -= excess;
                    position.x += excess * 0.5f;
                }
                excess = position.height - visibleRect.height;
                if (excess > 0f)
                {
                    position.height -= excess;
                    position.y += excess * 0.5f;
                }
                Vector2 v = Vector2.zero;
                if (position.xMax > visible.xMax)
                    v.x += position.xMax - visible.xMax;
                else if (position.x < visible.x)
                    v.x -= visible.x - position.x;
                if (position.yMax > visible.yMax)
                    v.y += position.yMax - visible.yMax;
                else if (position.y < visible.y)
                    v.y -= visible.y - position.y;
                Rect content = viewRect;
                content.width = Mathf.Max(content.width, visibleRect.width);
                content.height = Mathf.Max(content.height, visibleRect.height);
                v.x = Mathf.Clamp(v.x, content.xMin - scrollPosition.x, content.xMax - visibleRect.width - scrollPosition.x);
                v.y = Mathf.Clamp(v.y, content.yMin - scrollPosition.y, content.yMax - visibleRect.height - scrollPosition.y);
                return v;
            }
        }
    }
}
