// The one form of a float that the value types hash. Their Equals goes through float.Equals, which
// takes -0 as +0 and any not-a-number as equal to any other; hashing the raw bits would put such
// equal values into different buckets, so each component is brought to one representative first.
namespace CorvaEngine
{
    static class HashKey
    {
        public static float Of(float value)
        {
            if (value == 0f)
                return 0f;
            if (float.IsNaN(value))
                return float.NaN;
            return value;
        }

        public static Vector3 Of(Vector3 v) { return new Vector3(Of(v.x), Of(v.y), Of(v.z)); }
    }
}
