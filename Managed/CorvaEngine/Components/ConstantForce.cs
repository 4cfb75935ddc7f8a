// The type a game object's accessor answers for a constant force on a rigid body; scripts reach nothing
// else of it through this assembly.
namespace CorvaEngine
{
    public sealed class ConstantForce : Behaviour
    {
    }
}
