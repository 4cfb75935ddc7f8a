// A colour key of a gradient, 20 bytes as native code reads it: the colour (its alpha unused),
// then the time from 0 to 1.
namespace CorvaEngine
{
    public struct GradientColorKey
    {
        public Color color;
        public float time;

        public GradientColorKey(Color col, float time) { color = col; this.time = time; }
    }
}
