// Two floats, 8 bytes, as native code lays them out.
namespace CorvaEngine
{
    public struct Vector2
    {
        public float x, y;
    }
}
