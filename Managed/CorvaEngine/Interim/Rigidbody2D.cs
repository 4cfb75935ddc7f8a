// Interim: a 2D rigid body component, known by type only.
namespace CorvaEngine
{
    public class Rigidbody2D : Component
    {
    }
}
