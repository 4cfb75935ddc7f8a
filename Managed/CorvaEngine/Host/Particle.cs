// A particle record; the host looks the type up by name.
// Nothing reads its contents yet.
namespace CorvaEngine
{
    public struct Particle
    {
    }
}
