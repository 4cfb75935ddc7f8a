// The type a game object's accessor answers for the particle system; its component classes are not registered in this player; scripts reach nothing
// else of it through this assembly.
namespace CorvaEngine
{
    public sealed class ParticleSystem : Component
    {
    }
}
