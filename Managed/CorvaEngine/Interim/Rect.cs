// Interim: a rectangle as x, y, width, height (16 bytes).
namespace CorvaEngine
{
    public struct Rect
    {
        public float x, y, width, height;
    }
}
