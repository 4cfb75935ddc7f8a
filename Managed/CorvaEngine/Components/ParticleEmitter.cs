// The type a game object's accessor answers for the legacy particle emitter; its component classes are not registered in this player; scripts reach nothing
// else of it through this assembly.
namespace CorvaEngine
{
    public sealed class ParticleEmitter : Component
    {
    }
}
