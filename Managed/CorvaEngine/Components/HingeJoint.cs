// The type a game object's accessor answers for a hinge joint between rigid bodies; scripts reach nothing
// else of it through this assembly.
namespace CorvaEngine
{
    public sealed class HingeJoint : Component
    {
    }
}
