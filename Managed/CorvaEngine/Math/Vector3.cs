// Three floats, 12 bytes, as native code lays them out.
namespace CorvaEngine
{
    public struct Vector3
    {
        public float x, y, z;
        public Vector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
    }
}
