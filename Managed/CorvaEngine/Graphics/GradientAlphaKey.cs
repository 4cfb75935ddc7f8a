// An alpha key of a gradient, 8 bytes as native code reads it: the alpha, then the time from 0 to 1.
namespace CorvaEngine
{
    public struct GradientAlphaKey
    {
        public float alpha;
        public float time;

        public GradientAlphaKey(float alpha, float time) { this.alpha = alpha; this.time = time; }
    }
}
