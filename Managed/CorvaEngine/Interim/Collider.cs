// Interim: a collider component, known by type only.
namespace CorvaEngine
{
    public class Collider : Component
    {
    }
}
