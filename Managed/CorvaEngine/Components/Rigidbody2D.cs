// The type a game object's accessor answers for a 2D rigid body; scripts reach nothing
// else of it through this assembly.
namespace CorvaEngine
{
    public sealed class Rigidbody2D : Component
    {
    }
}
