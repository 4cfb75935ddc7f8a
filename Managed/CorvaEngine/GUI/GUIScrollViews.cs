// Scroll views: a larger view rectangle seen through a smaller screen rectangle. Begin decides which
// bars are needed, runs them and opens a clip shifted by the scroll position; End closes it and
// turns the wheel into scrolling, which the script sees from its next Begin. Scripts and the
// automatic layout can ask the innermost open view to bring a rectangle into sight. Rectangles and
// scroll positions that are not finite are read as 0 before they reach the clip stack.
using System;

namespace CorvaEngine
{
    public partial class GUI
    {
        // One wheel step scrolls this many units.
        const float kScrollWheelStep = 20f;

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            GUISkin s = skin;
            return BeginScrollView(position, scrollPosition, viewRect, false, false, s.horizontalScrollbar, s.verticalScrollbar, s.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            GUISkin s = skin;
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, s.horizontalScrollbar,
                                   s.verticalScrollbar, s.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar, verticalScrollbar, skin.scrollView);
        }

        // No background.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar, null);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar, GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(scrollViewHint, FocusType.Passive);
            ScrollViewState state = (ScrollViewState)GUIUtility.StateObjectFor(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            position = Finite(position);
            viewRect = Finite(viewRect);
            scrollPosition = new Vector2(Finite(scrollPosition.x), Finite(scrollPosition.y));
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.viewRect = viewRect;
            state.visibleRect = new Rect(viewRect.x, viewRect.y, position.width, position.height);
            scrollViewStates.Push(state);
            Rect clip = position;
            Event e = Event.current;
            switch (e.type)
            {
                case EventType.Layout:
                    // The IDs the two scrollbars take on every other event.
                    GUIUtility.GetControlID(sliderHint, FocusType.Passive);
                    GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
                    GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
                    GUIUtility.GetControlID(sliderHint, FocusType.Passive);
                    GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
                    GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
                    break;
                case EventType.Used:
                    break;
                default:
                    scrollPosition = RunScrollbars(state, position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                                   horizontalScrollbar, verticalScrollbar, background, ref clip);
                    break;
            }
            Vector2 offset = new Vector2(Nearest(-scrollPosition.x - viewRect.x), Nearest(-scrollPosition.y - viewRect.y));
            GUIClip.Push(clip, offset, Vector2.zero, false);
            return scrollPosition;
        }

        static Vector2 RunScrollbars(ScrollViewState state, Rect position, Vector2 scrollPosition, Rect viewRect, bool needH, bool needV,
                                     GUIStyle hBar, GUIStyle vBar, GUIStyle background, ref Rect clip)
        {
            if (needH || viewRect.width > clip.width)
            {
                float shrink = hBar.fixedHeight + hBar.margin.top;
                state.visibleRect.height = position.height - shrink;
                clip.height -= shrink;
                needH = true;
            }
            if (needV || viewRect.height > clip.height)
            {
                float shrink = vBar.fixedWidth + vBar.margin.left;
                state.visibleRect.width = position.width - shrink;
                clip.width -= shrink;
                needV = true;
                if (!needH && viewRect.width > clip.width)
                {
                    shrink = hBar.fixedHeight + hBar.margin.top;
                    state.visibleRect.height = position.height - shrink;
                    clip.height -= shrink;
                    needH = true;
                }
            }
            Event e = Event.current;
            if (e.type == EventType.Repaint && background != null && !ReferenceEquals(background, GUIStyle.none))
                background.Draw(position, position.Contains(e.mousePosition), false, needH && needV, false);
            if (needH && !ReferenceEquals(hBar, GUIStyle.none))
            {
                scrollPosition.x = HorizontalScrollbar(new Rect(position.x, position.y + position.height - hBar.fixedHeight, clip.width, hBar.fixedHeight),
                                                       scrollPosition.x, clip.width, 0f, viewRect.width, hBar);
            }
            else
            {
                TakeScrollbarIDs();
                scrollPosition.x = !ReferenceEquals(hBar, GUIStyle.none) ? 0f
                                 : Mathf.Clamp(scrollPosition.x, 0f, Mathf.Max(viewRect.width - position.width, 0f));
            }
            if (needV && !ReferenceEquals(vBar, GUIStyle.none))
            {
                scrollPosition.y = VerticalScrollbar(new Rect(clip.x + clip.width + vBar.margin.left, clip.y, vBar.fixedWidth, clip.height),
                                                     scrollPosition.y, clip.height, 0f, viewRect.height, vBar);
            }
            else
            {
                TakeScrollbarIDs();
                scrollPosition.y = !ReferenceEquals(vBar, GUIStyle.none) ? 0f
                                 : Mathf.Clamp(scrollPosition.y, 0f, Mathf.Max(viewRect.height - position.height, 0f));
            }
            return scrollPosition;
        }

        // What a scrollbar that is not shown would have taken, so that the IDs after it stay put.
        static void TakeScrollbarIDs()
        {
            GUIUtility.GetControlID(sliderHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
        }

        public static void EndScrollView() { EndScrollView(true); }

        public static void EndScrollView(bool handleScrollWheel)
        {
            ScrollViewState state = (ScrollViewState)scrollViewStates.Peek();
            GUIUtility.CheckOnGUI();
            GUIClip.Pop();
            scrollViewStates.Pop();
            Event e = Event.current;
            if (!handleScrollWheel || e.type != EventType.ScrollWheel || !state.position.Contains(e.mousePosition))
                return;
            // A view smaller than what shows of it has nothing to scroll: the upper bound stays at 0
            // rather than going below the origin.
            Vector2 delta = e.delta;
            state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + delta.x * kScrollWheelStep, 0f,
                                                 Mathf.Max(state.viewRect.width - state.visibleRect.width, 0f));
            state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + delta.y * kScrollWheelStep, 0f,
                                                 Mathf.Max(state.viewRect.height - state.visibleRect.height, 0f));
            state.apply = true;
            e.Use();
        }

        public static void ScrollTo(Rect position)
        {
            ScrollViewState topmost = GetTopScrollView();
            if (topmost != null)
                topmost.ScrollTo(position);
        }

        public static bool ScrollTowards(Rect position, float maxDelta)
        {
            ScrollViewState topmost = GetTopScrollView();
            return topmost != null && topmost.ScrollTowards(position, maxDelta);
        }

        static ScrollViewState GetTopScrollView()
        {
            return scrollViewStates.Count != 0 ? (ScrollViewState)scrollViewStates.Peek() : null;
        }
    }
}
