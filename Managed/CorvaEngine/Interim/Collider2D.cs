// Interim: the type component accessors answer for a 2D collider.
namespace CorvaEngine
{
    public class Collider2D : Behaviour
    {
    }
}
