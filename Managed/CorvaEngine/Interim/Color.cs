// Interim: a colour as four floats.
namespace CorvaEngine
{
    public struct Color
    {
        public float r, g, b, a;
    }
}
