// Interim: a colour as four bytes.
namespace CorvaEngine
{
    public struct Color32
    {
        public byte r, g, b, a;
    }
}
