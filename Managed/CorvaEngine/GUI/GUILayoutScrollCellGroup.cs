// The layout group of a scroll view: its content is measured at its own size, the view reports a
// small preferred size to its parent (at most 32 where it may scroll, unless an option fixes it),
// decides which bars it needs once it is placed and keeps the client size the immediate-mode
// scroll view shows its content at.
namespace CorvaEngine
{
    internal sealed class GUILayoutScrollCellGroup : GUILayoutCellGroup
    {
        const float kMinimumScrollingSize = 32f;

        public GUIStyle horizontalBarStyle;
        public GUIStyle verticalBarStyle;
        public float measuredMinWidth;
        public float measuredMaxWidth;
        public float measuredMinHeight;
        public float measuredMaxHeight;
        public float clientWidth;
        public float clientHeight;
        public bool allowHorizontalScroll = true;
        public bool allowVerticalScroll = true;
        public bool needsHorizontalBar;
        public bool needsVerticalBar;

        float verticalBarThickness { get { return verticalBarStyle.fixedWidth + verticalBarStyle.margin.left; } }
        float horizontalBarThickness { get { return horizontalBarStyle.fixedHeight + horizontalBarStyle.margin.top; } }

        public override void MeasureWidth()
        {
            float givenMin = minWidth, givenMax = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0f;
                maxWidth = 0f;
            }
            base.MeasureWidth();
            measuredMinWidth = minWidth;
            measuredMaxWidth = maxWidth;
            if (!allowHorizontalScroll)
                return;
            if (minWidth > kMinimumScrollingSize)
                minWidth = kMinimumScrollingSize;
            if (givenMin != 0f)
                minWidth = givenMin;
            if (givenMax != 0f)
            {
                maxWidth = givenMax;
                stretchWidth = 0;
            }
        }

        public override void PlaceHorizontally(float x, float width)
        {
            float client = needsVerticalBar ? width - verticalBarThickness : width;
            if (allowHorizontalScroll && client < measuredMinWidth)
            {
                needsHorizontalBar = true;
                minWidth = measuredMinWidth;
                maxWidth = measuredMaxWidth;
                base.PlaceHorizontally(x, measuredMinWidth);
                rect.width = width;
                clientWidth = measuredMinWidth;
                return;
            }
            needsHorizontalBar = false;
            if (allowHorizontalScroll)
            {
                minWidth = measuredMinWidth;
                maxWidth = measuredMaxWidth;
            }
            base.PlaceHorizontally(x, client);
            rect.width = width;
            clientWidth = client;
        }

        public override void MeasureHeight()
        {
            float givenMin = minHeight, givenMax = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0f;
                maxHeight = 0f;
            }
            base.MeasureHeight();
            measuredMinHeight = minHeight;
            measuredMaxHeight = maxHeight;
            if (needsHorizontalBar)
            {
                float bar = horizontalBarThickness;
                minHeight += bar;
                maxHeight += bar;
            }
            if (!allowVerticalScroll)
                return;
            if (minHeight > kMinimumScrollingSize)
                minHeight = kMinimumScrollingSize;
            if (givenMin != 0f)
                minHeight = givenMin;
            if (givenMax != 0f)
            {
                maxHeight = givenMax;
                stretchHeight = 0;
            }
        }

        public override void PlaceVertically(float y, float height)
        {
            float client = needsHorizontalBar ? height - horizontalBarThickness : height;
            if (allowVerticalScroll && client < measuredMinHeight)
            {
                if (!needsHorizontalBar && !needsVerticalBar)
                {
                    // The vertical bar was not foreseen when the widths were placed: place them
                    // again with its room taken off.
                    clientWidth = rect.width - verticalBarThickness;
                    if (clientWidth < measuredMinWidth)
                        clientWidth = measuredMinWidth;
                    float outerWidth = rect.width;
                    PlaceHorizontally(rect.x, clientWidth);
                    MeasureHeight();
                    rect.width = outerWidth;
                }
                float oldMin = minHeight, oldMax = maxHeight;
                minHeight = measuredMinHeight;
                maxHeight = measuredMaxHeight;
                base.PlaceVertically(y, measuredMinHeight);
                minHeight = oldMin;
                maxHeight = oldMax;
                rect.height = height;
                clientHeight = measuredMinHeight;
                return;
            }
            if (allowVerticalScroll)
            {
                minHeight = measuredMinHeight;
                maxHeight = measuredMaxHeight;
            }
            base.PlaceVertically(y, client);
            rect.height = height;
            clientHeight = client;
        }
    }
}
