// A colour as four byte channels, 4 bytes in the order r, g, b, a: native code reads and writes it
// in place as its ColorRGBA32.
namespace CorvaEngine
{
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a) { this.r = r; this.g = g; this.b = b; this.a = a; }

        // Truncates, so only 1.0 itself gives 255 and anything below 1/255 gives 0. A not-a-number
        // channel, which the cast would leave to the processor, gives 0 as well.
        static byte Channel(float c)
        {
            double scaled = (double)Mathf.Clamp01(c) * 255.0;
            if (!(scaled >= 0.0))
                return 0;
            return (byte)((uint)scaled & 0xFF);
        }

        public static implicit operator Color32(Color c)
        {
            return new Color32(Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
        }

        public override string ToString()
        {
            return TextFormatting.Format("Color32(r {0}, g {1}, b {2}, a {3})", new object[] { r, g, b, a });
        }
    }
}
