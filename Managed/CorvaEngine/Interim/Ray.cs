// Interim: a ray as origin and direction, 24 bytes.
namespace CorvaEngine
{
    public struct Ray
    {
        public Vector3 origin;
        public Vector3 direction;
    }
}
