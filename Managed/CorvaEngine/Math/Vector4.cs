// Four floats, 16 bytes, as native code lays them out.
namespace CorvaEngine
{
    public struct Vector4
    {
        public float x, y, z, w;
    }
}
