// Where a slider's thumb drag began, kept per control ID in the GUI's state objects.
namespace CorvaEngine
{
    internal class GUISliderDragState
    {
        internal float dragStartPos;
        internal float dragStartValue;
        internal bool isDragging;

        public GUISliderDragState() { }
    }
}
