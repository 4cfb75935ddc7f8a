// Interim: the type component accessors answer for a rigid body.
namespace CorvaEngine
{
    public class Rigidbody : Component
    {
    }
}
