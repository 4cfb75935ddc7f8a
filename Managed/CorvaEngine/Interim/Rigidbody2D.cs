// Interim: a 2D body, known by type only.
namespace CorvaEngine
{
    public class Rigidbody2D : Component
    {
    }
}
